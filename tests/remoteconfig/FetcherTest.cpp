/*
 * Runs Fetcher against a local configuration server and checks the outcome, the retries and the
 * delivery of a response. Fetch delivers from the frame loop, so a test has to run frames before
 * its callback can fire, while BlockingFetch calls the deliverer before it returns. The wait clock
 * is held during a test, and attempts time out when FramesUntil advances it. The server's request
 * log serves as the count of attempts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/Http.h"
#include "platform/WaitClock.h"
#include "remoteconfig/Fetcher.h"
#include "tests/platform/SceneFixture.h"
#include "tests/tools/ConfigServer.h"

namespace {

using NBSDK::Fetcher;

class FetcherTest : public plk::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(server_.running()) << "the local configuration server did not start";
    plk::Http::Options options;
    options.caBundle = server_.caBundle();
    plk::Http::SetOptions(options);
    Fetcher::Reset();
    // Matches the 3 seconds that the silent case lets pass for each attempt.
    Fetcher::SetAttemptTimeout(3);
    plk::WaitClock::Hold();  // attempts time out when a test advances the clock
  }
  void TearDown() override {
    plk::WaitClock::Release();
    Fetcher::Reset();
    plk::Http::Shutdown();
    plk::Http::SetOptions(plk::Http::Options());
    SceneTest::TearDown();
  }
  // Runs frames until `done`, for at most ten seconds of real time (the server's own pace). With
  // `attemptTime`, each attempt the server receives lets that much time pass on the clock.
  void FramesUntil(const bool& done, double attemptTime = 0) {
    // Measured on the real clock because the wait clock stands still here.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    size_t seen = server_.Requests().size();
    while (!done && std::chrono::steady_clock::now() < end) {
      Frames(1);
      // Advances once for each newly received request and at most once a frame. Three silent
      // attempts thus move the clock by 9 seconds, 3 for each.
      if (attemptTime > 0 && server_.Requests().size() > seen) {
        ++seen;
        plk::WaitClock::Advance(attemptTime);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  plk::test::ConfigServer server_;
};

TEST_F(FetcherTest, TheFrameLoopVariantGivesTheSameOutcomes) {
  server_.SetPlan(R"({"/ok": [{"mode": "close"}, {"body": "fine"}], "/err": {"status": 404, "body": "b"},
                      "/down": {"mode": "close"}, "/silent": {"mode": "silence"}})");
  struct Case {
    const char* path;
    int code;
    const char* message;
    size_t requests;
    double attemptTime;  // s that pass on the clock once the server has an attempt
  };
  // A closed connection or a timeout is tried again, up to three requests. A 404 is an answer and
  // ends the fetch after one. Success reports code -1 and a network failure 0.
  const Case cases[] = {
      {"/ok", -1, "fine", 2, 0},
      {"/err", 404, "HTTP/1.1 404 Not Found (b)", 1, 0},
      {"/down", 0, "NETWORK_ERROR", 3, 0},
      {"/silent", 0, "NETWORK_ERROR", 3, 3},
  };
  size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bool done = false;
    // No case expects 99, so a callback that does not run shows up as a wrong code.
    int code = 99;
    std::string message;
    Fetcher::Fetch(server_.Url(c.path), [&](const Fetcher::Response& r) {
      done = true;
      code = r.errorCode;
      message = r.message;
    });
    EXPECT_FALSE(done) << "the frame loop delivers, not the call";
    FramesUntil(done, c.attemptTime);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(server_.Requests().size() - before, c.requests);
    // The server's log keeps growing over the cases, so each one counts from here.
    before = server_.Requests().size();
  }
  ASSERT_NE(Fetcher::instance, nullptr);
  EXPECT_EQ(Fetcher::instance->gameObject().name(), "NBSDK SYSTEM OBJECT Fetcher");
}

TEST_F(FetcherTest, ADeliverersErrorReachesTheCaller) {
  server_.SetPlan(R"({"/ok": {"body": "fine"}})");
  EXPECT_THROW(
      Fetcher::BlockingFetch(server_.Url("/ok"),
                             [](const Fetcher::Response&) { throw std::runtime_error("deliverer failed"); }),
      std::runtime_error);
}

}  // namespace
