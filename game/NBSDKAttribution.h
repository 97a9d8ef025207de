#pragma once
#include <cstdint>
#include <string>

#include "remoteconfig/NBSDKManager.h"

// The configuration service's attribution starter on the game's attribution SDK, allowed only
// once the save record holds the player's consent with analytics on.
class NBSDKAttribution : public NBSDK::NBSDKManager::Attribution {
 public:
  void Connect(const std::string& apiKey, int32_t appSubversion) override;
  void SendEvent(const std::string& apiKey, const std::string& name) override;
  void SendEvent(const std::string& apiKey, const std::string& name, const std::string& value) override;

  // Installs the adapter and the consent rule for the running game.
  static void Install();
  static bool Consented();
};
