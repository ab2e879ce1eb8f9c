// The main screen (progress ring, continue), the sections screen (pages of puzzle buttons) and
// the buttons that leave the crossword.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/system_services.h"
#include "engine/ui/ui_rect.h"
#include "games/crossword/framework/progress_ring.h"
#include "games/crossword/framework/tween.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/crossword/ui/crossword_button_ui.h"
#include "games/crossword/ui/section_ui.h"

namespace CrosswordGame {
using engine::Ref;
using engine::SceneObject;

// A section without an entry has nothing solved yet; the lookup adds no entry for it.
int32_t CrosswordController::GetNumCompletedLevels(engine::TextView sectionId) const {
  auto it = savedCompletedCount.find(engine::Text(sectionId));
  return it == savedCompletedCount.end() ? 0 : it->second;
}

// Adds up all sections before setting the ring. Two sections of 30 and 20 puzzles with 12 and 5
// solved give 17 of 50.
void CrosswordController::UpdateMainScreen() {
  int total = 0, solved = 0;
  for (auto& s : sectionInfos) {
    total += static_cast<int>(s.crosswordFiles.size());
    solved += GetNumCompletedLevels(s.uniqueId);
  }
  if (auto* ring = mainScreenProgressRing.get()) ring->SetProgress(solved, total);
}

// Builds the page given by the section's IndexOffset from pooled objects and returns its
// container, or null when something it needs is absent. The caller has to keep the container in
// CurrentButtonContainer, since that is how the page later finds its way back to the pools.
SceneObject* CrosswordController::CreateCrosswordButtons(int32_t sectionIndex) {
  if (sectionIndex < 0 || sectionIndex >= static_cast<int32_t>(sectionUIs.size())) return nullptr;
  SectionUI* ui = sectionUIs[sectionIndex].get();
  SceneObject* marker = ui ? ui->crosswordParentMarker.get() : nullptr;
  if (!ui || !marker || !crosswordButtonParentPool || !crosswordButtonUIPool) return nullptr;
  SceneObject* container = crosswordButtonParentPool->GetObject(*marker);
  if (!container) return nullptr;
  // The same index picks the section's data and its view, so both lists must keep the same order.
  const SectionInfo& section = sectionInfos[sectionIndex];
  int32_t first = ui->IndexOffset * 6;
  int32_t count = static_cast<int32_t>(section.crosswordFiles.size());
  int32_t solved = GetNumCompletedLevels(section.uniqueId);
  // A page holds up to six puzzles and the last may be shorter: with 15 puzzles, page 2 starts at
  // level 12 and shows 12, 13 and 14.
  for (int32_t j = 0; j < 6 && first + j < count; ++j) {
    int32_t level = first + j;
    engine::Text key = SaveKey(section.uniqueId, level);
    CrosswordPtr puzzle;
    // A puzzle in progress is taken from memory, so pressing its button continues the entered
    // characters and the timer; the file is parsed only for a puzzle without progress.
    if (auto it = savedCrosswords.find(key); it != savedCrosswords.end()) puzzle = it->second;
    else puzzle = ParseCrosswordFile(section, level);
    CrosswordButtonUI* button = crosswordButtonUIPool->GetObject<CrosswordButtonUI>(*container);
    if (!button) continue;
    // The old picture is dropped before the new one is shown.
    if (auto* icon = button->crosswordIcon.get()) {
      icon->picture.reset();
      if (puzzle) icon->picture = CrosswordUtilities::CreateCrosswordIcon(*puzzle, crosswordIconSettings);
    }
    if (auto* n = button->levelNumberText.get()) n->SetText(std::to_string(level + 1));
    button->Crossword = puzzle;
    Ref<CrosswordController> self(this);
    // Pooled buttons are reused for other puzzles, so the handler takes the puzzle from the click
    // instead of capturing this one.
    button->OnCrosswordButtonClicked = [self](CrosswordPtr c) {
      if (self) self->SetActiveCrossword(std::move(c));
    };
    // Six puzzles beyond the solved count are open. With 4 solved, levels 0 to 9 can be played and
    // level 10 is locked.
    bool locked = level >= solved + 6;
    // A puzzle whose file cannot be read is shown as unavailable and cannot be opened.
    bool unavailable = puzzle == nullptr;
    if (auto* lock = button->lockedIndicator.get()) lock->SetActive(locked && !unavailable);
    if (auto* na = button->unavailableIndicator.get()) na->SetActive(unavailable);
    if (auto* b = button->crosswordButton.get()) b->interactable = !locked && !unavailable;
    float time = 0;
    // Time stays 0 when no best time is stored, and 0 hides the time display.
    if (auto it = savedCompletedTimes.find(key); it != savedCompletedTimes.end()) time = it->second;
    if (auto* tc = button->completeTimeContainer.get()) tc->SetActive(time > 0);
    if (auto* tt = button->completeTimeText.get()) tt->text = CrosswordUtilities::FormateCompleteTime(time);
  }
  return container;
}

// Takes a page apart: the buttons go back first, then the empty container, so the container is not
// handed out again with old buttons in it.
void CrosswordController::ReturnPageToPools(SceneObject* container) {
  if (!container) return;
  // Counting down keeps the remaining indices valid if a returned child leaves the container.
  for (size_t i = container->ChildCount(); i-- > 0;)
    if (SceneObject* child = container->Child(i)) ObjectPool::ReturnObjectToPool(*child);
  ObjectPool::ReturnObjectToPool(*container);
}

// Rebuilds the page a section is showing, without a slide, and refreshes its solved text. An
// unknown section id changes nothing.
void CrosswordController::UpdateSectionCrosswordButtons(engine::TextView sectionId) {
  if (sectionUIs.empty()) return;
  for (size_t i = 0; i < sectionInfos.size() && i < sectionUIs.size(); ++i) {
    if (sectionInfos[i].uniqueId != sectionId) continue;
    SectionUI* ui = sectionUIs[i].get();
    if (!ui) return;
    // The old page is returned first, so its buttons can be used again for the new one.
    ReturnPageToPools(ui->CurrentButtonContainer.get());
    SceneObject* page = CreateCrosswordButtons(static_cast<int32_t>(i));
    ui->CurrentButtonContainer = page;
    // A pooled container may still stand where a slide left it, so it is put back in place.
    if (page) page->rect().anchoredPosition = {0, 0};
    if (auto* c = ui->completedText.get())
      c->SetText(std::to_string(GetNumCompletedLevels(sectionInfos[i].uniqueId)) + " / " +
                 std::to_string(sectionInfos[i].crosswordFiles.size()));
    return;
  }
}

// Moves one page left or right and slides the pages past each other. Both exist during the slide,
// and the old one returns to the pools when its own movement ends.
void CrosswordController::OnSectionArrowClicked(int32_t sectionIndex, const std::string& arrow) {
  // One flag covers all sections, so a second slide cannot start before the first has ended.
  if (isSectionAnimating) return;
  if (sectionIndex < 0 || sectionIndex >= static_cast<int32_t>(sectionUIs.size())) return;
  SectionUI* ui = sectionUIs[sectionIndex].get();
  if (!ui) return;
  int32_t count = static_cast<int32_t>(sectionInfos[sectionIndex].crosswordFiles.size());
  // Pages count from 0: 12 puzzles end at page 1, 13 at page 2, and an empty section has only page
  // 0.
  int32_t lastPage = count > 0 ? (count - 1) / 6 : 0;
  int32_t newPage = ui->IndexOffset;
  bool right = arrow == "right";
  if (arrow == "left") newPage = std::max(0, ui->IndexOffset - 1);
  else if (right) newPage = std::min(lastPage, ui->IndexOffset + 1);
  // At the first or last page the clamped number is unchanged, and nothing slides.
  if (newPage == ui->IndexOffset) return;
  ui->IndexOffset = newPage;
  SceneObject* old = ui->CurrentButtonContainer.get();
  float w = old ? old->rect().size().x : 0;
  // The extra 100 leaves a gap between the pages. With a width of 600, going right moves the old
  // page from 0 to -700 and the new one from 700 to 0; going left mirrors this.
  float shift = w + 100;
  if (old) {
    Ref<CrosswordController> self(this);
    Tween::PositionX(*old, TweenStyle::EaseOut, 0, right ? -shift : shift, 500)
        ->SetUseRect(true)
        ->SetFinishCallback([self](SceneObject& o) {
          if (self) self->ReturnPageToPools(&o);
        });
  }
  SceneObject* page = CreateCrosswordButtons(sectionIndex);
  // The new page is current from the start of the slide, so a rebuild meanwhile works on it and
  // not on the page that is leaving.
  ui->CurrentButtonContainer = page;
  isSectionAnimating = true;
  if (page) {
    page->rect().anchoredPosition.x = right ? shift : -shift;
    Ref<CrosswordController> self(this);
    Tween::PositionX(*page, TweenStyle::EaseOut, right ? shift : -shift, 0, 500)
        ->SetUseRect(true)
        ->SetFinishCallback([self](SceneObject&) {
          if (self) self->isSectionAnimating = false;
        });
  } else {
    // Without a page no callback would clear the flag, and the arrows would stay blocked.
    isSectionAnimating = false;
  }
}

void CrosswordController::OnContinueButtonClicked() {
  // The key may be empty or name a puzzle that was not loaded; in both cases the press does
  // nothing.
  if (savedActiveCrosswordKey.empty()) return;
  auto it = savedCrosswords.find(savedActiveCrosswordKey);
  if (it != savedCrosswords.end()) SetActiveCrossword(it->second);
}

void CrosswordController::OnRateButtonClicked() { runtime().system().OpenUrl(rateUrl); }
void CrosswordController::OnMoreButtonClicked() { runtime().system().OpenUrl(moreUrl); }
void CrosswordController::OnExitButtonClicked() {
  runtime().system().Quit();
  runtime().RequestQuit();
}
void CrosswordController::OnScrambleButtonClicked() { runtime().LoadScene("Tebo_StartMenu"); }
void CrosswordController::OnBackClicked() { runtime().LoadScene("tilefind"); }

}  // namespace CrosswordGame
