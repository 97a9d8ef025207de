/*
 * Computes the ids, receipt JSON and price texts of simulated purchases from its arguments alone;
 * it reads no clock and keeps nothing between calls. Stamp must run before the others, because
 * TransactionId and Build derive their output from the order id and token it stores in the
 * purchase. Both rest on one scheme: a text is hashed to a 64-bit state, and a generator turns
 * that state into digits, letters or bytes. Build then nests the results as JSON text inside JSON
 * text, which a reader has to parse level by level.
 */
#include "platform/sdk/StoreReceipt.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace plk {
namespace {

using Json = nlohmann::ordered_json;

// The unsigned char loop variable keeps bytes above 127 from sign-extending into the upper bits of
// the hash. Multiplication wraps modulo 2^64, and empty text yields the starting constant.
uint64_t Fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Advances the caller's state, so successive calls on one variable give successive values of the
// same sequence.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::string Base64(const std::string& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Comparing i + 2 with the size avoids the unsigned wrap that size() - 2 would have on input
  // shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(n >> s) & 63];
  }
  // One or two bytes remain, and padding brings the last group to four characters: "M" gives
  // "TQ==" and "Ma" gives "TWE=".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const uint32_t n = (uint8_t(bytes[i]) << 16) | (two ? uint8_t(bytes[i + 1]) << 8 : 0);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += two ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Stand-in bytes for a store signature: deterministic in the signed text, never verified here.
std::string PseudoBytes(const std::string& seedText, size_t count) {
  uint64_t state = Fnv1a(seedText);
  std::string bytes;
  while (bytes.size() < count) {
    uint64_t v = SplitMix(state);
    // Each value is used lowest byte first and the last may be cut short: 180 bytes take 22 whole
    // values and four bytes of a 23rd.
    for (int k = 0; k < 8 && bytes.size() < count; ++k, v >>= 8) bytes += static_cast<char>(v & 0xFF);
  }
  return bytes;
}

std::string Lowercase36(uint64_t& state, size_t count) {
  std::string s;
  while (s.size() < count) s += "abcdefghijklmnopqrstuvwxyz0123456789"[SplitMix(state) % 36];
  return s;
}

}  // namespace

// The product id must already be set, since it is part of the seed; the acknowledged flag is left
// as it was.
void StoreReceipt::Stamp(StorePurchase& purchase, int64_t utcMs, uint64_t counter) {
  purchase.purchaseTimeMs = utcMs;
  // The counter separates purchases of one product in the same millisecond. The shift drops its
  // bits from 24 up, so counters below 2^24 stay distinct here.
  uint64_t state =
      Fnv1a(purchase.productId) ^ static_cast<uint64_t>(purchase.purchaseTimeMs) ^ (counter << 40);
  char order[40];
  // Zero padding fixes the length at 24 characters (42 prints as 0042), well within the buffer.
  std::snprintf(order, sizeof order, "GPA.%04u-%04u-%04u-%05u", unsigned(SplitMix(state) % 10000),
                unsigned(SplitMix(state) % 10000), unsigned(SplitMix(state) % 10000),
                unsigned(SplitMix(state) % 100000));
  purchase.orderId = order;
  purchase.purchaseToken = Lowercase36(state, 24) + "." + Lowercase36(state, 40);
}

std::string StoreReceipt::TransactionId(StoreFront front, const StorePurchase& purchase) {
  // The token is used as it stands, so the receipt's TransactionID equals the purchaseToken inside
  // its payload.
  if (front == StoreFront::GooglePlay) return purchase.purchaseToken;
  // App Store transaction ids are long decimal numbers.
  return std::to_string(1000000000000000ull + Fnv1a(purchase.orderId) % 900000000000000ull);
}

// The ordered JSON type writes keys in the order given here. dump() throws on text that is not
// valid UTF-8, so the product's title and description must be valid.
std::string StoreReceipt::Build(StoreFront front, const std::string& packageName,
                                const StorePurchase& purchase, const Product& product) {
  const std::string transactionId = TransactionId(front, purchase);
  if (front == StoreFront::AppleAppStore) {
    // 180 is a multiple of 3, so the blob encodes to 240 characters without padding.
    const std::string blob = PseudoBytes(transactionId + purchase.productId, 180);
    return Json{{"Store", "AppleAppStore"}, {"TransactionID", transactionId}, {"Payload", Base64(blob)}}
        .dump();
  }
  Json purchaseData = {{"orderId", purchase.orderId},
                       {"packageName", packageName},
                       {"productId", purchase.productId},
                       {"purchaseTime", purchase.purchaseTimeMs},
                       {"purchaseState", 0},
                       {"purchaseToken", purchase.purchaseToken},
                       {"quantity", 1},
                       {"acknowledged", purchase.acknowledged}};
  if (product.definition.type == ProductType::Subscription) {
    // Subscriptions carry their trial details, which the subscription reader needs.
    purchaseData["autoRenewing"] = true;
    // Dumped to a string rather than nested as an object, because SubscriptionManager accepts this
    // field only as a string and parses it again.
    purchaseData["developerPayload"] = Json{
        {"developerPayload", ""},
        {"is_free_trial", false},
        {"has_introductory_price_trial", false},
        {"is_updated", false},
        {"accountId", ""}}.dump();
  }
  // Dumped once, so the text embedded in the payload is exactly the text that seeds the signature.
  const std::string json = purchaseData.dump();
  // The price in millionths is rounded, not truncated, so 1.99 gives 1990000 even if the
  // floating-point product falls just below it.
  const Json skuDetails = {{"productId", product.definition.id},
                           {"type", product.definition.type == ProductType::Subscription ? "subs" : "inapp"},
                           {"title", product.metadata.localizedTitle},
                           {"description", product.metadata.localizedDescription},
                           {"price", product.metadata.localizedPriceString},
                           {"price_amount_micros", std::llround(product.metadata.localizedPrice * 1e6)},
                           {"price_currency_code", product.metadata.isoCurrencyCode}};
  const Json payload = {
      {"json", json}, {"signature", Base64(PseudoBytes(json, 256))}, {"skuDetails", skuDetails.dump()}};
  return Json{{"Store", "GooglePlay"}, {"TransactionID", transactionId}, {"Payload", payload.dump()}}.dump();
}

// Examples: 1.99 gives "$1.99" for USD and "1,99 €" for EUR, and 250 gives "¥250" for JPY.
// Thousands are not grouped.
std::string StoreReceipt::FormatPrice(double price, const std::string& currencyCode) {
  struct Format {
    const char* code;
    const char* prefix;
    const char* suffix;
    int decimals;
    char point;
  };
  static const Format kFormats[] = {
      {"USD", "$", "", 2, '.'},      {"CAD", "CA$", "", 2, '.'},      {"AUD", "A$", "", 2, '.'},
      {"GBP", "\u00A3", "", 2, '.'}, {"EUR", "", " \u20AC", 2, ','},  {"JPY", "\u00A5", "", 0, '.'},
      {"KRW", "\u20A9", "", 0, '.'}, {"CNY", "CN\u00A5", "", 2, '.'}, {"RUB", "", " \u20BD", 2, ','},
  };
  const Format* f = nullptr;
  for (const Format& candidate : kFormats)
    if (currencyCode == candidate.code) f = &candidate;
  char number[48];
  std::snprintf(number, sizeof number, "%.*f", f ? f->decimals : 2, price);
  std::string text = number;
  // A currency outside the table gets two decimals and its code as suffix: 2 in CHF reads "2.00
  // CHF".
  if (!f) return text + " " + currencyCode;
  for (char& c : text)
    if (c == '.') c = f->point;
  return f->prefix + text + f->suffix;
}

}  // namespace plk
