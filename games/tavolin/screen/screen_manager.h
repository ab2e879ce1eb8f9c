#pragma once
// Switches the word-grid scene's screens: one is current, forward moves push the screen left
// onto the back stack, Back and the device's back key return. Also the scene-level actions bound
// to buttons: the other games, the store pages and quitting.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/singleton_component.h"
#include "games/tavolin/screen/screen.h"

namespace Tavolin {

class ScreenManager : public engine::ComponentOf<ScreenManager, engine::SingletonComponent<ScreenManager>> {
 public:
  static constexpr const char* kTypeName = "ScreenManager";
  ScreenManager() = default;
  ScreenManager(const ScreenManager& o)
      : ComponentOf(o), homeScreenId(o.homeScreenId), screens(o.screens), OnSwitchingScreens(o.OnSwitchingScreens),
        OnShowingScreen(o.OnShowingScreen) {}

  std::string homeScreenId;
  std::vector<engine::Ref<Screen>> screens;
  engine::Event<const std::string&, const std::string&> OnSwitchingScreens;  // from id, to id
  engine::Event<const std::string&> OnShowingScreen;
  // When set and true, the back key is left to something drawn over the screens (not copied).
  std::function<bool()> backKeyTaken;

  const std::string& HomeScreenId() const { return homeScreenId; }
  std::string CurrentScreenId() const;
  Screen* currentScreen() const { return current_.get(); }
  const std::vector<std::string>& backStack() const { return backStack_; }

  // Forward and animated; nothing when it is already the current screen.
  void Show(const std::string& screenId);
  void Show(const std::string& screenId, bool back, bool immediate);
  void Back();
  void Home();
  void ClearBackStack() { backStack_.clear(); }
  Screen* GetScreenById(const std::string& id) const;

  void goToFillWord();
  void goToMatch();
  void review();
  void loadURL();
  void exitApp();

  void RemapRefs(const engine::RefMap& map) override {
    for (auto& s : screens) s.Remap(map);
    OnSwitchingScreens.Remap(map);
    OnShowingScreen.Remap(map);
  }
  void OnFrame() override;

 protected:
  void OnSingletonCreated() override;

 private:
  void OpenSetting(const std::string& key);
  std::vector<std::string> backStack_;
  engine::Ref<Screen> current_;
};

// Fades in away from the home screen and calls Back when clicked.
class ScreenBackButton : public engine::ComponentOf<ScreenBackButton, UIHelper> {
 public:
  static constexpr const char* kTypeName = "ScreenBackButton";
  ScreenBackButton() = default;
  ScreenBackButton(const ScreenBackButton& o) : ComponentOf(o), fadeDuration(o.fadeDuration) {}
  float fadeDuration = 0.2f;
  void OnStart() override;
};

}  // namespace Tavolin
