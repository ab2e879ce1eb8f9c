/*
 * Declares the controller that decides which screen is current, and a button component that asks
 * it to switch. Show is the usual entry, as it guards against overlapping slides and keeps
 * currentUIScreen up to date; ShowUIScreen, HideUIScreen and TransitionUIScreen only perform the
 * movement.
 */
#pragma once
// Switches the crossword's screens with horizontal slides; quits on the back key on "main".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/singleton_component.h"
#include "games/crossword/framework/ui_screen.h"

namespace CrosswordGame {

class UIScreenController : public engine::ComponentOf<UIScreenController, engine::SingletonComponent<UIScreenController>> {
 public:
  static constexpr const char* kTypeName = "UIScreenController";
  static constexpr const char* MainScreenId = "main";
  static constexpr const char* SectionsScreenId = "sections";
  static constexpr const char* GameScreenId = "game";

  // This is a duration, so a larger value makes slides slower.
  float animationSpeed = 350;  // milliseconds per slide
  // Empty references are skipped; if two screens share an id, the first one found is used.
  std::vector<engine::Ref<UIScreen>> uiScreens;
  engine::Ref<UIScreen> currentUIScreen;
  // Set by ShowUIScreen for an animated slide and cleared when that slide finishes.
  bool isAnimating = false;
  std::function<void(const std::optional<std::string>& from, const std::string& to, bool overlay)> OnSwitchingScreens;

  float AnimationSpeed() const { return animationSpeed; }
  // Gives an empty string while no screen is current.
  std::string CurrentScreenId() const { return currentUIScreen ? currentUIScreen->id : std::string(); }

  // With overlay set, the previous screen stays in place, though the new one still becomes
  // current. onTweenFinished runs only after an animated slide.
  void Show(const std::string& id, bool back, bool animate, bool overlay, std::function<void()> onTweenFinished,
            const std::string& data);
  void HideOverlay(const std::string& id, std::function<void()> onTweenFinished);
  void ShowUIScreen(UIScreen& screen, bool animate, bool back, std::function<void()> onTweenFinished, const std::string& data);
  void HideUIScreen(UIScreen& screen, bool animate, bool back, std::function<void()> onTweenFinished);
  void TransitionUIScreen(UIScreen& screen, float fromX, float toX, float worldFromX, float worldToX, bool animate,
                          std::function<void()> onTweenFinished);
  // Logs an error and returns null for an unknown id.
  UIScreen* GetScreenInfo(const std::string& id) const;
  // The width of the world the screens' world objects move in: 2 × the main camera's
  // orthographic size × its aspect.
  float WorldWidth() const;

  void OnStart() override;
  void OnFrame() override;
  void RemapRefs(const engine::RefMap& m) override {
    for (auto& s : uiScreens) s.Remap(m);
    m.Remap(currentUIScreen);
  }
};

// A button that switches screens without code.
class UIScreenButton : public engine::ComponentOf<UIScreenButton> {
 public:
  static constexpr const char* kTypeName = "UIScreenButton";
  std::string screenIdToShow;
  bool isBackButton = false;
  void OnStart() override;
};

}  // namespace CrosswordGame
