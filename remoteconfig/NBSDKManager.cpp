/*
 * Connects the installed attribution adapter once settings, a key and the player's consent are
 * present. Awake loads the settings; Start, a resume and ConsentChanged then try Connect, which
 * notes when it was held back for consent. The adapter and the consent function are shared by all
 * instances.
 */
#include "remoteconfig/NBSDKManager.h"

#include <utility>

#include "platform/Log.h"
#include "remoteconfig/Config.h"
#include "remoteconfig/Constants.h"

namespace NBSDK {
namespace {
NBSDKManager::Attribution* gAttribution = nullptr;
std::function<bool()>& Consent() {
  static std::function<bool()> consented;
  return consented;
}
}  // namespace

void NBSDKManager::SetConsent(std::function<bool()> consented) { Consent() = std::move(consented); }

bool NBSDKManager::Allowed() const {
  // An unset consent function counts as refusal; testing it first avoids calling an empty
  // std::function, which throws.
  return gAttribution && loaded_ && !settings.GetAttributionKey().empty() && Consent() && Consent()();
}

void NBSDKManager::ConsentChanged() {
  if (!waiting_) return;  // not started yet, or already connected
  // Cleared before Connect, which sets it again if consent is still missing, so a later answer can
  // try once more.
  waiting_ = false;
  Connect();
}

void NBSDKManager::SetAttribution(Attribution* attribution) {
  gAttribution = attribution;
}

void NBSDKManager::Awake() {
  if (std::optional<Settings> loaded = Settings::Load(Constants::SETTINGS_PATH)) {
    settings = *loaded;
    loaded_ = true;
  }
}

void NBSDKManager::Start() {
  Connect();
}

void NBSDKManager::OnApplicationPause(bool paused) {
  if (!paused) Connect();
}

void NBSDKManager::Connect() {
  if (!gAttribution || !loaded_) return;
  if (settings.GetAttributionKey().empty()) {
    plk::Log::Warning("No attribution key is set; attribution does not start.");
    return;
  }
  if (!Consent() || !Consent()()) {
    if (!waitLogged_) plk::Log::Message("Attribution waits for the player's analytics consent.");
    waitLogged_ = true;
    waiting_ = true;
    return;
  }
  gAttribution->Connect(settings.GetAttributionKey(), Config::COHORT_ID());
}

void NBSDKManager::sendEvent(const std::string& name) {
  // An event sent before these conditions hold is dropped, not queued.
  if (Allowed()) gAttribution->SendEvent(settings.GetAttributionKey(), name);
}

void NBSDKManager::sendEvent(const std::string& name, const std::string& value) {
  if (Allowed()) gAttribution->SendEvent(settings.GetAttributionKey(), name, value);
}

}  // namespace NBSDK
