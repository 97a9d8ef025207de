/*
 * Ties three resource names to the factories that build the objects, so that callers can ask for
 * them by name.
 */
#include "playfield/FeedbackEffects.h"

#include "platform/Resources.h"
#include "playfield/CoinSender.h"
#include "playfield/ExtraBallSign.h"
#include "playfield/TextSpam.h"

void FeedbackEffects::Register() {
  plk::Resources::Register("textSpam", &TextSpam::Create);
  plk::Resources::Register("coinSender", &CoinSender::Create);
  plk::Resources::Register("extraBallSign", &ExtraBallSign::Create);
}
