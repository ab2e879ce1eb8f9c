/*
 * Hosts the ads layer inside a runtime. A persistent object carries the overlay component, which
 * shares ownership of the layer, serves as its presenter and shows its ads as ordinary UI; lookups
 * find the layer through that object. Each frame the overlay passes on the screen size, advances
 * an open full-screen ad, matches banner strips to the live views and finally moves the layer's
 * clock. A full-screen ad ends by its button or its timer, and both hide the panel before
 * reporting the result.
 */
#include "engine/ads/ads_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/banner_view.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/app_settings.h"
#include "engine/platform/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace engine::ads {

namespace {

constexpr Color kShade = Color::Hex(0x101826, 0.94f);
constexpr Color kPanel = Color::Hex(0xFBF4E4);
constexpr Color kInk = Color::Hex(0x3A2A1A);
constexpr Color kTitle = Color::Hex(0xA8322D);
constexpr Color kButton = Color::Hex(0xA8322D);
constexpr Color kBanner = Color::Hex(0x2F5D50);

Label& AddLabel(SceneObject& parent, const char* name, const char* utf8, float fontSize, Color color) {
  SceneObject& o = parent.AddChild(name);
  auto& label = o.AddComponent<Label>();
  label.SetText(std::string_view(utf8));
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

// Where a banner of that position sits: its anchor (and pivot) on the screen.
Vec2 AnchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  // Only a value outside the enum gets here; it is treated as bottom centre.
  return {0.5f, 0};
}

}  // namespace

// --- The runtime's layer -----------------------------------------------------------------

MobileAds* MobileAds::Find(const Runtime& runtime) {
  // An object already being destroyed counts as absent, so callers don't get a layer that is about
  // to shut down.
  if (SceneObject* o = runtime.persistentRoot().FindChild(AdsOverlay::kObjectName))
    if (auto* overlay = o->GetComponent<AdsOverlay>(); overlay && overlay->ads() && !o->IsDestroying())
      return overlay->ads();
  return nullptr;
}

// Creates the layer from the app settings on first use, so unlike Find it has a layer to return
// when none exists yet.
MobileAds& MobileAds::For(Runtime& runtime) {
  if (MobileAds* ads = Find(runtime)) return *ads;
  return Install(runtime, AdsSettings::FromAppSettings(AppSettings::Load(runtime.resources())));
}

// An existing layer takes the new settings in place, so references handed out earlier stay valid;
// otherwise a new layer and its overlay object are made.
MobileAds& MobileAds::Install(Runtime& runtime, AdsSettings settings) {
  if (!settings.seed) settings.seed = runtime.SideSeed();
  if (SceneObject* o = runtime.persistentRoot().FindChild(AdsOverlay::kObjectName))
    if (auto* overlay = o->GetComponent<AdsOverlay>(); overlay && overlay->ads() && !o->IsDestroying()) {
      overlay->ads()->SetSettings(std::move(settings));
      return *overlay->ads();
    }
  auto ads = std::make_shared<MobileAds>(std::move(settings));
  const ScreenInfo& screen = runtime.screen();
  ads->SetScreenSize(screen.width, screen.height);
  // One dp is one pixel at 160 dpi, so 320 dpi gives a scale of 2. An unknown dpi of 0 falls back
  // to 1.
  ads->SetDeviceScale(screen.dpi > 0 ? screen.dpi / 160.f : 1.f);
  SceneObject& root = runtime.CreateObject(AdsOverlay::kObjectName);
  runtime.KeepAcrossLoads(root);
  root.AddComponent<AdsOverlay>().Attach(ads);
  return *ads;
}

// --- Overlay -------------------------------------------------------------------------------

AdsOverlay::~AdsOverlay() {
  // OnDestroyed leaves ads_ set, so after it this detaches and shuts down a second time; both
  // calls have to accept being repeated.
  if (ads_) {
    ads_->SetPresenter(nullptr);
    ads_->Shutdown();
  }
}

void AdsOverlay::OnDestroyed() {
  if (dueSource_) runtime().RemoveDueSource(dueSource_);
  dueSource_ = 0;
  if (busySource_) runtime().RemoveBusySource(busySource_);
  busySource_ = 0;
  if (ads_) {
    // The layer holds a plain pointer to this overlay and may outlive it through shared ownership,
    // so the pointer is cleared before shutdown starts.
    ads_->SetPresenter(nullptr);
    ads_->Shutdown();
  }
}

void AdsOverlay::Attach(std::shared_ptr<MobileAds> ads) {
  ads_ = std::move(ads);
  ads_->SetPresenter(this);
  // The runtime may still hold these callbacks when the overlay is gone, so each checks the
  // captured life token before touching a member. 1e9 seconds stands for nothing due.
  if (!dueSource_)
    dueSource_ = runtime().AddDueSource([this, alive = lifeToken()] { return alive->alive ? SecondsUntilDue() : 1e9; });
  if (!busySource_)
    busySource_ = runtime().AddBusySource([this, alive = lifeToken()] { return alive->alive && ads_ && ads_->Busy(); });
  SceneObject& root = object();
  root.AddComponent<Canvas>().sortOrder = kSortOrder;
  root.rect().Stretch();
  banners_ = &root.AddChild("Banners");
  banners_->rect().Stretch();
  BuildFullScreen(root);
}

// Builds the panel once and leaves it inactive; showing an ad later only switches it on and
// updates the countdown text.
void AdsOverlay::BuildFullScreen(SceneObject& root) {
  SceneObject& full = root.AddChild("FullScreen");
  fullScreen_ = &full;
  full.rect().Stretch();
  full.AddComponent<Image>().color = kShade;  // takes every press: nothing under an ad is reachable

  SceneObject& panel = full.AddChild("Panel");
  panel.rect().Place({0.5f, 0.5f}, {0, 40}, {900, 1300});
  auto& panelImage = panel.AddComponent<Image>();
  panelImage.color = kPanel;
  panelImage.cornerRadius = 48;

  AddLabel(panel, "Sponsor", "廣告", 34, kInk.WithAlpha(0.6f)).object().rect().Place({0, 1}, {40, -30}, {160, 60});
  AddLabel(panel, "Title", "推薦遊戲", 84, kTitle).object().rect().Place({0.5f, 1}, {0, -170}, {820, 140});
  AddLabel(panel, "Subtitle", "成語遊戲合輯，邊玩邊學成語！", 44, kInk).object().rect().Place({0.5f, 1}, {0, -300}, {820, 90});
  const char* games[] = {"成語填字：在方格中填入四字成語", "連字找詞：連出方塊裡藏著的詞語",
                         "排字遊戲：把打亂的字排回原位", "配對遊戲：找出意思相近或相反的成語"};
  for (int i = 0; i < 4; ++i) {
    Label& l = AddLabel(panel, "Game", games[i], 42, kInk);
    l.alignment = TextAnchor::MiddleLeft;
    l.object().rect().Place({0.5f, 1}, {0, -460 - 130.f * i}, {780, 110});
  }
  countdown_ = &AddLabel(panel, "Countdown", "", 40, kInk.WithAlpha(0.8f));
  countdown_->object().rect().Place({0.5f, 0}, {0, 250}, {820, 80});

  SceneObject& close = panel.AddChild("Close");
  close.rect().Place({0.5f, 0}, {0, 110}, {360, 120});
  auto& closeImage = close.AddComponent<Image>();
  closeImage.color = kButton;
  closeImage.cornerRadius = 30;
  auto& button = close.AddComponent<Button>();
  button.onClick.AddPersistentListener(*this, &AdsOverlay::CloseFullScreen);
  AddLabel(close, "Label", "關閉", 48, Color::White()).object().rect().Stretch();

  full.SetActive(false);
}

// finished_ doubles as the mark that an ad is open. A second request is refused with false and its
// callback is not kept. The callback must not be empty, since the close button and the timer both
// take an empty one to mean that no ad is showing.
bool AdsOverlay::PresentFullScreen(const FullScreenPresentation& what, std::function<void(bool)> finished) {
  if (finished_ || !fullScreen_) return false;
  showing_ = what;
  elapsed_ = 0;
  finished_ = std::move(finished);
  // Done before the panel appears, so it never opens with the last ad's number.
  UpdateCountdown();
  fullScreen_->SetActive(true);
  return true;
}

void AdsOverlay::CloseFullScreen() {
  // Closing early reports false: with a duration of 5, a press at 3.2 seconds earns nothing.
  if (finished_) Finish(elapsed_ >= showing_.duration);
}

void AdsOverlay::Finish(bool earned) {
  // The callback is taken out and the mark cleared before the call, so the callback itself may
  // present the next ad. The explicit null is needed because a moved-from std::function has no
  // specified content.
  auto done = std::move(finished_);
  finished_ = nullptr;
  if (fullScreen_) fullScreen_->SetActive(false);
  if (done) done(earned);
}

void AdsOverlay::UpdateCountdown() {
  if (!countdown_) return;
  // Rounds up, so 3.8 seconds left shows 4, and 0 appears only once the time is over.
  int left = static_cast<int>(std::ceil(showing_.duration - elapsed_));
  if (left < 0) left = 0;
  std::string n = std::to_string(left);
  countdown_->SetText(showing_.rewarded ? n + " 秒後即可獲得獎勵" : "廣告將於 " + n + " 秒後關閉");
}

double AdsOverlay::SecondsUntilDue() const {
  if (!ads_) return 1e9;
  double due = ads_->SecondsUntilNextTask();
  if (finished_) {
    const double left = showing_.duration - elapsed_;
    // While an ad is open, a frame is also wanted when the shown number changes: with 3.8 seconds
    // left that is in 0.8 seconds, when 4 becomes 3.
    due = std::min(due, std::max(0.0, left - std::floor(left)));
  }
  return due;
}

void AdsOverlay::OnFrame() {
  if (!ads_) return;
  const ScreenInfo& screen = runtime().screen();
  ads_->SetScreenSize(screen.width, screen.height);
  // Unscaled time keeps ads and their countdown running at normal speed when the game slows or
  // pauses its own time.
  float dt = runtime().time().unscaledDeltaTime;
  if (finished_) {
    elapsed_ += dt;
    // Running the full duration closes the ad by itself and counts as earned.
    if (elapsed_ >= showing_.duration) Finish(true);
    else UpdateCountdown();
  }
  SyncBanners();
  // Last: what falls due now is delivered from the ads thread and reaches the main thread
  // at the next frame.
  ads_->AdvanceClock(dt);
}

// Strips are keyed by the view's address, with a weak pointer beside it. Stale entries go first,
// because a new view could be allocated at a freed address and would otherwise inherit the old
// strip.
void AdsOverlay::SyncBanners() {
  if (!banners_) return;
  auto live = ads_->Banners();
  // Drop the strips of banners that were destroyed.
  for (auto it = bannerObjects_.begin(); it != bannerObjects_.end();) {
    auto view = it->second.first.lock();
    if (!view || view->IsDestroyed()) {
      runtime().Destroy(*it->second.second);
      it = bannerObjects_.erase(it);
    } else {
      ++it;
    }
  }
  float scale = runtime().screen().CanvasScale();
  for (const auto& view : live) {
    // Looking up an unknown view inserts an empty entry; its null strip pointer is the sign to
    // build one.
    auto& entry = bannerObjects_[view.get()];
    if (!entry.second) {
      SceneObject& strip = banners_->AddChild("Banner");
      auto& image = strip.AddComponent<Image>();
      image.color = kBanner;
      image.raycastTarget = false;  // a house banner leads nowhere; presses go to the game
      Label& text = AddLabel(strip, "Text", "更多成語遊戲：填字、連字、排字、配對", 36, Color::White());
      text.bestFit = true;
      text.object().rect().Stretch(20, 4, 20, 4);
      entry = {view, &strip};
    }
    SceneObject& strip = *entry.second;
    float w = 0, h = 0;
    ads_->SizeInPixels(view->size(), w, h);
    Vec2 anchor = AnchorOf(view->position());
    // Pixels are divided by the canvas scale to get canvas units: 640 pixels at scale 2 become
    // 320. Placing again every frame lets the strip follow changes of banner size, position or
    // screen.
    strip.rect().Place(anchor, {0, 0}, {w / scale, h / scale});
    if (strip.activeSelf() != view->IsVisible()) strip.SetActive(view->IsVisible());
  }
}

}  // namespace engine::ads
