#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "remoteconfig/Settings.h"

namespace NBSDK {

// Starts attribution with the launch's cohort number as the app subversion, at start and after
// every resume, once the player has agreed to analytics.
class NBSDKManager : public plk::Component {
 public:
  // What this component needs of the attribution SDK; the application installs its adapter.
  class Attribution {
   public:
    virtual ~Attribution() = default;
    // The SDK instance for `apiKey`: append the app subversion, then connect.
    virtual void Connect(const std::string& apiKey, int32_t appSubversion) = 0;
    virtual void SendEvent(const std::string& apiKey, const std::string& name) = 0;
    virtual void SendEvent(const std::string& apiKey, const std::string& name, const std::string& value) = 0;
  };
  static void SetAttribution(Attribution* attribution);  // not owned; null: none
  // Whether the player has agreed to analytics; until it answers true nothing connects or is sent.
  static void SetConsent(std::function<bool()> consented);

  Settings settings;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  // The player has just answered the consent popup: make the connect held back for it, if they agreed.
  void ConsentChanged();

  void sendEvent(const std::string& name);
  void sendEvent(const std::string& name, const std::string& value);

 private:
  void Connect();
  bool Allowed() const;  // a key, an SDK and the player's consent
  bool loaded_ = false;
  bool waitLogged_ = false;
  bool waiting_ = false;  // a connect was held back for want of consent
};

}  // namespace NBSDK
