/*
 * Tests three small services that answer through callbacks or a history: the ad network's consent
 * request, haptics, and the rating prompt. Each is driven by handing Update an absolute time, so
 * delays pass without real waiting. Requests return before their answer exists, and the answer
 * arrives in a later Update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/RatingPrompt.h"

namespace plk {
namespace {

// Flattens both consent callbacks to text. It only borrows the vector, which therefore has to
// outlive every holder of the recorder.
struct ConsentRecorder : AdNetworkConsentListener {
  std::vector<std::string>* calls;
  explicit ConsentRecorder(std::vector<std::string>* c) : calls(c) {}
  void OnComplete(const NetworkConsentInfo& info) override {
    calls->push_back(std::string("complete") + (info.gdprApplies ? " gdpr" : ""));
  }
  void OnError(const std::string& message) override { calls->push_back("error " + message); }
};

TEST(AdNetworkSdk, AnswersTheConsentListenerLaterAndKeepsItAlive) {
  Log::SetEcho(false);
  struct Case {
    const char* label;
    std::string key;
    bool reachable;
    std::string expected;
  };
  // The accepted key has 16 characters and the short one 15. The key with a symbol also has 16, so
  // its length cannot be what rejects it.
  const Case cases[] = {{"valid key", "ABCDEF0123456789", true, "complete gdpr"},
                        {"key too short", "ABCDEF012345678", true, "error Invalid API key"},
                        {"key with a symbol", "ABCDEF01234567-9", true, "error Invalid API key"},
                        {"offline", "ABCDEF0123456789", false, "error Network unavailable"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Declared before the SDK so that it is destroyed after it, because the SDK may still hold the
    // recorder that points here.
    std::vector<std::string> calls;
    AdNetworkSdk sdk;
    sdk.Settings().reachable = c.reachable;
    sdk.Init(c.key, std::make_shared<ConsentRecorder>(&calls));  // the caller keeps no reference
    sdk.Update(0.5);
    EXPECT_TRUE(calls.empty());
    sdk.Update(1.0);
    EXPECT_EQ(calls, std::vector<std::string>{c.expected});
    EXPECT_EQ(sdk.IsInitialized(), c.expected.starts_with("complete"));
    EXPECT_FALSE(Log::Contains(c.key));
  }
  Log::SetEcho(true);
}

TEST(Haptics, RecordsEveryPatternWithItsTime) {
  Haptics h;
  std::vector<HapticPattern> felt;
  h.SetOutput([&](HapticPattern p) { felt.push_back(p); });
  h.Update(1.25);
  h.Play(HapticPattern::Selection);
  h.Update(2.0);
  h.Play(HapticPattern::HeavyImpact);
  ASSERT_EQ(h.History().size(), 2u);
  // The stamp is the time given to the latest Update, here 2.0, not the 0.75 elapsed since the
  // previous one.
  EXPECT_EQ(h.History()[1].t, 2.0);
  EXPECT_EQ(felt, (std::vector<HapticPattern>{HapticPattern::Selection, HapticPattern::HeavyImpact}));
  // Compared as raw text, so field order and the space in "heavy impact" are part of the expected
  // format.
  EXPECT_EQ(h.DumpJson(), R"([{"t":1.25,"pattern":"selection"},{"t":2.0,"pattern":"heavy impact"}])");
  h.Reset();
  EXPECT_TRUE(h.History().empty());
}

TEST(RatingPrompt, AnswersFromTheScriptOrThePlayerAndHasNoRejectWithoutItsButton) {
  Log::SetEcho(false);
  RatingPrompt prompt;
  prompt.Settings().storeUrl = "https://store.example/app";
  std::vector<std::string> opened;
  prompt.SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  std::vector<RatingAnswer> answers;
  const RatingPromptTexts texts{"Enjoying it?", "Rate us", "Rate", "Later", ""};

  // The script stands in for the player: by the update to 2 the Rate answer has been reported and
  // the store address opened once.
  prompt.ScriptNextAnswer(RatingAnswer::Rate);
  prompt.Show(texts, [&](RatingAnswer a) { answers.push_back(a); });
  EXPECT_TRUE(prompt.IsShowing());
  prompt.Update(2);
  EXPECT_EQ(answers, std::vector<RatingAnswer>{RatingAnswer::Rate});
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app"});

  // From here the prompt has no script and must be answered by hand, however much time passes.
  prompt.Settings().interactive = true;
  prompt.Show(texts, [&](RatingAnswer a) { answers.push_back(a); });
  prompt.Update(10);
  EXPECT_TRUE(prompt.IsShowing()) << "a windowed prompt waits for the player";
  // The refused answer must leave the prompt open, so a later valid one can still close it.
  prompt.Answer(RatingAnswer::Reject);  // there is no reject button
  prompt.Update(10.1);
  EXPECT_TRUE(prompt.IsShowing());
  prompt.Answer(RatingAnswer::Later);
  EXPECT_EQ(answers.size(), 1u) << "answered from inside Update only";
  prompt.Update(10.2);
  EXPECT_EQ(answers.back(), RatingAnswer::Later);
  // The ignored answer does not count as another showing; only the two Show calls do.
  EXPECT_EQ(prompt.TimesShown(), 2);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace plk
