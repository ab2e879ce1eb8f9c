/*
 * Moves between screens by sliding the new one in while the current one slides out the same way.
 * Show makes the checks and updates currentUIScreen; ShowUIScreen and HideUIScreen choose the
 * direction, and TransitionUIScreen places or tweens the screen and its world objects.
 * UIScreenButton feeds clicks into Show.
 */
#include "games/crossword/framework/ui_screen_controller.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/platform/system_services.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_property.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/world_space.h"
#include "games/crossword/framework/tween.h"

namespace CrosswordGame {
using engine::Ref;
using engine::SceneObject;

float UIScreenController::WorldWidth() const { return engine::WorldWidth(runtime()); }

void UIScreenController::OnStart() {
  for (auto& ref : uiScreens) {
    UIScreen* s = ref.get();
    if (!s) continue;
    // Every screen is set up, activated and parked one width to the left, so the first Show only
    // has to place the main screen.
    s->Initialize();
    s->object().SetActive(true);
    HideUIScreen(*s, false, false, nullptr);
  }
  Show(MainScreenId, false, false, false, nullptr, "");
}

void UIScreenController::OnFrame() {
  if (runtime().input().BackPressed() && CurrentScreenId() == MainScreenId) {
    runtime().system().Quit();
    runtime().RequestQuit();
  }
}

UIScreen* UIScreenController::GetScreenInfo(const std::string& id) const {
  for (auto& ref : uiScreens)
    if (UIScreen* s = ref.get(); s && s->id == id) return s;
  engine::Log::Error("[UIScreenController] No UIScreen exists with the id " + id);
  return nullptr;
}

void UIScreenController::Show(const std::string& id, bool back, bool animate, bool overlay,
                              std::function<void()> onTweenFinished, const std::string& data) {
  // A request made during a slide is dropped, not queued, and its callback is not called.
  if (isAnimating) return;
  if (currentUIScreen && currentUIScreen->id == id) return;
  UIScreen* screen = GetScreenInfo(id);
  if (!screen) return;
  ShowUIScreen(*screen, animate, back, std::move(onTweenFinished), data);
  if (!overlay)
    if (UIScreen* current = currentUIScreen.get()) HideUIScreen(*current, animate, back, nullptr);
  if (OnSwitchingScreens) {
    std::optional<std::string> from;
    // The listener runs before currentUIScreen changes, so it still sees the old screen; from is
    // empty on the first Show.
    if (currentUIScreen) from = currentUIScreen->id;
    OnSwitchingScreens(from, id, overlay);
  }
  currentUIScreen = screen;
}

void UIScreenController::HideOverlay(const std::string& id, std::function<void()> onTweenFinished) {
  if (UIScreen* s = GetScreenInfo(id)) HideUIScreen(*s, true, false, std::move(onTweenFinished));
}

void UIScreenController::ShowUIScreen(UIScreen& screen, bool animate, bool back, std::function<void()> onTweenFinished,
                                      const std::string& data) {
  screen.OnShowing(data);
  // Going forward on a screen 1080 wide, the new one moves from 1080 to 0 and the old one from 0
  // to -1080; back mirrors both.
  float s = back ? -1.f : 1.f;
  isAnimating = animate;
  Ref<UIScreenController> self(this);
  // The callback may outlive the controller, so it holds a Ref and checks it. Until it clears
  // isAnimating, Show refuses further requests.
  auto done = [self, onTweenFinished]() {
    if (self) self->isAnimating = false;
    if (onTweenFinished) onTweenFinished();
  };
  TransitionUIScreen(screen, s * screen.RectT().size().x, 0, s * WorldWidth(), 0, animate, done);
}

void UIScreenController::HideUIScreen(UIScreen& screen, bool animate, bool back, std::function<void()> onTweenFinished) {
  float s = back ? 1.f : -1.f;
  TransitionUIScreen(screen, 0, s * screen.RectT().size().x, 0, s * WorldWidth(), animate, std::move(onTweenFinished));
}

void UIScreenController::TransitionUIScreen(UIScreen& screen, float fromX, float toX, float worldFromX, float worldToX,
                                            bool animate, std::function<void()> onTweenFinished) {
  engine::UiRect& r = screen.RectT();
  // The start position is written now because the tween first writes on a later frame.
  r.anchoredPosition.x = fromX;
  if (animate) {
    Tween* t = Tween::PositionX(screen.object(), TweenStyle::EaseOut, fromX, toX, animationSpeed);
    // Makes the tween drive the anchored x set above instead of the world x.
    t->SetUseRect(true);
    if (onTweenFinished) t->SetFinishCallback([onTweenFinished](SceneObject&) { onTweenFinished(); });
  } else {
    r.anchoredPosition.x = toX;
  }
  for (auto& ref : screen.worldObjects) {
    SceneObject* w = ref.get();
    if (!w) continue;
    // World objects travel by the world's width, not the screen's, but share the duration and
    // easing, so they keep in step.
    engine::WriteProperty(*w, engine::UiProperty::WorldX, worldFromX);
    if (animate) Tween::PositionX(*w, TweenStyle::EaseOut, worldFromX, worldToX, animationSpeed);
    else engine::WriteProperty(*w, engine::UiProperty::WorldX, worldToX);
  }
}

void UIScreenButton::OnStart() {
  auto* b = object().GetComponent<engine::Button>();
  if (!b) return;
  // The id and direction are copied at start, so later changes to the fields do not affect this
  // button.
  std::string id = screenIdToShow;
  bool back = isBackButton;
  Ref<UIScreenButton> self(this);
  b->onClick.AddListener([self, id, back] {
    if (!self) return;
    if (UIScreenController* c = UIScreenController::Instance(self->runtime())) c->Show(id, back, true, false, nullptr, "");
  });
}

}  // namespace CrosswordGame
