/*
 * Builds short JSON stages, parses them with StageLoader and hands the resulting StageDef to
 * StageValidator, so parser and checker are exercised together. Stage() joins a base of sound
 * pieces with the pieces under test, Joined() flattens the problem list, and tables of cases hold
 * the expected message or number. Check() is tried on flaws that still parse, LiveBallBound() on
 * how many balls one ball can become, and IsKnownMotion() on exact names. Messages address a piece
 * by its index, so the order in which Stage() joins the pieces is part of what the cases rely on.
 */
#include <gtest/gtest.h>

#include "playfield/StageLoader.h"
#include "playfield/StageValidator.h"

namespace {

// A small sound stage: board, drop point clear, funnel and dish both with goals.
const char* const kSound = R"({"kind": "board"}, {"kind": "funnel", "at": [0, -0.14, -1.1]},
    {"kind": "dish", "at": [0, -0.14, -1.1]})";
// The pieces of kSound without the funnel. They pass only in a world with "isBoss": true; in the
// default world they give the missing-funnel problem.
const char* const kBossBase = R"({"kind": "board"}, {"kind": "dish", "at": [0, -0.14, -1.1]})";

// Base pieces go before the extra ones. With kSound the indices 0 to 2 are board, funnel and dish,
// so the first extra piece is pieces[3] in a message and the second is pieces[4]. The name "Test"
// given to Parse comes back in messages as "Test.json".
StageDef Stage(const std::string& extraPieces, const std::string& world = "{}",
               const std::string& base = kSound) {
  // The separating comma is written only when there are extra pieces, because JSON allows no comma
  // before the closing bracket.
  std::string text = R"({"world": )" + world + R"(, "pieces": [)" + base +
                     (extraPieces.empty() ? "" : ", " + extraPieces) + "]}";
  std::string error;
  std::optional<StageDef> s = StageLoader(nullptr).Parse("Test", text, &error);
  // EXPECT instead of ASSERT, since gtest's fatal assertions cannot be used in a function that
  // returns a value. A text that does not parse is reported here with the loader's error, and the
  // test goes on with a default StageDef.
  EXPECT_TRUE(s) << error;
  return s.value_or(StageDef{});
}

// Ends every problem with a newline. An empty list gives an empty string, which is what the sound
// stages compare with, and a failed comparison prints the whole list.
std::string Joined(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  return all;
}

}  // namespace

TEST(StageValidator, ASoundStageHasNoProblems) {
  EXPECT_EQ(Joined(StageValidator::Check(Stage(""))), "");
  EXPECT_EQ(Joined(StageValidator::Check(Stage("", R"({"isBoss": true})", kBossBase))), "")
      << "a boss needs no funnel";
  // Within the slanted wall's bounding box, but clear of the wall itself.
  EXPECT_EQ(Joined(StageValidator::Check(Stage(R"({"kind": "wall", "at": [0.2, 0], "rot": 60, "size": [0.03, 0.1, 0.3]},
      {"kind": "gate", "at": [0.16, 0.11], "size": [0.06, 0.12, 0.04]})"))), "")
      << "a gate beside a slanted wall";
}

TEST(StageValidator, FindsWhatAWellFormedFileCanStillGetWrong) {
  // "pieces" is appended to the base, while "base" replaces board, funnel and dish altogether. A
  // row with its own base therefore counts its indices from that list: in the row with the dish in
  // mid-board the dish is pieces[2].
  struct Case {
    const char* label;
    std::string pieces;
    std::string world;
    std::string base;
    // The beginning of the expected message. Some rows stop early and leave the rest of the
    // wording, such as measured sizes, open.
    const char* problem;
  };
  // The last two rows need different limits. Gates of 10, 10 and 100 multiply to 10000, above the
  // plain limit of 8000. With 50 as the last gate the plain product is 5000 and passes, but
  // doubling each gate gives 20 * 20 * 100 = 40000, above 32000, so only the doubled limit reports
  // it.
  const Case cases[] = {
      {"no board", "", "{}",
       R"({"kind": "funnel", "at": [0, -0.14, -1.1]}, {"kind": "dish", "at": [0, -0.14, -1.1]})",
       "Test.json: no board piece"},
      {"board too small", "", "{}",
       R"({"kind": "board", "size": [0.3, 0.04, 1.7]}, {"kind": "funnel"}, {"kind": "dish"})",
       "Test.json: pieces[0] (board): the board is"},
      {"drop point off the board", "", R"({"ballStartZ2": 0.9})", kSound,
       "Test.json: the drop point (0, 0.9"},
      {"board above the drop point", "", "{}",
       R"({"kind": "board", "at": [0, 0, 0]}, {"kind": "funnel"}, {"kind": "dish"})",
       "Test.json: pieces[0] (board): the board's top is above the drop point"},
      {"a block on the drop point", R"({"kind": "block", "at": [0, 0.7]})", "{}", kSound,
       "Test.json: pieces[3] (block): blocks the drop point"},
      {"no dish", "", "{}", R"({"kind": "board"}, {"kind": "funnel", "at": [0, -0.14, -1.1]})",
       "Test.json: expected one dish, found 0"},
      {"no funnel on a normal stage", "", "{}", kBossBase, "Test.json: expected one funnel, found 0"},
      {"two funnels", R"({"kind": "funnel", "at": [0, -0.14, -1.1]})", "{}", kSound,
       "Test.json: expected one funnel, found 2"},
      {"no goal with the funnel", "", "{}",
       R"({"kind": "board"}, {"kind": "funnel", "at": [0, -0.14, -1.1], "goal": false}, {"kind": "dish", "at": [0, -0.14, -1.1]})",
       "Test.json: no goal while the funnel is shown"},
      {"the only goal sits in the funnel", "", "{}",
       R"({"kind": "board"}, {"kind": "funnel", "at": [0, -0.14, -1.1]}, {"kind": "dish", "at": [0, -0.14, -1.1], "goal": false})",
       "Test.json: no goal while the dish is shown"},
      {"a dish in the middle of the board", "", "{}",
       R"({"kind": "board"}, {"kind": "funnel", "at": [0, -0.14, -1.1]}, {"kind": "dish"})",
       "Test.json: pieces[2] (dish): should hang below the board's near edge"},
      {"a funnel far below the edge", "", "{}",
       R"({"kind": "board"}, {"kind": "funnel", "at": [0, -0.14, -2]}, {"kind": "dish", "at": [0, -0.14, -1.1]})",
       "Test.json: pieces[1] (funnel): should hang below"},
      {"a gate off the board", R"({"kind": "gate", "at": [0.8, 0]})", "{}", kSound,
       "Test.json: pieces[3] (gate): lies off the board"},
      {"a gate on a solid piece", R"({"kind": "block", "at": [0.3, 0], "doubler": {}})", "{}", kSound,
       "Test.json: pieces[3] (block): gates, teleporters, locks, keys and wind need a trigger piece"},
      {"two behaviours", R"({"kind": "zone", "at": [0.3, 0], "lockZone": {}, "doubler": {}})", "{}", kSound,
       "Test.json: pieces[3] (zone): more than one of"},
      {"unknown motion", R"({"kind": "bar", "at": [0.3, 0], "mover": "1C"})", "{}", kSound,
       "Test.json: pieces[3] (bar): unknown motion \"1C\""},
      {"teleporter to nowhere", R"({"kind": "pad", "teleporter": {"to": "exit"}})", "{}", kSound,
       "Test.json: pieces[3] (pad): teleports to \"exit\", which is not a teleporter exit"},
      {"teleporter to an entrance",
       R"({"kind": "pad", "name": "a", "teleporter": {"to": "b"}}, {"kind": "pad", "name": "b", "teleporter": {"to": "a"}})",
       "{}", kSound, "Test.json: pieces[3] (pad): teleports to \"b\", which is not"},
      {"exit without an entrance", R"({"kind": "pad", "name": "exit", "teleporter": {}})", "{}", kSound,
       "Test.json: pieces[3] (pad): a teleporter exit no entrance leads to"},
      {"two pieces with one name",
       R"({"kind": "peg", "name": "p", "at": [0.3, 0]}, {"kind": "peg", "name": "p", "at": [-0.3, 0]})", "{}",
       kSound, "Test.json: pieces[4] (peg): a second piece named \"p\""},
      {"a gate reaching through the board's side wall", R"({"kind": "gate", "at": [0.45, 0], "size": [0.3, 0.12, 0.04]})",
       "{}", R"({"kind": "board", "walls": true}, {"kind": "funnel", "at": [0, -0.14, -1.1]}, {"kind": "dish", "at": [0, -0.14, -1.1]})",
       "Test.json: pieces[3] (gate): reaches into Test.json: pieces[0].walls.right (wall); copies would be born inside it"},
      {"a gate across a slanted wall", R"({"kind": "wall", "at": [0.2, 0], "rot": 60, "size": [0.03, 0.1, 0.3]},
          {"kind": "gate", "at": [0.2, 0], "size": [0.3, 0.12, 0.04]})",
       "{}", kSound, "Test.json: pieces[4] (gate): reaches into Test.json: pieces[3] (wall)"},
      {"too many balls with doubled gates", R"({"kind": "gate", "at": [0, 0.3], "doubler": {"value": 10}},
          {"kind": "gate", "at": [0, 0], "doubler": {"value": 10}}, {"kind": "gate", "at": [0, -0.3], "doubler": {"value": 100}})",
       "{}", kSound, "Test.json: one ball can become 10000 balls; keep it at most 8000"},
      {"too many balls with doubled gates", R"({"kind": "gate", "at": [0, 0.3], "doubler": {"value": 10}},
          {"kind": "gate", "at": [0, 0], "doubler": {"value": 10}}, {"kind": "gate", "at": [0, -0.3], "doubler": {"value": 50}})",
       "{}", kSound, "Test.json: one ball can become 40000 balls with doubled gates; keep it at most 32000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string problems = Joined(StageValidator::Check(Stage(c.pieces, c.world, c.base)));
    // A search, not an equality: one flaw may bring further problems with it, and those do not
    // fail the row. When the message is absent, the full list is printed.
    EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
  }
}

TEST(StageValidator, LiveBallBoundFollowsTheGatesABallCanMeetInTurn) {
  struct Case {
    const char* label;
    std::string pieces;
    // The expected bound with the gates at their written values, that is with false as the second
    // argument of LiveBallBound.
    double plain;
  };
  // Gates a ball can meet in turn multiply; of gates side by side only the larger counts. So 3 and
  // 5 abreast with a 2 below give 5 * 2 = 10. A way back up turns alternatives into a sequence:
  // the pad at -0.5 leads to 0.5, above both gates at 0.1, hence 3 * 5 = 15, each gate counted
  // once despite the loop. A group turned by 90 degrees puts its two gates one above the other, 3
  // * 3 = 9, and a spinning one also multiplies with the still gate, 3 * 3 * 2 = 18.
  const Case cases[] = {
      {"no gates", "", 1},
      {"gates in sequence multiply", R"({"kind": "gate", "at": [0, 0.3], "doubler": {"value": 3}},
          {"kind": "gate", "at": [0.2, -0.2], "doubler": {"value": 5}})",
       15},
      {"gates side by side are alternatives", R"({"kind": "gate", "at": [-0.3, 0.1], "doubler": {"value": 3}},
          {"kind": "gate", "at": [0.3, 0.1], "doubler": {"value": 5}}, {"kind": "gate", "at": [0, -0.4], "doubler": {"value": 2}})",
       10},
      {"a gate above the drop point is never met",
       R"({"kind": "gate", "at": [0, 0.8], "doubler": {"value": 9}})", 1},
      {"a teleporter back up reaches the gate beside",
       R"({"kind": "gate", "at": [-0.3, 0.1], "doubler": {"value": 3}},
          {"kind": "gate", "at": [0.3, 0.1], "doubler": {"value": 5}},
          {"kind": "pad", "at": [0, -0.5], "teleporter": {"to": "up"}}, {"kind": "pad", "name": "up", "at": [0.3, 0.5], "teleporter": {}})",
       15},
      {"up-slope wind lifts balls back over its zone",
       R"({"kind": "gate", "at": [-0.3, 0], "doubler": {"value": 3}},
          {"kind": "gate", "at": [0.3, 0], "doubler": {"value": 4}},
          {"kind": "zone", "at": [0, -0.1], "size": [1, 0.02, 0.4], "force": {"direction": "vertical", "amount": 8}})",
       12},
      {"down-slope wind lifts nothing", R"({"kind": "gate", "at": [-0.3, 0], "doubler": {"value": 3}},
          {"kind": "gate", "at": [0.3, 0], "doubler": {"value": 4}},
          {"kind": "zone", "at": [0, -0.1], "size": [1, 0.02, 0.4], "force": {"direction": "vertical", "amount": -8}})",
       4},
      {"a gate under a key never splits", R"({"kind": "key", "doubler": {"value": 9}})", 1},
      {"gates on a turning arm count where they stand",
       R"({"kind": "group", "at": [0, 0.2], "rot": 90, "children": [
          {"kind": "gate", "at": [0.3, 0], "doubler": {"value": 3}}, {"kind": "gate", "at": [-0.3, 0], "doubler": {"value": 3}}]})",
       9},
      {"gates side by side on a still arm are alternatives",
       R"({"kind": "group", "at": [0, 0.2], "children": [
          {"kind": "gate", "at": [0.3, 0], "doubler": {"value": 3}}, {"kind": "gate", "at": [-0.3, 0], "doubler": {"value": 3}}]},
          {"kind": "gate", "at": [0.4, -0.5], "doubler": {"value": 2}})",
       6},
      {"a spinning arm's gates may both be met, above or below the still one",
       R"({"kind": "group", "at": [0, 0.2], "mover": "2c",
          "children": [{"kind": "gate", "at": [0.3, 0], "doubler": {"value": 3}}, {"kind": "gate", "at": [-0.3, 0], "doubler": {"value": 3}}]},
          {"kind": "gate", "at": [0.4, -0.5], "doubler": {"value": 2}})",
       18},
      {"a sliding gate may be met anywhere",
       R"({"kind": "gate", "at": [-0.3, 0.1], "mover": "12c", "doubler": {"value": 3}},
          {"kind": "gate", "at": [0.3, 0.1], "doubler": {"value": 5}})",
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StageDef s = Stage(c.pieces);
    EXPECT_DOUBLE_EQ(StageValidator::LiveBallBound(s, false), c.plain);
  }
  // Doubling applies to each gate and not to the final product: (3 * 2) * (5 * 2) = 60, where
  // doubling the plain 15 once would give 30.
  StageDef doubled = Stage(R"({"kind": "gate", "at": [0, 0.3], "doubler": {"value": 3}},
      {"kind": "gate", "at": [0, -0.2], "doubler": {"value": 5}})");
  EXPECT_DOUBLE_EQ(StageValidator::LiveBallBound(doubled, true), 60);
}

TEST(StageValidator, KnowsEveryMotionByItsExactName) {
  for (const char* m : {"1c", "11b", "boss7a", "15b", "12c", "boss2", "boss4", "14b0", "14b1", "boss10", "3c",
                        "2c", "4c", "17a", "boss7", "boss8"})
    EXPECT_TRUE(StageValidator::IsKnownMotion(m)) << m;
  // Near misses: matching is case-sensitive, leading blanks are not trimmed, and a number missing
  // from the boss series is refused although its neighbours "boss8" and "boss10" are known.
  for (const char* m : {"", "1C", "boss9", " 2c"}) EXPECT_FALSE(StageValidator::IsKnownMotion(m)) << m;
}
