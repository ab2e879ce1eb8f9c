#include "tools/glossary_content/notice.h"

namespace GlossaryContent {

std::string MakeNotice(const std::vector<std::string>& dictionaryHeader, const std::string& debianCopyright) {
  std::string out =
      "The readings of the glossary (the pinyin and zhuyin columns of glossary.tsv) are made by\n"
      "tools/glossary_content from the terra pinyin dictionary of the Debian package\n"
      "rime-data-terra-pinyin (usr/share/rime-data/terra_pinyin.dict.yaml). That dictionary is\n"
      "derived from CC-CEDICT and published under the Creative Commons Attribution-ShareAlike 3.0\n"
      "licence (CC BY-SA 3.0, http://creativecommons.org/licenses/by-sa/3.0/). The readings here are\n"
      "adapted from it (sandhi tones of 一 and 不 written as citation tones, the Ministry of Education's\n"
      "standard readings of tools/glossary_content/data/standard_readings.tsv, polyphonic characters\n"
      "settled by tools/glossary_content/data/polyphones.tsv) and are shared under the same licence.\n"
      "The explanations and examples are our own.\n"
      "\n"
      "The dictionary file's header:\n\n";
  // Header lines are indented by four spaces to set them off as a quotation; empty ones stay
  // empty, so no trailing spaces appear.
  for (const std::string& line : dictionaryHeader) out += (line.empty() ? "" : "    " + line) + "\n";
  if (!debianCopyright.empty()) {
    out += "\nThe Debian package's copyright file (usr/share/doc/rime-data-terra-pinyin/copyright), which\n"
           "states the LGPL-3 for the package's files:\n\n";
    out += debianCopyright;
    if (out.back() != '\n') out += '\n';
  }
  return out;
}

}  // namespace GlossaryContent
