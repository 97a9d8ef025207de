#include "common/SaveDataCodec.h"

#include <gtest/gtest.h>

#include "common/DataManager.h"
#include "common/pd.h"
#include "tests/platform/NrbfBytes.h"

namespace {

using namespace nrbf_bytes;

// The stream of a first-start record, written by hand from the format and the field table.
Bytes FirstStartFixture() {
  const char* ints1[] = {"gold", "ballValue", "currentLevel", "rawLevel", "bestScore", "keys"};
  const char* lists[] = {"basicBalls", "fancyBalls", "rewardBalls", "fancyBallsEXP", "fancyBallsEXPMax", "keyBalls"};
  Bytes b = Cat({Hex("00 01000000 FFFFFFFF 01000000 00000000"), Hex("0C 02000000"),
                 Lps("Plinkra, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"), Hex("05 01000000"),
                 Lps("SaveData"), I32(39)});
  auto add = [&](const Bytes& part) { b.insert(b.end(), part.begin(), part.end()); };
  for (const char* n : ints1) add(Lps(n));
  for (const char* n : lists) add(Lps(n));
  for (const char* n : {"activeBallType", "ballXPList", "ballXP", "ballLoc", "isPremiumBall", "activeLanguage",
                        "audioEnabled", "removedAds", "firstOpen", "firstFireBase", "haptics", "didEnjoy",
                        "gamesSinceEnjoyed", "levelSequenceStart", "bossSequenceStart", "levelSequence",
                        "levelSequenceLocation", "bossLevelLoc", "bossLevelCounter", "bossFrequency",
                        "savedWorldMax", "doubleMultiplierLoc", "gdprPassed", "hasAcceptedGDPR",
                        "personalisedAds", "analyticsOn", "secondsPlayedGame"})
    add(Lps(n));
  // Binary type kinds: 0 primitive, 1 string, 3 system class.
  add(Hex("00 00 00 00 00 00  03 03 03 03 03 03  00 03 00 00 00 01  00 00 00 00 00  00 00  03 03 03"));
  add(Hex("00 00 00 00 00 00 00 00 00 00 00"));
  // Their extra information: primitive codes (9 Int64, 8 Int32, 1 Boolean) and list type names.
  add(Hex("09 08 08 08 08 08"));
  for (int i = 0; i < 6; ++i) add(Lps(kIntListType));
  add(Hex("08"));
  add(Lps(kIntListType));
  add(Hex("08 08 08  01 01 01 01 01  08 08"));
  for (int i = 0; i < 3; ++i) add(Lps(kStringListType));
  add(Hex("08 08 08 08 08 08 08 08 08 08 08"));
  add(I32(2));  // library
  // Values: gold 0, ballValue 1, four zeros, six list references (ids 3-8).
  add(Hex("0000000000000000 01000000 00000000 00000000 00000000 00000000"));
  for (int id = 3; id <= 8; ++id) add(Cat({Hex("09"), I32(id)}));
  add(Hex("00000000 0A 00000000 00000000 00000000"));  // activeBallType, no ballXPList, ballXP, ballLoc, isPremiumBall
  add(Cat({Hex("06 09000000"), Lps("eng")}));           // activeLanguage: string 9
  add(Hex("01 00 01 01 01  FFFFFFFF 05000000  0A 0A 0A"));
  add(Hex("00000000 00000000 00000000 01000000 00000000 00000000 00000000 00000000 01000000 01000000 00000000"));
  // Lists 3-8: the first carries the layout; arrays 10-15 follow; nine entries, capacity 16, counter 9.
  add(Cat({Hex("04 03000000"), Lps(kIntListType), I32(3), Lps("_items"), Lps("_size"), Lps("_version"),
           Hex("07 00 00 08 08 08"), Hex("09 0A000000 09000000 09000000")}));
  for (int id = 4; id <= 8; ++id) add(Cat({Hex("01"), I32(id), I32(3), Hex("09"), I32(id + 7), I32(9), I32(9)}));
  const int32_t contents[6][9] = {{1}, {}, {}, {}, {2, 3, 1, 4, 6, 2, 3, 5, 3}, {}};
  for (int k = 0; k < 6; ++k) {
    add(Cat({Hex("0F"), I32(10 + k), I32(16), Hex("08")}));
    for (int i = 0; i < 16; ++i) add(I32(i < 9 ? contents[k][i] : 0));
  }
  add(Hex("0B"));
  return b;
}

TEST(SaveDataCodec, FirstStartRecordIsTheSerialisersStream) {
  Bytes fixture = FirstStartFixture();
  EXPECT_EQ(SaveDataCodec::Encode(SaveData()), fixture);
  std::string error;
  auto decoded = SaveDataCodec::Decode(fixture, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(*decoded, SaveData());
}

// Every field away from its default, lists grown, edited and shrunk, so a lost or swapped field
// or a changed list shape shows.
SaveData EveryFieldSet() {
  SaveData d;
  d.gold = 5'000'000'000LL;
  d.ballValue = 2, d.currentLevel = 41, d.rawLevel = 130, d.bestScore = -7, d.keys = 3;
  d.basicBalls->Set(4, 1);
  d.fancyBalls->Set(0, 1);
  d.rewardBalls->Set(8, 1);
  d.fancyBallsEXP->Set(2, 1);
  d.fancyBallsEXPMax->Set(3, 9);
  d.keyBalls->Set(1, 1);
  d.activeBallType = 19;
  d.ballXPList = plk::List<int32_t>{3, 5, 8, 13, 21};
  d.ballXP = 4, d.ballLoc = 12, d.isPremiumBall = 1;
  d.activeLanguage = "ja";
  d.audioEnabled = false, d.removedAds = true, d.firstOpen = false, d.firstFireBase = false, d.haptics = false;
  d.didEnjoy = 1, d.gamesSinceEnjoyed = 0;
  d.levelSequenceStart = plk::List<std::string>{"World1", "World2", "World3"};
  d.bossSequenceStart = plk::List<std::string>{};
  d.levelSequence = plk::List<std::string>::Copy({"World4b", "World2a", "Boss3", "World9c", "World1a"});
  d.levelSequence->RemoveAt(1);
  d.levelSequenceLocation = 2, d.bossLevelLoc = 1, d.bossLevelCounter = 3, d.bossFrequency = 4;
  d.savedWorldMax = 12, d.doubleMultiplierLoc = 1, d.gdprPassed = 1, d.hasAcceptedGDPR = 1;
  d.personalisedAds = 0, d.analyticsOn = 0, d.secondsPlayedGame = 86'400;
  return d;
}

TEST(SaveDataCodec, EveryFieldSurvivesARoundTripWithItsListShape) {
  const SaveData d = EveryFieldSet();
  Bytes bytes = SaveDataCodec::Encode(d);
  std::string error;
  auto back = SaveDataCodec::Decode(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, d);
  EXPECT_EQ(SaveDataCodec::Encode(*back), bytes);
  EXPECT_EQ(back->levelSequence->ToVector(), (std::vector<std::string>{"World4b", "Boss3", "World9c", "World1a"}));
  EXPECT_EQ(back->levelSequence->Capacity(), 5);
}

TEST(SaveDataCodec, RejectsOtherClassesAndMendsBadSkinLists) {
  std::string error;
  Bytes other = SaveDataCodec::Encode(SaveData());
  Bytes name = Lps("SaveData"), otherName = Lps("SaveDatb");
  std::copy(otherName.begin(), otherName.end(), std::search(other.begin(), other.end(), name.begin(), name.end()));
  EXPECT_FALSE(SaveDataCodec::Decode(other, error));
  EXPECT_NE(error.find("not a SaveData"), std::string::npos) << error;

  SaveData shortList;
  shortList.keyBalls->RemoveAt(8);
  std::vector<std::string> repairs;
  auto mended = SaveDataCodec::Decode(SaveDataCodec::Encode(shortList), error, &repairs);
  ASSERT_TRUE(mended) << error;
  EXPECT_EQ(mended->keyBalls->Count(), 9);
  EXPECT_EQ(repairs, std::vector<std::string>{"list keyBalls had 8 entries, made 9"});
}

// Any single corrupted byte (each bit flipped, or the whole byte) either still decodes to a record
// that encodes and decodes again, or is refused with a reason; nothing crashes, hangs or
// allocates without bound.
TEST(SaveDataCodec, EverySingleByteFlipDecodesOrIsRefused) {
  const Bytes good = SaveDataCodec::Encode(EveryFieldSet());
  int decoded = 0, refused = 0;
  for (size_t i = 0; i < good.size(); ++i) {
    for (uint8_t mask : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF}) {  // each bit, and all of them
      Bytes b = good;
      b[i] ^= mask;
      std::string error;
      auto d = SaveDataCodec::Decode(b, error);
      if (d) {
        ++decoded;
        std::string again;
        ASSERT_TRUE(SaveDataCodec::Decode(SaveDataCodec::Encode(*d), again)) << "byte " << i << ": " << again;
        pd::saveData = std::make_unique<SaveData>(std::move(*d));
        DataManager::VerifyData();  // what the load does next must hold up too
      } else {
        ++refused;
        ASSERT_FALSE(error.empty()) << "byte " << i;
      }
    }
  }
  EXPECT_GT(decoded, 0);
  EXPECT_GT(refused, 0);
  DataManager::Reset();
}

}  // namespace
