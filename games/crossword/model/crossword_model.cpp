/*
 * Builds the text key for a puzzle's progress and finds a section by its id; neither function
 * keeps state.
 */
#include "games/crossword/model/crossword_model.h"

namespace CrosswordGame {

engine::Text SaveKey(engine::TextView sectionUniqueId, int32_t levelIndex) {
  engine::Text key(sectionUniqueId);
  key += u'_';
  key += engine::ToUtf16(std::to_string(levelIndex));
  return key;
}

engine::Text SaveKey(const Crossword& crossword) { return SaveKey(crossword.sectionUniqueId, crossword.levelIndex); }

const SectionInfo* GetSectionInfo(const std::vector<SectionInfo>& sections, engine::TextView uniqueId) {
  for (const SectionInfo& section : sections) {
    // Points into the caller's vector, so the first of several equal ids wins and nothing is
    // copied.
    if (section.uniqueId == uniqueId) return &section;
  }
  return nullptr;
}

}  // namespace CrosswordGame
