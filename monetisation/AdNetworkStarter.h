#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/sdk/AdNetworkSdk.h"

// Hears the second ad network's consent answer; the game's own consent popup is the consent
// path, so both answers are only taken note of.
class ConsentListenerImpl : public plk::AdNetworkConsentListener {
 public:
  void OnComplete(const plk::NetworkConsentInfo& info) override { (void)info; }
  void OnError(const std::string& message) override { (void)message; }
};

// Starts the second ad network's SDK with its key (a build setting) when the scene starts.
class AdNetworkStarter : public plk::Component {
 public:
  std::string apiKey;  // a credential: never logged
  void Start() override;
};
