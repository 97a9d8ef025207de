/*
 * Fills one section's tiles and plays the roulette that reveals a prize. RandomChoice receives a
 * winner already drawn by BallMenu, then HighlightRandom re-queues itself with growing delays
 * until HighlightFinal lights the winner and WinFinal ends the show. The steps share the random*
 * fields, so one run must finish before the next begins; BallMenu's lock is held until WinFinal
 * releases it.
 */
#include "collection/MenuBlock.h"

#include <algorithm>
#include <utility>

#include "collection/BallEntry.h"
#include "collection/BallMenu.h"
#include "common/BallType.h"
#include "common/BallTypes.h"
#include "common/CoreApi.h"
#include "common/ScreenKit.h"
#include "common/UiBurst.h"
#include "common/Util.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Text.h"

void MenuBlock::Setup(const std::string& category) {
  if (title) {
    // The section's heading in the player's language.
    const char* key = category == "basic" ? "BASIC" : category == "fancy" ? "FANCY" : category == "key" ? "CHESTS" : "WATCH_AD";
    const char* english = category == "basic" ? "BASIC" : category == "fancy" ? "FANCY" : category == "key" ? "CHESTS" : "WATCH AD";
    ScreenKit::Keyed(title, key, english);
  }
  std::vector<const BallType*> skins = BallTypes::GetBallsOfType(category);
  for (size_t i = 0; i < entryList.size(); ++i) {
    if (i >= skins.size()) {
      entryList[i]->gameObject().SetActive(false);
      break;
    }
    entryList[i]->SetDetails(skins[i], static_cast<int>(i));
  }
}

void MenuBlock::RandomChoice(const BallType* final, const std::vector<const BallType*>& available) {
  // Sorting by a random key shuffles the candidates; the comparison looks at the key alone.
  std::vector<std::pair<float, const BallType*>> keyed;
  for (const BallType* b : available) keyed.push_back({plk::Random::value(), b});
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  randomizeAvailables.clear();
  for (const auto& k : keyed) randomizeAvailables.push_back(k.second);
  randomHighlightLoc = 0;
  randomFinal = final;
  // Each delay is 1.1 times the last. With 20 iterations they grow from 0.05 to about 0.34
  // seconds, and the whole run takes about 3.2 seconds before the final highlight.
  randomTime = 0.05f;
  randomLoc = 0;
  if (randomizeAvailables.size() == 1) HighlightFinal();
  else HighlightRandom();
}

void MenuBlock::ClearHighlights() {
  for (BallEntry* e : entryList) e->SetRandomHighlight(false);
}

void MenuBlock::HighlightRandom() {
  Util::Vibrate(plk::HapticPattern::LightImpact);
  // The ticks drop in pitch as they slow, like a wheel running down.
  plk::Sfx::Play(plk::audio::SoundId::RouletteTick, 0.8f,
                 std::max(0.7f, 1.15f - 0.02f * static_cast<float>(randomLoc)));
  ClearHighlights();
  if (!randomizeAvailables.empty()) {
    const BallType* lit = randomizeAvailables[randomHighlightLoc];
    // Wraps round, so a few candidates are lit again and again until the iterations run out.
    randomHighlightLoc = (randomHighlightLoc + 1) % static_cast<int32_t>(randomizeAvailables.size());
    for (BallEntry* e : entryList)
      if (e->savedData == lit) e->SetRandomHighlight(true);
  }
  if (randomLoc < randomIterations) {
    Invoke("HighlightRandom", randomTime, [this] { HighlightRandom(); });
    randomTime *= 1.1f;
    randomLoc += 1;
  } else {
    Invoke("HighlightFinal", randomTime, [this] { HighlightFinal(); });
  }
}

void MenuBlock::HighlightFinal() {
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
  plk::Sfx::Play(plk::audio::SoundId::Key);
  ClearHighlights();
  // Cleared first so that, if no tile shows the final skin, WinFinal does not celebrate an earlier
  // winner.
  randomWinner = nullptr;
  for (BallEntry* e : entryList)
    if (e->savedData == randomFinal) {
      e->SetRandomHighlight(true);
      randomWinner = e;
      break;
    }
  Invoke("WinFinal", 0.2, [this] { WinFinal(); });
}

void MenuBlock::WinFinal() {
  if (randomWinner) {
    randomWinner->SetRandomHighlight(false);
    if (randomWinner->explode) randomWinner->explode->Play();
  }
  plk::Sfx::Play(plk::audio::SoundId::Win, 0.7f);
  plk::Sfx::Play(plk::audio::SoundId::Sparkle, 0.7f);
  if (gv::core && gv::core->ballMenu) {
    // The tiles are redrawn only now, after the reveal, although the result was saved when the
    // roulette began.
    gv::core->ballMenu->Refresh();
    gv::core->ballMenu->EndRandomGet();
  }
  if (randomWinner) randomWinner->PulseRewardXP();
}
