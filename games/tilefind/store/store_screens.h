#pragma once
// Builds this folder's screens and popups into the word-grid scene, laid out for the 1080 x 1920
// portrait canvas: the theme screen "themes"; the popups "settings", "store", "no_ad",
// "reward_ad_granted" and "unlock_theme"; and on the game screen a settings button and a themes
// button under the back button, a "+" on the coin display that opens the store, and a free-coins
// button under the coin display that shows while a rewarded ad is ready; on the main screen (a
// child "MainScreen" of the canvas with a "SafeArea"), when there is one, a settings button and
// a themes button at its top corners.
#include <cstdint>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace Tavolin {
class PopupManager;
class ScreenManager;
}  // namespace Tavolin

namespace Tavolin::Tilefind {

class MessagePopup;
class RewardAdButton;
class RewardAdButtonStore;
class RewardAdGrantedPopup;
class SettingsPopup;
class ThemeManager;
class ThemeScreen;
class UnlockThemePopup;

inline constexpr const char* kThemeScreenId = "themes";
inline constexpr const char* kStorePopupId = "store";
inline constexpr const char* kSettingsPopupId = "settings";

struct StoreOptions {
  int32_t rewardAdCoins = 25;
  // Reward buttons grant without an ad (honoured in development builds only).
  bool rewardAdTestMode = false;
};

struct StoreScreens {
  ThemeScreen* themeScreen = nullptr;
  SettingsPopup* settingsPopup = nullptr;
  MessagePopup* storePopup = nullptr;
  MessagePopup* noAdPopup = nullptr;
  RewardAdGrantedPopup* rewardGrantedPopup = nullptr;
  UnlockThemePopup* unlockThemePopup = nullptr;
  RewardAdButton* rewardAdButton = nullptr;            // on the game screen, hides itself
  RewardAdButtonStore* rewardAdButtonStore = nullptr;  // in the store popup
  engine::Button* settingsButton = nullptr;
  engine::Button* themesButton = nullptr;  // null when themes are off
  engine::Button* storeButton = nullptr;   // null without a coin display
};

// `canvas` holds the screens and popups; `gameArea` is the game screen's area for its buttons;
// `coinDisplay` is the game screen's coin counter (may be null). The theme screen goes right
// after the game screen among the canvas's children, under every popup, and the consent popup
// is moved over the new popups (the settings reopen it). The screen and the
// popups are listed with the two managers; `themes` (may be null) tells whether themes are on
// and which theme ids exist.
StoreScreens BuildStoreScreens(engine::SceneObject& canvas, engine::SceneObject& gameArea, engine::SceneObject* coinDisplay,
                               ScreenManager& screens, PopupManager& popups, const ThemeManager* themes,
                               const StoreOptions& options = {});

}  // namespace Tavolin::Tilefind
