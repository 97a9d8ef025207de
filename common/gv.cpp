/*
 * Holds the run's shared state and turns the save record and tuning values into stage paths, popup
 * levels and reward tables. Remote text is split at underscores and becomes either integer tables
 * or lists of stage names kept in the record. GetWorldPath draws on those lists: a due boss first,
 * then the tuned order, then a shuffled list once currentLevel reaches worldMax. The record and
 * the tuning pointer must be set before the functions that use them run, since Record and Tuning
 * assert on them. Time, randomness, saving and language loading go through links when set.
 */
#include "common/gv.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <random>

#include "common/FBRef.h"
#include "common/SaveData.h"
#include "common/pd.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

// Reset repeats each of these starting values, so a change here or a new field needs the same
// change there.
CoreApi* gv::core = nullptr;
bool gv::purchaseAvailable = true;
bool gv::GAOK = false;
float gv::frenzyAmt = 0;
int32_t gv::triggerDoubleMultipliers = 0;
bool gv::freshLevel = false;
bool gv::hasAskedRate = false;
gv::TimePoint gv::startedGameTime{};
int32_t gv::score = 0;
bool gv::levelTransition = false;
bool gv::levelDone = false;
int32_t gv::prevLevelBallAmt = 0;
bool gv::hasScored = false;
bool gv::forceKey = false;
int32_t gv::totalBallsSpawning = 0;
int32_t gv::amazingPopupLoc = 0;
std::string gv::deviceMode = "normal";
int32_t gv::levelLocation = 0;
bool gv::wasNewHighScore = false;
int32_t gv::worldMax = 18;
int32_t gv::bossMax = 20;
bool gv::gotChest = false;
int32_t gv::keyInLevel = 0;
int32_t gv::keyFrequencyLoc = 0;
std::vector<int32_t> gv::removeAdsLevels;
std::vector<int32_t> gv::rateLevels;
std::vector<int32_t> gv::chestRewards;
std::vector<int32_t> gv::presentRewards;
int32_t gv::coolCount = 0;
int32_t gv::activeTextSpam = 0;
int32_t gv::activeCoinSpam = 0;
int32_t gv::retriesThisLevel = 0;
bool gv::shouldShowRemoveAdsPopup = false;
bool gv::adLock = false;
bool gv::didWatchVideoForPresent = false;
const FBRef* gv::tuning = nullptr;
gv::Links gv::links;

namespace {

SaveData& Record() {
  assert(pd::saveData && "the save record is loaded at start-up before the level catalogue is used");
  return *pd::saveData;
}

const FBRef& Tuning() {
  assert(gv::tuning && "FBRef::Setup runs before the level catalogue reads tuning values");
  return *gv::tuning;
}

// Empty tokens are kept: "1__3" gives "1", "" and "3", and the result holds at least one token.
std::vector<std::string> SplitTokens(const std::string& text) {
  std::vector<std::string> tokens;
  size_t start = 0;
  while (true) {
    size_t sep = text.find('_', start);
    tokens.push_back(text.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
    if (sep == std::string::npos) return tokens;
    start = sep + 1;
  }
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// A remote table with a token that is not a 32-bit whole number keeps its other entries: the
// bad one is left out with a warning rather than stopping the tuning set-up.
std::vector<int32_t> gv::IntTable(const std::string& text, const char* what) {
  std::vector<int32_t> table;
  for (const std::string& token : SplitTokens(text)) {
    std::string_view digits = token;
    while (!digits.empty() && IsSpace(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && IsSpace(digits.back())) digits.remove_suffix(1);
    // from_chars takes a minus but no plus, so one leading plus is dropped. "+-5" keeps its plus
    // and fails below instead of passing as -5.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Reading must end exactly at the token's end: "12x" stops at the x and is rejected, as is a
    // number too large for 32 bits.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
      if (what)
        plk::Log::Warning(std::string("Tuning value ") + what + " \"" + text + "\" has an entry \"" + token +
                          "\" that is not a whole number; it is left out.");
      continue;
    }
    table.push_back(value);
  }
  return table;
}

namespace {

// Lists come from the save file, which a damaged or older file can leave short; a look-up past
// the end wraps like the writers do instead of reading outside the list.
std::string Entry(const SaveData::StringList& list, int64_t index, const char* what) {
  if (!list || list->Empty()) {
    plk::Log::Warning(std::string("No ") + what + " to choose a stage from; playing " + gv::kFallbackWorld +
                      ".");
    return gv::kFallbackWorld;
  }
  int64_t size = list->Count();
  if (index < 0 || index >= size) {
    plk::Log::Warning(std::string("Position ") + std::to_string(index) + " is outside " + what + " (" +
                      std::to_string(size) + " entries); wrapping it.");
    // C++ remainders keep the sign of the index, so the size is added before the second remainder:
    // with 54 entries, -1 becomes 53 and 55 becomes 1.
    index = ((index % size) + size) % size;
  }
  return (*list)[static_cast<int32_t>(index)];
}

const char* const kLetters[] = {"a", "b", "c"};

// World number first, then letter: World0a, World0b, World0c, World1a and so on, 54 names while
// worldMax is 18. A debug id is a position in this list, so 4 means World1b.
plk::List<std::string> DesignOrderedStages() {
  plk::List<std::string> stages;
  for (int32_t design = 0; design < gv::worldMax; ++design)
    for (const char* letter : kLetters) stages.Add("World" + std::to_string(design) + letter);
  return stages;
}

// Needs lo below hi. The distribution includes both its ends, hence hi - 1; the engine is seeded
// once and kept for later calls.
int32_t RandomRange(int32_t lo, int32_t hi) {
  if (gv::links.randomRange) return gv::links.randomRange(lo, hi);
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(lo, hi - 1)(engine);
}

// Appends in one step as the platform's list does, so the saved shape matches: capacity grown
// once (doubled, or to the new count if that is more), one modification.
void AppendRange(plk::List<std::string>& list, std::vector<std::string> entries) {
  std::vector<std::string> storage = list.Storage();
  int32_t size = list.Count();
  int32_t needed = size + static_cast<int32_t>(entries.size());
  if (needed > static_cast<int32_t>(storage.size())) {
    int32_t capacity = storage.empty() ? 4 : static_cast<int32_t>(storage.size()) * 2;
    storage.resize(static_cast<size_t>(std::max(capacity, needed)));
  }
  for (std::string& entry : entries) storage[static_cast<size_t>(size++)] = std::move(entry);
  list = plk::List<std::string>::FromStorage(std::move(storage), size, list.Version() + 1);
}

// Fills only the positions past the current end, each named after its own index: a World list of 3
// padded to 18 gains World3 to World17. An absent list is created first.
void Pad(SaveData::StringList& list, int32_t max, const char* stem) {
  if (!list) list.emplace();
  std::vector<std::string> collected;
  for (int32_t i = 0; i < max; ++i)
    if (i >= list->Count()) collected.push_back(stem + std::to_string(i));
  AppendRange(*list, std::move(collected));
}

// Tokens are joined to the stem as they are, so "3_0" with World gives World3 and World0; the
// stage letter is added later, in GetWorldPath.
plk::List<std::string> Stems(const std::string& tuningText, const char* stem) {
  plk::List<std::string> list;
  for (const std::string& token : SplitTokens(tuningText)) list.Add(stem + token);
  return list;
}

}  // namespace

// Replaces both orders outright, so any padding by VerifyLevels has to come afterwards. Nothing is
// saved here.
void gv::GenerateLevels() {
  SaveData& save = Record();
  save.levelSequenceStart = Stems(Tuning().level_sequence, "World");
  save.bossSequenceStart = Stems(Tuning().boss_sequence, "Boss");
}

void gv::VerifyLevels() {
  SaveData& save = Record();
  Pad(save.bossSequenceStart, bossMax, "Boss");
  Pad(save.levelSequenceStart, worldMax, "World");
}

// A Fisher-Yates shuffle: each position swaps with a random one from itself to the end. Including
// itself lets an entry stay put, which equal odds for all orders require. Only the record in
// memory changes; the caller saves it.
void gv::BuildLevelSequence() {
  plk::List<std::string> stages = DesignOrderedStages();
  int32_t count = stages.Count();
  for (int32_t index = 0; index < count; ++index) {
    int32_t r = RandomRange(index, count);
    std::string held = stages[index];
    stages.Set(index, stages[r]);
    stages.Set(r, std::move(held));
  }
  Record().levelSequence = std::move(stages);
}

void gv::GenerateRemoveAdsLevels() {
  removeAdsLevels = IntTable(Tuning().no_ads_popup_levels, "no_ads_popup_levels");
}
void gv::GenerateRateLevels() {
  rateLevels = IntTable(Tuning().ask_rate_levels, "ask_rate_levels");
}
void gv::GenerateChestRewards() {
  chestRewards = IntTable(Tuning().chest_gold, "chest_gold");
}
void gv::GeneratePresentRewards() {
  presentRewards = IntTable(Tuning().present_reward, "present_reward");
}

// True one step before GetBossLevel reports a boss: with a boss_frequency of 5, at a counter of 4.
// The counter is widened first so that adding 1 cannot overflow 32 bits.
bool gv::isBossNext() {
  return Tuning().boss_frequency == static_cast<int64_t>(Record().bossLevelCounter) + 1;
}

int32_t gv::GetBossLevel() {
  return Record().bossLevelCounter < Tuning().boss_frequency ? -1 : Record().bossLevelLoc;
}

std::string gv::GetBossPath() {
  return Entry(Record().bossSequenceStart, Record().bossLevelLoc, "the boss order");
}

std::string gv::GetDebugWorldPath(int32_t id) {
  return Entry(DesignOrderedStages(), id, "the stage list");
}

std::string gv::GetWorldPath(int32_t debugID, bool debugBoss) {
  SaveData& save = Record();
  int32_t bossLevel = GetBossLevel();
  // A debug boss id takes precedence over a due boss; without either, k is -1 and the normal stage
  // choice follows.
  int32_t k = (debugBoss && debugID != -1) ? debugID : bossLevel;
  if (k >= 0) return debugBoss ? Entry(save.bossSequenceStart, debugID, "the boss order") : GetBossPath();

  std::string result;
  if (save.currentLevel < worldMax) {
    std::string letter = levelLocation >= 0 && levelLocation <= 2 ? kLetters[levelLocation] : "";
    result = Entry(save.levelSequenceStart, save.currentLevel, "the level order") + letter;
  } else {
    // The shuffle is kept in the record and redone only when it is absent or worldMax has changed
    // since. Saving at once keeps the same order for the next start.
    if (!save.levelSequence || save.savedWorldMax != worldMax) {
      save.savedWorldMax = worldMax;
      BuildLevelSequence();
      SaveRecord();
    }
    result = Entry(save.levelSequence, save.levelSequenceLocation, "the long-run stage list");
  }
  plk::Log::Message("DEBUG PATH LOADING: " + std::to_string(debugID));
  // The debug stage replaces the result only now, so the choice above, with any reshuffle and
  // save, has already run.
  if (debugID != -1) result = GetDebugWorldPath(debugID);
  plk::Log::Message("WORLD PATH: " + result);
  return result;
}

bool gv::CheckRemoveAdsPopup() {
  if (!purchaseAvailable || Record().removedAds) return false;
  for (int32_t level : removeAdsLevels)
    if (Record().currentLevel == level) return true;
  return false;
}

bool gv::isNoAds() {
  return Record().removedAds;
}

int32_t gv::GetBoardID() {
  int32_t board = Record().currentLevel;
  // With 18 worlds, level 17 stays 17, 18 becomes 0 and 40 becomes 4. The worldMax check also
  // prevents a division by zero.
  if (worldMax > 0 && board >= worldMax) board %= worldMax;  // one step even at the top of the range
  return board;
}

float gv::GetBallScale(int32_t amount) {
  if (amount < 3) return 0.1f;
  if (amount < 6) return 0.09f;
  return 0.03f;
}

void gv::ResetStartTime() {
  startedGameTime = links.utcNow ? links.utcNow() : std::chrono::system_clock::now();
}

int32_t gv::GetTimePassed() {
  return GetSecondsPassed(startedGameTime, links.utcNow ? links.utcNow() : std::chrono::system_clock::now());
}

int32_t gv::GetSecondsPassed(TimePoint from, TimePoint to) {
  // duration_cast truncates towards zero.
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(to - from).count());
}

bool gv::SteerLearned() { return plk::Prefs::GetInt(kSteerLearnedKey) == 1; }

void gv::LearnSteer() {
  if (SteerLearned()) return;
  plk::Prefs::SetInt(kSteerLearnedKey, 1);
  plk::Prefs::Flush();
}

void gv::SetLanguage(const std::string& code) {
  // The record is changed and saved before the texts load, so a loader that reads activeLanguage
  // finds the new code.
  Record().activeLanguage = code;
  SaveRecord();
  if (links.loadLanguage) links.loadLanguage(code);
}

void gv::SaveRecord() {
  if (links.save)
    links.save();
  else
    pd::save();
}

// The save record, the preferences and the random engine are left untouched.
void gv::Reset() {
  core = nullptr;
  purchaseAvailable = true;
  GAOK = false;
  frenzyAmt = 0;
  triggerDoubleMultipliers = 0;
  freshLevel = false;
  hasAskedRate = false;
  startedGameTime = {};
  score = 0;
  levelTransition = false;
  levelDone = false;
  prevLevelBallAmt = 0;
  hasScored = false;
  forceKey = false;
  totalBallsSpawning = 0;
  amazingPopupLoc = 0;
  deviceMode = "normal";
  levelLocation = 0;
  wasNewHighScore = false;
  worldMax = 18;
  bossMax = 20;
  gotChest = false;
  keyInLevel = 0;
  keyFrequencyLoc = 0;
  removeAdsLevels.clear();
  rateLevels.clear();
  chestRewards.clear();
  presentRewards.clear();
  coolCount = 0;
  activeTextSpam = 0;
  activeCoinSpam = 0;
  retriesThisLevel = 0;
  shouldShowRemoveAdsPopup = false;
  adLock = false;
  didWatchVideoForPresent = false;
  tuning = nullptr;
  links = {};
}
