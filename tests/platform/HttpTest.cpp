/*
 * Checks the Http client against a local server that answers over TLS as each test's JSON plan
 * says, path by path. A request starts with Get and its result comes back through Wait, or through
 * a callback that Poll runs. The fixture points the client's shared options at the server's own
 * authority and holds WaitClock, so client time-outs move only as a test advances the clock. A
 * test therefore sets its plan, and any changed options, before it sends the request concerned.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/Http.h"
#include "platform/WaitClock.h"
#include "tests/tools/ConfigServer.h"

namespace {

using plk::Http;
using plk::HttpResult;
using plk::WaitClock;

constexpr double kStep = 0.125;  // s the clock moves per pump: a binary fraction, so sums are exact

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, so no test runs against a server that is not
    // there.
    ASSERT_TRUE(server_.running()) << "the local configuration server did not start";
    Http::Options options;
    options.caBundle = server_.caBundle();
    options.attemptTimeoutSeconds = 5;
    Http::SetOptions(options);
    WaitClock::Hold();  // time-outs run when a test advances the clock, never on a slow machine
  }
  void TearDown() override {
    WaitClock::Release();
    // Stops the client while server_ is still alive, as members are destroyed only after TearDown.
    // The options are static and would otherwise carry over into the next test.
    Http::Shutdown();
    Http::SetOptions(Http::Options());
  }
  // Passes no pump, and nothing else advances the held clock, so neither the 10 s wait nor the
  // attempt's time-out runs down here: the call lasts until the transfer ends. The result is a
  // copy and stays valid after Dispose.
  HttpResult GetAndWait(const std::string& path) {
    Http::RequestId id = Http::Get(server_.Url(path));
    HttpResult r = Http::Wait(id, 10, nullptr);
    Http::Dispose(id);
    return r;
  }
  plk::test::ConfigServer server_;
};

TEST_F(HttpTest, OutcomesOfAnswersAndFailures) {
  server_.SetPlan(R"({
    "/ok": {"status": 200, "body": "hello"},
    "/missing": {"status": 404, "body": "nothing here"},
    "/closed": {"mode": "close"},
    "/garbage": {"mode": "garbage"}
  })");
  // The two error flags are separate: a 404 is an HTTP error that still delivers its status and
  // body, while a broken connection is a network error with status 0. A null error means that the
  // wording is left open and must only not be empty.
  struct Case {
    const char* path;
    bool networkError, httpError;
    long status;
    const char* body;
    const char* error;
  };
  const Case cases[] = {
      {"/ok", false, false, 200, "hello", ""},
      {"/missing", false, true, 404, "nothing here", "HTTP/1.1 404 Not Found"},
      {"/closed", true, false, 0, "", nullptr},
      {"/garbage", true, false, 0, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResult r = GetAndWait(c.path);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.networkError, c.networkError);
    EXPECT_EQ(r.httpError, c.httpError);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    if (c.error)
      EXPECT_EQ(r.error, c.error);
    else
      EXPECT_FALSE(r.error.empty());
  }
}

TEST_F(HttpTest, RejectsAServerItsAuthoritiesDoNotVouchFor) {
  server_.SetPlan(R"({"/ok": {"body": "hello"}})");
  for (std::string bundle : {server_.strangerCaBundle(), std::string()}) {
    SCOPED_TRACE(bundle.empty() ? "system authorities" : "a stranger authority");
    // Starts from the current options, so the attempt time-out from SetUp stays and only the
    // authorities change.
    Http::Options options = Http::GetOptions();
    options.caBundle = bundle;
    Http::SetOptions(options);
    HttpResult r = GetAndWait("/ok");
    EXPECT_TRUE(r.networkError);
    EXPECT_EQ(r.body, "");
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
  }
  // The certificate is checked during the handshake, before a path is sent, so the server must
  // have recorded nothing from either round.
  EXPECT_TRUE(server_.Requests().empty()) << "no request may reach an unverified server";
}

TEST_F(HttpTest, PlainHttpIsRefused) {
  HttpResult r;
  // Get still hands out an id for a refused address; the refusal shows up as a network error in
  // the result.
  Http::RequestId id = Http::Get("http://" + server_.host() + "/ok");
  r = Http::Wait(id, 10, nullptr);
  EXPECT_TRUE(r.networkError);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpTest, CompletionsArriveOnThePollingThreadOnly) {
  server_.SetPlan(R"({"/ok": {"body": "hello"}})");
  std::thread::id calledOn;
  int calls = 0;
  Http::RequestId id = Http::Get(server_.Url("/ok"), [&](const HttpResult& r) {
    calledOn = std::this_thread::get_id();
    ++calls;
    EXPECT_EQ(r.body, "hello");
  });
  // Waits for the transfer to end without delivering it. The request is then finished but not
  // done: IsDone stays false and the callback waits for Poll.
  ASSERT_TRUE(Http::AwaitFinished(10)) << "the answer never came in";
  EXPECT_EQ(calls, 0) << "nothing is delivered before Poll";
  EXPECT_FALSE(Http::IsDone(id));
  Http::Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(HttpTest, WaitGivesUpAtItsDeadlineAndKeepsPumping) {
  server_.SetPlan(R"({"/silent": {"mode": "silence"}})");
  int pumps = 0, calls = 0;
  Http::RequestId id = Http::Get(server_.Url("/silent"), [&](const HttpResult&) { ++calls; });
  const double start = WaitClock::Now();
  // The wait's 0.5 s is shorter than the attempt time-out of 5 s set in SetUp, so the wait itself
  // gives up first and supplies the error text.
  HttpResult r = Http::Wait(id, 0.5, [&] {
    ++pumps;
    WaitClock::Advance(kStep);
  });
  EXPECT_TRUE(r.networkError);
  EXPECT_EQ(r.error, "Timed out waiting for the answer");
  EXPECT_EQ(WaitClock::Now() - start, 0.5) << "not a pump later than the deadline";
  // Four steps of 0.125 s reach 0.5 s exactly; a fifth pump would mean that the deadline was
  // noticed late.
  EXPECT_EQ(pumps, 4) << "the window must be pumped while waiting";
  // Giving up also counts as an outcome, so the callback runs once with it.
  EXPECT_EQ(calls, 1);
}

// An attempt ends at its own time-out on the clock, whether the caller waits for it or polls.
TEST_F(HttpTest, ATransferTimesOutByItself) {
  server_.SetPlan(R"({"/silent": {"mode": "silence"}})");
  Http::Options options = Http::GetOptions();
  // Here the attempt's limit is the shorter one, against a wait of 30 s. It is passed along with
  // each request, so the shared options stay as they were.
  options.attemptTimeoutSeconds = 0.5;
  {
    SCOPED_TRACE("waited for");
    Http::RequestId id = Http::Get(server_.Url("/silent"), nullptr, options);
    const double start = WaitClock::Now();
    HttpResult r = Http::Wait(id, 30, [] { WaitClock::Advance(kStep); });
    EXPECT_TRUE(r.networkError);
    EXPECT_EQ(r.error, "Operation timed out after 500 milliseconds") << "the transfer's own time-out must end it";
    EXPECT_EQ(WaitClock::Now() - start, 0.5);
  }
  {
    SCOPED_TRACE("polled");
    int calls = 0;
    HttpResult delivered;
    Http::RequestId id = Http::Get(server_.Url("/silent"), [&](const HttpResult& r) {
      ++calls;
      delivered = r;
    }, options);
    // Stops at 0.375 s, one step short of the limit, where Poll must deliver nothing; the next
    // step lands exactly on 0.5 s.
    WaitClock::Advance(0.5 - kStep);
    Http::Poll();
    EXPECT_FALSE(Http::IsDone(id)) << "not a moment early";
    WaitClock::Advance(kStep);
    Http::Poll();
    // A second Poll shows that the time-out is delivered once and not again.
    Http::Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(delivered.networkError);
  }
}

// Disposed while the server still holds its answer, or once the answer is in but before a Poll
// hands it over: either way the callback never runs.
TEST_F(HttpTest, DisposedRequestsNeverCallBack) {
  // /held is answered just before /next is: whoever has /next's answer has had /held's.
  server_.SetPlan(R"({"/held": {"until": "/next", "body": "late"}, "/next": {"body": "next"}, "/ok": {"body": "hello"}})");
  int calls = 0;
  auto count = [&](const HttpResult&) { ++calls; };
  {
    SCOPED_TRACE("in flight");
    Http::RequestId id = Http::Get(server_.Url("/held"), count);
    // Sleeps in real time, as the clock is held, for about 10 s at least before giving up. Without
    // this the request might be disposed before it was ever sent, and the case in flight would not
    // be tested.
    for (int i = 0; i < 10000 && server_.Requests().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(server_.RequestPaths(), std::vector<std::string>{"/held"});
    Http::Dispose(id);
    EXPECT_EQ(GetAndWait("/next").body, "next");
    Http::Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Http::IsDone(id));
  }
  {
    SCOPED_TRACE("answered, not yet delivered");
    Http::RequestId id = Http::Get(server_.Url("/ok"), count);
    ASSERT_TRUE(Http::AwaitFinished(10)) << "the answer never came in";
    // The answer is already in, so only Dispose stands between it and the callback that the next
    // Poll would run.
    Http::Dispose(id);
    Http::Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Http::IsDone(id));
  }
}

TEST(HttpEncode, QueryValuesCannotAddPairs) {
  EXPECT_EQ(Http::EncodeQueryValue("com.plinkra.game"), "com.plinkra.game");
  // Left as they are, & and = would start another pair and # would cut the query short. A space
  // becomes %20 rather than a plus sign.
  EXPECT_EQ(Http::EncodeQueryValue("a&di=b c#d"), "a%26di%3Db%20c%23d");
  // Encoding goes byte by byte: é is the two UTF-8 bytes C3 and A9, so it gives two escapes. A
  // literal % is escaped too, or it would read as the start of one.
  EXPECT_EQ(Http::EncodeQueryValue("é+%/?"), "%C3%A9%2B%25%2F%3F");
  EXPECT_EQ(Http::EncodeQueryValue("A-Z_a.z~09"), "A-Z_a.z~09");
}

}  // namespace
