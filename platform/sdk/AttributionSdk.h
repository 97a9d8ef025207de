#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/EventJournal.h"

namespace plk {

class AdMediationSdk;
class AttributionSdk;

// One attribution session, obtained by API key. Opted out, it sends nothing; before Connect() its
// events are held and sent at connect. Everything sent becomes one JSON line of the SDK's journal;
// the API key is never part of a line, a log message or the dump.
class AttributionInstance {
 public:
  void AppendAppSubversion(int subversion);
  void OptIn();
  void OptOut();
  void Connect();
  void SendEvent(const std::string& name);
  // The service takes integer values only; anything else is dropped with a warning.
  void SendEvent(const std::string& name, const std::string& value);
  void Transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                   double unitPrice, const std::string& transactionId, const std::string& receipt,
                   const std::string& signature);
  // Ad revenue reaches attribution from now on; subscribing again keeps one subscription.
  void SubscribeAdImpressions(AdMediationSdk& ads);

  bool IsConnected() const { return connected_; }
  bool IsOptedIn() const { return optedIn_; }
  int AppSubversion() const { return subversion_; }

  ~AttributionInstance();
  AttributionInstance(const AttributionInstance&) = delete;
  AttributionInstance& operator=(const AttributionInstance&) = delete;

 private:
  friend class AttributionSdk;
  AttributionInstance(AttributionSdk& sdk, int index) : sdk_(sdk), index_(index) {}
  void Send(const std::string& type, const std::string& fieldsJson);

  AttributionSdk& sdk_;
  int index_;  // stands for the key in the journal
  int subversion_ = 0;
  bool optedIn_ = true;
  bool connected_ = false;
  std::vector<std::string> held_;  // events sent before connect
  AdMediationSdk* ads_ = nullptr;
  int impressionSubscription_ = 0;
};

// Stand-in for the attribution service; writes "attribution_events.jsonl" in the data folder.
// Destroy it before the ad SDK it was subscribed to.
class AttributionSdk {
 public:
  AttributionSdk() : journal_("attribution_events.jsonl") {}

  void SetDataFolder(const std::string& folder) { journal_.SetFolder(folder); }
  void Update(double nowSeconds) { now_ = nowSeconds; }
  // Drops every instance (and its ad subscription) and the events in memory.
  void Reset();

  // The same key answers the same instance; an empty key is refused with an error and answers
  // an instance that sends nothing.
  AttributionInstance& GetInstance(const std::string& apiKey);

  const std::deque<std::string>& Events() const { return journal_.Lines(); }
  std::string DumpJson() const;

  static constexpr size_t kHeldMax = 500;  // events held before connect; the oldest go first

 private:
  friend class AttributionInstance;
  struct Entry {
    std::string key;
    std::unique_ptr<AttributionInstance> instance;
  };
  EventJournal journal_;
  std::vector<Entry> instances_;
  std::unique_ptr<AttributionInstance> refused_;
  double now_ = 0;
};

}  // namespace plk
