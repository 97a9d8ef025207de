/*
 * Checks how gv chooses the path of the next stage, and the lists, tables and timers that go with
 * it. A test sets its tuning values first, because StartServices turns them into the record's
 * start lists and gv's tables; it then moves the counters in the record and reads what
 * GetWorldPath returns. PlayLevel makes those counter moves for whole levels, so long runs can be
 * checked without a playfield. The saves counter shows when a choice also wrote the record.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "common/DataManager.h"
#include "common/gv.h"
#include "tests/game/TuningFixture.h"

namespace {

using Paths = std::vector<std::string>;

class LevelCatalogue : public TuningFixture {
 protected:
  // Moves the counters of one level as the game does, to read the paths they choose: each stage
  // completed raises levelLocation and the long-run position; the level end raises the level or
  // boss counters. The game's own moves are played in CoreLevelTest.
  Paths PlayLevel() {
    Paths played;
    gv::levelLocation = 0;
    while (true) {
      // An index of -1 asks for no debug stage, so the counters alone decide.
      std::string path = gv::GetWorldPath(-1, false);
      played.push_back(path);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      bool boss = path.rfind("Boss", 0) == 0;
      gv::levelLocation += 1;
      record.rawLevel += 1;
      // The shuffled list does not exist until the long run first asks for a path, so the position
      // stays put through the designs played in order. Once the list exists a boss stage advances
      // the position too, which is why each boss skips one entry.
      if (record.levelSequence) {
        record.levelSequenceLocation += 1;
        if (record.levelSequenceLocation == record.levelSequence->Count()) record.levelSequenceLocation = 0;
      }
      // A boss level has a single stage; a normal one ends when levelLocation reaches 3, after
      // stages a, b and c.
      if (boss || gv::levelLocation > 2) {
        // A boss sets the counter back to 0 and leaves currentLevel alone, so currentLevel counts
        // normal levels only.
        record.bossLevelCounter += 1;
        if (boss) {
          record.bossLevelCounter = 0;
          record.bossLevelLoc += 1;
          if (record.bossLevelLoc == record.bossSequenceStart->Count()) record.bossLevelLoc = 0;
        } else {
          record.currentLevel += 1;
        }
        gv::levelLocation = 0;
        return played;
      }
    }
  }

  std::vector<Paths> PlayLevels(int count) {
    std::vector<Paths> levels;
    for (int i = 0; i < count; ++i) levels.push_back(PlayLevel());
    return levels;
  }

  static Paths Normal(const std::string& stem) { return {stem + "a", stem + "b", stem + "c"}; }
};

TEST_F(LevelCatalogue, DefaultTuningAlternatesDesignsInOrderWithBossesForFortyLevels) {
  StartServices();
  ASSERT_EQ(record.levelSequenceStart->Count(), 18);
  ASSERT_EQ(record.bossSequenceStart->Count(), 20);
  // At the default boss frequency of 1 every second level is a boss: 40 levels are 20 normal ones
  // at the even indexes and 20 bosses at the odd ones.
  std::vector<Paths> levels = PlayLevels(40);
  for (int n = 0; n < 18; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(levels[2 * n], Normal("World" + std::to_string(n)));
    EXPECT_EQ(levels[2 * n + 1], Paths{"Boss" + std::to_string(n)});
  }
  // Levels 18 and 19 come from the shuffled list; the bosses between them skip one entry each.
  ASSERT_TRUE(record.levelSequence.has_value());
  const auto& shuffled = *record.levelSequence;
  EXPECT_EQ(levels[36], (Paths{shuffled[0], shuffled[1], shuffled[2]}));
  EXPECT_EQ(levels[37], Paths{"Boss18"});
  EXPECT_EQ(levels[38], (Paths{shuffled[4], shuffled[5], shuffled[6]}));
  EXPECT_EQ(levels[39], Paths{"Boss19"});
  EXPECT_EQ(record.bossLevelLoc, 0);  // wrapped after Boss19
  EXPECT_EQ(record.levelSequenceLocation, 8);
  EXPECT_EQ(record.savedWorldMax, 18);
  EXPECT_EQ(saves, 2);  // first tuning, then the shuffled list once
  EXPECT_TRUE(plk::Log::Contains("WORLD PATH: World3b"));
}

TEST_F(LevelCatalogue, TheLongRunPlaysOneShuffledListOfEveryStage) {
  StartServices();
  // Designs 0 to 17 are played in order, so 18 is the first level that reads the shuffled list.
  record.currentLevel = 18;
  gv::levelLocation = 0;
  std::string first = gv::GetWorldPath(-1, false);
  ASSERT_TRUE(record.levelSequence.has_value());
  std::vector<std::string> shuffled = record.levelSequence->ToVector();
  EXPECT_EQ(first, shuffled[0]);
  std::set<std::string> distinct(shuffled.begin(), shuffled.end());
  // 18 designs of three stages make 54 paths; as many distinct entries show that the shuffle
  // neither lost nor repeated one.
  EXPECT_EQ(distinct.size(), 54u);
  EXPECT_TRUE(distinct.count("World0a") && distinct.count("World17c"));
  std::vector<std::string> designOrder = shuffled;
  std::sort(designOrder.begin(), designOrder.end());
  EXPECT_NE(shuffled, std::vector<std::string>(designOrder));

  // Each position reads its own entry (the game's wrap at the end is played in CoreLevelTest).
  for (int i = 0; i < 54; ++i) {
    record.levelSequenceLocation = i;
    EXPECT_EQ(gv::GetWorldPath(-1, false), shuffled[i]) << i;
  }
  EXPECT_EQ(record.levelSequence->ToVector(), shuffled) << "rebuilt while worldMax held";
}

TEST_F(LevelCatalogue, AChangedWorldMaxRebuildsTheLongRunListOnce) {
  StartServices();
  record.currentLevel = 30;
  gv::GetWorldPath(-1, false);
  std::vector<std::string> before = record.levelSequence->ToVector();
  record.levelSequenceLocation = 5;
  gv::GetWorldPath(-1, false);
  EXPECT_EQ(record.levelSequence->ToVector(), before);
  // One save comes from the first tuning and one from building the list; the second call reused
  // the list and wrote nothing.
  EXPECT_EQ(saves, 2);

  record.savedWorldMax = 17;  // a save from a version with one design fewer
  gv::GetWorldPath(-1, false);
  EXPECT_EQ(record.savedWorldMax, 18);
  // The rebuild shuffles afresh, so the order changes although the same 18 designs go in.
  EXPECT_NE(record.levelSequence->ToVector(), before);
  EXPECT_EQ(record.levelSequenceLocation, 5);  // the position is kept
  EXPECT_EQ(saves, 3);
}

TEST_F(LevelCatalogue, ABossDueInTheLongRunLeavesTheListUntouched) {
  StartServices();
  record.currentLevel = 25;
  // With a boss frequency of 1, a counter of 1 makes the boss due.
  record.bossLevelCounter = 1;
  record.bossLevelLoc = 7;
  EXPECT_EQ(gv::GetWorldPath(-1, false), "Boss7");
  // The due boss is answered before any long-run work: no list is built, and the only save is
  // still that of the first tuning.
  EXPECT_FALSE(record.levelSequence.has_value());
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(plk::Log::Contains("WORLD PATH"));
}

TEST_F(LevelCatalogue, ATunedLevelSequenceIsPaddedWithTheDesignsAtItsOwnLength) {
  DVR::LEVEL_SEQUENCE.value = "5_2_9";
  StartServices();
  std::vector<std::string> expected = {"World5", "World2", "World9"};
  // Padding starts at the tuned list's own length, not at the first unused design. Three tokens
  // leave World3 to World17 to append, which gives 18 entries, with World5 and World9 in the list
  // twice.
  for (int i = 3; i < 18; ++i) expected.push_back("World" + std::to_string(i));
  EXPECT_EQ(record.levelSequenceStart->ToVector(), expected);
  std::vector<Paths> levels = PlayLevels(10);
  EXPECT_EQ(levels[0], Normal("World5"));
  EXPECT_EQ(levels[2], Normal("World2"));
  EXPECT_EQ(levels[4], Normal("World9"));
  EXPECT_EQ(levels[6], Normal("World3"));
  EXPECT_EQ(levels[8], Normal("World4"));
}

TEST_F(LevelCatalogue, ATunedBossSequenceIsPaddedAndPlayedInItsOrder) {
  DVR::BOSS_SEQUENCE.value = "3_1";
  StartServices();
  std::vector<std::string> expected = {"Boss3", "Boss1"};
  for (int i = 2; i < 20; ++i) expected.push_back("Boss" + std::to_string(i));
  EXPECT_EQ(record.bossSequenceStart->ToVector(), expected);
  std::vector<Paths> levels = PlayLevels(8);
  EXPECT_EQ(levels[1], Paths{"Boss3"});
  EXPECT_EQ(levels[3], Paths{"Boss1"});
  EXPECT_EQ(levels[5], Paths{"Boss2"});
  // The fourth boss reads entry 3, which is the padding's own Boss3, so that boss comes round a
  // second time.
  EXPECT_EQ(levels[7], Paths{"Boss3"});
}

// The lists are saved with their backing capacity and modification count, so they are built the
// way the platform's list builds them: one Add per token, then the padding appended in one step.
TEST_F(LevelCatalogue, ListsKeepThePlatformShape) {
  DVR::BOSS_SEQUENCE.value = "3_1";
  StartServices();
  const auto& bosses = *record.bossSequenceStart;  // 2 adds (capacity 4), then 18 at once
  // Doubling 4 gives 8, too little for 20 entries, so the capacity becomes exactly the 20 needed.
  // The append counts as one change, hence version 2 + 1 = 3.
  EXPECT_EQ(bosses.Capacity(), 20);
  EXPECT_EQ(bosses.Version(), 3);
  const auto& levels = *record.levelSequenceStart;  // 13 adds (capacity 16), then 5 at once
  // Here 13 + 5 = 18 entries overflow 16, and doubling to 32 is enough; the version is 13 adds and
  // one append.
  EXPECT_EQ(levels.Capacity(), 32);
  EXPECT_EQ(levels.Version(), 14);
  record.currentLevel = 18;
  gv::GetWorldPath(-1, false);
  EXPECT_EQ(record.levelSequence->Capacity(), 64);  // 54 adds, then two writes per swap
  EXPECT_EQ(record.levelSequence->Version(), 54 + 2 * 54);
}

TEST_F(LevelCatalogue, ALongerTunedListIsKeptAsItIs) {
  std::string longer;
  // Joins 21 down to 0 with underscores and none after the last: 22 tokens, two more than bossMax.
  for (int i = 21; i >= 0; --i) longer += std::to_string(i) + (i ? "_" : "");
  DVR::BOSS_SEQUENCE.value = longer;
  StartServices();
  EXPECT_EQ(record.bossSequenceStart->Count(), 22);
  EXPECT_EQ((*record.bossSequenceStart)[0], "Boss21");
}

TEST_F(LevelCatalogue, TheBossFrequencySpacesTheBosses) {
  DVR::BOSS_FREQUENCY.value = 3;
  StartServices();
  std::vector<Paths> levels = PlayLevels(8);
  std::vector<bool> bosses;
  // A boss level plays one path and a normal level three, so the size tells them apart.
  for (const Paths& level : levels) bosses.push_back(level.size() == 1);
  // Three normal levels raise the counter to 3, then the boss clears it, which puts bosses at
  // indexes 3 and 7.
  EXPECT_EQ(bosses, (std::vector<bool>{false, false, false, true, false, false, false, true}));
  record.bossLevelCounter = 2;
  // isBossNext looks past the level being played: its end would raise the counter from 2 to the
  // frequency of 3, while from 1 it would only reach 2.
  EXPECT_TRUE(gv::isBossNext());
  record.bossLevelCounter = 1;
  EXPECT_FALSE(gv::isBossNext());
}

TEST_F(LevelCatalogue, DebugChoices) {
  StartServices();
  EXPECT_EQ(gv::GetDebugWorldPath(0), "World0a");
  // A debug index counts stages, three to a design: 5 = 1 * 3 + 2 is stage c of World1, and 53 =
  // 17 * 3 + 2 is the last one.
  EXPECT_EQ(gv::GetDebugWorldPath(5), "World1c");
  EXPECT_EQ(gv::GetDebugWorldPath(53), "World17c");
  EXPECT_EQ(gv::GetWorldPath(5, false), "World1c");
  EXPECT_TRUE(plk::Log::Contains("DEBUG PATH LOADING: 5"));
  // With the second argument true the index is a boss number, not a stage number.
  EXPECT_EQ(gv::GetWorldPath(4, true), "Boss4");
  record.bossLevelCounter = 1;  // a due boss wins over a debug stage
  EXPECT_EQ(gv::GetWorldPath(5, false), "Boss0");
}

// Lists and positions come from the save file; one left short by a damaged file must not be
// read past its end.
TEST_F(LevelCatalogue, PositionsOutsideTheirListsWrapWithAWarning) {
  StartServices();
  record.bossLevelCounter = 1;
  record.bossLevelLoc = 23;
  // 23 modulo the 20 bosses is 3.
  EXPECT_EQ(gv::GetWorldPath(-1, false), "Boss3");
  record.bossLevelCounter = 0;
  record.currentLevel = 20;
  // This call also builds the list, so the position is wrapped by the new length: 56 modulo 54 is
  // 2.
  record.levelSequenceLocation = 54 + 2;
  std::string wrapped = gv::GetWorldPath(-1, false);
  EXPECT_EQ(wrapped, (*record.levelSequence)[2]);
  EXPECT_EQ(gv::GetDebugWorldPath(54), "World0a");
  record.currentLevel = 2;
  // Without a list there is no length to wrap by, so the fallback design is used, still with its
  // stage letter.
  record.levelSequenceStart.reset();
  EXPECT_EQ(gv::GetWorldPath(-1, false), std::string(gv::kFallbackWorld) + "a");
  EXPECT_TRUE(plk::Log::Contains("wrapping it"));
}

TEST_F(LevelCatalogue, TablesFromTheTuningStrings) {
  // Of the five tokens, "x" is no number and the last exceeds the 32-bit maximum of 2147483647;
  // the blank before 40 does no harm.
  DVR::PRESENT_REWARD.value = "10_x_30_ 40_99999999999";
  StartServices();
  EXPECT_EQ(gv::removeAdsLevels, (std::vector<int32_t>{5, 15, 25, 35, 45, 55}));
  EXPECT_EQ(gv::rateLevels, (std::vector<int32_t>{1, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 50, 60, 70}));
  EXPECT_EQ(gv::chestRewards, (std::vector<int32_t>{10, 25, 30, 35, 50, 75, 100, 150, 300}));
  // Entries that are not 32-bit whole numbers are left out, one warning each.
  EXPECT_EQ(gv::presentRewards, (std::vector<int32_t>{10, 30, 40}));
  EXPECT_TRUE(plk::Log::Contains("entry \"x\""));
  EXPECT_TRUE(plk::Log::Contains("entry \"99999999999\""));

  // The popup needs a level from removeAdsLevels, ads not yet removed and purchasing available.
  // Each condition is broken in turn with the other two kept.
  record.currentLevel = 5;
  EXPECT_TRUE(gv::CheckRemoveAdsPopup());
  record.removedAds = true;
  EXPECT_FALSE(gv::CheckRemoveAdsPopup());
  EXPECT_TRUE(gv::isNoAds());
  record.removedAds = false;
  record.currentLevel = 6;
  EXPECT_FALSE(gv::CheckRemoveAdsPopup());
  record.currentLevel = 5;
  gv::purchaseAvailable = false;
  EXPECT_FALSE(gv::CheckRemoveAdsPopup());
}

TEST_F(LevelCatalogue, BoardNumberAndBallScale) {
  struct Case {
    int32_t level;
    int32_t board;
  };
  // The board is the level modulo 18, so 17 is the last before the wrap and 40 gives 4.
  for (Case c : {Case{0, 0}, Case{17, 17}, Case{18, 0}, Case{40, 4}}) {
    record.currentLevel = c.level;
    EXPECT_EQ(gv::GetBoardID(), c.board) << c.level;
  }
  // The arguments sit on both sides of the two steps, between 2 and 3 and between 5 and 6.
  EXPECT_FLOAT_EQ(gv::GetBallScale(2), 0.1f);
  EXPECT_FLOAT_EQ(gv::GetBallScale(3), 0.09f);
  EXPECT_FLOAT_EQ(gv::GetBallScale(5), 0.09f);
  EXPECT_FLOAT_EQ(gv::GetBallScale(6), 0.03f);
}

TEST_F(LevelCatalogue, PlayTimeCountsWholeSecondsTowardsZero) {
  using namespace std::chrono;
  gv::TimePoint now = system_clock::time_point{} + hours(24 * 365 * 50);
  // The hook holds now by reference, so adding to now below moves the clock that gv reads.
  gv::links.utcNow = [&now] { return now; };
  gv::ResetStartTime();
  EXPECT_EQ(gv::startedGameTime, now);
  now += milliseconds(2900);
  EXPECT_EQ(gv::GetTimePassed(), 2);
  // Minus 2.9 s gives -2, where rounding down would give -3.
  EXPECT_EQ(gv::GetSecondsPassed(now, now - milliseconds(2900)), -2);
}

TEST_F(LevelCatalogue, SetLanguageStoresSavesAndLoadsTheTextSet) {
  std::string loaded;
  gv::links.loadLanguage = [&loaded](const std::string& code) { loaded = code; };
  gv::SetLanguage("ja");
  EXPECT_EQ(record.activeLanguage, "ja");
  // StartServices was not called here, so this save can only come from SetLanguage.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(loaded, "ja");
}

TEST_F(LevelCatalogue, WithoutATestHookTheRecordIsSavedToItsFile) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("plk_gv_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  DataManager::SetDataFolder(folder.string());
  StartServices();
  // Cleared only after StartServices, so the count taken below already stands behind the first
  // tuning and the list build adds exactly one write.
  gv::links.save = nullptr;
  record.currentLevel = 18;
  int writtenBefore = DataManager::Stats().written;
  gv::GetWorldPath(-1, false);  // builds the long-run list and saves
  EXPECT_EQ(DataManager::Stats().written, writtenBefore + 1);
  EXPECT_TRUE(std::filesystem::exists(DataManager::FilePath()));
  DataManager::Reset();
  std::filesystem::remove_all(folder);
}

TEST(gvStatics, ProcessStartValues) {
  // The statics are shared by every test in the process, so they are put back before their start
  // values are read.
  gv::Reset();
  EXPECT_EQ(gv::core, nullptr);
  EXPECT_TRUE(gv::purchaseAvailable);
  EXPECT_FALSE(gv::GAOK);
  EXPECT_EQ(gv::deviceMode, "normal");
  EXPECT_EQ(gv::worldMax, 18);
  EXPECT_EQ(gv::bossMax, 20);
  EXPECT_EQ(gv::score, 0);
  EXPECT_TRUE(gv::removeAdsLevels.empty());
}

}  // namespace
