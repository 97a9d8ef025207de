#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/List.h"

// The player's whole progress, written in full to the save file after every change that matters.
// Fields are declared in file order. A list or string may be absent (std::nullopt), as in a file
// written before it existed. Fields start at zero here; the default constructor sets the values
// of a first start.
class SaveData {
 public:
  using IntList = std::optional<plk::List<int32_t>>;
  using StringList = std::optional<plk::List<std::string>>;

  SaveData();  // first-start defaults
  struct Blank {};
  explicit SaveData(Blank) {}  // every field zero, false or absent: what decoding fills in

  int64_t gold = 0;                 // coin balance
  int32_t ballValue = 0;            // stored only
  int32_t currentLevel = 0;         // zero-based level being played; shown as currentLevel + 1
  int32_t rawLevel = 0;             // stages completed over the whole game, bosses included
  int32_t bestScore = 0;            // stored only
  int32_t keys = 0;                 // keys held
  IntList basicBalls;               // ownership flags of skins 0-8 (1 = owned)
  IntList fancyBalls;               // ownership flags of skins 9-17
  IntList rewardBalls;              // ownership flags of skins 27-35
  IntList fancyBallsEXP;            // per fancy skin, progress collected towards unlocking it
  IntList fancyBallsEXPMax;         // per fancy skin, progress needed to unlock it
  IntList keyBalls;                 // ownership flags of skins 18-26
  int32_t activeBallType = 0;       // catalogue id of the skin used for new balls
  IntList ballXPList;               // experience needed per next free skin
  int32_t ballXP = 0;               // progress towards the next free skin
  int32_t ballLoc = 0;              // catalogue position of the last skin unlocked by progression
  int32_t isPremiumBall = 0;        // 1 once the special-ball reward was granted
  std::optional<std::string> activeLanguage;  // language code of the text set in use
  bool audioEnabled = false;
  bool removedAds = false;
  bool firstOpen = false;           // true until the first start-up has built the first level
  bool firstFireBase = false;       // true until the tuning values were applied once
  bool haptics = false;
  int32_t didEnjoy = 0;             // stored only
  int32_t gamesSinceEnjoyed = 0;    // stored only
  StringList levelSequenceStart;    // level path stems "World" + number for the first levels
  StringList bossSequenceStart;     // boss level paths "Boss" + number in play order
  StringList levelSequence;         // shuffled stage paths used once the first levels are done
  int32_t levelSequenceLocation = 0;  // position in levelSequence, wraps to 0
  int32_t bossLevelLoc = 0;         // position in bossSequenceStart of the next boss
  int32_t bossLevelCounter = 0;     // levels completed since the last boss
  int32_t bossFrequency = 0;        // remote boss frequency captured at the first tuning
  int32_t savedWorldMax = 0;        // worldMax when levelSequence was built
  int32_t doubleMultiplierLoc = 0;  // levels since the double-multiplier offer was shown
  int32_t gdprPassed = 0;           // 1 once the consent gate was passed
  int32_t hasAcceptedGDPR = 0;      // 1 once the consent popup stored its choices
  int32_t personalisedAds = 0;      // 1 = consent to personalised ads
  int32_t analyticsOn = 0;          // 1 = consent to analytics
  int32_t secondsPlayedGame = 0;    // whole seconds in focus with the game loaded

  bool operator==(const SaveData&) const = default;

  // The skin lists of a first start: nine flags with only the first one maybe set, and the
  // progress needed per fancy skin. Built entry by entry, like every list of the record.
  static plk::List<int32_t> NineFlags(int32_t first = 0);
  static plk::List<int32_t> FancyExpNeeded();

  static constexpr int kFieldCount = 39;
};
