/*
 * Plays whole game launches against a local configuration server and checks what was requested,
 * logged, stored and applied. A test gives the server a plan of answers per path, calls Launch()
 * or LaunchInFrames(), then reads the server's request list, the DVR values, the cohort number and
 * the preference file. Process state is reset at each launch while the preference file stays,
 * which is how a second launch in a test sees the results of the first. Time-outs and the launch
 * cap run on a held clock that moves only when a test advances it, so slow machines do not change
 * the outcome. The last test calls the every-time handler directly, without a server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <functional>

#include "platform/AdvertisingId.h"
#include "platform/FileIO.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/WaitClock.h"
#include "remoteconfig/Config.h"
#include "remoteconfig/DVR.h"
#include "tests/tools/ConfigServer.h"

namespace {

using NBSDK::Config;
using plk::Json;
using plk::Log;
using plk::Prefs;

// The two request paths. The first is asked for once per installation, the second at each launch
// that has a service host; plans use the same paths as keys.
const char* kFirst = "/nbappfirsttime";
const char* kEvery = "/nbappeverytime";

// Each Launch() is a fresh process of the game: the process state is reset, the preference
// store is read back from its file, then the launch sequence runs against the local server.
class ConfigLaunch : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a server that
  // did not start.
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "the local configuration server did not start";
    Log::SetEcho(false);
    Log::Reset();
    plk::AdvertisingId::Reset();
    // One path for all launches of a test. Launch() reads it back each time, so deleting the file
    // is how a test gets a new installation.
    prefsFile_ = server_.folder() + "/prefs.txt";
    WriteSettings(server_.host(), "com.plinkra.test");
    plk::WaitClock::Hold();  // the launch's time-outs and cap run when a test advances the clock
  }
  // The state undone here is static and would otherwise reach the next test in the same process:
  // the held clock, the configuration, preferences, settings overrides, HTTP options, the
  // identifier source and the log echo.
  void TearDown() override {
    plk::WaitClock::Release();
    ResetProcess();
    Prefs::Reset();
    NBSDK::Settings::Reset();
    plk::Http::Shutdown();
    plk::Http::SetOptions(plk::Http::Options());
    plk::AdvertisingId::Reset();
    Log::SetEcho(true);
  }

  // Writes a settings file into the server's folder and points Settings at it, together with the
  // server's certificate bundle. SetUp calls it with working values; a test that needs another
  // host or application id calls it again before Launch(). The Android id is the one the query
  // test expects in "ai".
  void WriteSettings(const std::string& host, const std::string& appId) {
    std::string path = server_.folder() + "/NBSDKSettings.json";
    Json s = Json::Object();
    s.Set("hostAddress", host);
    s.Set("androidAppID", appId);
    s.Set("iOSAppID", "ios.unused");
    // TheAttributionKeyIsNeverLogged searches the log for the beginning of this value, so the two
    // have to change together.
    s.Set("attributionKey", "SECRETKEY0123456789ABCDEFGHIJKLM");
    plk::FileIO::WriteAtomic(path, s.Dump());
    NBSDK::Settings::UseOverrides({path, server_.caBundle()});
  }
  // Clears what lives in memory only. Preferences, settings overrides and the identifier source
  // are left alone, so a test can prepare those before it calls Launch().
  static void ResetProcess() {
    Config::Reset();
    NBSDK::Fetcher::Reset();
    DVR::Reset();
  }
  // Blocks until the launch is over. The order matters: old state is cleared first, then the
  // preference file is read, because the launch restores stored values and decides from them
  // whether the first-time request is still due.
  void Launch(double attemptTimeout = 3, double cap = 10) {
    ResetProcess();
    Prefs::SetFile(prefsFile_);
    Config::LaunchOptions options;
    // Called again and again while the launch waits. A test that needs time to pass moves the
    // clock in onPump_; without that hook the held clock stands still, and neither the time-out
    // nor the cap can be reached.
    options.pump = [this] {
      ++pumps_;
      if (onPump_) onPump_();
    };
    options.attemptTimeoutSeconds = attemptTimeout;
    options.waitCapSeconds = cap;
    Config::SetLaunchOptions(options);
    Config::OnGameLaunch();
  }
  // The same launch without holding the thread (a browser page's): OnGameLaunch returns at
  // once and a frame loop brings the answers in. False when it held the thread after all.
  bool LaunchInFrames(double attemptTimeout, double cap) {
    ResetProcess();
    Prefs::SetFile(prefsFile_);
    plk::Scene scene;
    bool done = false;
    Config::LaunchOptions options;
    // Supplying "done" and no "pump" is what asks for the launch that does not block.
    options.done = [&done] { done = true; };
    options.attemptTimeoutSeconds = attemptTimeout;
    options.waitCapSeconds = cap;
    Config::SetLaunchOptions(options);
    Config::OnGameLaunch();
    // Sampled before the first frame. If "done" has already run by now, OnGameLaunch finished the
    // whole launch inside the call.
    const bool returnedAtOnce = !done;
    // A frame's time passes on the wait clock once the server has an attempt; the real sleep
    // lets its answers come in.
    for (int frame = 0; !done && frame < 60 * 40; ++frame) {
      // The ticks carry the launch forward. The loop gives up after 60 * 40 = 2400 frames, at most
      // 40 seconds on the wait clock, which leaves room above the largest cap of 10 used here.
      scene.Tick(1.0 / 60);
      if (!server_.Requests().empty()) plk::WaitClock::Advance(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(done) << "the launch never finished";
    return returnedAtOnce;
  }
  // The (name, value) pairs of the query of request `i`, in the order sent.
  std::vector<std::pair<std::string, std::string>> Params(size_t i) const {
    std::vector<std::pair<std::string, std::string>> out;
    auto requests = server_.Requests();
    // A request that was not made gives an empty list, so the caller's comparison fails with a
    // readable difference instead of an out-of-range access.
    if (i >= requests.size()) return out;
    // A list of pairs keeps order and repeated names; a map would hide a second "di" or "ua"
    // slipped into the query.
    for (const Json& p : requests[i].Find("params")->items())
      out.emplace_back(p[0].asString(), p[1].asString());
    return out;
  }

  plk::test::ConfigServer server_;
  std::string prefsFile_;
  int pumps_ = 0;
  std::function<void()> onPump_;  // runs with each pump of the launch's wait: moves the clock
};

using Paths = std::vector<std::string>;

TEST_F(ConfigLaunch, FirstLaunchOnlineAppliesTheFirstTimeThenTheEveryTimeAnswer) {
  server_.SetPlan(R"({"/nbappfirsttime": {"fixture": "first_time.json"},
                      "/nbappeverytime": {"fixture": "every_time.json"}})");
  Launch();
  EXPECT_EQ(server_.RequestPaths(), (Paths{kFirst, kEvery}));
  // Present in both answers: the every-time value wins.
  EXPECT_EQ(DVR::NEW_BALL_COST, 1200);
  EXPECT_EQ(DVR::CHEST_GOLD.value, "10_25_30_35_50_75_100_150_500");
  EXPECT_EQ(DVR::AD_FREQUENCY_SECONDS, 45);
  EXPECT_DOUBLE_EQ(DVR::ROTATION_MAX, 31.5);
  // The number is three joined texts: the prefix 888, then 007 from the every-time answer, then
  // 042 from the first-time answer.
  EXPECT_EQ(Config::COHORT_ID(), 888007042);
  EXPECT_TRUE(Log::Contains("URL FETCH : " + server_.Url(kFirst)));

  Prefs::SetFile(prefsFile_);  // what a restart reads back
  // This mark is what stops later launches from sending the first-time request again.
  EXPECT_EQ(Prefs::GetInt("NBSDK_FIRST_TIME"), 1);
  EXPECT_EQ(Prefs::GetString("firstTimeId"), "042");
  EXPECT_EQ(Prefs::GetString("DV_I_NEW_BALL_COST"), "1200");
}

TEST_F(ConfigLaunch, SecondLaunchSendsOnlyTheEveryTimeRequestAndKeepsTheStoredValues) {
  // A list in the plan is used up one answer per request, so the second launch gets
  // every_time_later.json.
  server_.SetPlan(R"({"/nbappfirsttime": {"fixture": "first_time.json"},
                      "/nbappeverytime": [{"fixture": "every_time.json"}, {"fixture": "every_time_later.json"}]})");
  Launch();
  Launch();
  EXPECT_EQ(server_.RequestPaths(), (Paths{kFirst, kEvery, kEvery}));
  EXPECT_EQ(Config::COHORT_ID(), 888123042);  // this launch's every-time id, the stored first-time id
  EXPECT_EQ(DVR::KEY_FREQUENCY, 3);
  EXPECT_EQ(DVR::NEW_BALL_COST, 1200) << "restored from the first launch";
  EXPECT_EQ(DVR::AD_FREQUENCY_SECONDS, 45) << "restored from the first launch";
}

TEST_F(ConfigLaunch, OfflineLaunchTriesThreeTimesAndNeverRepeatsTheFirstTimeRequest) {
  // A dropped connection and an unreadable answer count as the same network error, code 0, and
  // both are tried again.
  for (const char* mode : {"close", "garbage"}) {
    SCOPED_TRACE(mode);
    std::string answer = std::string(R"({"mode": ")") + mode + "\"}";
    server_.SetPlan("{\"/nbappfirsttime\": " + answer + ", \"/nbappeverytime\": " + answer + "}");
    plk::FileIO::Remove(prefsFile_);
    // The server's request list runs on over both modes, so the checks below look only at what
    // came after this point.
    size_t before = server_.Requests().size();
    Log::Reset();
    Launch();
    Paths paths = server_.RequestPaths();
    // Three attempts per request, and the every-time request is still made after the first-time
    // one has failed for good.
    EXPECT_EQ(Paths(paths.begin() + before, paths.end()),
              (Paths{kFirst, kFirst, kFirst, kEvery, kEvery, kEvery}));
    // With no answer both ids count as 000, which gives 888 + 000 + 000.
    EXPECT_EQ(Config::COHORT_ID(), 888000000);
    EXPECT_TRUE(Log::Contains(
        "There was an error trying to fetch dynamic config for first time. Error code is 0 with "
        "message NETWORK_ERROR."));
    EXPECT_TRUE(Log::Contains(
        "There was an error trying to fetch dynamic config for every time. Error code is 0 with "
        "message NETWORK_ERROR."));
    EXPECT_EQ(DVR::NEW_BALL_COST, 1000);

    server_.SetPlan(R"({"/nbappfirsttime": {"fixture": "first_time.json"},
                        "/nbappeverytime": {"fixture": "every_time_later.json"}})");
    Launch();
    paths = server_.RequestPaths();
    EXPECT_EQ(paths.back(), kEvery);
    // Still the three failed attempts of the launch before: the first-time request counts as made
    // even when it got no answer.
    EXPECT_EQ(std::count(paths.begin() + before, paths.end(), kFirst), 3);
    EXPECT_EQ(Config::COHORT_ID(), 888123000) << "the installation keeps 000 as its first-time cohort";
  }
}

TEST_F(ConfigLaunch, AnHttpErrorIsNotRetried) {
  server_.SetPlan(R"({"/nbappfirsttime": {"status": 503, "body": "busy"},
                      "/nbappeverytime": {"fixture": "every_time.json"}})");
  Launch();
  // One request per path: a 503 is an answer from the server, unlike the network errors with code
  // 0, so it is logged with its status and body and the launch moves on.
  EXPECT_EQ(server_.RequestPaths(), (Paths{kFirst, kEvery}));
  EXPECT_TRUE(Log::Contains(
      "There was an error trying to fetch dynamic config for first time. Error code is 503 with "
      "message HTTP/1.1 503 Service Unavailable (busy)."));
  EXPECT_EQ(Config::COHORT_ID(), 888007000);
}

TEST_F(ConfigLaunch, AnAttemptThatTimesOutIsRetried) {
  server_.SetPlan(R"({"/nbappfirsttime": [{"mode": "silence"}, {"fixture": "first_time.json"}],
                      "/nbappeverytime": [{"delay": 0.2, "fixture": "every_time.json"}]})");
  // The silent attempt's time passes once the server has it; the answered ones take none.
  bool passed = false;
  // Moves the clock once, by exactly the attempt's time-out, and only after the server has
  // recorded the silent request. Advancing earlier could end the attempt before it is recorded,
  // and advancing again could time out the second attempt, which is meant to succeed.
  onPump_ = [&] {
    if (passed || server_.Requests().empty()) return;
    passed = true;
    plk::WaitClock::Advance(0.7);
  };
  Launch(/*attemptTimeout=*/0.7, /*cap=*/10);
  EXPECT_EQ(server_.RequestPaths(), (Paths{kFirst, kFirst, kEvery}));
  EXPECT_EQ(Config::COHORT_ID(), 888007042);
}

TEST_F(ConfigLaunch, AServerThatNeverAnswersHoldsTheLaunchNoLongerThanTheCap) {
  server_.SetPlan(R"({"/nbappfirsttime": {"mode": "silence"}, "/nbappeverytime": {"mode": "silence"}})");
  // Both numbers are exact in binary, and 1.5 / 0.125 = 12 steps reach the cap without rounding.
  // That is why at least 12 pumps are expected below and the waited time may be compared so
  // tightly.
  const double cap = 1.5, step = 0.125;
  // Time passes once the server has the first attempt, however slowly it gets there.
  onPump_ = [&] {
    if (!server_.Requests().empty()) plk::WaitClock::Advance(step);
  };
  const double start = plk::WaitClock::Now();
  // The attempt's own time-out of 30 lies far beyond the cap of 1.5, so only the cap can end this
  // wait.
  Launch(/*attemptTimeout=*/30, cap);
  const double waited = plk::WaitClock::Now() - start;
  EXPECT_GE(waited, cap - 1e-9);
  EXPECT_LE(waited, cap + 1e-9) << "the launch ends at the cap, far below one attempt";
  EXPECT_GE(pumps_, 12) << "the window is pumped while the launch waits";
  EXPECT_EQ(Config::COHORT_ID(), 888000000);
  // The launch was cut off in its first attempt, yet the first-time request is marked as made.
  EXPECT_EQ(Prefs::GetInt("NBSDK_FIRST_TIME"), 1);
  EXPECT_EQ(server_.RequestPaths(), (Paths{kFirst})) << "no attempt starts after the cap";
}

// A page's launch sends the same requests, retries and stops at the same points, and ends with
// the same values as the blocking one.
TEST_F(ConfigLaunch, ALaunchThatDoesNotBlockEndsAsTheBlockingOneDoes) {
  struct Case {
    const char* name;
    const char* plan;
    double attemptTimeout, cap;
    Paths paths;
    int32_t cohort;
  };
  // The rows repeat situations of the blocking tests above, with the same paths and cohort numbers
  // expected. A change to the launch rules has to be made in both places.
  const Case cases[] = {
      {"online", R"({"/nbappfirsttime": {"fixture": "first_time.json"}, "/nbappeverytime": {"fixture": "every_time.json"}})",
       3, 10, {kFirst, kEvery}, 888007042},
      {"an attempt times out", R"({"/nbappfirsttime": [{"mode": "silence"}, {"fixture": "first_time.json"}],
                                  "/nbappeverytime": [{"delay": 0.2, "fixture": "every_time.json"}]})",
       0.7, 10, {kFirst, kFirst, kEvery}, 888007042},
      {"offline", R"({"/nbappfirsttime": {"mode": "close"}, "/nbappeverytime": {"mode": "close"}})",
       3, 10, {kFirst, kFirst, kFirst, kEvery, kEvery, kEvery}, 888000000},
      {"never answers", R"({"/nbappfirsttime": {"mode": "silence"}, "/nbappeverytime": {"mode": "silence"}})",
       30, 1.5, {kFirst}, 888000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.SetPlan(c.plan);
    // Makes each row a first launch; with the file of the previous row the first-time request
    // would be left out.
    plk::FileIO::Remove(prefsFile_);
    const size_t before = server_.Requests().size();
    const double start = plk::WaitClock::Now();
    EXPECT_TRUE(LaunchInFrames(c.attemptTimeout, c.cap)) << "OnGameLaunch held the thread";
    // The frame after the clock passes the cap stops the attempt.
    EXPECT_LE(plk::WaitClock::Now() - start, c.cap + 2.0 / 60) << "the cap ends the launch";
    Paths paths = server_.RequestPaths();
    EXPECT_EQ(Paths(paths.begin() + static_cast<std::ptrdiff_t>(before), paths.end()), c.paths);
    EXPECT_EQ(Config::COHORT_ID(), c.cohort);
    Prefs::SetFile(prefsFile_);  // what a restart reads back
    EXPECT_EQ(Prefs::GetInt("NBSDK_FIRST_TIME"), 1);
  }
}

TEST_F(ConfigLaunch, QueryValuesStayInTheirOwnPairs) {
  struct Case {
    const char* label;
    std::function<bool(const plk::AdvertisingId::Callback&)> source;  // null: the desktop
    std::string expectedDi;
    // Whether a "ua" pair is expected after "di". Only the row without an identifier source has
    // one.
    bool agentPair;
  };
  // The delivered identifier "id&ua=IOS" contains the query's own separators. It has to arrive
  // whole as the value of "di"; unescaped, it would show up as an extra "ua" pair.
  const Case cases[] = {
      {"no advertising identifier on this platform", nullptr, "00000000-0000-0000-0000-000000000001", true},
      {"identifier delivered at once",
       [](const plk::AdvertisingId::Callback& cb) {
         cb("id&ua=IOS", true, "");
         return true;
       },
       "id&ua=IOS", false},
      {"none delivered, with an error",
       [](const plk::AdvertisingId::Callback& cb) {
         cb("", false, "denied");
         return true;
       },
       "ERROR_ID", false},
      {"not delivered before the request", [](const plk::AdvertisingId::Callback&) { return true; }, "",
       false},
  };
  server_.SetPlan(R"({"/nbappeverytime": {"fixture": "every_time.json"}})");
  // The same trial for the application id: unescaped, "&" would start a second "di" pair and "#"
  // would cut off the rest of the query.
  WriteSettings(server_.host(), "com.plinkra&di=forged#x");
  size_t i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    plk::AdvertisingId::SetSource(c.source);
    Prefs::Reset();
    Prefs::SetFile(prefsFile_);
    // With the first-time mark already set, a launch sends the every-time request alone. So there
    // is one request per row, and the index i below stays in step.
    Prefs::SetInt("NBSDK_FIRST_TIME", 1);
    // Launch() reads the preferences from the file again, so values set here have to be written
    // out first.
    Prefs::Flush();
    Launch();
    std::vector<std::pair<std::string, std::string>> expected = {
        {"cv", "V2"}, {"ai", "com.plinkra&di=forged#x"}, {"di", c.expectedDi}};
    if (c.agentPair) expected.emplace_back("ua", "ANDROID");
    EXPECT_EQ(Params(i++), expected);
  }
}

TEST_F(ConfigLaunch, WithoutAServiceHostTheLaunchRunsOnDefaults) {
  struct Case {
    const char* label;
    const char* host;
    const char* logged;
  };
  const Case cases[] = {
      {"no host", "", "No configuration service is set; this launch runs on the stored and built-in values."},
      {"a host that would bend the URL", "127.0.0.1/evil?x=", "is not a host name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteSettings(c.host, "com.plinkra.test");
    Log::Reset();
    Launch();
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(Log::Contains(c.logged));
    // Exactly one line: the missing service is reported once, without an error for each request
    // that could not be made.
    EXPECT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(Config::COHORT_ID(), 888000000);
    // Without the mark, the first-time request remains due for a later launch that has a host.
    EXPECT_FALSE(Prefs::HasKey("NBSDK_FIRST_TIME")) << "no first-time request was made";
  }
}

TEST_F(ConfigLaunch, StoredValuesAreRestoredEvenWithoutAHost) {
  Prefs::SetFile(prefsFile_);
  // Stored values are texts under "DV_" followed by the variable's full name, type letter
  // included.
  Prefs::SetString("DV_I_NEW_BALL_COST", "1300");
  Prefs::SetString("DV_F_ROTATION_MAX", "27.5");
  Prefs::Flush();
  WriteSettings("", "com.plinkra.test");
  Launch();
  EXPECT_EQ(DVR::NEW_BALL_COST, 1300);
  EXPECT_DOUBLE_EQ(DVR::ROTATION_MAX, 27.5);
}

TEST_F(ConfigLaunch, WithoutTheSettingsAssetNothingHappens) {
  NBSDK::Settings::UseOverrides({server_.folder() + "/missing.json", ""});
  Prefs::SetFile(prefsFile_);
  Prefs::SetString("DV_I_NEW_BALL_COST", "1300");
  Prefs::Flush();
  Launch();
  // Missing settings stop the launch before the restore, so the stored 1300 is ignored. The cohort
  // stays 0 too, whereas a launch that only lacks a host restores values and ends with 888000000.
  EXPECT_EQ(DVR::NEW_BALL_COST, 1000);
  EXPECT_EQ(Config::COHORT_ID(), 0);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ConfigLaunch, RunsOncePerProcess) {
  server_.SetPlan(R"({"/nbappfirsttime": {"fixture": "first_time.json"},
                      "/nbappeverytime": {"fixture": "every_time.json"}})");
  Launch();
  // Called without ResetProcess(), so this is a second call in the same process. The count below
  // stays at the two requests of the first call.
  Config::OnGameLaunch();
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ConfigLaunch, TheAttributionKeyIsNeverLogged) {
  // A server error and a dropped connection take the launch through both kinds of failure that
  // write to the log.
  server_.SetPlan(
      R"({"/nbappfirsttime": {"status": 500, "body": "x"}, "/nbappeverytime": {"mode": "close"}})");
  Launch();
  EXPECT_FALSE(Log::Contains("SECRETKEY"));
}

// The joined cohort number, straight from the every-time handler.
TEST(ConfigCohort, JoinsPrefixEveryTimeAndFirstTimeIds) {
  struct Case {
    const char* everyTime;
    const char* firstTime;
    int32_t expected;
    bool error;
  };
  // The joined text has to be a number that fits in 32 bits. 888, 1234 and 000 join to 8881234000,
  // above the maximum of 2147483647, and "0a0" is no number; both leave the cohort at 0 and log
  // the joined text.
  const Case cases[] = {
      {"000", "000", 888000000, false}, {"007", "042", 888007042, false},
      {"1234", "000", 0, true},  // ten digits starting 888 overflow
      {"0a0", "000", 0, true},          {"", "", 888, false},
  };
  Log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.everyTime) + "/" + c.firstTime);
    Config::Reset();
    Log::Reset();
    // Set by hand, because no first-time answer or stored value supplies it here.
    Config::firstTimeId = c.firstTime;
    Config::OnServerResponseForEverytime(
        NBSDK::Fetcher::Response(std::string("{\"res\":{\"s_id\":\"") + c.everyTime + "\"}}"));
    EXPECT_EQ(Config::COHORT_ID(), c.expected);
    // Compared with the flag instead of merely expected, so a good id that logs the error fails as
    // well.
    EXPECT_EQ(
        Log::Contains("Invalid tenjin ID fetched from server : 888" + std::string(c.everyTime) + c.firstTime),
        c.error);
  }
  // A plain TEST has no fixture to clean up after it, so the static state is put back here.
  Config::Reset();
  Log::SetEcho(true);
}

}  // namespace
