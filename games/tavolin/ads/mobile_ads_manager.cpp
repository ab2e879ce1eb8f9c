/*
 * Decides whether ads may run, routes each kind of ad to a network handler and passes the
 * handlers' events on to the game. On start it restores the saved consent, claims the single
 * instance and, if the answer may depend on the region, checks the location before going on to
 * InitializeAds. That method stops while a needed consent is missing, and SetConsentStatus enters
 * it again once the player has answered. After that the load and show calls look up the handler of
 * their kind, and OnFrame counts down the retries of failed loads.
 */
#include "games/tavolin/ads/mobile_ads_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/json/json.h"
#include "engine/net/http_get.h"
#include "engine/ui/label.h"
#include "engine/platform/app_settings.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tavolin/ui/banner_facts.h"
#include "games/tavolin/utilities/logger.h"

namespace Tavolin {
namespace {

constexpr const char* kTag = MobileAdsManager::kLogTag;

// The runtime's registered instance.
struct Registration {
  // Kept in the runtime's state rather than in a static, so several runtimes in one process each
  // have their own manager.
  engine::Ref<MobileAdsManager> instance;
};

// The flag tells settings already read from the defaults of a new state object, so the resources
// are read once per runtime.
struct LoadedSettings {
  bool loaded = false;
  MobileAdsSettings settings;
};

// Accepts 0 to max, so max must be the value of the last enumerator; raise it when the enum grows.
// For example, a banner_position of 6 with a max of 5 logs a warning and gives Bottom.
template <typename E>
E EnumSetting(const engine::AppSettings& s, const std::string& key, E fallback, int max) {
  int v = s.GetInt(key, static_cast<int>(fallback));
  if (v < 0 || v > max) {
    Logger::LogWarning(kTag, "Setting " + key + " is out of range: " + std::to_string(v));
    return fallback;
  }
  return static_cast<E>(v);
}

// Both networks share this reader and differ in the words of their keys: "game_network." with
// "game_id" and "placement" reads "game_network.game_id" and "game_network.banner_placement".
AdNetworkConfig ReadNetwork(const engine::AppSettings& s, const std::string& prefix, const std::string& idKey,
                            const std::string& unitWord) {
  AdNetworkConfig c;
  c.appId = s.GetString(prefix + idKey);
  c.bannerUnitId = s.GetString(prefix + "banner_" + unitWord);
  c.interstitialUnitId = s.GetString(prefix + "interstitial_" + unitWord);
  c.rewardUnitId = s.GetString(prefix + "reward_" + unitWord);
  c.showBannerOnStart = s.GetBool(prefix + "show_banner_on_start", true);
  c.bannerSize = EnumSetting(s, prefix + "banner_size", BannerSize::Banner, 4);
  c.bannerPosition = EnumSetting(s, prefix + "banner_position", BannerPosition::Bottom, 5);
  c.childDirected = s.GetBool(prefix + "child_directed", false);
  c.testAds = s.GetBool(prefix + "test_ads", false);
  return c;
}

}  // namespace

// Returns a reference into the runtime's state. A change made through it is seen by later callers
// and is not overwritten by another read.
MobileAdsSettings& MobileAdsSettings::Of(engine::Runtime& runtime) {
  auto& state = runtime.State<LoadedSettings>();
  if (!state.loaded) {
    state.loaded = true;
    auto s = engine::AppSettings::Load(runtime.resources());
    MobileAdsSettings& m = state.settings;
    m.adsEnabled = s.GetBool("mobile_ads.ads_enabled", true);
    m.consentSetting = EnumSetting(s, "mobile_ads.consent_setting", ConsentSetting::RequireOnlyInEEA, 2);
    m.bannerNetworkId = s.GetString("mobile_ads.banner_network_id", kMobileAdsNetworkId);
    m.interstitialNetworkId = s.GetString("mobile_ads.interstitial_network_id", kMobileAdsNetworkId);
    m.rewardNetworkId = s.GetString("mobile_ads.reward_network_id", kMobileAdsNetworkId);
    m.mobileAdsConfig = ReadNetwork(s, "mobile_ads.network.", "app_id", "unit");
    m.gameNetworkConfig = ReadNetwork(s, "game_network.", "game_id", "placement");
    m.locationCheckUrl = s.GetString("location_check_url");
    // The clamps keep the location check bounded whatever the settings say: a timeout of 0 becomes
    // 0.1 seconds and 90 becomes 60, while a size limit of 10 bytes becomes 64 and the largest is
    // 1048576.
    m.locationCheckTimeoutSeconds = std::clamp(s.GetDouble("location_check_timeout", 5), 0.1, 60.0);
    m.locationCheckMaxBytes = static_cast<size_t>(std::clamp(s.GetInt("location_check_max_bytes", 16384), 64, 1 << 20));
  }
  return state.settings;
}

MobileAdsManager::~MobileAdsManager() = default;

MobileAdsSettings& MobileAdsManager::Settings() { return MobileAdsSettings::Of(runtime()); }

// Falls back in steps: the registered instance, then a component in the scene that has not
// registered itself yet, then a new object. Registration happens in InitializeInstance and not
// here, so the middle step is what finds a manager whose OnStart has not run.
MobileAdsManager& MobileAdsManager::Instance(engine::Runtime& runtime) {
  auto& reg = runtime.State<Registration>();
  if (MobileAdsManager* m = reg.instance.get()) return *m;
  if (auto* found = runtime.FindComponent<MobileAdsManager>()) return *found;
  return runtime.CreateObject("MobileAdsManager").AddComponent<MobileAdsManager>();
}

bool MobileAdsManager::AreBannerAdsEnabled() { return Settings().AreBannerAdsEnabled(); }
bool MobileAdsManager::AreInterstitialAdsEnabled() { return Settings().AreInterstitialAdsEnabled(); }
bool MobileAdsManager::AreRewardAdsEnabled() { return Settings().AreRewardAdsEnabled(); }

// The order matters: the saved answer must be loaded before InitializeInstance, since loading
// stops once the instance is initialised, and before the consent test further down, or a player
// who has answered would be asked again.
void MobileAdsManager::OnStart() {
  if (started_) return;
  started_ = true;
  // 1. The consent answer from the save file.
  RegisterWithSaveManager();
  // 2. One instance per run.
  auto& reg = runtime().State<Registration>();
  if (reg.instance && reg.instance.get() != this) {
    Logger::Log(kTag, "There is already an instance of MobileAdsManager in the scene, destroying second instance now.");
    // Keeps OnFrame and InitializeAds from doing anything on this duplicate from here on.
    destroyed_ = true;
    runtime().Destroy(object());
    return;
  }
  InitializeInstance();
  // 3. Consent and location before any ad.
  if (ConsentStatus == ConsentType::Unknown && Settings().consentSetting == ConsentSetting::RequireOnlyInEEA) {
    Logger::Log(kTag,
                "User consent is unknown and the consent setting is \"require only in EEA\", checking is user is in EEA now...");
    // InitializeAds is not called here; LocationChecked does that when the reply or the error
    // arrives.
    CheckLocation();
  } else {
    InitializeAds();
  }
}

void MobileAdsManager::InitializeInstance() {
  Logger::Log(kTag, "Initializing instance");
  runtime().State<Registration>().instance = this;
  runtime().KeepAcrossLoads(object());
  isInstanceInitialized = true;
}

// Runs on start and again every frame, so it returns at once while the known service is still the
// current one.
void MobileAdsManager::RegisterWithSaveManager() {
  // Each scene brings its own saving service; the instance kept across loads registers with it
  // too, so later consent changes are saved.
  SaveManager* save = engine::SingletonComponent<SaveManager>::Exists(runtime())
                          ? SaveManager::Instance(runtime())
                          : runtime().FindComponent<SaveManager>();
  if (!save || registeredWith_.get() == save) return;
  save->Register(*this);
  registeredWith_ = save;
  // Only the first start reads the answer. A service that comes with a later scene is registered
  // but not read, so it can't replace the answer held in memory.
  if (!isInstanceInitialized) {
    if (auto section = save->LoadSave(*this)) {
      // A number outside 0 to 2 leaves the consent as it was.
      int64_t v = (*section)["consent_status"].AsInt();
      if (v >= 0 && v <= 2) ConsentStatus = static_cast<ConsentType>(v);
    }
  }
}

// The enum's numbers are the saved format: 0 unknown, 1 personalised, 2 not personalised.
// Renumbering ConsentType would change the meaning of existing saves. They also differ from the
// popup's statuses, where 0 means not personalised.
engine::json::Value MobileAdsManager::Save() {
  return engine::json::Value::Object({{"consent_status", static_cast<int>(ConsentStatus)}});
}

// The callback holds a plain this pointer, which is why OnDestroyed stops the client. One string
// parameter carries the body on success and the error text on failure.
void MobileAdsManager::CheckLocation() {
  const auto& s = Settings();
  if (!http_) http_ = std::make_unique<engine::net::HttpClient>(*this);
  engine::net::HttpOptions options{s.locationCheckTimeoutSeconds, s.locationCheckMaxBytes};
  http_->Get(s.locationCheckUrl, options, [this](const engine::net::HttpResponse& r) {
    LocationChecked(r.ok, r.ok ? r.body : r.error);
  });
}

// A failed request, broken JSON or a flag that is missing or not a boolean leaves userLocation
// untouched. Each outcome still goes on to InitializeAds, so a failed check can't hold the ads up
// by itself.
void MobileAdsManager::LocationChecked(bool ok, const std::string& errorOrBody) {
  if (!ok) {
    Logger::LogError(kTag, "Error when checking users location, error: " + errorOrBody);
  } else {
    auto v = engine::json::TryParse(errorOrBody);
    const engine::json::Value* flag = v && v->IsObject() ? v->Find("is_request_in_eea_or_unknown") : nullptr;
    if (flag && flag->IsBool()) {
      userLocation = flag->AsBool() ? UserLocation::InEEA : UserLocation::NotInEEA;
    } else {
      Logger::LogError(kTag, "Could not parse response, invalid or unexpected format");
    }
  }
  Logger::Log(kTag, std::string("User location: ") + ToString(userLocation));
  InitializeAds();
}

// Under RequireOnlyInEEA an unknown location counts as inside the area; only a clear NotInEEA
// lifts the requirement.
bool MobileAdsManager::IsConsentRequired() {
  switch (Settings().consentSetting) {
    case ConsentSetting::RequireAll: return true;
    case ConsentSetting::RequireOnlyInEEA: return userLocation != UserLocation::NotInEEA;
    default: return false;
  }
}

// May be called repeatedly. The early returns for disabled ads and missing consent leave
// isAdsInitialized false, so a later call starts over, while a completed run makes further calls
// do nothing.
void MobileAdsManager::InitializeAds() {
  if (isAdsInitialized || !isInstanceInitialized || destroyed_) return;
  Logger::Log(kTag, "Initializing ads");
  const MobileAdsSettings& s = Settings();
  if (!s.adsEnabled) {
    Logger::Log(kTag, "Ads are not enabled in settings, ads will not be initialized or requested");
    return;
  }
  if (IsConsentRequired()) {
    if (ConsentStatus == ConsentType::Unknown) {
      Logger::Log(kTag, "Consent is required and has not been given, ads will not be initialized or requested");
      // A scene without a popup manager shows no question; the ads then wait until
      // SetConsentStatus is called some other way.
      if (showConsentPopup && engine::SingletonComponent<PopupManager>::Exists(runtime()))
        if (PopupManager* popups = PopupManager::Instance(runtime())) popups->Show(consentPopupId);
      return;
    }
    Logger::Log(kTag, std::string("Consent type is set to: ") + ToString(ConsentStatus));
  }
  struct KindRoute {
    bool enabled;
    const std::string* networkId;
    const char* word;
    int kind;
  };
  const KindRoute routes[] = {{s.AreBannerAdsEnabled(), &s.bannerNetworkId, "banner", kBanner},
                              {s.AreInterstitialAdsEnabled(), &s.interstitialNetworkId, "interstitial", kInterstitial},
                              {s.AreRewardAdsEnabled(), &s.rewardNetworkId, "reward", kReward}};
  // Kinds with the same network id share one handler. With all three routed to "MobileAds", a
  // single handler gets three enabled flags and three sets of listeners. An unknown id costs only
  // its own kind, as the loop goes on.
  for (const auto& r : routes) {
    if (!r.enabled) continue;
    AdNetworkHandler* h = GetOrCreateHandler(*r.networkId);
    if (!h) {
      Logger::LogError(kTag, std::string("Could not create ") + r.word + " AdNetworkHandler: Unknown ad network id: " + *r.networkId);
      continue;
    }
    if (r.kind == kBanner) {
      h->bannerAdsEnabled = true;
      ConnectBanner(*h);
    } else if (r.kind == kInterstitial) {
      h->interstitialAdsEnabled = true;
      ConnectInterstitial(*h);
    } else {
      h->rewardAdsEnabled = true;
      ConnectReward(*h);
    }
  }
  // Runs after the routing loop so that the enabled flags and listeners are in place before a
  // handler starts and can raise events. Consent is handed over before Initialize for the same
  // reason: the first requests should already follow it.
  for (auto& [id, h] : handlers_) {
    h->SetConsentStatus(ConsentStatus);
    h->Initialize();
  }
  isAdsInitialized = true;
  // The facts are filled in before OnInitialized is raised, so its listeners can read the banner's
  // size and position.
  auto& facts = BannerFacts::Of(runtime());
  facts.bannerAdsEnabled = HandlerFor(kBanner) != nullptr;
  facts.bannerHeightPixels = GetBannerHeightInPixels();
  switch (GetBannerPosition()) {
    case BannerPosition::Top: facts.position = engine::ads::AdPosition::Top; break;
    case BannerPosition::TopLeft: facts.position = engine::ads::AdPosition::TopLeft; break;
    case BannerPosition::TopRight: facts.position = engine::ads::AdPosition::TopRight; break;
    case BannerPosition::BottomLeft: facts.position = engine::ads::AdPosition::BottomLeft; break;
    case BannerPosition::BottomRight: facts.position = engine::ads::AdPosition::BottomRight; break;
    default: facts.position = engine::ads::AdPosition::Bottom; break;
  }
  OnInitialized.Invoke();
  facts.MarkInitialised();
}

// Creates a handler on first use and returns the same one afterwards. The result is null for an id
// that is neither of the two known networks, and nothing is stored for it.
AdNetworkHandler* MobileAdsManager::GetOrCreateHandler(const std::string& networkId) {
  if (auto it = handlers_.find(networkId); it != handlers_.end()) return it->second.get();
  const MobileAdsSettings& s = Settings();
  std::unique_ptr<AdNetworkHandler> h;
  if (networkId == kMobileAdsNetworkId) h = std::make_unique<LayerAdNetworkHandler>(*this, networkId, s.mobileAdsConfig);
  else if (networkId == kGameNetworkId) h = std::make_unique<LayerAdNetworkHandler>(*this, networkId, s.gameNetworkConfig);
  if (!h) return nullptr;
  return handlers_.emplace(networkId, std::move(h)).first->second.get();
}

AdNetworkHandler* MobileAdsManager::Handler(const std::string& networkId) const {
  auto it = handlers_.find(networkId);
  return it == handlers_.end() ? nullptr : it->second.get();
}

// Finding the handler is not enough: its flag for this kind must be set too, since a handler
// created for banners may not serve rewards. Being const, it uses FindState, which can come back
// empty, rather than loading the settings. It already works inside InitializeAds, before
// isAdsInitialized is set, because the handlers exist by then.
AdNetworkHandler* MobileAdsManager::HandlerFor(int kind) const {
  if (!isAdsInitialized && handlers_.empty()) return nullptr;
  const MobileAdsSettings* s = nullptr;
  if (auto* st = runtime().FindState<LoadedSettings>()) s = &st->settings;
  if (!s) return nullptr;
  const std::string& id = kind == kBanner ? s->bannerNetworkId : kind == kInterstitial ? s->interstitialNetworkId : s->rewardNetworkId;
  AdNetworkHandler* h = Handler(id);
  if (!h) return nullptr;
  bool enabled = kind == kBanner ? h->bannerAdsEnabled : kind == kInterstitial ? h->interstitialAdsEnabled : h->rewardAdsEnabled;
  return enabled ? h : nullptr;
}

// The listeners capture this without a guard; the manager owns the handlers and drops them in
// OnDestroyed.
void MobileAdsManager::ConnectBanner(AdNetworkHandler& h) {
  h.OnBannerAdLoading.AddListener([this] { OnBannerAdLoading.Invoke(); });
  h.OnBannerAdLoaded.AddListener([this] { OnBannerAdLoaded.Invoke(); });
  h.OnBannerAdFailedToLoad.AddListener([this](std::string e) {
    // The wait is armed before the event is passed on, so a listener that calls LoadBannerAd
    // itself cancels it again. The other two kinds follow the same order.
    StartRetry(kBanner);
    OnBannerAdFailedToLoad.Invoke(e);
  });
  h.OnBannerAdShown.AddListener([this] {
    // The shared fact changes before the event, so listeners see the new state.
    BannerFacts::Of(runtime()).bannerShown = true;
    OnBannerAdShown.Invoke();
  });
  h.OnBannerAdHidden.AddListener([this] {
    BannerFacts::Of(runtime()).bannerShown = false;
    OnBannerAdHidden.Invoke();
  });
}

void MobileAdsManager::ConnectInterstitial(AdNetworkHandler& h) {
  h.OnInterstitialAdLoading.AddListener([this] { OnInterstitialAdLoading.Invoke(); });
  h.OnInterstitialAdLoaded.AddListener([this] { OnInterstitialAdLoaded.Invoke(); });
  h.OnInterstitialAdFailedToLoad.AddListener([this](std::string e) {
    StartRetry(kInterstitial);
    OnInterstitialAdFailedToLoad.Invoke(e);
  });
  h.OnInterstitialAdShowing.AddListener([this] { OnInterstitialAdShowing.Invoke(); });
  h.OnInterstitialAdShown.AddListener([this] { OnInterstitialAdShown.Invoke(); });
  h.OnInterstitialAdClosed.AddListener([this] {
    // The callback is taken out before it runs, so it runs once, and it may show another ad whose
    // new callback is then not wiped.
    if (auto cb = std::exchange(interstitialClosed_, nullptr)) cb();
    OnInterstitialAdClosed.Invoke();
  });
}

void MobileAdsManager::ConnectReward(AdNetworkHandler& h) {
  h.OnRewardAdLoading.AddListener([this] { OnRewardAdLoading.Invoke(); });
  h.OnRewardAdLoaded.AddListener([this] { OnRewardAdLoaded.Invoke(); });
  h.OnRewardAdFailedToLoad.AddListener([this](std::string e) {
    StartRetry(kReward);
    OnRewardAdFailedToLoad.Invoke(e);
  });
  h.OnRewardAdShowing.AddListener([this] { OnRewardAdShowing.Invoke(); });
  h.OnRewardAdShown.AddListener([this] { OnRewardAdShown.Invoke(); });
  // Closing ends the reward callback of this show. A grant reported before the close reaches both
  // that callback and OnRewardAdGranted; one reported later reaches only the event.
  h.OnRewardAdClosed.AddListener([this] {
    rewardGranted_ = nullptr;
    if (auto cb = std::exchange(rewardClosed_, nullptr)) cb();
    OnRewardAdClosed.Invoke();
  });
  h.OnRewardAdGranted.AddListener([this](std::string id, double amount) {
    if (rewardGranted_) rewardGranted_(id, amount);
    OnRewardAdGranted.Invoke(id, amount);
  });
}

// Each kind has one timer, where a negative value means that none is running. A new failure
// restarts the wait of its kind.
void MobileAdsManager::StartRetry(int kind) {
  if (!retryLoadIfFailed) return;
  // A wait of zero or less would retry in a tight loop against a failing network.
  retryLeft_[kind] = std::max(retryWaitTime, kMinRetryWaitSeconds);
}

void MobileAdsManager::OnFrame() {
  if (destroyed_) return;
  RegisterWithSaveManager();
  // Unscaled time keeps the retries going while the game is paused or slowed.
  const float dt = runtime().time().unscaledDeltaTime;
  for (int kind = 0; kind < 3; ++kind) {
    if (retryLeft_[kind] < 0) continue;
    retryLeft_[kind] -= dt;
    // With 0.05 seconds left and a frame of 0.1, the value drops to -0.05 and the retry is due;
    // exactly 0 is due as well.
    if (retryLeft_[kind] > 0) continue;
    // Cleared before the load, so a failure reported during that call can arm the timer again.
    retryLeft_[kind] = -1;
    AdNetworkHandler* h = HandlerFor(kind);
    if (!h) continue;
    // A kind that is no longer in state None has been loaded or shown by someone else meanwhile,
    // so its retry lapses.
    if (kind == kBanner && h->BannerAdState == AdState::None) h->LoadBannerAd();
    if (kind == kInterstitial && h->InterstitialAdState == AdState::None) h->LoadInterstitialAd();
    if (kind == kReward && h->RewardAdState == AdState::None) h->LoadRewardAd();
  }
}

// Requests and handlers go first, since their callbacks point at this object. The registration is
// cleared only by its holder, so destroying a duplicate leaves the real instance registered.
void MobileAdsManager::OnDestroyed() {
  if (http_) http_->Stop();
  handlers_.clear();
  auto& reg = runtime().State<Registration>();
  if (reg.instance.get() == this) reg.instance = engine::Ref<MobileAdsManager>();
}

bool MobileAdsManager::ShowInterstitialAd(std::function<void()> onClosed) {
  AdNetworkHandler* h = IsInitialized() ? HandlerFor(kInterstitial) : nullptr;
  if (!h) {
    Logger::LogWarning(kTag, "Interstitial ads are not enabled");
    return false;
  }
  // A refused show keeps the callback of the ad that may be on screen.
  auto previous = std::exchange(interstitialClosed_, std::move(onClosed));
  // The new callback is already in place here, so a close reported during this call would find it.
  bool shown = h->ShowInterstitialAd();
  if (!shown) interstitialClosed_ = std::move(previous);
  return shown;
}

bool MobileAdsManager::ShowRewardAd(std::function<void()> onClosed, std::function<void(const std::string&, double)> onReward) {
  AdNetworkHandler* h = IsInitialized() ? HandlerFor(kReward) : nullptr;
  if (!h) {
    Logger::LogWarning(kTag, "Reward ads are not enabled");
    return false;
  }
  // Both callbacks are swapped and restored together, so a refused show can't pair the close of
  // one ad with the reward of another.
  auto previousClosed = std::exchange(rewardClosed_, std::move(onClosed));
  auto previousGranted = std::exchange(rewardGranted_, std::move(onReward));
  bool shown = h->ShowRewardAd();
  if (!shown) {
    rewardClosed_ = std::move(previousClosed);
    rewardGranted_ = std::move(previousGranted);
  }
  return shown;
}

// None can mean two things: no enabled handler for this kind, or a handler with nothing loaded.
// The two getters below work alike.
AdState MobileAdsManager::RewardAdState() const {
  auto* h = HandlerFor(kReward);
  return h ? h->RewardAdState : AdState::None;
}
AdState MobileAdsManager::InterstitialAdState() const {
  auto* h = HandlerFor(kInterstitial);
  return h ? h->InterstitialAdState : AdState::None;
}
AdState MobileAdsManager::BannerAdState() const {
  auto* h = HandlerFor(kBanner);
  return h ? h->BannerAdState : AdState::None;
}

void MobileAdsManager::LoadBannerAd() {
  AdNetworkHandler* h = IsInitialized() ? HandlerFor(kBanner) : nullptr;
  if (!h) return Logger::LogWarning(kTag, "Banner ads are not enabled");
  // A load by hand replaces the pending retry, which could otherwise start a second load after
  // this one fails.
  retryLeft_[kBanner] = -1;
  h->LoadBannerAd();
}
void MobileAdsManager::ShowBannerAd() {
  AdNetworkHandler* h = IsInitialized() ? HandlerFor(kBanner) : nullptr;
  if (!h) return Logger::LogWarning(kTag, "Banner ads are not enabled");
  h->ShowBannerAd();
}
void MobileAdsManager::HideBannerAd() {
  AdNetworkHandler* h = IsInitialized() ? HandlerFor(kBanner) : nullptr;
  if (!h) return Logger::LogWarning(kTag, "Banner ads are not enabled");
  h->HideBannerAd();
}
void MobileAdsManager::LoadInterstitialAd() {
  AdNetworkHandler* h = IsInitialized() ? HandlerFor(kInterstitial) : nullptr;
  if (!h) return Logger::LogWarning(kTag, "Interstitial ads are not enabled");
  retryLeft_[kInterstitial] = -1;
  h->LoadInterstitialAd();
}
void MobileAdsManager::LoadRewardAd() {
  AdNetworkHandler* h = IsInitialized() ? HandlerFor(kReward) : nullptr;
  if (!h) return Logger::LogWarning(kTag, "Reward ads are not enabled");
  retryLeft_[kReward] = -1;
  h->LoadRewardAd();
}

// Gives 0 without an enabled banner handler, so InitializeAds can store the height
// unconditionally.
float MobileAdsManager::GetBannerHeightInPixels() {
  AdNetworkHandler* h = HandlerFor(kBanner);
  return h ? h->GetBannerHeightInPixels() : 0.f;
}
BannerPosition MobileAdsManager::GetBannerPosition() {
  AdNetworkHandler* h = HandlerFor(kBanner);
  return h ? h->GetBannerPosition() : BannerPosition::Bottom;
}

// The statuses are mapped by hand because they don't match the enum: 0 becomes NonPersonalized,
// whose value is 2. Other numbers are logged and leave the stored answer alone.
void MobileAdsManager::SetConsentStatus(int status) {
  if (status == 0) return SetConsentStatus(ConsentType::NonPersonalized);
  if (status == 1) return SetConsentStatus(ConsentType::Personalized);
  Logger::LogError(kTag, "Invalid constent status: " + std::to_string(status) +
                             ". Must be either 0 (non-personalized) or 1 (personalized)");
}

// Once ads run, the new answer goes to each handler that has initialised. Before that it is the
// way out of the wait for consent: InitializeAds runs again and now finds an answer, while passing
// Unknown where consent is required just asks again.
void MobileAdsManager::SetConsentStatus(ConsentType status) {
  Logger::Log(kTag, std::string("Setting consent status to: ") + ToString(status));
  ConsentStatus = status;
  if (isAdsInitialized) {
    for (auto& [id, h] : handlers_)
      if (h->isInitialized) h->SetConsentStatus(status);
  } else {
    InitializeAds();
  }
}

}  // namespace Tavolin
