#pragma once
#include <memory>
#include <string>

#include "platform/sdk/SdkTimeline.h"

namespace plk {

enum class NetworkConsentStatus { Unknown, Personalised, NonPersonalised };

struct NetworkConsentInfo {
  bool gdprApplies = true;
  NetworkConsentStatus status = NetworkConsentStatus::Unknown;
};

// Told the outcome of AdNetworkSdk::Init, from inside Update.
class AdNetworkConsentListener {
 public:
  virtual ~AdNetworkConsentListener() = default;
  virtual void OnComplete(const NetworkConsentInfo& info) = 0;
  virtual void OnError(const std::string& message) = 0;
};

struct AdNetworkSettings {
  double initSeconds = 0.8;
  bool reachable = true;  // false: the consent lookup fails with "Network unavailable"
  bool gdprApplies = true;
};

// Stand-in for the second ad network: started once with its API key (16 letters or digits) and a
// listener that the SDK keeps alive until it has answered. The key is never logged.
class AdNetworkSdk {
 public:
  explicit AdNetworkSdk(AdNetworkSettings settings = {}) : settings_(settings) {}

  AdNetworkSettings& Settings() { return settings_; }
  void Update(double nowSeconds) { timeline_.Run(nowSeconds); }
  void Reset();

  void Init(const std::string& apiKey, std::shared_ptr<AdNetworkConsentListener> listener);
  bool IsInitialized() const { return initialized_; }
  // The player's choice as this network stores it; reported by the next consent answer.
  void SetConsent(NetworkConsentStatus status) { status_ = status; }
  std::string DumpJson() const;

  static bool IsValidKey(const std::string& apiKey);

 private:
  AdNetworkSettings settings_;
  SdkTimeline timeline_;
  bool started_ = false;
  bool initialized_ = false;
  std::string lastError_;
  NetworkConsentStatus status_ = NetworkConsentStatus::Unknown;
};

}  // namespace plk
