#pragma once
// What the scramble and matching controllers share: the displayed score that counts up to the
// real one, the navigation cursor, the clock, pause and resume through the global time scale,
// the game-over and victory panels with the best score under the scene's high-score key, and
// the restart and main-menu actions. Each game derives its controller from this class and
// says where it differs (when the clock runs, what a time-up does).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/text.h"
#include "engine/platform/audio.h"
#include "games/learner/learner.h"
#include "games/timed/interstitial_slot.h"

namespace engine {
class Image;
class Label;
class ClipPlayer;
class UiEvents;
class UiRect;
}  // namespace engine

namespace TimedGame {

// Text of a clock value: rounded to the nearest integer, halves to the even neighbour.
std::string ClockText(float seconds);
// Text of the displayed score: rounded up.
std::string ScoreText(float scoreCount);
// Key of a scene's best score in the settings store.
std::string HighScoreKey(std::string_view sceneName);

// The text without its spaces (U+0020, U+3000): how an entry is named on its buttons, and the
// glossary's key.
engine::Text WithoutSpaces(engine::TextView text);

// The end panels' list of the entries met in the play: "Entries" holds a caption and a scroll
// view whose content holds the hidden button template "Entry" (a label child "Text").
inline constexpr const char* kEntryListName = "Entries";
inline constexpr const char* kEntryListContent = "Scroll/Viewport/Content";
inline constexpr const char* kEntryTemplate = "Entry";

class TimedGameController : public engine::Component {
 public:
  TimedGameController();

  // --- Configuration -------------------------------------------------------------------
  float time = 10;  // seconds on the clock at start
  engine::Ref<engine::SceneObject> pauseCanvas, gameOverCanvas, victoryCanvas;
  std::string mainMenuLevelName = "Tebo_StartMenu";
  std::shared_ptr<engine::SoundClip> soundTimeUp, soundGameOver, soundVictory;
  std::string soundSourceTag = "Sound";
  std::string confirmButton = "Submit";  // restarts after the game ends
  std::string pauseButton = "Cancel";    // pause; main menu after the game ends

  // --- State ---------------------------------------------------------------------------
  float score = 0;       // real score
  float scoreCount = 0;  // displayed score, counts up toward `score`
  float highScore = 0;
  float timeLeft = 0;
  bool isGameOver = false;
  bool isPaused = false;
  engine::UiEvents* eventSystem = nullptr;
  engine::Ref<engine::Component> buttonBeforePause;
  engine::Ref<engine::SceneObject> soundSource;
  engine::Ref<engine::Label> scoreText;
  engine::Ref<engine::SceneObject> timerIcon;
  engine::Ref<engine::Image> timerBar;
  engine::Ref<engine::Label> timerText;
  // The white copy of the digits over the bar, and the clip that keeps it to the bar's part.
  engine::Ref<engine::Label> timerBarText;
  engine::Ref<engine::SceneObject> timerBarTextClip;
  engine::Ref<engine::UiRect> cursor;
  // The scene's interstitial (requested at start-up, shown before an end panel); none: no ads.
  InterstitialHolder _interstitialAd;

  // --- Operations ----------------------------------------------------------------------
  void UpdateScore();
  void ChangeScore(float changeValue);
  void UpdateTime();
  void Pause(bool showMenu);
  virtual void Unpause();
  void Restart();
  void MainMenu();
  // End routines (also started by name, "GameOver" / "Victory", with a float).
  engine::Routine GameOver(float delay);
  engine::Routine Victory(float delay);

  // True while Pause(true) holds the per-frame update (the pause panel is up).
  bool updateSuspended() const { return updateSuspended_; }

  // --- The learner's notebook --------------------------------------------------------------
  // Texts met in this play that the glossary has an entry for, in the order met, each once
  // (the end panels list them).
  std::vector<engine::Text> metEntries;
  // Tells the notebook the player met `text` here, and keeps it for the end panels' list when
  // the glossary has it.
  void NoteMet(engine::TextView text, Learner::Game game);
  // Opens the entry card of `text` (an entry control's click); refused while the pause panel
  // or the start panel holds the game, so the card never restores a running clock under them.
  void OpenEntryCard(const engine::Text& text);
  // True while an entry card is open over the scene.
  bool EntryCardOpen() const;
  // True while the game takes none of its own input: a card is open. A card closed by a key
  // goes at the end of that frame, so the key that closed it never also pauses or restarts.
  bool CardHoldsInput() const { return EntryCardOpen(); }

  void OnFrame() override;
  void RemapRefs(const engine::RefMap& m) override;

 protected:
  // Does the clock run this frame (besides having time left)?
  virtual bool ClockRuns() const { return true; }
  // The clock reached 0: the game-over routine starts after `TimeUpDelay()`.
  virtual float TimeUpDelay() const { return 1.5f; }
  virtual void OnTimeUp() {}
  // Loads the scene's interstitial, when it has one (start-up).
  void RequestInterstitial();
  // Shows the scene's interstitial when one is loaded and ready; called just before an end
  // panel opens.
  void ShowInterstitialIfReady();

  // Finds a scene object by name or path ("TimerIcon/Bar"); a path may start below the root.
  engine::SceneObject* FindObject(std::string_view path) const;
  // Plays `clip` once on the sound source, when both are there.
  void PlaySound(const std::shared_ptr<engine::SoundClip>& clip) const;
  // Plays the named clip on the object's clip player, when it has one.
  static void PlayClip(engine::SceneObject* object, std::string_view clip);
  // Reads `highScore` from the active scene's key (default 0).
  void ReadHighScore();
  // Hides the end and pause panels; takes the selection system; switches multi-touch off.
  void PrepareScene();
  // Finds "ScoreText" and the timer objects; `timerIcon` stays absent when there is none.
  void FindScoreAndTimer();
  // Finds the sound source by `soundSourceTag`.
  void FindSoundSource();

 private:
  engine::Routine EndGame(float delay, bool victory);
  // Puts a button for every text of `metEntries` in the end panel's "Entries" list (hidden
  // when there is none).
  void FillEntryList(engine::SceneObject& panel);
  bool updateSuspended_ = false;
};

}  // namespace TimedGame
