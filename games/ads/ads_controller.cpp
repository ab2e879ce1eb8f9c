/*
 * Keeps one interstitial loaded and up to two banners alive, and turns the ads layer's answers
 * into state changes and a single callback to the game. Start-up fills in the unit identifiers,
 * then requests the interstitial; later requests come from the slot after a showing ends. Each
 * banner edge moves from Idle to Loading to Loaded, or back to Idle on failure, and that state
 * decides whether a show request needs a new load. Teardown drops the views and the held ad
 * together.
 */
#include "games/ads/ads_controller.h"

#include "engine/ads/banner_view.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/ads/main_thread.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/app_settings.h"

using engine::Log;
namespace ads = engine::ads;

// Copies the configuration alone; banners, their states, the interstitial slot and the pending
// callback start out fresh.
AdsController::AdsController(const AdsController& other)
    : ComponentOf<AdsController, engine::SingletonComponent<AdsController>>(other),
      enableVeloBannerAds(other.enableVeloBannerAds),
      androidBannerAdUnitID(other.androidBannerAdUnitID),
      iosBannerAdUnitID(other.iosBannerAdUnitID),
      enableInterstitialAds(other.enableInterstitialAds),
      interstitialType(other.interstitialType),
      androidInterstitialAdUnitID(other.androidInterstitialAdUnitID),
      iosInterstitialAdUnitID(other.iosInterstitialAdUnitID) {}

// OnDestroyed may have released everything already; the banner pointers are then null and are
// skipped.
AdsController::~AdsController() { DestroyVeloObjects(); }

// Values set by the scene win, because only empty fields are filled. When nothing is empty the
// settings are not loaded at all.
void AdsController::ReadUnitIdsFromSettings() {
  if (!androidBannerAdUnitID.empty() && !iosBannerAdUnitID.empty() && !androidInterstitialAdUnitID.empty() &&
      !iosInterstitialAdUnitID.empty())
    return;
  auto settings = engine::AppSettings::Load(runtime().resources());
  auto fill = [&](std::string& field, const char* key) {
    if (field.empty()) field = settings.GetString(key);
  };
  fill(androidBannerAdUnitID, "crossword_banner_unit_android");
  fill(iosBannerAdUnitID, "crossword_banner_unit_ios");
  fill(androidInterstitialAdUnitID, "crossword_interstitial_unit_android");
  fill(iosInterstitialAdUnitID, "crossword_interstitial_unit_ios");
}

void AdsController::OnStart() {
  // Must come before the load, which passes the unit identifier on.
  ReadUnitIdsFromSettings();
  if (enableInterstitialAds && interstitialType == InterstitialType::Velo) LoadInterstitialAd();
}

void AdsController::OnDestroyed() { DestroyVeloObjects(); }

// --- Interstitial ------------------------------------------------------------------------

void AdsController::LoadInterstitialAd() {
  // The handlers are in place before the request goes out, so its loading line and its answer both
  // reach them.
  RegisterReloadHandler();
  _interstitialAd.Load(*this, InterstitialAdUnitId());
}

void AdsController::RegisterReloadHandler() {
  auto& h = _interstitialAd.handlers;
  h.onLoading = [] { Log::Info("Loading the interstitial ad."); };
  h.onLoadFailed = [](const std::optional<ads::AdError>& error) {
    Log::Warning("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : std::string()));
  };
  h.onLoaded = [](ads::InterstitialAd& ad) {
    Log::Info("Interstitial ad loaded with response : " + ad.GetResponseInfo().ToString());
  };
  // Each shown ad reports once; the slot ignores reports of an ad it no longer holds.
  h.onShowEnded = [](const ads::AdError* failure) {
    if (failure) Log::Error("Interstitial ad failed to open full screen content with error : " + failure->ToString());
    else Log::Info("Interstitial Ad full screen content closed.");
  };
  h.afterShowEnded = [this] {
    if (interstitialAdClosedCallback) {
      // The callback is moved out and the member cleared before the call, so a callback that shows
      // another interstitial can store its own without it being wiped afterwards.
      auto callback = std::move(interstitialAdClosedCallback);
      interstitialAdClosedCallback = nullptr;
      callback();
    }
  };
}

bool AdsController::ShowInterstitialAd(std::function<void()> onAdClosed) {
  if (!enableInterstitialAds) return false;
  if (interstitialType == InterstitialType::BuiltInAds) {
    Log::Error("The engine's built-in ad service is not enabled; interstitials need the mobile ads service.");
    return false;
  }
  if (_interstitialAd.IsReady()) {
    Log::Info("Showing interstitial ad.");
    // Stored before Show so that the end of this showing finds it. The refusals around this branch
    // return without keeping the callback.
    interstitialAdClosedCallback = std::move(onAdClosed);
    _interstitialAd.held()->Show();
    return true;
  }
  Log::Warning("Interstitial ad is not ready yet.");
  return false;
}

// --- Banners -----------------------------------------------------------------------------

void AdsController::ShowBannerAd(BannerPosition position) {
  if (!enableVeloBannerAds) return;
  auto& banner = position == BannerPosition::Top ? topBanner : bottomBanner;
  BannerState state = position == BannerPosition::Top ? topBannerState : bottomBannerState;
  if (state == BannerState::Loaded && banner) banner->Show();
  else LoadBanner(position);
}

float AdsController::BannerHeight() const {
  const ads::MobileAds* layer = ads::MobileAds::Find(runtime());
  if (!layer) return 0;
  float width = 0, height = 0;
  layer->SizeInPixels(ads::AdSize::SmartBanner(), width, height);
  const float scale = runtime().screen().CanvasScale();
  // Converts pixels to canvas units: a banner 100 pixels high at a scale of 2 takes up 50. A scale
  // of 0 or less leaves the pixel height as it is.
  return scale > 0 ? height / scale : height;
}

void AdsController::LoadBanner(BannerPosition position) {
  auto& banner = position == BannerPosition::Top ? topBanner : bottomBanner;
  BannerState& state = position == BannerPosition::Top ? topBannerState : bottomBannerState;
  if (state != BannerState::Idle) {
    // Already on its way: no second view or request; it appears when filled, also after a
    // hide that came in the meantime.
    if (banner) banner->Show();
    return;
  }
  // A view left from a failed load is reused, so its handlers are added just once.
  if (!banner) {
    banner = ads::BannerView::Create(ads::MobileAds::For(runtime()), BannderAdUnitId(), ads::AdSize::SmartBanner(),
                                     position == BannerPosition::Top ? ads::AdPosition::Top : ads::AdPosition::Bottom);
    // The handlers live inside the banner, so a shared pointer here would make it own itself and
    // never be freed. The weak one also tells which view an answer belongs to.
    std::weak_ptr<ads::BannerView> view = banner;
    banner->OnBannerAdLoaded.Add(ads::OnMainThread<>(*this, [this, position, view] { OnBannerLoaded(position, view); }));
    banner->OnBannerAdLoadFailed.Add(ads::OnMainThread<const ads::AdError&>(
        *this, [this, position, view](const ads::AdError&) { OnBannerFailed(position, view); }));
  }
  state = BannerState::Loading;
  banner->Show();
  banner->LoadAd(ads::AdRequest{});
}

void AdsController::OnBannerLoaded(BannerPosition position, const std::weak_ptr<ads::BannerView>& view) {
  auto& banner = position == BannerPosition::Top ? topBanner : bottomBanner;
  // Ignores an answer for a view that has been dropped or replaced since the request.
  if (!banner || view.lock() != banner) return;
  (position == BannerPosition::Top ? topBannerState : bottomBannerState) = BannerState::Loaded;
}

void AdsController::OnBannerFailed(BannerPosition position, const std::weak_ptr<ads::BannerView>& view) {
  auto& banner = position == BannerPosition::Top ? topBanner : bottomBanner;
  if (!banner || view.lock() != banner) return;
  (position == BannerPosition::Top ? topBannerState : bottomBannerState) = BannerState::Idle;
}

// Leaves the states alone: a load in progress can still finish while hidden, and a later show
// needs no new request.
void AdsController::HideBannerAd() {
  if (!enableVeloBannerAds) return;
  if (topBanner) topBanner->Hide();
  if (bottomBanner) bottomBanner->Hide();
}

void AdsController::DestroyVeloObjects() {
  for (auto* banner : {&topBanner, &bottomBanner}) {
    if (*banner) {
      (*banner)->Hide();
      (*banner)->Destroy();
      banner->reset();
    }
  }
  _interstitialAd.Release();
}
