// Selecting and swapping tiles, and checking the grid against the answer.
#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "games/jumbla/jumbla_game_controller.h"
#include "games/jumbla/letter_grid_layout.h"

namespace Jumbla {
namespace {
constexpr int kSwapSteps = 20;

engine::Vec3 WorldPosition(const engine::SceneObject& o) {
  const engine::Vec2 p = o.rect().LocalToWorldPoint({0, 0});
  return {p.x, p.y, 0};
}

// Puts the pivot of `o` at the world point `target` (the z of a flat UI is dropped).
void SetWorldPosition(engine::SceneObject& o, engine::Vec3 target) {
  engine::UiRect& r = o.rect();
  const engine::Vec2 now = r.LocalToWorldPoint({0, 0});
  engine::Vec2 delta = target.XY() - now;
  if (o.parent() && o.parent()->parent()) {
    const engine::UiRect& p = o.parent()->rect();
    delta = p.WorldToLocalPoint(target.XY()) - p.WorldToLocalPoint(now);
  }
  r.anchoredPosition = r.anchoredPosition + delta;
}

engine::Vec3 StepToward(engine::Vec3 p, engine::Vec3 t, float f) {
  return {p.x + (t.x - p.x) * f, p.y + (t.y - p.y) * f, t.z};
}
}  // namespace

engine::Text JumblaGameController::ReadGrid() const {
  engine::Text read;
  if (!lettersGrid) return read;
  for (auto& child : lettersGrid->children()) {
    if (!child->activeSelf() || child->IsDestroying()) continue;
    engine::SceneObject* text = child->FindChild("Text");
    auto* label = text ? text->GetComponent<engine::Label>() : nullptr;
    const engine::Text t = label ? label->text : engine::Text();
    read += t.empty() ? engine::Text(u" ") : t;
  }
  return read;
}

void JumblaGameController::SelectLetter(engine::SceneObject* tile) {
  if (!tile || isSwapping || isGameOver || !timeRunning || CardHoldsInput()) return;
  if (!letterCurrent) {
    letterCurrent = tile;
    PlayClip(tile, "LetterSelect");
  } else if (letterCurrent.get() == tile) {
    PlayClip(tile, "LetterIdle");
    letterCurrent.Reset();
  } else {
    isSwapping = true;
    engine::SceneObject* selected = letterCurrent.get();
    StartRoutine(SwapLetters(selected, WorldPosition(*tile), tile, WorldPosition(*selected)));
    PlayClip(selected, "LetterIdle");
    PlaySound(soundSwap);
  }
  PlaySound(soundSelect);
}

engine::Routine JumblaGameController::SwapLetters(engine::Ref<engine::SceneObject> first, engine::Vec3 firstTarget,
                                                  engine::Ref<engine::SceneObject> second,
                                                  engine::Vec3 secondTarget) {
  engine::Ref<LetterGridLayout> layout = lettersGrid ? lettersGrid->GetComponent<LetterGridLayout>() : nullptr;
  // The layout keeps its hands off the two tiles while they travel.
  if (layout && first) layout->Hold(*first);
  if (layout && second) layout->Hold(*second);
  int counter = kSwapSteps;
  co_await engine::WaitFixedStep();
  while (true) {
    const float f = engine::Clamp01(runtime().time().fixedDeltaTime * 10);
    if (first) SetWorldPosition(*first, StepToward(WorldPosition(*first), firstTarget, f));
    if (second) SetWorldPosition(*second, StepToward(WorldPosition(*second), secondTarget, f));
    if (--counter <= 0) break;
    co_await engine::WaitFixedStep();
  }
  if (first) SetWorldPosition(*first, firstTarget);
  if (second) SetWorldPosition(*second, secondTarget);
  if (first && second) {
    const int firstIndex = first->SiblingIndex();
    const int secondIndex = second->SiblingIndex();
    second->SetSiblingIndex(firstIndex);
    first->SetSiblingIndex(secondIndex);
  }
  if (layout) {
    if (first) layout->Release(*first);
    if (second) layout->Release(*second);
  }
  letterCurrent.Reset();
  isSwapping = false;
  StartRoutine(CheckWord());
}

engine::Routine JumblaGameController::CheckWord() {
  // Once the game is over (the clock ran out while a swap travelled) nothing is solved.
  if (isGameOver || ReadGrid() != currentWord || !lettersGrid) co_return;
  entryUnsolved = false;
  NoteMet(completeWord, Learner::Game::Scramble);
  ShowEntryButton();
  if (buttonHint) buttonHint->object().SetActive(true);
  for (auto& child : lettersGrid->children()) {
    if (!child->activeSelf() || child->IsDestroying()) continue;
    PlayClip(child.get(), "LetterCorrect");
    if (auto* button = child->GetComponent<engine::Button>()) button->interactable = false;
  }
  score += bonusPerLevel;
  UpdateScore();
  PlaySound(soundCorrect);
  PlayClip(textHintObject.get(), "HintOutro");
  PlayClip(imageHintObject.get(), "HintOutro");
  co_await engine::WaitSeconds(TemplateClipLength("LetterCorrect"));
  // The clock may have run out while the solved entry danced: the game is over then, and no
  // next entry, level-up or victory follows.
  if (!lettersGrid || isGameOver) co_return;

  // Clear the grid: the template stays, hidden; the tiles go (hidden at once, gone at the
  // frame's end, so the next deal does not see them).
  if (letterDefault) letterDefault->SetActive(false);
  std::vector<engine::SceneObject*> tiles;
  for (auto& child : lettersGrid->children())
    if (child.get() != letterDefault.get()) tiles.push_back(child.get());
  for (engine::SceneObject* tile : tiles) {
    tile->SetActive(false);
    runtime().Destroy(*tile);
  }
  ++wordsCount;
  if (wordsCount > wordsPerLevel) {
    wordsCount = 1;
    StartRoutine("LevelUp", 0.f);
  } else {
    StartRoutine(UpdateLevel());
  }
}

}  // namespace Jumbla
