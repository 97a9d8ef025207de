/*
 * Plays the ad service from timers on one timeline: a request changes state and schedules its
 * answer, and Update runs the answers that have come due. A full-screen unit goes from idle to
 * loading to loaded and back to idle once its ad is used up or expires, while a single session at
 * a time holds the ad on screen. Banners run their own loop of load, wait and refresh. Scheduled
 * callbacks carry a generation or session number and compare it before acting, because the state
 * may have moved on. Handlers may call back in, so state is settled before listeners are told.
 */
#include "platform/sdk/AdMediationSdk.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace plk {

// The market keeps a reference to settings_ and the bus one to timeline_, so both must be this
// object's members and not the constructor's argument, which is gone after construction.
AdMediationSdk::AdMediationSdk(AdSettings settings)
    : settings_(std::move(settings)), market_(settings_), events_(timeline_) {}

// The market sees the new values through its reference, so only the random source needs
// restarting, and it takes the new seed. Delays already scheduled stand, but a callback reads the
// settings when it runs: a load in flight finishes at its old time and then expires by the new
// expirySeconds.
void AdMediationSdk::SetSettings(const AdSettings& settings) {
  settings_ = settings;
  market_.Reseed();
}

// The settings go back to their defaults too. nextGeneration_ and sessionId_ keep counting, so a
// number handed out before the reset is not given to a later unit, banner or session.
void AdMediationSdk::Reset() {
  timeline_.Reset();
  settings_ = {};  // a test's fill rates and viewer must not reach the next one
  // After the settings are replaced, since the seed is read from them.
  market_.Reseed();
  market_.ClearScripts();
  events_.Reset();
  initializing_ = initialized_ = false;
  configuration_ = {};
  adapters_.clear();
  units_.clear();
  banners_.clear();
  session_.reset();
  sessionShown_ = false;
  impressions_ = 0;
  consent_ = AdConsentStatus::Unknown;
  consentDialogLoaded_ = false;
}

// The timeline runs first, so an ad whose "shown" event comes due in this call is already marked
// as shown when the session advances.
void AdMediationSdk::Update(double nowSeconds) {
  timeline_.Run(nowSeconds);
  AdvanceSession();
}

// ---- listeners and delivery

void AdMediationSdk::AddListener(AdListener* listener) {
  events_.AddListener(listener);
}
void AdMediationSdk::RemoveListener(AdListener* listener) {
  events_.RemoveListener(listener);
}

int AdMediationSdk::SubscribeImpressions(std::function<void(const ImpressionData&)> onImpression) {
  return events_.Subscribe(std::move(onImpression));
}

void AdMediationSdk::UnsubscribeImpressions(int subscriptionId) {
  events_.Unsubscribe(subscriptionId);
}

// The gate for requests that need a running SDK. The request is noted before the check, so refused
// ones are in the history too, and events_.Last() is then this request's record; callers write
// their reason into its detail, which works only while nothing else has been noted in between.
bool AdMediationSdk::CheckReady(const char* request, const std::string& adUnitId) {
  events_.Note(std::string("request ") + request, adUnitId);
  if (initialized_) return true;
  Log::Warning(std::string("Ads SDK: ") + request + " ignored, the SDK is not initialised");
  events_.Last().detail = "ignored: not initialised";
  return false;
}

// Call after CheckReady, as the refusal is written into the record that left last. Adapters are
// matched on format and id together: an id loaded for interstitials is still refused for rewarded
// ads. A unit is created idle on its first use here; the pointer stays good while units_ keeps
// that entry, as map nodes do not move.
AdMediationSdk::Unit* AdMediationSdk::FindUnit(AdFormat format, const std::string& adUnitId,
                                               const char* request) {
  const UnitKey key{format, adUnitId};
  if (!adapters_.count(key)) {
    Log::Warning(std::string("Ads SDK: ") + request + " ignored, no network adapters loaded for " +
                 AdFormatName(format) + " unit " + adUnitId);
    events_.Last().detail = "ignored: no adapters";
    return nullptr;
  }
  return &units_[key];
}

// ---- initialisation and consent

void AdMediationSdk::Initialize(const AdSdkConfiguration& configuration) {
  events_.Note("request initialise", configuration.adUnitId);
  if (initializing_ || initialized_) {
    Log::Warning("Ads SDK: already initialised");
    return;
  }
  // Returns before initializing_ is set, so a later call with a proper id can still succeed.
  if (configuration.adUnitId.empty()) {
    Log::Error("Ads SDK: initialisation needs an ad unit id; ads stay off");
    return;
  }
  initializing_ = true;
  configuration_ = configuration;
  timeline_.After(settings_.initSeconds, [this] {
    initializing_ = false;
    initialized_ = true;
    // A copy, because a handler that resets the SDK clears configuration_ while the event is still
    // being delivered.
    const std::string unit = configuration_.adUnitId;
    events_.Emit("sdk initialised", unit, "", [&](AdListener& l) { l.OnSdkInitialized(unit); });
  });
}

// Takes effect at once and works before initialisation. An empty id is noted but not stored, and a
// repeated one changes nothing because adapters_ is a set.
void AdMediationSdk::LoadNetworkAdapters(AdFormat format, const std::vector<std::string>& adUnitIds) {
  for (const std::string& id : adUnitIds) {
    events_.Note(std::string("request adapters ") + AdFormatName(format), id);
    if (!id.empty()) adapters_.insert({format, id});
  }
}

void AdMediationSdk::GrantConsent() {
  events_.Note("request grant consent", "");
  consent_ = AdConsentStatus::Granted;
}

void AdMediationSdk::RevokeConsent() {
  events_.Note("request revoke consent", "");
  consent_ = AdConsentStatus::Denied;
}

// Where GDPR does not apply this is true whatever the consent, even after RevokeConsent. Where it
// applies, Unknown counts as no.
bool AdMediationSdk::CanCollectPersonalInfo() const {
  return !settings_.gdprApplies || consent_ == AdConsentStatus::Granted;
}

// Either answer ends the need to ask: a refusal is as final here as a grant.
bool AdMediationSdk::ShouldShowConsentDialog() const {
  return settings_.gdprApplies && consent_ == AdConsentStatus::Unknown;
}

void AdMediationSdk::LoadConsentDialog() {
  if (!CheckReady("load consent dialog", "")) return;
  timeline_.After(market_.LoadSeconds(), [this] {
    // Set before the event, so a handler may call ShowConsentDialog straight away.
    consentDialogLoaded_ = true;
    events_.Emit("consent dialog loaded", "", "", [](AdListener& l) { l.OnConsentDialogLoaded(); });
  });
}

void AdMediationSdk::ShowConsentDialog() {
  if (!CheckReady("show consent dialog", "")) return;
  if (!consentDialogLoaded_) {
    Log::Warning("Ads SDK: the consent dialog is not loaded");
    events_.Last().detail = "ignored: not loaded";
    return;
  }
  // One load allows one show, and consent_ stays as it was; only GrantConsent, RevokeConsent and
  // Reset change it.
  consentDialogLoaded_ = false;  // the service's own dialog; the game uses its own popup instead
}

// ---- full-screen ads: loading

void AdMediationSdk::RequestInterstitial(const std::string& adUnitId, const std::string& keywords,
                                         const std::string& userDataKeywords) {
  (void)keywords, (void)userDataKeywords;  // targeting does not change the simulated fill
  RequestFullscreen(AdFormat::Interstitial, adUnitId, "load interstitial");
}

void AdMediationSdk::RequestRewarded(const std::string& adUnitId, const RewardedRequest& request) {
  (void)request;
  RequestFullscreen(AdFormat::Rewarded, adUnitId, "load rewarded");
}

// Shared by both full-screen formats. An idle unit starts a load; one that is loading just records
// the repeat, whose answer is the event of the load under way; one that is loaded answers at the
// next Update without asking the market again, so it uses up no scripted outcome.
void AdMediationSdk::RequestFullscreen(AdFormat format, const std::string& adUnitId, const char* request) {
  if (!CheckReady(request, adUnitId)) return;
  Unit* unit = FindUnit(format, adUnitId, request);
  if (!unit) return;
  const UnitKey key{format, adUnitId};
  if (unit->state == LoadState::Loading) {
    events_.Last().detail = "already loading";
    return;
  }
  if (unit->state == LoadState::Loaded) {
    // The ad in hand answers at once, as a cached ad does.
    events_.Last().detail = "already loaded";
    if (format == AdFormat::Interstitial)
      events_.Post("interstitial loaded", adUnitId, "",
                   [adUnitId](AdListener& l) { l.OnInterstitialLoaded(adUnitId); });
    else
      events_.Post("rewarded loaded", adUnitId, "",
                   [adUnitId](AdListener& l) { l.OnRewardedLoaded(adUnitId); });
    return;
  }
  unit->state = LoadState::Loading;
  // A new number for each load lets FinishLoad and Expire tell their own ad from a later one on
  // the same unit.
  unit->generation = nextGeneration_++;
  // The outcome is drawn now and not when the load ends, so scripted outcomes go to requests in
  // the order they were made, however long each load takes.
  unit->outcome = market_.NextOutcome(format, adUnitId, &unit->scripted);
  const uint64_t generation = unit->generation;
  timeline_.After(market_.LoadSeconds(), [this, key, generation] { FinishLoad(key, generation); });
}

// Ends a load. Only NoFill fails here; an ad with the outcome FailedToPlay loads normally and
// shows its failure in BeginShow. The state is changed before the event goes out, so a handler can
// request again after a failure or show the ad as soon as it is loaded.
void AdMediationSdk::FinishLoad(const UnitKey& key, uint64_t generation) {
  auto it = units_.find(key);
  if (it == units_.end() || it->second.generation != generation || it->second.state != LoadState::Loading)
    return;
  Unit& unit = it->second;
  const std::string& id = key.second;
  if (unit.outcome == AdOutcome::NoFill) {
    unit.state = LoadState::Idle;
    if (key.first == AdFormat::Interstitial)
      events_.Emit("interstitial failed", id, "NoFill",
                   [&](AdListener& l) { l.OnInterstitialFailed(id, "NoFill"); });
    else
      events_.Emit("rewarded failed", id, "NoFill", [&](AdListener& l) { l.OnRewardedFailed(id, "NoFill"); });
    return;
  }
  unit.state = LoadState::Loaded;
  unit.network = market_.PickNetwork();
  unit.creative = market_.PickCreative();
  // Scheduled before the event. If a handler shows the ad at once, BeginShow changes the
  // generation and this expiry then finds nothing to do.
  timeline_.After(settings_.expirySeconds, [this, key, generation] { Expire(key, generation); });
  if (key.first == AdFormat::Interstitial)
    events_.Emit("interstitial loaded", id, unit.network, [&](AdListener& l) { l.OnInterstitialLoaded(id); });
  else
    events_.Emit("rewarded loaded", id, unit.network, [&](AdListener& l) { l.OnRewardedLoaded(id); });
}

// Acts only on the very ad it was set for. Say a load has generation 7: showing it moves the unit
// to 8, so the timer carrying 7 does nothing, even if another ad has been loaded since.
void AdMediationSdk::Expire(const UnitKey& key, uint64_t generation) {
  auto it = units_.find(key);
  if (it == units_.end() || it->second.generation != generation || it->second.state != LoadState::Loaded)
    return;
  it->second.state = LoadState::Idle;
  const std::string& id = key.second;
  if (key.first == AdFormat::Interstitial)
    events_.Emit("interstitial expired", id, "", [&](AdListener& l) { l.OnInterstitialExpired(id); });
  else
    events_.Emit("rewarded expired", id, "", [&](AdListener& l) { l.OnRewardedExpired(id); });
}

// Looks up with find so that asking about an unknown unit does not create one, which would then
// appear in the dump.
bool AdMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
  auto it = units_.find({AdFormat::Interstitial, adUnitId});
  return it != units_.end() && it->second.state == LoadState::Loaded;
}

bool AdMediationSdk::HasRewarded(const std::string& adUnitId) const {
  auto it = units_.find({AdFormat::Rewarded, adUnitId});
  return it != units_.end() && it->second.state == LoadState::Loaded;
}

// Scripts are kept by id alone, so units of different formats that share an id draw from the same
// queue.
void AdMediationSdk::ScriptNext(const std::string& adUnitId, AdOutcome outcome) {
  market_.Script(adUnitId, outcome);
}

size_t AdMediationSdk::ScriptedLeft(const std::string& adUnitId) const {
  return market_.ScriptedLeft(adUnitId);
}

// ---- full-screen ads: showing

bool AdMediationSdk::BeginShow(AdFormat format, const std::string& adUnitId, const char* request) {
  if (!CheckReady(request, adUnitId)) return false;
  Unit* unit = FindUnit(format, adUnitId, request);
  if (!unit) return false;
  const bool rewarded = format == AdFormat::Rewarded;
  // An ad already showing is checked first and leaves this unit untouched, so its loaded ad can
  // still be shown later. A playback failure is considered only for an ad that could otherwise
  // have been shown.
  const char* refusal = session_                           ? "AdAlreadyShowing"
                        : unit->state != LoadState::Loaded ? "AdNotReady"
                                                           : nullptr;
  if (!refusal && unit->outcome == AdOutcome::FailedToPlay) refusal = "VideoPlaybackError";
  if (unit->state == LoadState::Loaded && !session_) {
    unit->state = LoadState::Idle;  // shown or failed, the ad is used up
    // The new number disarms the expiry timer of the ad just used.
    unit->generation = nextGeneration_++;
  }
  if (refusal) {
    events_.Last().detail = refusal;
    const std::string error = refusal;
    // A rewarded refusal is always reported to listeners. An interstitial reports only a playback
    // failure; the other two reasons leave just a warning and the detail in the history.
    if (rewarded)
      events_.Post("rewarded failed to play", adUnitId, error,
                   [adUnitId, error](AdListener& l) { l.OnRewardedFailedToPlay(adUnitId, error); });
    else if (error == "VideoPlaybackError")
      events_.Post("interstitial failed", adUnitId, error,
                   [adUnitId, error](AdListener& l) { l.OnInterstitialFailed(adUnitId, error); });
    else
      Log::Warning(std::string("Ads SDK: interstitial not shown: ") + error);
    return false;
  }
  // The simulated viewer closes unscripted ads only in headless runs; in a window a person does.
  std::optional<double> autoClose;
  // Left empty, the ad waits for CloseAd. An early closer leaves at the set time or halfway
  // through, whichever is sooner: with a 30 second ad and an early close at 20, min(20, 15) gives
  // 15, so the close falls before the reward is earned.
  if (unit->scripted || !settings_.interactive) {
    if (!rewarded)
      autoClose = settings_.interstitialCloseDelaySeconds + settings_.viewerReactionSeconds;
    else if (unit->outcome == AdOutcome::ClosedEarly)
      autoClose = std::min(settings_.viewerEarlyCloseSeconds, settings_.rewardedSeconds / 2);
    else
      autoClose = settings_.rewardedSeconds + settings_.viewerReactionSeconds;
  }
  session_.emplace(format, adUnitId, unit->network, unit->creative, timeline_.Now(),
                   rewarded ? settings_.rewardedSeconds : 0, settings_.interstitialCloseDelaySeconds,
                   autoClose);
  ++sessionId_;
  sessionShown_ = false;
  // The callback gets copies, as a handler of "shown" may reset the SDK before the impression is
  // tracked.
  const std::string network = unit->network;
  timeline_.After(0, [this, format, adUnitId, network, id = sessionId_] {
    // The session may have ended, or another one begun, before this runs.
    if (!session_ || sessionId_ != id) return;
    sessionShown_ = true;
    if (format == AdFormat::Rewarded)
      events_.Emit("rewarded shown", adUnitId, network, [&](AdListener& l) { l.OnRewardedShown(adUnitId); });
    else
      events_.Emit("interstitial shown", adUnitId, network,
                   [&](AdListener& l) { l.OnInterstitialShown(adUnitId); });
    TrackImpression(format, adUnitId, network);
  });
  return true;
}

void AdMediationSdk::ShowInterstitial(const std::string& adUnitId) {
  BeginShow(AdFormat::Interstitial, adUnitId, "show interstitial");
}

void AdMediationSdk::ShowRewarded(const std::string& adUnitId, const std::string& customData) {
  // BeginShow defers its events, so the last record is still the show request and the custom data
  // lands on it.
  if (BeginShow(AdFormat::Rewarded, adUnitId, "show rewarded") && !customData.empty())
    events_.Last().detail = customData;
}

// Called each frame and again on closing. The session is marked before the event, so a handler
// that leads back here does not pay twice, and the values are copied because a handler may end the
// session.
void AdMediationSdk::PayRewardIfDue() {
  if (!session_ || !session_->RewardDue(timeline_.Now())) return;
  session_->MarkRewarded();
  const std::string unit = session_->AdUnitId();
  const std::string label = settings_.rewardLabel;
  const float amount = settings_.rewardAmount;
  events_.Emit("rewarded received reward", unit, label,
               [&](AdListener& l) { l.OnRewardedReceivedReward(unit, label, amount); });
}

void AdMediationSdk::AdvanceSession() {
  if (!session_ || !sessionShown_) return;  // nothing happens on screen before "shown" is told
  PayRewardIfDue();
  // A handler may have reset the SDK.
  if (session_ && !session_->Asking() && session_->AutoCloseDue(timeline_.Now())) CloseSession(sessionId_);
}

// The one place where a session ends normally. The id matters because closes are queued: two
// clicks on close in one frame queue two calls, and the second must not shut an ad that a handler
// opened after the first.
void AdMediationSdk::CloseSession(uint64_t sessionId) {
  if (!session_ || sessionId != sessionId_) return;
  // Skipped while the viewer is being asked, since confirming there means leaving without the
  // reward.
  if (!session_->Asking()) PayRewardIfDue();  // watched to the end, closed before the frame paid it
  // Checked again because the reward's handlers have just run.
  if (!session_ || sessionId != sessionId_) return;
  const AdFormat format = session_->Format();
  const std::string unit = session_->AdUnitId();
  const bool rewarded = session_->RewardEarned();
  // Cleared before the event, so a handler of "closed" or "dismissed" can show the next ad without
  // being refused with AdAlreadyShowing.
  session_.reset();
  if (format == AdFormat::Rewarded)
    events_.Emit("rewarded closed", unit, rewarded ? "rewarded" : "not rewarded",
                 [&](AdListener& l) { l.OnRewardedClosed(unit); });
  else
    events_.Emit("interstitial dismissed", unit, "", [&](AdListener& l) { l.OnInterstitialDismissed(unit); });
}

// Consent is read at the moment of the impression, so a change made while the ad was loading
// counts. Ids start at "imp-1" and start over after Reset.
void AdMediationSdk::TrackImpression(AdFormat format, const std::string& adUnitId,
                                     const std::string& network) {
  ImpressionData data;
  data.impressionId = "imp-" + std::to_string(++impressions_);
  data.adUnitId = adUnitId;
  data.adUnitFormat = AdFormatName(format);
  data.networkName = network;
  data.country = settings_.country;
  data.personalised = CanCollectPersonalInfo();
  data.publisherRevenue = market_.Revenue(format, data.personalised);
  events_.EmitImpression(data);
}

// ---- the window's input

AdScreen AdMediationSdk::Screen() const {
  return session_ ? session_->Snapshot(timeline_.Now()) : AdScreen{};
}

// Ignored until the session enables closing. A rewarded ad whose reward is neither earned nor due
// asks first; one that is due but not yet paid goes straight to closing, where CloseSession pays
// it.
void AdMediationSdk::CloseAd() {
  if (!session_) return;
  const double now = timeline_.Now();
  if (!session_->CloseEnabled(now)) return;
  if (session_->Format() == AdFormat::Rewarded && !session_->RewardEarned() && !session_->RewardDue(now)) {
    session_->AskToClose(now);
    return;
  }
  timeline_.After(0, [this, id = sessionId_] { CloseSession(id); });
}

void AdMediationSdk::ConfirmClose() {
  if (!session_ || !session_->Asking()) return;
  timeline_.After(0, [this, id = sessionId_] { CloseSession(id); });
}

void AdMediationSdk::ResumeAd() {
  if (session_) session_->Resume(timeline_.Now());
}

// A click leaves the ad open. The unit id is copied into the callbacks because the session may be
// gone when they run.
void AdMediationSdk::ClickAd() {
  if (!session_) return;
  const std::string unit = session_->AdUnitId();
  if (session_->Format() == AdFormat::Interstitial) {
    events_.Post("interstitial clicked", unit, "", [unit](AdListener& l) { l.OnInterstitialClicked(unit); });
    return;
  }
  events_.Post("rewarded clicked", unit, "", [unit](AdListener& l) { l.OnRewardedClicked(unit); });
  events_.Post("rewarded leaving application", unit, "",
               [unit](AdListener& l) { l.OnRewardedLeavingApplication(unit); });
}

// ---- banners

void AdMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  if (!CheckReady("create banner", adUnitId)) return;
  // Checked here so that FindUnit is called only to refuse; on success it would add a banner entry
  // to units_, which holds the full-screen ads.
  if (!adapters_.count({AdFormat::Banner, adUnitId})) {
    FindUnit(AdFormat::Banner, adUnitId, "create banner");  // warns
    return;
  }
  // The existing banner keeps its position and visibility; to move it, destroy it and create it
  // again.
  if (banners_.count(adUnitId)) {
    events_.Last().detail = "already exists";
    return;
  }
  Banner& b = banners_[adUnitId];
  b.view.adUnitId = adUnitId;
  b.view.position = position;
  b.view.visible = true;  // a new banner shows as soon as it has a creative
  // Set once for the banner's whole life, unlike a full-screen unit's. It stops timers of a
  // destroyed banner from acting on a new one with the same id.
  b.generation = nextGeneration_++;
  LoadBanner(adUnitId);
}

// Needs an existing banner, as at() throws otherwise. The outcome travels in the callback and is
// not kept in the banner.
void AdMediationSdk::LoadBanner(const std::string& adUnitId) {
  Banner& b = banners_.at(adUnitId);
  bool scripted = false;
  const AdOutcome outcome = market_.NextOutcome(AdFormat::Banner, adUnitId, &scripted);
  timeline_.After(market_.LoadSeconds(), [this, adUnitId, generation = b.generation, outcome] {
    FinishBannerLoad(adUnitId, generation, outcome);
  });
}

// Each finished load schedules the next step of the loop: a retry after NoFill, a refresh after a
// fill. After NoFill the view is left alone, so a creative from an earlier load stays up.
void AdMediationSdk::FinishBannerLoad(const std::string& adUnitId, uint64_t generation, AdOutcome outcome) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end() || it->second.generation != generation) return;
  if (outcome == AdOutcome::NoFill) {
    timeline_.After(settings_.bannerRetrySeconds,
                    [this, adUnitId, generation] { RefreshBanner(adUnitId, generation); });
    events_.Emit("banner failed", adUnitId, "NoFill",
                 [&](AdListener& l) { l.OnBannerFailed(adUnitId, "NoFill"); });
    return;
  }
  Banner& b = it->second;
  b.view.loaded = true;
  b.view.networkName = market_.PickNetwork();
  b.view.creative = market_.PickCreative();
  // Set even when the banner is hidden; the impression then stays due until the banner is seen.
  b.impressionDue = true;
  const float height = b.view.heightDp;
  const std::string network = b.view.networkName;
  // Scheduled before the event, while the banner is known to exist. If a handler destroys it,
  // RefreshBanner sees that and stops.
  timeline_.After(settings_.bannerRefreshSeconds,
                  [this, adUnitId, generation] { RefreshBanner(adUnitId, generation); });
  events_.Emit("banner loaded", adUnitId, network,
               [&](AdListener& l) { l.OnBannerLoaded(adUnitId, height); });
  // The old iterator and the reference b may be dangling by now, which is why height and network
  // were copied above.
  it = banners_.find(adUnitId);  // a handler may have hidden or destroyed it
  if (it != banners_.end() && it->second.generation == generation && it->second.view.visible) {
    it->second.impressionDue = false;
    TrackImpression(AdFormat::Banner, adUnitId, network);
  }
}

// Loads only for a visible banner. For a hidden one the loop pauses here with no timer left, and
// ShowBanner restarts it.
void AdMediationSdk::RefreshBanner(const std::string& adUnitId, uint64_t generation) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end() || it->second.generation != generation) return;
  if (it->second.view.visible)
    LoadBanner(adUnitId);
  else
    it->second.refreshDue = true;  // a hidden banner waits to be shown again
}

void AdMediationSdk::ShowBanner(const std::string& adUnitId, bool show) {
  if (!CheckReady(show ? "show banner" : "hide banner", adUnitId)) return;
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) {
    events_.Last().detail = "ignored: no banner";
    return;
  }
  Banner& b = it->second;
  b.view.visible = show;
  if (!show) return;
  // A missed refresh comes first: it brings a new creative, and FinishBannerLoad counts that one.
  // Otherwise a creative that loaded while hidden has its impression counted at the next Update.
  if (b.refreshDue) {
    b.refreshDue = false;
    LoadBanner(adUnitId);
  } else if (b.impressionDue && b.view.loaded) {
    b.impressionDue = false;
    const std::string network = b.view.networkName;
    timeline_.After(0, [this, adUnitId, network] { TrackImpression(AdFormat::Banner, adUnitId, network); });
  }
}

// Timers still pending for the banner are not cancelled; the load and refresh ones end quietly
// when they find no banner of their generation.
void AdMediationSdk::DestroyBanner(const std::string& adUnitId) {
  if (!CheckReady("destroy banner", adUnitId)) return;
  if (!banners_.erase(adUnitId)) events_.Last().detail = "ignored: no banner";
}

// Counts only for a banner that is visible and has a creative. The expanded view closes by itself
// after clickExpandedSeconds.
void AdMediationSdk::ClickBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end() || !it->second.view.visible || !it->second.view.loaded) return;
  events_.Post("banner clicked", adUnitId, "", [adUnitId](AdListener& l) { l.OnBannerClicked(adUnitId); });
  events_.Post("banner expanded", adUnitId, "", [adUnitId](AdListener& l) { l.OnBannerExpanded(adUnitId); });
  timeline_.After(settings_.clickExpandedSeconds, [this, adUnitId] {
    events_.Emit("banner collapsed", adUnitId, "", [&](AdListener& l) { l.OnBannerCollapsed(adUnitId); });
  });
}

std::vector<BannerView> AdMediationSdk::Banners() const {
  std::vector<BannerView> views;
  for (const auto& [id, b] : banners_) views.push_back(b.view);
  return views;
}

// ---- the harness dump

std::string AdMediationSdk::DumpJson() const {
  using Json = nlohmann::ordered_json;
  // Both tables are indexed by the enum's numeric value, so a value added or moved in LoadState or
  // AdConsentStatus needs the same change here.
  static const char* kStates[] = {"idle", "loading", "loaded"};
  static const char* kConsent[] = {"unknown", "granted", "denied"};
  Json units = Json::array();
  for (const auto& [key, u] : units_)
    units.push_back({{"format", AdFormatName(key.first)},
                     {"adUnitId", key.second},
                     {"state", kStates[static_cast<int>(u.state)]},
                     {"scriptedLeft", ScriptedLeft(key.second)}});
  Json banners = Json::array();
  for (const BannerView& v : Banners())
    banners.push_back({{"adUnitId", v.adUnitId}, {"loaded", v.loaded}, {"visible", v.visible}});
  // Stays a JSON null when no ad is on screen, so readers can tell that from an ad with empty
  // fields.
  Json screen = nullptr;
  if (session_) {
    const AdScreen s = Screen();
    screen = {{"format", AdFormatName(s.format)},
              {"adUnitId", s.adUnitId},
              {"advertiser", s.creative.advertiser},
              {"elapsed", s.elapsedSeconds},
              {"remaining", s.remainingSeconds},
              {"closeEnabled", s.closeEnabled},
              {"askingToCloseEarly", s.askingToCloseEarly},
              {"rewardEarned", s.rewardEarned}};
  }
  Json history = Json::array();
  for (const AdEventBus::Record& r : events_.History())
    history.push_back({{"t", r.t}, {"what", r.what}, {"adUnitId", r.adUnitId}, {"detail", r.detail}});
  return Json{{"initialized", initialized_},
              {"consent", kConsent[static_cast<int>(consent_)]},
              {"units", units},
              {"banners", banners},
              {"screen", screen},
              {"history", history}}
      .dump();
}

}  // namespace plk
