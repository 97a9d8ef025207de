/*
 * Checks when a key shows on a stage, what collecting it changes, how it turns, and how the row of
 * three key slots displays a count. A key decides once, as it activates, from the saved level and
 * keys held plus the shared `gv` values `keyFrequencyLoc`, `forceKey` and `keyInLevel`, so the
 * tests set those before creating it. The decision writes back to `gv`, which is how one key
 * object affects the next. The display tests drive `SetKeys` directly and read which child of each
 * slot is active.
 */
#include "playfield/Key.h"

#include "common/KeyDisplay.h"
#include "common/KeySlot.h"
#include "tests/playfield/FieldFixture.h"

namespace {

class KeyTest : public FieldTest {
 protected:
  Key* MakeKey() {
    plk::GameObject* o = scene().CreateObject("key");
    return o->AddComponent<Key>();  // decides as it first activates
  }
  // A key object that shows: a later level, one key object skipped since the last.
  Key* MakeShownKey() {
    // Level 0 would hide the key whatever the count, so the level has to be above it. Both values
    // must be in place before `MakeKey`, because the key does not wait for a later frame to
    // decide.
    pd::saveData->currentLevel = 2;
    gv::keyFrequencyLoc = 1;
    return MakeKey();
  }
};

TEST_F(KeyTest, EachKeyObjectDecidesWhetherItShows) {
  struct Case {
    const char* label;
    // The first group is the state a key finds on waking; `inLevelAfter` and `skippedAfter` are
    // what it leaves behind. In `keyInLevel`, 1 means a key shows on this stage and -1 that its
    // key was taken or skipped.
    int skipped, frequency; bool forced; int level, inLevel, keys;
    bool shows; int inLevelAfter, skippedAfter;
  };
  // A hidden key adds one to the skipped count and a shown key sets it to 0. With 1 skipped and a
  // frequency of 2 the key hides and leaves 2, so the next one would be due.
  const Case cases[] = {
      {"due on a later level", 1, 1, false, 3, 0, 0, true, 1, 0},
      {"not yet due", 1, 2, false, 3, 0, 0, false, -1, 2},
      {"never on the first level", 5, 1, false, 0, 0, 0, false, -1, 6},
      {"forced by the level-complete screen", 0, 3, true, 2, 0, 1, true, 1, 0},
      {"forced, but still not on the first level", 0, 3, true, 0, 0, 0, false, -1, 1},
      {"a second key on a stage that shows one", 0, 3, false, 4, 1, 0, true, 1, 0},
      {"already taken or skipped on this stage", 9, 1, true, 4, -1, 0, false, -1, 10},
      {"three keys held: hidden, still counted", 4, 1, false, 4, 0, 3, false, -1, 5},
      {"three keys held even when forced", 0, 1, true, 4, 1, 3, false, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gv::keyFrequencyLoc = c.skipped;
    tuning.key_frequency = c.frequency;
    gv::forceKey = c.forced;
    pd::saveData->currentLevel = c.level;
    gv::keyInLevel = c.inLevel;
    pd::saveData->keys = c.keys;
    Key* key = MakeKey();
    EXPECT_EQ(key->gameObject().activeSelf(), c.shows);
    EXPECT_EQ(gv::keyInLevel, c.inLevelAfter);
    EXPECT_EQ(gv::keyFrequencyLoc, c.skippedAfter);
  }
}

TEST_F(KeyTest, WithFrequencyOneKeysAlternateOverStagesAfterTheFirstLevel) {
  tuning.key_frequency = 1;
  struct Stage { int level; bool shows; };
  // Only `keyInLevel` is cleared between stages; the skipped count carries over. The two level 0
  // stages raise it, so level 1 shows a key and zeroes it, the next stage hides one and leaves 1,
  // and the one after shows again.
  const Stage stages[] = {{0, false}, {0, false}, {1, true}, {1, false}, {1, true}, {2, false}};
  for (const Stage& s : stages) {
    pd::saveData->currentLevel = s.level;
    gv::keyInLevel = 0;  // stage completion
    EXPECT_EQ(MakeKey()->gameObject().activeSelf(), s.shows) << "level " << s.level;
  }
}

TEST_F(KeyTest, CollectingAddsOneKeyOnceAndHidesLaterKeysOfTheStage) {
  Key* key = MakeShownKey();
  ASSERT_TRUE(key->gameObject().activeSelf());
  key->TriggerCollected();
  // The second trigger arrives while the key is still shrinking, and must add neither a key nor a
  // save.
  key->TriggerCollected();
  EXPECT_EQ(pd::saveData->keys, 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(gv::keyInLevel, -1);
  EXPECT_FALSE(MakeKey()->gameObject().activeSelf()) << "another key object later in the stage";
  EXPECT_NE(scene().Find("KeySparkle"), nullptr) << "gold sparks where it was taken";
  Frames(30);
  EXPECT_NEAR(key->gameObject().localScale().x, 0, 1e-4) << "shrunk away over 0.5 s";
  // With the 30 frames above, this is 1.5 s after collection at 60 frames a second.
  Frames(60);
  EXPECT_EQ(scene().Find("KeySparkle"), nullptr) << "one burst, cleaned up when its sparks are gone";
}

TEST_F(KeyTest, SpinsOneDegreeAFrameThenTenWhileItShrinks) {
  Key* key = MakeShownKey();
  Frames(3);
  plk::Vec3 e = key->gameObject().localEulerAngles();
  EXPECT_NEAR(e.z, 3, 1e-3);
  // The tilt is -5.367 degrees, and Euler angles read back in the range 0 to 360.
  EXPECT_NEAR(e.x, 360 - 5.367f, 1e-3);
  key->TriggerCollected();
  Frames(2);
  // 3 degrees from the idle frames plus 2 frames at 10 degrees.
  EXPECT_NEAR(key->gameObject().localEulerAngles().z, 23, 1e-3);
}

// Seen from a camera square to the board, the key's look stays face up, turning about the board's
// normal, and held the same height over the key's base, whichever way the key object has turned.
TEST_F(KeyTest, ItsLookLiesFaceUpOverTheBoardAsItTurns) {
  Key* key = MakeShownKey();
  plk::GameObject* look = scene().CreateObject("look", &key->gameObject());
  key->look = look;
  key->lookLift = 0.03f;
  for (int turn = 0; turn < 4; ++turn) {
    // One degree a frame makes each pass an eighth of a turn, so the four checks fall at 45, 90,
    // 135 and 180 degrees.
    Frames(45);
    SCOPED_TRACE(key->gameObject().localEulerAngles().z);
    const plk::Vec3 up = look->rotation() * plk::Vec3{0, 1, 0};
    EXPECT_NEAR(up.y, 1, 1e-4);
    EXPECT_NEAR(look->position().y - key->gameObject().position().y, 0.03f, 1e-4);
    EXPECT_NEAR(look->position().x, key->gameObject().position().x, 1e-4);
  }
  const plk::Vec3 needle = look->rotation() * plk::Vec3{0, 0, 1};
  EXPECT_NEAR(needle.z, -1, 1e-3) << "half a turn after 180 frames, as the key itself";
}

class KeyDisplayTest : public plk::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    plk::GameObject* root = scene().CreateObject("keys");
    // Kept inactive until the slots are wired, so the display does not wake with null slots.
    root->SetActive(false);
    display = root->AddComponent<KeyDisplay>();
    KeySlot** slots[] = {&display->key0, &display->key1, &display->key2};
    for (KeySlot** s : slots) {
      plk::GameObject* o = scene().CreateObject("slot", root);
      *s = o->AddComponent<KeySlot>();
      (*s)->keyDark = scene().CreateObject("dark", o);
      (*s)->keyLight = scene().CreateObject("light", o);
    }
    root->SetActive(true);
  }
  std::string Filled() const {
    std::string out;
    // A slot counts as filled only when its light child is on and its dark one off, so a slot with
    // both on reads as empty.
    for (KeySlot* s : display->keyList) out += s->keyLight->activeSelf() && !s->keyDark->activeSelf() ? 'X' : '.';
    return out;
  }
  KeyDisplay* display = nullptr;
};

TEST_F(KeyDisplayTest, FilledSlotsByCount) {
  struct Case { int amt; const char* filled; };
  // Counts outside 0 to 3 are part of the contract: 5 and -1 both fill the whole row.
  for (Case c : {Case{0, "..."}, Case{1, "X.."}, Case{2, "XX."}, Case{3, "XXX"}, Case{5, "XXX"}, Case{-1, "XXX"}}) {
    SCOPED_TRACE(c.amt);
    display->SetKeys(c.amt, false);
    EXPECT_EQ(Filled(), c.filled);
  }
  // Repeated `SetKeys` calls must not append the slots again.
  EXPECT_EQ(display->keyList.size(), 3u);
}

TEST_F(KeyDisplayTest, AnimatedSlotsPopInOneByOne) {
  display->SetKeys(3, true);
  auto shown = [&] {
    int n = 0;
    for (KeySlot* s : display->keyList) n += s->gameObject().activeSelf();
    return n;
  };
  EXPECT_EQ(shown(), 0);
  Frames(1);
  EXPECT_EQ(shown(), 1);
  EXPECT_NEAR(display->key0->gameObject().localScale().x, 3, 0.2f);
  // The pops are 18 frames, or 0.3 s, apart, and a slot starts at about three times its size
  // before settling to 1.
  Frames(18);
  EXPECT_EQ(shown(), 2);
  Frames(18);
  EXPECT_EQ(shown(), 3);
  Frames(30);
  EXPECT_NEAR(display->key2->gameObject().localScale().x, 1, 1e-3);
  display->SetKeys(1, true);
  display->SetKeys(1, true);  // pending pops of the first call are cancelled
  Frames(60);
  // All three slots pop even when one key is held; the count only decides which are filled.
  EXPECT_EQ(display->keysShown, 3);
  EXPECT_EQ(Filled(), "X..");
}

}  // namespace

namespace {

TEST_F(FieldTest, BuiltKeyDisplayShowsItsCount) {
  plk::GameObject* screen = scene().CreateObject("Screen");
  KeyDisplay* display = KeyDisplay::Build(screen, {0, 0}, 120);
  display->SetKeys(2, false);
  ASSERT_EQ(display->keyList.size(), 3u);
  EXPECT_TRUE(display->key1->keyLight->activeSelf());
  EXPECT_FALSE(display->key1->keyDark->activeSelf());
  EXPECT_TRUE(display->key2->keyDark->activeSelf());
  EXPECT_FALSE(display->key2->keyLight->activeSelf());
}

}  // namespace
