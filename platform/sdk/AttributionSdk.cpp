/*
 * Records attribution events for one or more instances, each found by its key, in a journal they
 * share. Events, transactions and ad impressions all go through Send, which drops, holds or
 * appends a line according to the instance's opt-in and connection state. Connect writes its own
 * line first and then releases the held ones.
 */
#include "platform/sdk/AttributionSdk.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/sdk/AdMediationSdk.h"

namespace plk {

using Json = nlohmann::ordered_json;

AttributionInstance::~AttributionInstance() {
  // The subscribed callback captures this instance, so it must be removed before the instance
  // goes; ads_ must still exist at this point.
  if (ads_) ads_->UnsubscribeImpressions(impressionSubscription_);
}

void AttributionInstance::Send(const std::string& type, const std::string& fieldsJson) {
  if (index_ < 0 || !optedIn_) return;
  Json line = {{"t", sdk_.now_}, {"instance", index_}, {"type", type}, {"app_subversion", subversion_}};
  const Json fields = Json::parse(fieldsJson);
  // The event's own fields follow the common ones, and one with the same name would replace the
  // common value.
  for (auto& [k, v] : fields.items()) line[k] = v;
  if (!connected_) {
    // At 500 held lines, the 501st pushes out the first, so the count stays at 500.
    if (held_.size() >= AttributionSdk::kHeldMax) held_.erase(held_.begin());
    held_.push_back(line.dump());
    return;
  }
  sdk_.journal_.Append(line.dump());
}

void AttributionInstance::AppendAppSubversion(int subversion) {
  // Applies to lines built from now on; held lines are already text and keep the earlier number.
  subversion_ = subversion;
}

void AttributionInstance::OptIn() {
  optedIn_ = true;
}

void AttributionInstance::OptOut() {
  optedIn_ = false;
  held_.clear();
}

void AttributionInstance::Connect() {
  if (index_ < 0) return;
  connected_ = true;
  // Connecting while opted out still sets connected_, so events after a later OptIn go straight to
  // the journal.
  if (!optedIn_) return;
  Json line = {{"t", sdk_.now_}, {"instance", index_}, {"type", "connect"}, {"app_subversion", subversion_}};
  sdk_.journal_.Append(line.dump());
  // Held lines keep the time at which they were sent, so they can be stamped earlier than the
  // connect line above them.
  for (const std::string& held : held_) sdk_.journal_.Append(held);
  held_.clear();
}

void AttributionInstance::SendEvent(const std::string& name) {
  if (name.empty()) {
    Log::Warning("Attribution: event without a name dropped");
    return;
  }
  Send("event", Json{{"name", name}}.dump());
}

void AttributionInstance::SendEvent(const std::string& name, const std::string& value) {
  long long parsed = 0;
  const char* end = value.data() + value.size();
  auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
  // from_chars stops at the first character it cannot use: "1.5" leaves ptr at the dot, short of
  // end, and is refused. A number too large for long long sets ec instead. The parsed number
  // serves only this check; the original text is sent.
  if (name.empty() || value.empty() || ec != std::errc() || ptr != end) {
    Log::Warning("Attribution: event '" + name + "' dropped, its value '" + value + "' is not an integer");
    return;
  }
  Send("event", Json{{"name", name}, {"value", value}}.dump());
}

void AttributionInstance::Transaction(const std::string& productId, const std::string& currencyCode,
                                      int quantity, double unitPrice, const std::string& transactionId,
                                      const std::string& receipt, const std::string& signature) {
  // The isfinite test is needed because NaN < 0 is false, so NaN would otherwise get through.
  if (productId.empty() || currencyCode.size() != 3 || quantity < 1 || !std::isfinite(unitPrice) ||
      unitPrice < 0) {
    Log::Warning("Attribution: transaction for '" + productId +
                 "' dropped, its product, currency, quantity or price is invalid");
    return;
  }
  Json fields = {{"product_id", productId}, {"currency", currencyCode},        {"quantity", quantity},
                 {"unit_price", unitPrice}, {"transaction_id", transactionId}, {"receipt", receipt},
                 {"signature", signature}};
  Send("transaction", fields.dump());
}

void AttributionInstance::SubscribeAdImpressions(AdMediationSdk& ads) {
  if (index_ < 0) return;
  // Replace rather than skip: the ad SDK may have been reset and forgotten the old subscription.
  if (ads_) ads_->UnsubscribeImpressions(impressionSubscription_);
  ads_ = &ads;
  // Going through Send puts ad revenue under the same opt-out and holding rules as other events.
  impressionSubscription_ = ads.SubscribeImpressions([this](const ImpressionData& d) {
    Json fields = {{"network", d.networkName}, {"ad_format", d.adUnitFormat},
                   {"ad_unit_id", d.adUnitId}, {"revenue", d.publisherRevenue},
                   {"currency", d.currency},   {"precision", d.precision}};
    Send("ad_impression", fields.dump());
  });
}

void AttributionSdk::Reset() {
  // Destroying the instances also ends their ad subscriptions; references obtained from
  // GetInstance dangle afterwards.
  instances_.clear();
  refused_.reset();
  journal_.Reset();
  now_ = 0;
}

AttributionInstance& AttributionSdk::GetInstance(const std::string& apiKey) {
  if (apiKey.empty()) {
    Log::Error("Attribution: an instance needs an API key; nothing will be sent");
    // Index -1 makes Send, Connect and SubscribeAdImpressions return early. Plain new is used
    // because make_unique cannot reach the private constructor.
    if (!refused_) refused_.reset(new AttributionInstance(*this, -1));
    return *refused_;
  }
  for (Entry& e : instances_)
    if (e.key == apiKey) return *e.instance;
  // Instances are numbered from 0 in the order their keys first appear. Each sits behind a
  // unique_ptr, so references handed out earlier stay valid when the vector grows.
  const int index = static_cast<int>(instances_.size());
  instances_.push_back({apiKey, std::unique_ptr<AttributionInstance>(new AttributionInstance(*this, index))});
  return *instances_.back().instance;
}

std::string AttributionSdk::DumpJson() const {
  Json instances = Json::array();
  for (const Entry& e : instances_)
    instances.push_back({{"instance", e.instance->index_},
                         {"connected", e.instance->connected_},
                         {"optedIn", e.instance->optedIn_},
                         {"appSubversion", e.instance->subversion_}});
  Json events = Json::array();
  for (const std::string& l : journal_.Lines()) events.push_back(Json::parse(l));
  return Json{{"instances", instances}, {"events", events}}.dump();
}

}  // namespace plk
