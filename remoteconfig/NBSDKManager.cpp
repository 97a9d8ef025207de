#include "remoteconfig/NBSDKManager.h"

#include "platform/Log.h"
#include "remoteconfig/Config.h"
#include "remoteconfig/Constants.h"

namespace NBSDK {
namespace {
NBSDKManager::Attribution* gAttribution = nullptr;
}  // namespace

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
  gAttribution->Connect(settings.GetAttributionKey(), Config::COHORT_ID());
}

void NBSDKManager::sendEvent(const std::string& name) {
  if (gAttribution && !settings.GetAttributionKey().empty())
    gAttribution->SendEvent(settings.GetAttributionKey(), name);
}

void NBSDKManager::sendEvent(const std::string& name, const std::string& value) {
  if (gAttribution && !settings.GetAttributionKey().empty())
    gAttribution->SendEvent(settings.GetAttributionKey(), name, value);
}

}  // namespace NBSDK
