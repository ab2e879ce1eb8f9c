/*
 * Every change of screen goes through the three-argument Show, which hides the current screen,
 * notes its id on the back stack unless the move is a return, and then shows the next one. Back
 * and Home are returns, so neither records the screen it leaves. OnFrame turns the device's back
 * key into closing a popup, going back or quitting. ScreenBackButton follows the moves through
 * OnSwitchingScreens.
 */
#include "games/tavolin/screen/screen_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/app_settings.h"
#include "engine/platform/input.h"
#include "engine/platform/system_services.h"
#include "engine/ui/button.h"
#include "engine/ui/group_fader.h"
#include "games/tavolin/popup/popup_manager.h"

namespace Tavolin {
using engine::Log;

void ScreenManager::OnSingletonCreated() {
  backStack_.clear();
  for (auto& ref : screens) {
    Screen* s = ref.get();
    if (!s) continue;
    s->CG();
    s->Initialize();
    s->object().SetActive(true);
    // An immediate hide also puts a swiping screen off to the side with no visible motion. The
    // Show below then finds no current screen, so the back stack starts empty.
    s->Hide(false, true);
  }
  Show(homeScreenId, false, true);
}

std::string ScreenManager::CurrentScreenId() const { return current_ ? current_->id : std::string(); }

void ScreenManager::Show(const std::string& screenId) {
  if (current_ && current_->id == screenId) return;
  Show(screenId, false, false);
}

// The id is looked up before anything is hidden, so an unknown one leaves the current screen in
// place. Hiding comes before showing: when both concern the same screen, the show gets the later
// serial and the pending hide cannot blank it. OnSwitchingScreens fires while current_ is still
// the screen being left, OnShowingScreen once it is the new one.
void ScreenManager::Show(const std::string& screenId, bool back, bool immediate) {
  Log::Info("[ScreenController] Showing screen " + screenId);
  Screen* next = GetScreenById(screenId);
  if (!next) {
    Log::Error("[ScreenController] Could not find screen with the given screenId: " + screenId);
    return;
  }
  if (Screen* cur = current_.get()) {
    cur->Hide(back, immediate);
    if (!back) backStack_.push_back(cur->id);
    OnSwitchingScreens.Invoke(cur->id, screenId);
  }
  next->Show(back, immediate);
  current_ = next;
  OnShowingScreen.Invoke(screenId);
}

void ScreenManager::Back() {
  if (backStack_.empty()) {
    Log::Warning("[ScreenController] There is no screen on the back stack to go back to.");
    return;
  }
  // A copy, because pop_back destroys the string that Show would otherwise refer to.
  std::string id = backStack_.back();
  backStack_.pop_back();
  Show(id, true, false);
}

void ScreenManager::Home() {
  if (CurrentScreenId() == homeScreenId) return;
  Show(homeScreenId, true, false);
  ClearBackStack();
}

Screen* ScreenManager::GetScreenById(const std::string& id) const {
  for (auto& s : screens)
    if (s && s->id == id) return s.get();
  Log::Error("[ScreenTransitionController] No Screen exists with the id " + id);
  return nullptr;
}

void ScreenManager::OnFrame() {
  if (!runtime().input().BackPressed()) return;
  if (backKeyTaken && backKeyTaken()) return;
  // The popup check comes before the home check, so on the home screen an open popup is closed
  // first and only a further press quits.
  if (PopupManager::Exists(runtime())) {
    if (PopupManager* popups = PopupManager::Instance(runtime()); popups && popups->CloseActivePopup()) return;
  }
  if (CurrentScreenId() == homeScreenId) {
    exitApp();
    return;
  }
  Back();
}

void ScreenManager::goToFillWord() { runtime().LoadScene("Main"); }
void ScreenManager::goToMatch() { runtime().LoadScene("Tebo_StartMenu"); }

void ScreenManager::OpenSetting(const std::string& key) {
  const std::string url = engine::AppSettings::Load(runtime().resources()).GetString(key);
  if (url.empty()) {
    Log::Warning("[ScreenController] No address (" + key + ") in content/settings; nothing is opened");
    return;
  }
  runtime().system().OpenUrl(url);
}

void ScreenManager::review() { OpenSetting("store_rate_url"); }
void ScreenManager::loadURL() { OpenSetting("store_more_url"); }

void ScreenManager::exitApp() {
  runtime().system().Quit();
  runtime().RequestQuit();
}

void ScreenBackButton::OnStart() {
  if (auto* button = object().GetComponent<engine::Button>()) {
    button->onClick.AddListener([rt = &runtime()] {
      if (ScreenManager::Exists(*rt))
        if (auto* m = ScreenManager::Instance(*rt)) m->Back();
    });
  }
  CG().alpha = 0;
  if (!ScreenManager::Exists(runtime())) return;
  ScreenManager* manager = ScreenManager::Instance(runtime());
  engine::Ref<ScreenBackButton> self(this);
  engine::Ref<ScreenManager> m(manager);
  manager->OnSwitchingScreens.AddListener([self, m](const std::string& from, const std::string& to) {
    ScreenBackButton* b = self.get();
    if (!b || !m) return;
    // A move between two screens away from home, such as B to C, matches neither case and leaves
    // the button as it is.
    if (to == m->HomeScreenId()) UIAnimation::Alpha(b->object(), 1, 0, b->fadeDuration).Play();
    else if (from == m->HomeScreenId()) UIAnimation::Alpha(b->object(), 0, 1, b->fadeDuration).Play();
  });
}

}  // namespace Tavolin
