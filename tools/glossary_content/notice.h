#pragma once
// The licence notice kept beside the glossary (content/glossary/NOTICE).
#include <string>
#include <vector>

namespace GlossaryContent {

// The notice: where the readings come from and under which licence, the dictionary file's
// header comments (its attribution lines) and the Debian package's copyright file.
std::string MakeNotice(const std::vector<std::string>& dictionaryHeader, const std::string& debianCopyright);

}  // namespace GlossaryContent
