#pragma once
#include <string>

#include "platform/sdk/StoreTypes.h"

namespace plk {
class AttributionInstance;
}

// The attribution wrapper: sets the attribution SDK up with the player's consent, sends named
// events and reports store purchases. Every report checks analyticsOn at the moment it is made.
class TJ {
 public:
  static std::string API_KEY;  // a credential from the settings asset: never logged
  plk::AttributionInstance* instance = nullptr;
  static inline bool isSetup = false;

  void Setup();
  void Reconnect();
  bool CheckOptInValue() const;
  void ProcessPurchase(const plk::PurchaseEventArgs& purchase);
  void CompletedAndroidPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                                double UnitPrice, const std::string& Receipt, const std::string& Signature);
  void CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                            double UnitPrice, const std::string& TransactionId, const std::string& Receipt);
  void Custom2(const std::string& name, int value);
  // The controller forwards the application's pause and resume.
  void OnApplicationPause(bool paused);
  static void Reset() {  // back to a process that has set nothing up; for tests
    isSetup = false;
    API_KEY.clear();
  }

 private:
  void Connect();
  static bool ConsentOn();
};
