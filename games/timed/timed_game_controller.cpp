/*
 * Runs a timed play frame by frame: it eases the shown score toward the real one, counts the clock
 * down, and ends the play through a routine that waits, fills an end panel and stores the best
 * score. OnFrame drives all this, and three states gate it: updateSuspended_ stops it whole,
 * isGameOver leaves only the score count and the restart and menu buttons, and an open entry card
 * holds the clock and those buttons. Pausing and the return to another scene both work through the
 * runtime's global time scale. Scene objects are optional almost throughout, so a missing label or
 * panel drops just its own part.
 */
#include "games/timed/timed_game_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"

namespace TimedGame {
namespace {
constexpr const char* kGameOverTitle = "遊戲結束";
constexpr const char* kVictoryTitle = "恭喜過關";
constexpr const char* kScorePrefix = "分數 ";
constexpr const char* kHighScorePrefix = "最高得分 ";

// Depth-first search that tests a child before its descendants and returns the first match. An
// inactive or dying object is skipped with its whole subtree, and `root` itself is not tested.
engine::SceneObject* FindActiveByName(engine::SceneObject& root, std::string_view name) {
  for (auto& child : root.children()) {
    if (!child->activeSelf() || child->IsDestroying()) continue;
    if (child->name() == name) return child.get();
    if (auto* found = FindActiveByName(*child, name)) return found;
  }
  return nullptr;
}

// Puts the pivot of `r` at the world point `world`.
void MoveTo(engine::UiRect& r, engine::Vec2 world) {
  const engine::Vec2 now = r.LocalToWorldPoint({0, 0});
  const engine::SceneObject& o = r.object();
  engine::Vec2 delta = world - now;
  if (o.parent() && o.parent()->parent()) {
    // Through the parent's transform, so scaled or rotated parents move the child correctly.
    const engine::UiRect& p = o.parent()->rect();
    // Both points go through the same transform, so the parent's own position cancels out and only
    // the offset is left. Under a parent scaled by 2, a world gap of 100 becomes a move of 50.
    delta = p.WorldToLocalPoint(world) - p.WorldToLocalPoint(now);
  }
  r.anchoredPosition = r.anchoredPosition + delta;
}
}  // namespace

// With the default rounding mode 2.5 gives "2" and 3.5 gives "4". The text already reads "0" from
// 0.5 seconds down, while the time-up waits for the clock itself to reach 0.
std::string ClockText(float seconds) { return std::to_string(static_cast<long long>(std::nearbyint(seconds))); }

// The displayed score nears its target in ever smaller steps. Rounding up lets 99.2 on the way to
// 100 already read "100" instead of hanging at 99.
std::string ScoreText(float scoreCount) { return std::to_string(static_cast<long long>(std::ceil(scoreCount))); }

std::string HighScoreKey(std::string_view sceneName) { return std::string(sceneName) + "HighScore"; }

TimedGameController::TimedGameController() {
  RegisterRoutine("GameOver", &TimedGameController::GameOver);
  RegisterRoutine("Victory", &TimedGameController::Victory);
}

// Covers each engine::Ref field of the class. eventSystem is a plain pointer taken in PrepareScene
// and is not part of it.
void TimedGameController::RemapRefs(const engine::RefMap& m) {
  m.Remap(pauseCanvas, gameOverCanvas, victoryCanvas, buttonBeforePause, soundSource, scoreText, timerIcon, timerBar,
          timerText, timerBarText, timerBarTextClip, cursor);
}

engine::SceneObject* TimedGameController::FindObject(std::string_view path) const {
  engine::Runtime& rt = runtime();
  if (engine::SceneObject* found = rt.Find(path)) return found;
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return nullptr;
  // A path below the root: its first part is found by name anywhere, the rest below it.
  for (engine::SceneObject* root : {&rt.sceneRoot(), &rt.persistentRoot()}) {
    // For "TimerIcon/Bar" this finds the first active "TimerIcon" under the root, and FindPath
    // then looks for "Bar" below it. FindPath's result is checked for being active as well, and a
    // miss moves on to the persistent root.
    engine::SceneObject* head = FindActiveByName(*root, path.substr(0, slash));
    if (!head) continue;
    engine::SceneObject* found = head->FindPath(path.substr(slash + 1));
    if (found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

void TimedGameController::PlaySound(const std::shared_ptr<engine::SoundClip>& clip) const {
  if (!clip || !soundSource) return;
  if (auto* source = soundSource->GetComponent<engine::SoundSource>()) source->PlayOneShot(clip);
}

void TimedGameController::PlayClip(engine::SceneObject* object, std::string_view clip) {
  if (!object) return;
  if (auto* player = object->GetComponent<engine::ClipPlayer>()) player->Play(clip);
}

void TimedGameController::ReadHighScore() {
  // The key holds the scene name, so each stage has its own best score: "Tebo_GameCY2" reads
  // "Tebo_GameCY2HighScore".
  highScore = runtime().settings().GetFloat(HighScoreKey(runtime().activeSceneName()), 0);
}

void TimedGameController::PrepareScene() {
  runtime().input().multiTouchEnabled = false;
  eventSystem = &runtime().uiEvents();
  for (auto* panel : {gameOverCanvas.get(), victoryCanvas.get(), pauseCanvas.get()})
    if (panel) panel->SetActive(false);
}

void TimedGameController::FindScoreAndTimer() {
  if (auto* o = FindObject("ScoreText")) scoreText = o->GetComponent<engine::Label>();
  UpdateScore();
  // The parts are looked up only when the icon is there. Without it UpdateTime returns before its
  // time-up check, so such a scene never ends by the clock.
  if (engine::SceneObject* icon = FindObject("TimerIcon")) {
    timerIcon = icon;
    if (auto* bar = FindObject("TimerIcon/Bar")) timerBar = bar->GetComponent<engine::Image>();
    if (auto* text = FindObject("TimerIcon/Text")) timerText = text->GetComponent<engine::Label>();
    if (auto* clip = FindObject("TimerIcon/BarText")) timerBarTextClip = clip;
    if (auto* text = FindObject("TimerIcon/BarText/Text")) timerBarText = text->GetComponent<engine::Label>();
  }
}

void TimedGameController::RequestInterstitial() {
  if (_interstitialAd) _interstitialAd->RequestInterstitial(*this);
}

void TimedGameController::ShowInterstitialIfReady() {
  if (_interstitialAd && _interstitialAd->IsReady()) _interstitialAd->Show();
}

void TimedGameController::FindSoundSource() { soundSource = runtime().FindWithTag(soundSourceTag); }

// --- Score and clock -------------------------------------------------------------------

void TimedGameController::UpdateScore() {
  if (scoreText) scoreText->SetText(ScoreText(scoreCount));
}

void TimedGameController::ChangeScore(float changeValue) {
  // Only the real score changes here; scoreCount follows over the next frames in OnFrame.
  score += changeValue;
  UpdateScore();
}

void TimedGameController::UpdateTime() {
  if (!timerIcon) return;
  // A zero `time` would divide by zero, so it gives an empty bar. The clamp covers a clock above
  // its starting value and the last frame's step below 0: 7.5 of 10 seconds gives 0.75, -0.01
  // gives 0.
  const float fill = time != 0 ? std::clamp(timeLeft / time, 0.f, 1.f) : 0;
  if (timerBar) timerBar->fillAmount = fill;
  if (timerText) timerText->SetText(ClockText(timeLeft));
  if (timerBarText) timerBarText->SetText(ClockText(timeLeft));
  // The clip's right edge follows the bar's filled part, so the white digits show only where the
  // bar lies under them.
  if (engine::SceneObject* clip = timerBarTextClip.get()) clip->rect().anchorMax = {fill, 1};
  if (timeLeft <= 0) {
    // The hook runs before TimeUpDelay() is asked, so a derived game can settle its state first.
    // Once EndGame has set isGameOver, OnFrame returns before it calls UpdateTime, and the time-up
    // does not start again.
    OnTimeUp();
    StartRoutine(GameOver(TimeUpDelay()));
    if (auto* player = timerIcon->GetComponent<engine::ClipPlayer>()) player->PlayDefault();
    PlaySound(soundTimeUp);
  }
}

void TimedGameController::OnFrame() {
  if (updateSuspended_) return;
  // Read once, so the end-of-game buttons, the clock and the pause button all act on the same
  // answer within a frame.
  const bool cardOpen = EntryCardOpen();
  engine::Runtime& rt = runtime();
  engine::Input& input = rt.input();
  const float frameTime = rt.deltaTime();

  if (scoreCount < score) {
    // Closes a share of the remaining gap each frame. At 0.02 seconds a frame the share is 0.2, so
    // a gap of 100 shrinks to 80, then 64. The clamp stops a frame longer than 0.1 seconds from
    // overshooting. It stands before the isGameOver check so the count can finish after the play
    // ends.
    scoreCount += (score - scoreCount) * engine::Clamp01(frameTime * 10);
    UpdateScore();
  }

  if (isGameOver) {
    if (cardOpen) return;
    if (input.GetButtonDown(confirmButton)) Restart();
    if (input.GetButtonDown(pauseButton)) MainMenu();
    return;
  }

  // Axis input shows the cursor and mouse or touch input hides it; hiding is tested second and
  // wins when both come in one frame. The cursor follows the selection even while hidden, so it is
  // already in place when shown.
  if (cursor) {
    engine::SceneObject& cursorObject = cursor->object();
    if (input.GetAxis("Horizontal") != 0 || input.GetAxis("Vertical") != 0) cursorObject.SetActive(true);
    if (input.GetAxisRaw("Mouse X") != 0 || input.GetAxisRaw("Mouse Y") != 0 || input.GetMouseButtonDown(0) ||
        input.touchCount() > 0)
      cursorObject.SetActive(false);
    if (eventSystem)
      if (engine::Component* selected = eventSystem->selected(); selected && selected->objectPtr())
        MoveTo(*cursor, selected->rect().LocalToWorldPoint({0, 0}));
  }

  // The card stops the clock through the time scale; the clock also keeps still on its own
  // while one is open, whatever the scale.
  if (timeLeft > 0 && ClockRuns() && !cardOpen) timeLeft -= frameTime;
  // Called on frames where the clock stands still too, so a change made to timeLeft elsewhere is
  // displayed and a value at or below 0 still ends the play.
  UpdateTime();

  if (!cardOpen && input.GetButtonDown(pauseButton)) {
    // Reached only after Pause(false), which leaves the per-frame update running. Pause(true)
    // suspends it, so that pause is left by calling Unpause from outside, as the resume button
    // does.
    if (isPaused)
      Unpause();
    else
      Pause(true);
  }
}

// --- Pause -----------------------------------------------------------------------------

void TimedGameController::Pause(bool showMenu) {
  // The card keeps the time scale at 0 and restores it when closed: a pause panel opened under
  // it would be left with a running clock.
  if (showMenu && CardHoldsInput()) return;
  isPaused = true;
  runtime().SetTimeScale(0);
  // Saved before the panel opens, so Unpause can give the selection back to the control the player
  // was on.
  if (eventSystem) buttonBeforePause = eventSystem->selected();
  if (showMenu) {
    if (pauseCanvas) pauseCanvas->SetActive(true);
    // The per-frame update stops until Unpause. The object itself stays active so that the
    // routines in flight (a swap, a deal, an end panel) resume where they were.
    updateSuspended_ = true;
  }
}

void TimedGameController::Unpause() {
  // Resuming under an open card would set the clock running while the card is up.
  if (EntryCardOpen()) return;
  isPaused = false;
  runtime().SetTimeScale(1);
  if (pauseCanvas) pauseCanvas->SetActive(false);
  updateSuspended_ = false;
  if (eventSystem) eventSystem->SetSelected(buttonBeforePause.get());
}

// --- The learner's notebook -----------------------------------------------------------

engine::Text WithoutSpaces(engine::TextView text) {
  // Drops only the two space characters; a tab or line break would stay.
  engine::Text out;
  for (char16_t c : text)
    if (c != u' ' && c != u'\u3000') out += c;
  return out;
}

void TimedGameController::NoteMet(engine::TextView text, Learner::Game game) {
  if (text.empty()) return;
  // The notebook is told of each meeting, repeats included; only the list for the end panels below
  // is kept free of duplicates.
  Learner::NoteMet(runtime(), text, game);
  if (!Learner::HasEntry(runtime(), text)) return;
  const engine::Text key = WithoutSpaces(text);
  // Compared without spaces, so two spellings that differ only in spacing count as one entry. The
  // text is stored as first met, spaces included.
  for (const engine::Text& met : metEntries)
    if (WithoutSpaces(met) == key) return;
  metEntries.emplace_back(text);
}

void TimedGameController::OpenEntryCard(const engine::Text& text) {
  if (isPaused || CardHoldsInput()) return;
  Learner::ShowEntryCard(runtime(), text);
}

bool TimedGameController::EntryCardOpen() const {
  // A component not yet on an object has no card open, and the runtime is not asked in that case.
  return objectPtr() && !Learner::OpenEntryCardText(runtime()).empty();
}

void TimedGameController::FillEntryList(engine::SceneObject& panel) {
  engine::SceneObject* list = panel.FindChild(kEntryListName);
  // A panel without a list is accepted silently, while a list that lacks its template is logged as
  // an error.
  if (!list) return;
  engine::SceneObject* content = list->FindPath(kEntryListContent);
  engine::SceneObject* entry = content ? content->FindChild(kEntryTemplate) : nullptr;
  if (!entry) {
    engine::Log::Error("[" + std::string(TypeName()) + "] The end panel '" + panel.name() +
                       "' has no entry list with its button template");
    return;
  }
  entry->SetActive(false);
  // Filled once: both panels never open in one play, but a second end routine must not
  // double the list.
  std::vector<engine::SceneObject*> old;
  // The children are gathered first, so Destroy does not work on the container while it is being
  // walked. The template is left out because the buttons are copied from it.
  for (auto& child : content->children())
    if (child.get() != entry) old.push_back(child.get());
  for (engine::SceneObject* child : old) runtime().Destroy(*child);
  list->SetActive(!metEntries.empty());
  for (const engine::Text& text : metEntries) {
    engine::SceneObject& button = runtime().Copy(*entry, content);
    button.SetActive(true);
    if (engine::SceneObject* label = button.FindChild("Text"))
      if (auto* l = label->GetComponent<engine::Label>()) l->SetText(WithoutSpaces(text));
    // The text is captured by value: a reference into metEntries would dangle once the vector
    // grows. The card gets the text as met, though the label shows it without spaces.
    if (auto* b = button.GetComponent<engine::Button>()) b->onClick.AddListener([this, text] { OpenEntryCard(text); });
  }
}

// --- Scene actions ---------------------------------------------------------------------

void TimedGameController::Restart() {
  // A paused game would otherwise start the next scene frozen.
  if (runtime().LoadScene(runtime().activeSceneName())) runtime().SetTimeScale(1);
}

void TimedGameController::MainMenu() {
  // The time scale returns to 1 only when the load is accepted; otherwise a paused game stays
  // paused.
  if (runtime().LoadScene(mainMenuLevelName)) runtime().SetTimeScale(1);
}

// --- End of the game -------------------------------------------------------------------

engine::Routine TimedGameController::GameOver(float delay) { return EndGame(delay, false); }
engine::Routine TimedGameController::Victory(float delay) { return EndGame(delay, true); }

engine::Routine TimedGameController::EndGame(float delay, bool victory) {
  // Set before the wait, so the clock, the cursor and the pause button stop at once and not when
  // the panel opens.
  isGameOver = true;
  co_await engine::WaitSeconds(delay);
  // The panel is looked up after the wait. Without one the routine ends here: no interstitial, no
  // stored score and no sound.
  engine::SceneObject* panel = victory ? victoryCanvas.get() : gameOverCanvas.get();
  if (!panel) co_return;
  ShowInterstitialIfReady();
  if (auto* title = panel->FindPath("TextTitle"); title && title->GetComponent<engine::Label>())
    title->GetComponent<engine::Label>()->SetText(victory ? kVictoryTitle : kGameOverTitle);
  // Filled while the panel is still hidden, so it opens with its title and buttons in place.
  FillEntryList(*panel);
  panel->SetActive(true);

  engine::SceneObject* scoreObject = panel->FindPath("ScoreTexts/TextScore");
  engine::SceneObject* highObject = panel->FindPath("ScoreTexts/TextHighScore");
  auto* scoreLabel = scoreObject ? scoreObject->GetComponent<engine::Label>() : nullptr;
  auto* highLabel = highObject ? highObject->GetComponent<engine::Label>() : nullptr;
  if (!victory || (scoreLabel && highLabel)) {
    if (scoreLabel) scoreLabel->SetText(kScorePrefix + engine::FormatFloat(score));
    // Equalling the best writes nothing: 120 against a best of 120 leaves the store alone. The
    // real score is compared, not the displayed one, which may still be counting. highScore is
    // raised before the label below is written, so a new best shows at once.
    if (score > highScore) {
      highScore = score;
      engine::SettingsStore& settings = runtime().settings();
      settings.SetFloat(HighScoreKey(runtime().activeSceneName()), score);
      settings.Save();
    }
    if (highLabel) {
      highLabel->SetText(kHighScorePrefix + engine::FormatFloat(highScore));
    } else {
      engine::Log::Error("[" + std::string(TypeName()) + "] The end panel '" + panel->name() +
                         "' has no ScoreTexts/TextHighScore");
    }
  }
  PlaySound(victory ? soundVictory : soundGameOver);
}

}  // namespace TimedGame
