#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CoreApi;
namespace plk {
class TextTarget;
}
class FBRef;

// Game-wide state of the current run, the level catalogue and the rules that choose the path
// of every stage. Nothing here is saved; progress lives in the save record.
class gv {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static CoreApi* core;  // the game controller, registered when it wakes
  static bool purchaseAvailable;
  static bool GAOK;
  static float frenzyAmt;
  static int32_t triggerDoubleMultipliers;
  static bool freshLevel;
  static bool hasAskedRate;
  static TimePoint startedGameTime;
  static int32_t score;
  static bool levelTransition;
  static bool levelDone;
  static int32_t prevLevelBallAmt;
  static bool hasScored;
  static bool forceKey;
  static int32_t totalBallsSpawning;
  static int32_t amazingPopupLoc;
  static std::string deviceMode;
  static int32_t levelLocation;
  static bool wasNewHighScore;
  static int32_t worldMax;
  static int32_t bossMax;
  static bool gotChest;
  static int32_t keyInLevel;
  static int32_t keyFrequencyLoc;
  static std::vector<int32_t> removeAdsLevels;
  static std::vector<int32_t> rateLevels;
  static std::vector<int32_t> chestRewards;
  static std::vector<int32_t> presentRewards;
  static int32_t coolCount;
  static int32_t activeTextSpam;
  static int32_t activeCoinSpam;
  static int32_t retriesThisLevel;
  static bool shouldShowRemoveAdsPopup;
  static bool adLock;
  static bool didWatchVideoForPresent;

  // The tuning values in force (the controller's `Fire`); FBRef::Setup sets it.
  static const FBRef* tuning;

  // Services of other areas that gv calls. The controller wires them at start-up; tests replace
  // them. Unset, save is pd.save(), time and random are the process's own, and no language loads.
  struct Links {
    std::function<void()> save;                            // replaces pd.save()
    std::function<int32_t(int32_t, int32_t)> randomRange;  // uniform integer in [lo, hi)
    std::function<TimePoint()> utcNow;
    std::function<void(const std::string&)> loadLanguage;  // parse the text set, refresh the screen
    // Puts a text (a UI text or a world text) under the string service by key (again, with the
    // new key, where it already is).
    std::function<void(plk::TextTarget*, const std::string&)> localizeText;
    // The same for an entry with a number in it ("LVL {number}"), filled with `number`.
    std::function<void(plk::TextTarget*, const std::string& key, const std::string& number)> localizeNumbered;
  };
  static Links links;

  static void GenerateLevels();
  static void VerifyLevels();
  static void BuildLevelSequence();
  static void GenerateRemoveAdsLevels();
  static void GenerateRateLevels();
  static void GenerateChestRewards();
  static void GeneratePresentRewards();
  // The whole numbers of a remote "a_b_c" table; a bad entry is left out, with a warning naming
  // `what` unless it is null.
  static std::vector<int32_t> IntTable(const std::string& text, const char* what);

  static bool isBossNext();
  static int32_t GetBossLevel();  // -1 when no boss is due
  static std::string GetBossPath();
  static std::string GetDebugWorldPath(int32_t id);
  // The stage path the controller's GetWorldPath returns; normal play passes -1 and false.
  static std::string GetWorldPath(int32_t debugID, bool debugBoss);

  static bool CheckRemoveAdsPopup();
  static bool isNoAds();
  static int32_t GetBoardID();
  static float GetBallScale(int32_t amount);

  static void ResetStartTime();
  static int32_t GetTimePassed();
  static int32_t GetSecondsPassed(TimePoint from, TimePoint to);

  static void SetLanguage(const std::string& code);
  // The languages the game ships, in the settings switch's order.
  static constexpr std::array<const char*, 8> kLanguages = {"eng", "fr", "de", "es", "ru", "zh", "ja", "ko"};
  // The player has steered the stage with a drag once: the start screen's hand is not shown
  // again, on this start or any later one (kept in the preferences, outside the save record).
  static bool SteerLearned();
  static void LearnSteer();
  static constexpr const char* kSteerLearnedKey = "steerLearned";
  // pd.save(), or the replacement a test set in links.
  static void SaveRecord();

  // Back to the process-start values, links cleared; for tests.
  static void Reset();

  static constexpr const char* kFallbackWorld = "World9c";  // stands in for a path that cannot exist
};
