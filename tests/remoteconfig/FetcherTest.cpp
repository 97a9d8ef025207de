/*
 * Runs the Fetcher against a local configuration server whose answers are scripted per path, and
 * checks retries, error codes and delivery. The frame-loop variant returns at once and hands over
 * its response while frames run, so the tests pump frames until the callback has fired; the
 * blocking variant is called directly. HTTP options and the Fetcher are process-wide state, which
 * is why the fixture sets them up before a test and restores them after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/Http.h"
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
    Fetcher::SetAttemptTimeout(3);
  }
  void TearDown() override {
    Fetcher::Reset();
    plk::Http::Shutdown();
    plk::Http::SetOptions(plk::Http::Options());
    SceneTest::TearDown();
  }
  // Runs frames until `done`, for at most ten seconds of real time.
  void FramesUntil(const bool& done) {
    // `done` is a reference because the callback changes it while the frames run. The real-time
    // limit turns a lost response into a failed expectation instead of a hang.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  plk::test::ConfigServer server_;
};

TEST_F(FetcherTest, TheFrameLoopVariantGivesTheSameOutcomes) {
  // A dropped connection is tried again, up to three requests in all: "/ok" succeeds on its
  // second, "/down" fails after its third. A 404 is an answer, so it is not retried.
  server_.SetPlan(R"({"/ok": [{"mode": "close"}, {"body": "fine"}], "/err": {"status": 404, "body": "b"},
                      "/down": {"mode": "close"}})");
  struct Case {
    const char* path;
    int code;
    const char* message;
    size_t requests;
  };
  const Case cases[] = {
      {"/ok", -1, "fine", 2},
      {"/err", 404, "HTTP/1.1 404 Not Found (b)", 1},
      {"/down", 0, "NETWORK_ERROR", 3},
  };
  // The server's request list grows over the whole test, so a case counts the difference from the
  // previous total.
  size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bool done = false;
    // No case expects 99, so a callback that did not run shows up in the comparison.
    int code = 99;
    std::string message;
    Fetcher::Fetch(server_.Url(c.path), [&](const Fetcher::Response& r) {
      done = true;
      code = r.errorCode;
      message = r.message;
    });
    EXPECT_FALSE(done) << "the frame loop delivers, not the call";
    FramesUntil(done);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(server_.Requests().size() - before, c.requests);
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
