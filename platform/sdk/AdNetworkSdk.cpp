/*
 * Simulates the start-up of an ad network whose answer comes after a delay. Init judges the key at
 * once but queues the verdict on timeline_, and Update runs the timeline that calls the listener.
 * The consent status is read when the answer is delivered, so SetConsent still counts during the
 * wait.
 */
#include "platform/sdk/AdNetworkSdk.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace plk {

void AdNetworkSdk::Reset() {
  timeline_.Reset();
  started_ = initialized_ = false;
  lastError_.clear();
  status_ = NetworkConsentStatus::Unknown;
}

bool AdNetworkSdk::IsValidKey(const std::string& apiKey) {
  if (apiKey.size() != 16) return false;
  for (char c : apiKey)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

void AdNetworkSdk::Init(const std::string& apiKey, std::shared_ptr<AdNetworkConsentListener> listener) {
  if (started_) {
    Log::Warning("Ad network: already started");
    return;
  }
  started_ = true;
  const bool validKey = IsValidKey(apiKey);
  // Capturing the shared_ptr by value keeps the listener alive until the answer; only the validity
  // flag is captured, not the key.
  timeline_.After(settings_.initSeconds, [this, validKey, listener] {
    if (!validKey)
      lastError_ = "Invalid API key";
    else if (!settings_.reachable)
      lastError_ = "Network unavailable";
    if (!lastError_.empty()) {
      started_ = false;  // a failed start may be tried again
      if (listener) listener->OnError(lastError_);
      return;
    }
    initialized_ = true;
    if (listener) listener->OnComplete({settings_.gdprApplies, status_});
  });
}

std::string AdNetworkSdk::DumpJson() const {
  return nlohmann::ordered_json{
      {"started", started_}, {"initialized", initialized_}, {"lastError", lastError_}}
      .dump();
}

}  // namespace plk
