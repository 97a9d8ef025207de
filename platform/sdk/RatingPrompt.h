#pragma once
#include <deque>
#include <functional>
#include <string>

#include "platform/sdk/SdkTimeline.h"

namespace plk {

struct RatingPromptTexts {
  std::string title;
  std::string message;
  std::string rateButton;
  std::string laterButton;
  std::string rejectButton;  // empty: the prompt has no reject button
};

enum class RatingAnswer { Rate, Later, Reject };
const char* RatingAnswerName(RatingAnswer answer);

struct RatingPromptSettings {
  bool interactive = false;        // a person answers in a window
  double viewerAnswerSeconds = 1;  // headless: the simulated player answers after this
  RatingAnswer viewerAnswer = RatingAnswer::Later;
  std::string storeUrl;  // opened on "Rate"; a build setting
};

// The rating prompt: shown with the caller's texts, answered by the player (or a script), the answer
// delivered from inside Update. "Rate" opens the store page through the attached URL opener.
class RatingPrompt {
 public:
  explicit RatingPrompt(RatingPromptSettings settings = {}) : settings_(std::move(settings)) {}

  RatingPromptSettings& Settings() { return settings_; }
  void Update(double nowSeconds) { timeline_.Run(nowSeconds); }
  void Reset();

  // Ignored with a warning while a prompt is already showing.
  void Show(const RatingPromptTexts& texts, std::function<void(RatingAnswer)> onAnswer = {});
  bool IsShowing() const { return showing_; }
  const RatingPromptTexts& Texts() const { return texts_; }
  void Answer(RatingAnswer answer);  // the window's buttons
  void ScriptNextAnswer(RatingAnswer answer) { scripts_.push_back(answer); }
  void SetUrlOpener(std::function<void(const std::string&)> openUrl) { openUrl_ = std::move(openUrl); }
  int TimesShown() const { return timesShown_; }
  std::string DumpJson() const;

 private:
  void Deliver(uint64_t showId, RatingAnswer answer);

  RatingPromptSettings settings_;
  SdkTimeline timeline_;
  RatingPromptTexts texts_;
  std::function<void(RatingAnswer)> onAnswer_;
  std::function<void(const std::string&)> openUrl_;
  std::deque<RatingAnswer> scripts_;
  bool showing_ = false;
  bool answered_ = false;
  uint64_t showId_ = 0;
  int timesShown_ = 0;
  std::string lastAnswer_;
};

}  // namespace plk
