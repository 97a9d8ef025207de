/*
 * Passes identifier requests to one installed source function, and answers false without running
 * the callback when none is set.
 */
#include "platform/AdvertisingId.h"

namespace plk {
namespace {
AdvertisingId::Source& TheSource() {
  static AdvertisingId::Source source;
  return source;
}
}  // namespace

bool AdvertisingId::Request(const Callback& callback) {
  return TheSource() ? TheSource()(callback) : false;
}

void AdvertisingId::SetSource(Source source) {
  TheSource() = std::move(source);
}

}  // namespace plk
