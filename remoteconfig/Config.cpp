/*
 * Runs the launch-time configuration fetch on static state. OnGameLaunch restores the stored
 * values, then sends a first-time request, if none is on record, and an every-time request, either
 * blocking or chained through callbacks. A successful answer updates the dynamic variables and
 * yields an id, and JoinCohort builds the cohort number from both ids. SetLaunchOptions has to
 * come before OnGameLaunch, which reads the options while it sets up the requests.
 */
#include "remoteconfig/Config.h"

#include <charconv>
#include <memory>
#include <utility>

#include "platform/AdvertisingId.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/WaitClock.h"
#include "remoteconfig/DVR.h"
#include "remoteconfig/DynamicVariable.h"
#include "remoteconfig/JSONUtils.h"

namespace NBSDK {
namespace {

constexpr const char* kNoAdvertisingId = "00000000-0000-0000-0000-000000000001";
constexpr const char* kNoAdvertisingIdAgent = "ANDROID";

Config::LaunchOptions& Options() {
  static Config::LaunchOptions options;
  return options;
}

// Tells a launch that does not hold the thread that it has finished.
void ReportLaunchDone() {
  // The exchange empties the callback before it runs, so it fires at most once even if it leads
  // back here.
  if (Options().done) std::exchange(Options().done, nullptr)();
}

void ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& value) {
  size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

void Config::SetLaunchOptions(LaunchOptions options) {
  Options() = std::move(options);
}

void Config::OnGameLaunch() {
  if (isSetup) return;
  // Set before the load, so a launch whose settings are missing is not tried again either.
  isSetup = true;
  std::optional<Settings> loaded = Settings::Load(Constants::SETTINGS_PATH);
  if (!loaded) return ReportLaunchDone();
  settings = *loaded;

  DVR::Init();
  // Restored before the requests go out, so a fetched value replaces a stored one and not the
  // other way round.
  DynamicVariable<bool>::RestoreAll(ParseBool);
  DynamicVariable<std::string>::RestoreAll(ParseString);
  DynamicVariable<int64_t>::RestoreAll(ParseLong);
  DynamicVariable<double>::RestoreAll(ParseDouble);
  const std::string appId = settings.GetAndroidID();

  if (!settings.HasValidHost()) {
    if (settings.hostAddress.empty())
      plk::Log::Message(
          "No configuration service is set; this launch runs on the stored and built-in values.");
    else
      plk::Log::Error("The configuration service host \"" + settings.hostAddress +
                      "\" is not a host name; this launch runs on the stored and built-in values.");
    // The first-time key is not written on this path, so a later launch with a valid host still
    // makes the first-time request.
    firstTimeId =
        plk::Prefs::HasKey(FIRST_TIME_SAVE_ID) ? plk::Prefs::GetString(FIRST_TIME_ID_KEY, "000") : "000";
    everyTimeId += "000";
    JoinCohort();
    return ReportLaunchDone();
  }

  // A late identifier must not change the requests, so they use what is known on return.
  auto delivered = std::make_shared<bool>(false);
  bool supported = plk::AdvertisingId::Request(
      [delivered](const std::string& id, bool tracking, const std::string& error) {
        *delivered = true;
        OnAdvertisingIDReceived(id, tracking, error);
      });
  if (!supported) {
    advertisingID = kNoAdvertisingId;
    userAgent = kNoAdvertisingIdAgent;
  } else if (!*delivered) {
    advertisingID = "";
  }
  const std::string deviceId = advertisingID;

  Fetcher::SetWaitPump(Options().pump);
  Fetcher::SetAttemptTimeout(Options().attemptTimeoutSeconds);
  // One absolute time covers both requests: if the first takes 8 s of a 12 s cap, the second has 4
  // s left.
  Fetcher::SetDeadline(plk::WaitClock::Now() + Options().waitCapSeconds);
  const std::string everyTimeUrl = RequestUrl(Constants::EVERYTIME_TIME_APP_OPEN_URL(), appId, deviceId);
  const bool firstTime = !plk::Prefs::HasKey(FIRST_TIME_SAVE_ID);
  if (!firstTime) firstTimeId = plk::Prefs::GetString(FIRST_TIME_ID_KEY, "000");
  if (Options().done) {
    // The same two requests in the same order, each started from the previous one's answer.
    auto everyTime = [everyTimeUrl] {
      Fetcher::Fetch(everyTimeUrl, [](const Fetcher::Response& r) {
        OnServerResponseForEverytime(r);
        FinishLaunch();
      });
    };
    if (!firstTime) return everyTime();
    Fetcher::Fetch(RequestUrl(Constants::FIRST_TIME_APP_OPEN_URL(), appId, deviceId),
                   [everyTime](const Fetcher::Response& r) {
                     OnServerResponseForFirstTime(r);
                     everyTime();
                   });
    return;
  }
  // The first-time answer has to be handled first: the every-time handler joins both ids, so
  // firstTimeId must be set by then.
  if (firstTime)
    Fetcher::BlockingFetch(RequestUrl(Constants::FIRST_TIME_APP_OPEN_URL(), appId, deviceId),
                           OnServerResponseForFirstTime);
  Fetcher::BlockingFetch(everyTimeUrl, OnServerResponseForEverytime);
  FinishLaunch();
}

// Blocking and callback launches both end here. The deadline and pump are removed so that they do
// not reach later fetches, and done runs last, after the flush.
void Config::FinishLaunch() {
  Fetcher::SetDeadline(std::nullopt);
  Fetcher::SetWaitPump(nullptr);
  plk::Prefs::Flush();  // this launch's fetched values survive a crash before the next flush
  ReportLaunchDone();
}

void Config::OnAdvertisingIDReceived(const std::string& advertisingId, bool, const std::string&) {
  advertisingID = advertisingId.empty() ? "ERROR_ID" : advertisingId;
}

void Config::OnServerResponseForFirstTime(const Fetcher::Response& response) {
  // A code of 0 or more means failure; with a negative one, message holds the answer to parse.
  if (response.errorCode >= 0) {
    plk::Log::Error("There was an error trying to fetch dynamic config for first time. Error code is " +
                    std::to_string(response.errorCode) + " with message " + response.message + ".");
    firstTimeId = "000";
  } else {
    firstTimeId = JSONUtils::ExtractIDAndUpdateDynamicVariables(response.message);
  }
  // Recorded after a failure too, so the first-time request is not repeated and later launches
  // read back "000".
  plk::Prefs::SetInt(FIRST_TIME_SAVE_ID, 1);
  plk::Prefs::SetString(FIRST_TIME_ID_KEY, firstTimeId);
  plk::Prefs::Flush();
}

void Config::OnServerResponseForEverytime(const Fetcher::Response& response) {
  if (response.errorCode >= 0) {
    plk::Log::Error("There was an error trying to fetch dynamic config for every time. Error code is " +
                    std::to_string(response.errorCode) + " with message " + response.message + ".");
    everyTimeId += "000";
  } else {
    everyTimeId += JSONUtils::ExtractIDAndUpdateDynamicVariables(response.message);
  }
  JoinCohort();
}

// Puts the parts side by side as text and reads them as one number: "888", every-time "012" and
// first-time "034" give 888012034.
void Config::JoinCohort() {
  std::string joined = attributionPrefix + everyTimeId + firstTimeId;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(joined.data(), joined.data() + joined.size(), value);
  // The whole text must be a number that fits 32 bits: a stray letter stops the parse early, and
  // 88800000001 is out of range. Both give cohort 0.
  if (ec != std::errc() || end != joined.data() + joined.size() || joined.empty()) {
    _COHORT_ID = 0;
    plk::Log::Error("Invalid tenjin ID fetched from server : " + joined);
    return;
  }
  _COHORT_ID = value;
}

std::string Config::RequestUrl(const std::string& format, const std::string& appId,
                               const std::string& deviceId) {
  std::string url = format;
  ReplaceFirst(url, "{0}", plk::Http::EncodeQueryValue(appId));
  ReplaceFirst(url, "{1}", plk::Http::EncodeQueryValue(deviceId));
  if (!userAgent.empty())
    url += std::string("&") + Constants::USER_AGENT_FIELD + "=" + plk::Http::EncodeQueryValue(userAgent);
  return url;
}

void Config::ResetAll() {
  plk::Prefs::DeleteAll();
}

// Leaves the preference store alone, so a recorded first-time request stays recorded; the launch
// options are dropped and must be set again.
void Config::Reset() {
  isSetup = false;
  advertisingID.clear();
  userAgent.clear();
  _COHORT_ID = 0;
  attributionPrefix = "888";
  firstTimeId.clear();
  everyTimeId.clear();
  settings = Settings();
  Options() = LaunchOptions();
}

}  // namespace NBSDK
