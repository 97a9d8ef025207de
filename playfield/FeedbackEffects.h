#pragma once

// The run-time objects of the play field's feedback effects, by resource path: "textSpam",
// "coinSender" and "extraBallSign". Registered once when the game scene is built.
class FeedbackEffects {
 public:
  static void Register();
};
