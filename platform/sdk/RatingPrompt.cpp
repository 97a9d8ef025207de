/*
 * Runs one rating prompt at a time and delivers its answer through a timer. Show takes the answer
 * from a script first, then from the simulated player, or else waits for Answer. All three routes
 * end in Deliver, which closes the prompt, opens the store page for Rate and calls the caller
 * back.
 */
#include "platform/sdk/RatingPrompt.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace plk {

const char* RatingAnswerName(RatingAnswer answer) {
  switch (answer) {
    case RatingAnswer::Rate:
      return "rate";
    case RatingAnswer::Later:
      return "later";
    case RatingAnswer::Reject:
      return "reject";
  }
  return "later";
}

// The settings, the URL opener and showId_ survive a reset.
void RatingPrompt::Reset() {
  timeline_.Reset();
  texts_ = {};
  onAnswer_ = nullptr;
  scripts_.clear();
  showing_ = answered_ = false;
  timesShown_ = 0;
  lastAnswer_.clear();
}

void RatingPrompt::Show(const RatingPromptTexts& texts, std::function<void(RatingAnswer)> onAnswer) {
  if (showing_) {
    Log::Warning("Rating prompt: already showing");
    return;
  }
  texts_ = texts;
  onAnswer_ = std::move(onAnswer);
  showing_ = true;
  answered_ = false;
  ++timesShown_;
  ++showId_;
  Log::Message("Rating prompt: " + texts.title + " / " + texts.message);
  if (!scripts_.empty()) {
    const RatingAnswer answer = scripts_.front();
    scripts_.pop_front();
    timeline_.After(settings_.viewerAnswerSeconds, [this, id = showId_, answer] { Deliver(id, answer); });
  } else if (!settings_.interactive) {
    timeline_.After(settings_.viewerAnswerSeconds,
                    [this, id = showId_, answer = settings_.viewerAnswer] { Deliver(id, answer); });
  }
}

void RatingPrompt::Answer(RatingAnswer answer) {
  if (!showing_ || answered_) return;
  if (answer == RatingAnswer::Reject && texts_.rejectButton.empty()) return;  // no such button
  // The prompt counts as showing until Deliver runs, so this flag is what makes further clicks
  // count for nothing.
  answered_ = true;
  timeline_.After(0, [this, id = showId_, answer] { Deliver(id, answer); });
}

void RatingPrompt::Deliver(uint64_t showId, RatingAnswer answer) {
  // Drops a timer left over from an earlier prompt: if prompt 1 was answered by hand and prompt 2
  // is open when the timer of 1 fires, 1 does not match 2.
  if (!showing_ || showId != showId_) return;
  // Scripted and simulated answers do not pass through Answer, so a Reject without a button
  // becomes Later here instead of leaving the prompt open.
  if (answer == RatingAnswer::Reject && texts_.rejectButton.empty()) answer = RatingAnswer::Later;
  showing_ = false;
  lastAnswer_ = RatingAnswerName(answer);
  if (answer == RatingAnswer::Rate && openUrl_ && !settings_.storeUrl.empty()) openUrl_(settings_.storeUrl);
  if (onAnswer_) onAnswer_(answer);
}

std::string RatingPrompt::DumpJson() const {
  return nlohmann::ordered_json{{"showing", showing_},
                                {"timesShown", timesShown_},
                                {"title", texts_.title},
                                {"lastAnswer", lastAnswer_}}
      .dump();
}

}  // namespace plk
