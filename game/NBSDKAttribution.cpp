/*
 * Passes attribution calls to the SDK instance that belongs to the given key, and Install
 * registers this adapter together with the consent rule.
 */
#include "game/NBSDKAttribution.h"

#include "common/Services.h"
#include "common/pd.h"

void NBSDKAttribution::Connect(const std::string& apiKey, int32_t appSubversion) {
  plk::AttributionInstance& instance = Services::sdk().attribution.GetInstance(apiKey);
  instance.AppendAppSubversion(appSubversion);
  instance.Connect();
}

void NBSDKAttribution::SendEvent(const std::string& apiKey, const std::string& name) {
  Services::sdk().attribution.GetInstance(apiKey).SendEvent(name);
}

void NBSDKAttribution::SendEvent(const std::string& apiKey, const std::string& name, const std::string& value) {
  Services::sdk().attribution.GetInstance(apiKey).SendEvent(name, value);
}

bool NBSDKAttribution::Consented() {
  // A save record that is not loaded yet counts as no consent, and both fields must be exactly 1.
  return pd::saveData && pd::saveData->gdprPassed == 1 && pd::saveData->analyticsOn == 1;
}

void NBSDKAttribution::Install() {
  static NBSDKAttribution adapter;  // lives as long as the process
  NBSDK::NBSDKManager::SetAttribution(&adapter);
  NBSDK::NBSDKManager::SetConsent(&NBSDKAttribution::Consented);
}
