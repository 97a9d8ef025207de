/*
 * Connects the attribution SDK and passes events and purchases to it. API_KEY must be filled
 * before Setup or Reconnect, which look the instance up by it. isSetup is shared by all TJ objects
 * while instance belongs to one, so reports test the flag, the current consent and, where they use
 * the member, the pointer.
 */
#include "analytics/TJ.h"

#include "common/FBRef.h"
#include "common/Services.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/Json.h"
#include "platform/Log.h"

std::string TJ::API_KEY;


// Accepts a nonzero analyticsOn, while CheckOptInValue accepts only 1. Missing save data counts as
// no consent in both.
bool TJ::ConsentOn() {
  return pd::saveData && pd::saveData->analyticsOn != 0;
}

bool TJ::CheckOptInValue() const {
  return pd::saveData && pd::saveData->analyticsOn == 1;
}

// Only fetches the instance and sets its subversion, 0 without tuning; the caller must still call
// instance->Connect().
void TJ::Connect() {
  plk::SdkSuite& sdk = Services::sdk();
  instance = &sdk.attribution.GetInstance(API_KEY);
  instance->AppendAppSubversion(gv::tuning ? gv::tuning->attribution_id : 0);
}

void TJ::Setup() {
  if (isSetup) return;
  isSetup = true;
  Connect();
  // The player's choice is given to the instance before it connects, so the connection starts with
  // it already set.
  if (CheckOptInValue())
    instance->OptIn();
  else
    instance->OptOut();
  instance->Connect();
  instance->SubscribeAdImpressions(Services::sdk().ads);
}

// Has no isSetup guard, so each resume with consent connects again. It also raises the flag, which
// lets reports through even if Setup never ran.
void TJ::Reconnect() {
  isSetup = true;
  Connect();
  instance->Connect();
  instance->SubscribeAdImpressions(Services::sdk().ads);
}

void TJ::OnApplicationPause(bool paused) {
  if (!paused && ConsentOn()) Reconnect();
}

void TJ::Custom2(const std::string& name, int value) {
  if (!isSetup || !ConsentOn() || !instance) return;
  // -1 means "no value": the name goes alone, while 7 is sent as the text "7".
  if (value == -1)
    instance->SendEvent(name);
  else
    instance->SendEvent(name, std::to_string(value));
}

namespace {
std::optional<plk::Json> ParseObject(const std::string& text) {
  std::optional<plk::Json> j = plk::Json::Parse(text);
  if (!j || !j->isObject()) return std::nullopt;
  return j;
}
std::string Text(const plk::Json& o, const char* key) {
  const plk::Json* v = o.Find(key);
  return v && v->isString() ? v->asString() : std::string();
}
}  // namespace

// The receipt is JSON inside JSON: the outer object's "Payload" is a string that must itself parse
// to an object holding "json" and "signature". A receipt that fails at either level is not
// reported.
void TJ::ProcessPurchase(const plk::PurchaseEventArgs& purchase) {
  if (!ConsentOn() || !isSetup) return;
  const plk::Product& product = purchase.purchasedProduct;
  std::string currency = product.metadata.isoCurrencyCode;
  std::optional<plk::Json> receipt = ParseObject(product.receipt);
  if (!receipt) return;
  std::string payload = Text(*receipt, "Payload");
  const std::string& productId = product.definition.id;
  double unitPrice = 0;
  try {
    unitPrice = std::stod(std::to_string(product.metadata.localizedPrice));
  } catch (...) {
    // A price that cannot be converted is reported as 0, so the purchase itself still goes out.
    unitPrice = 0;
  }
  std::optional<plk::Json> data = ParseObject(payload);
  if (!data || !data->Find("json") || !data->Find("signature")) return;  // an App Store receipt
  CompletedAndroidPurchase(productId, currency, 1, unitPrice, Text(*data, "json"), Text(*data, "signature"));
}

void TJ::CompletedAndroidPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                                  double UnitPrice, const std::string& Receipt,
                                  const std::string& Signature) {
  if (!isSetup || !ConsentOn()) return;
  // Looked up by key and not through the member, so this works on an object whose own instance is
  // null.
  Services::sdk().attribution.GetInstance(API_KEY).Transaction(ProductId, CurrencyCode, Quantity, UnitPrice,
                                                               "", Receipt, Signature);
}

// Fills the transaction id and leaves the signature empty, the reverse of the Android call.
void TJ::CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                              double UnitPrice, const std::string& TransactionId,
                              const std::string& Receipt) {
  if (!isSetup || !ConsentOn()) return;
  Services::sdk().attribution.GetInstance(API_KEY).Transaction(ProductId, CurrencyCode, Quantity, UnitPrice,
                                                               TransactionId, Receipt, "");
}
