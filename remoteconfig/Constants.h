#pragma once
#include <string>

namespace NBSDK {

// Names and values of the configuration service's protocol.
struct Constants {
  static constexpr const char* PRODUCT_NAME = "NBSDK";
  static constexpr const char* VERSION = "1.0";
  static constexpr const char* CONF_VERSION_FIELD = "cv";
  static constexpr const char* APPLICATION_ID_FIELD = "ai";
  static constexpr const char* DEVICE_ID_FIELD = "di";
  static constexpr const char* USER_AGENT_FIELD = "ua";
  static constexpr const char* RESULT_FIELD = "res";
  static constexpr const char* CONF_VERSION_VALUE = "V2";
  static constexpr const char* S_ID = "s_id";
  static constexpr const char* FIRST_TIME_APP_OPEN_REQUEST = "nbappfirsttime";
  static constexpr const char* EVERY_TIME_APP_OPEN_REQUEST = "nbappeverytime";
  static constexpr int TRIES_BEFORE_ABORTING = 3;
  static constexpr const char* SETTINGS_PATH = "NBSDKSettings";

  // How long the launch may wait: each attempt, and both requests with all their attempts.
  static constexpr double ATTEMPT_TIMEOUT_SECONDS = 6;
  static constexpr double LAUNCH_WAIT_CAP_SECONDS = 12;

  // The service's host is a build setting of the settings asset; empty when none is set.
  static std::string HOST_ADDRESS();
  // "https://" host "/" path "?cv=V2&ai={0}&di={1}"; the placeholders take URL-encoded values.
  static std::string FIRST_TIME_APP_OPEN_URL();
  static std::string EVERYTIME_TIME_APP_OPEN_URL();
};

}  // namespace NBSDK
