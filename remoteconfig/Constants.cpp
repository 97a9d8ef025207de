/*
 * Builds the URL templates for the first-launch and every-launch requests. The host is read from
 * Config's settings at each call rather than kept, so a URL asked for before the settings are
 * loaded lacks it.
 */
#include "remoteconfig/Constants.h"

#include "remoteconfig/Config.h"

namespace NBSDK {
namespace {
std::string RequestUrl(const char* path) {
  return std::string("https://") + Constants::HOST_ADDRESS() + "/" + path + "?" +
         Constants::CONF_VERSION_FIELD + "=" + Constants::CONF_VERSION_VALUE + "&" +
         Constants::APPLICATION_ID_FIELD + "={0}&" + Constants::DEVICE_ID_FIELD + "={1}";
}
}  // namespace

std::string Constants::HOST_ADDRESS() {
  return Config::settings.hostAddress;
}
std::string Constants::FIRST_TIME_APP_OPEN_URL() {
  return RequestUrl(FIRST_TIME_APP_OPEN_REQUEST);
}
std::string Constants::EVERYTIME_TIME_APP_OPEN_URL() {
  return RequestUrl(EVERY_TIME_APP_OPEN_REQUEST);
}

}  // namespace NBSDK
