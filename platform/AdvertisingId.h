#pragma once
#include <functional>
#include <string>

namespace plk {

// The platform's advertising-identifier request. The desktop has no such identifier; another
// platform (or a test) installs its source.
class AdvertisingId {
 public:
  // Identifier (empty when none was delivered), whether tracking is allowed, error text.
  using Callback = std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;
  // Answers false when the platform cannot provide one; otherwise `callback` runs now or later.
  using Source = std::function<bool(const Callback& callback)>;

  static bool Request(const Callback& callback);
  static void SetSource(Source source);  // null: this platform has none
  static void Reset() { SetSource(nullptr); }
};

}  // namespace plk
