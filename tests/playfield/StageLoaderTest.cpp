/*
 * Gives the StageLoader small JSON texts and checks either the StageDef it makes of them or the
 * exact place its error names. Parse takes a text directly, while Load and LoadForPlay fetch it by
 * stage name through a reader function, which Files serves from a map, so no stage is read from
 * disk. The tests go from defaults and single fields through pieces that expand into several, such
 * as rows, arcs and walls, to stages built on other stages, and end with refused texts and the
 * fallback used in play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/Log.h"
#include "playfield/StageLoader.h"

namespace {

// Stage files kept in memory for one test.
struct Files {
  // Keyed by stage name without the ".json" that the loader adds in its messages.
  std::map<std::string, std::string> texts;
  StageLoader Loader() const {
    // The reader keeps a pointer to this Files, which must therefore outlive the loader and stay
    // where it is. It looks in the map at each call, so a text added or erased after the loader
    // was made still counts. An empty optional means there is no such file.
    return StageLoader([this](const std::string& path) -> std::optional<std::string> {
      auto it = texts.find(path);
      if (it == texts.end()) return std::nullopt;
      return it->second;
    });
  }
};

// The default loader has no reader, which is enough for texts that extend nothing. A text that is
// refused records a failure but does not stop the test: the caller goes on with an empty StageDef.
StageDef MustParse(const std::string& text, const StageLoader& loader = StageLoader(nullptr)) {
  std::string error;
  std::optional<StageDef> stage = loader.Parse("Test", text, &error);
  EXPECT_TRUE(stage) << error;
  return stage.value_or(StageDef{});
}

// For positions and sizes the loader calculates, where rounding can differ in the last digits;
// values taken over unchanged are compared exactly elsewhere.
void ExpectNear(const plk::Vec3& a, const plk::Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

TEST(StageLoader, LeftOutFieldsTakeTheKindsDefaults) {
  StageDef s = MustParse(R"({"pieces": [
    {"kind": "board"},
    {"kind": "gate", "at": [0.1, 0.2]},
    {"kind": "peg", "at": [0.1, 0.02, 0.2], "rot": 30, "scale": 2},
    {"kind": "funnel", "goal": false},
    {"kind": "key", "children": [{"kind": "sign", "label": "GO"}]}
  ]})");
  ASSERT_EQ(s.pieces.size(), 5u);
  EXPECT_FLOAT_EQ(s.world.ballStartZ2, 0.725f);
  EXPECT_FALSE(s.world.isBoss);
  EXPECT_EQ(s.world.position, (plk::Vec3{0, -0.82f, -4.54f}));
  EXPECT_EQ(s.world.rotation, (plk::Vec3{-25.11f, 0, 0}));
  const PieceDef& board = s.pieces[0];
  EXPECT_EQ(board.size, (plk::Vec3{1.1f, 0.04f, 1.7f}));
  EXPECT_EQ(board.position.y, kStageSurfaceY);
  EXPECT_EQ(board.source, "Test.json: pieces[0]");
  const PieceDef& gate = s.pieces[1];
  ASSERT_TRUE(gate.doubler);
  EXPECT_EQ(gate.doubler->doubleAmt, 2);
  // -1 stands for a forceSize that was not given. A file may also write it, though 0 is refused,
  // as the table of malformed files shows.
  EXPECT_EQ(gate.doubler->forceSize, -1.0f);
  EXPECT_EQ(gate.position, (plk::Vec3{0.1f, kStageSurfaceY, 0.2f}))
      << "two numbers stand the piece on the board";
  const PieceDef& peg = s.pieces[2];
  EXPECT_EQ(peg.position, (plk::Vec3{0.1f, 0.02f, 0.2f}));
  // A single number for rot is a turn about the vertical axis, and a single number for scale goes
  // to all three axes.
  EXPECT_EQ(peg.rotation, (plk::Vec3{0, 30, 0}));
  EXPECT_EQ(peg.scale, (plk::Vec3{2, 2, 2}));
  EXPECT_FALSE(peg.doubler || peg.goal || peg.key);
  EXPECT_FALSE(s.pieces[3].goal) << "false switches off a component the kind implies";
  EXPECT_FLOAT_EQ(s.pieces[3].size.x, 0.8f);
  const PieceDef& key = s.pieces[4];
  EXPECT_TRUE(key.key);
  ASSERT_EQ(key.children.size(), 1u);
  // If a child also took the surface height as its default, that height would be added twice, once
  // by the parent and once by the child.
  EXPECT_EQ(key.children[0].position, (plk::Vec3{})) << "children sit at their parent's origin";
  EXPECT_EQ(key.children[0].label, "GO");
}

TEST(StageLoader, ComponentsReadEveryField) {
  StageDef s = MustParse(R"({"world": {"gradientTop": "ff671f", "ballStartZ2": 0.5, "isBoss": true,
      "isAlwaysReset": true, "confetti": ["FFFFFF", "000000"], "at": [0, -1, -4], "rot": [-20, 0, 0]},
    "pieces": [
    {"kind": "gate", "doubler": {"value": 5, "forceSize": 0.08}},
    {"kind": "bar", "mover": "boss10", "meshAdder": {"convex": true}},
    {"kind": "zone", "force": {"direction": "both", "amount": 5, "amount2": -3, "arrows": 4}},
    {"kind": "pad", "name": "in", "teleporter": {"to": "out"}},
    {"kind": "pad", "name": "out", "teleporter": {}},
    {"kind": "zone", "lockZone": {"amount": 7}},
    {"kind": "sign", "flipScale": {"scaleX": true}}
  ]})");
  // Hex digits may be lower case: ff gives 255 / 255 = 1, and 67 gives 103 / 255, about 0.404.
  EXPECT_NEAR(s.world.gradientTop.r, 1.0f, 1e-6f);
  EXPECT_NEAR(s.world.gradientTop.g, 0x67 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(s.world.ballStartZ2, 0.5f);
  EXPECT_TRUE(s.world.isBoss && s.world.isAlwaysReset);
  EXPECT_EQ(s.world.confettiColors.size(), 2u);
  EXPECT_EQ(s.world.position, (plk::Vec3{0, -1, -4}));
  EXPECT_EQ(s.world.rotation, (plk::Vec3{-20, 0, 0}));
  // Several fields have another name in the file than in the definition: value is read into
  // doubleAmt here, and a lock zone's amount into lockAmt below.
  EXPECT_EQ(s.pieces[0].doubler->doubleAmt, 5);
  EXPECT_FLOAT_EQ(s.pieces[0].doubler->forceSize, 0.08f);
  EXPECT_EQ(s.pieces[1].mover->myType, "boss10");
  EXPECT_TRUE(s.pieces[1].meshAdder->isConvex);
  const ForceMoverDef& f = *s.pieces[2].force;
  EXPECT_EQ(f.forceDirection, "both");
  EXPECT_EQ(f.forceAmount, 5);
  EXPECT_EQ(f.forceAmount2, -3);
  EXPECT_EQ(f.arrows, 4);
  // A pad with a destination is an entrance; an empty teleporter object still makes a teleporter,
  // but an exit.
  EXPECT_TRUE(s.pieces[3].teleporter->isIn());
  EXPECT_EQ(s.pieces[3].teleporter->outTeleport, "out");
  EXPECT_FALSE(s.pieces[4].teleporter->isIn());
  EXPECT_EQ(s.pieces[5].lockZone->lockAmt, 7);
  EXPECT_TRUE(s.pieces[6].flipScale->scaleX);
}

TEST(StageLoader, RowsAndArcsBecomeGroupsOfEvenlyPlacedCopies) {
  StageDef s = MustParse(R"({"pieces": [
    {"kind": "row", "name": "r", "count": 3, "from": [-0.4, 0.1], "to": [0.4, 0.3],
     "piece": {"kind": "gate", "name": "g", "doubler": {"value": 3}}},
    {"kind": "arc", "at": [0, -0.5], "count": 3, "radius": 0.2, "from": 0, "to": 180, "face": true,
     "piece": {"kind": "peg"}},
    {"kind": "row", "count": 1, "from": [0.2, 0], "to": [9, 9], "mover": "2c", "piece": {"kind": "peg"}}
  ]})");
  ASSERT_EQ(s.pieces.size(), 3u);
  const PieceDef& row = s.pieces[0];
  EXPECT_EQ(row.kind, PieceKind::Group);
  EXPECT_EQ(row.name, "r");
  ASSERT_EQ(row.children.size(), 3u);
  // Both ends are included, so three copies have two steps between them: x goes -0.4, 0, 0.4 and z
  // goes 0.1, 0.2, 0.3. The height is 0 because copies are placed relative to their group.
  ExpectNear(row.children[0].position, {-0.4f, 0, 0.1f});
  ExpectNear(row.children[1].position, {0, 0, 0.2f});
  ExpectNear(row.children[2].position, {0.4f, 0, 0.3f});
  EXPECT_EQ(row.children[2].name, "g.2");
  EXPECT_EQ(row.children[2].doubler->doubleAmt, 3);
  EXPECT_EQ(row.children[1].source, "Test.json: pieces[0].piece#1");
  const PieceDef& arc = s.pieces[1];
  ExpectNear(arc.position, {0, kStageSurfaceY, -0.5f});
  ASSERT_EQ(arc.children.size(), 3u);
  // Angles start at +x and turn towards +z: with radius 0.2, 0 degrees gives x = 0.2, 90 gives z =
  // 0.2 and 180 gives x = -0.2.
  ExpectNear(arc.children[0].position, {0.2f, 0, 0});
  ExpectNear(arc.children[1].position, {0, 0, 0.2f});
  ExpectNear(arc.children[2].position, {-0.2f, 0, 0});
  EXPECT_NEAR(arc.children[1].rotation.y, 0, 1e-4f) << "faced along the arc";
  EXPECT_NEAR(arc.children[0].rotation.y, 90, 1e-4f);
  ASSERT_EQ(s.pieces[2].children.size(), 1u);
  // With one copy there is no step to divide into, so it stands at "from" and the far "to" has no
  // effect.
  ExpectNear(s.pieces[2].children[0].position, {0.2f, 0, 0});
  EXPECT_EQ(s.pieces[2].mover->myType, "2c");
}

TEST(StageLoader, ABoardsWallsFrameItsSidesAndFarEnd) {
  StageDef s = MustParse(R"({"pieces": [{"kind": "board", "name": "b", "size": [1, 0.04, 2], "walls": true},
    {"kind": "board", "walls": {"height": 0.2, "thickness": 0.04, "top": false}}, {"kind": "board", "walls": false}]})");
  const std::vector<PieceDef>& walls = s.pieces[0].children;
  ASSERT_EQ(walls.size(), 3u);
  EXPECT_EQ(walls[0].name, "b.left");
  // Walls stand outside the board: half its width of 1 plus half the default thickness of 0.03
  // gives 0.5 + 0.015 = 0.515. The far wall follows the same sum along z, 1 + 0.015 = 1.015.
  ExpectNear(walls[0].position, {-0.515f, 0, 0});
  ExpectNear(walls[0].size, {0.03f, 0.1f, 2});
  ExpectNear(walls[1].position, {0.515f, 0, 0});
  ExpectNear(walls[2].position, {0, 0, 1.015f});
  // The far wall also covers the ends of the side walls, so it is 1 + 2 * 0.03 = 1.06 wide.
  ExpectNear(walls[2].size, {1.06f, 0.1f, 0.03f});
  EXPECT_EQ(walls[2].source, "Test.json: pieces[0].walls.top");
  ASSERT_EQ(s.pieces[1].children.size(), 2u) << "no top wall";
  ExpectNear(s.pieces[1].children[1].size, {0.04f, 0.2f, 1.7f});
  EXPECT_TRUE(s.pieces[2].children.empty());
}

TEST(StageLoader, AVariantStartsFromItsBaseStage) {
  Files files;
  files.texts["Base"] = R"({"idea": "base", "world": {"gradientTop": "FF0000", "ballStartZ2": 0.6},
    "pieces": [{"kind": "board", "name": "board"}, {"kind": "gate", "name": "gate"},
               {"kind": "peg", "name": "peg"}, {"kind": "key"}]})";
  // Removal comes first and leaves board, gate and key. The new gate then takes the old one's
  // place, and the bumper, whose name is free by now, is added at the end, which makes four
  // pieces.
  files.texts["Variant"] = R"({"extends": "Base", "world": {"ballStartZ2": 0.7}, "remove": ["peg"],
    "pieces": [{"kind": "gate", "name": "gate", "doubler": {"value": 4}}, {"kind": "bumper", "name": "peg"}]})";
  std::string error;
  std::optional<StageDef> s = files.Loader().Load("Variant", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->path, "Variant");
  EXPECT_EQ(s->idea, "base");
  EXPECT_FLOAT_EQ(s->world.gradientTop.r, 1.0f) << "unwritten world fields stay the base's";
  EXPECT_FLOAT_EQ(s->world.ballStartZ2, 0.7f);
  ASSERT_EQ(s->pieces.size(), 4u);
  EXPECT_EQ(s->pieces[1].doubler->doubleAmt, 4) << "a piece named like a base piece replaces it in place";
  // The source tells where the piece was written, index 0 in the variant, and not its place in the
  // merged list, which is 1.
  EXPECT_EQ(s->pieces[1].source, "Variant.json: pieces[0]");
  EXPECT_EQ(s->pieces[2].kind, PieceKind::Key);
  EXPECT_EQ(s->pieces[3].kind, PieceKind::Bumper) << "removed first, so the same name is a new piece";
}

TEST(StageLoader, MalformedFilesAreRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* label;
    const char* text;
    const char* message;
  };
  // A message gives the file, the path to the field and the reason; a mistake in a row's piece is
  // named once, not once per copy. Many of these texts also lack pieces, so a field's own error
  // has to be reported ahead of "pieces: missing". In the same way the deeply nested text must
  // fail on its depth before its top level is found to be no object. The rows of rows keep each
  // count within 64, but 64 * 64 makes 4096 pegs, past the limit of 2000.
  const Case cases[] = {
      {"gate value out of range",
       R"({"pieces": [{"kind": "board"}, {"kind": "wall"}, {"kind": "wall"}, {"kind": "peg"},
          {"kind": "gate", "doubler": {"value": 1}}]})",
       "World3b.json: pieces[4].doubler.value: expected an integer from 2 to 100"},
      {"a decimal where an integer belongs", R"({"pieces": [{"kind": "gate", "doubler": {"value": 3.0}}]})",
       "World3b.json: pieces[0].doubler.value: expected an integer from 2 to 100"},
      {"not JSON", R"({"pieces": [)", "World3b.json: not valid JSON"},
      {"top level not an object", "[]", "World3b.json: expected an object"},
      {"unknown top-level member", R"({"peices": []})", "World3b.json: peices: unknown field"},
      {"no pieces", R"({"idea": "an empty sky", "world": {"isBoss": true}})", "World3b.json: pieces: missing"},
      {"an empty list of pieces", R"({"pieces": []})", "World3b.json: pieces: missing"},
      {"misspelt component field", R"({"pieces": [{"kind": "gate", "doubler": {"valeu": 3}}]})",
       "World3b.json: pieces[0].doubler.valeu: unknown field"},
      {"kind missing", R"({"pieces": [{"at": [0, 0]}]})", "World3b.json: pieces[0].kind: missing"},
      {"unknown kind", R"({"pieces": [{"kind": "trampoline"}]})",
       "World3b.json: pieces[0].kind: expected one of"},
      {"colour with a hash", R"({"world": {"gradientTop": "#FF671F"}})",
       "World3b.json: world.gradientTop: expected a 6-digit hex colour"},
      {"colour not hex", R"({"world": {"levelBarColor": "FF67GG"}})",
       "World3b.json: world.levelBarColor: expected"},
      {"boolean as a number", R"({"world": {"isBoss": 1}})",
       "World3b.json: world.isBoss: expected true or false"},
      {"position far away", R"({"pieces": [{"kind": "peg", "at": [0, 100]}]})",
       "World3b.json: pieces[0].at: expected"},
      {"position of four numbers", R"({"pieces": [{"kind": "peg", "at": [0, 0, 0, 0]}]})",
       "World3b.json: pieces[0].at:"},
      {"size of zero", R"({"pieces": [{"kind": "peg", "size": [0, 1, 1]}]})",
       "World3b.json: pieces[0].size: expected"},
      {"scale of zero", R"({"pieces": [{"kind": "peg", "scale": 0}]})",
       "World3b.json: pieces[0].scale: expected"},
      {"rotation as text", R"({"pieces": [{"kind": "peg", "rot": "up"}]})",
       "World3b.json: pieces[0].rot: expected"},
      {"force size between", R"({"pieces": [{"kind": "gate", "doubler": {"forceSize": 0}}]})",
       "World3b.json: pieces[0].doubler.forceSize: expected -1 or a number"},
      {"wind direction unknown", R"({"pieces": [{"kind": "zone", "force": {"direction": "up"}}]})",
       "World3b.json: pieces[0].force.direction: expected"},
      {"lock of zero", R"({"pieces": [{"kind": "zone", "lockZone": {"amount": 0}}]})",
       "World3b.json: pieces[0].lockZone.amount: expected an integer from 1 to 500"},
      {"mover not a name", R"({"pieces": [{"kind": "bar", "mover": 12}]})",
       "World3b.json: pieces[0].mover: expected"},
      {"funnel narrower at the top",
       R"({"pieces": [{"kind": "funnel", "funnel": {"topRadius": 0.1, "bottomRadius": 0.2}}]})",
       "World3b.json: pieces[0].funnel.bottomRadius: expected less than topRadius"},
      {"size of a funnel", R"({"pieces": [{"kind": "funnel", "size": [1, 1, 1]}]})",
       "World3b.json: pieces[0].size: set by the funnel settings"},
      {"walls on a peg", R"({"pieces": [{"kind": "peg", "walls": true}]})",
       "World3b.json: pieces[0].walls: only a board takes walls"},
      {"dish settings on a funnel", R"({"pieces": [{"kind": "funnel", "dish": {}}]})",
       "World3b.json: pieces[0].dish: only a dish piece"},
      {"error inside a child",
       R"({"pieces": [{"kind": "group", "children": [{"kind": "peg"}, {"kind": "peg", "color": 3}]}]})",
       "World3b.json: pieces[0].children[1].color: expected"},
      {"error inside a row's piece", R"({"pieces": [{"kind": "row", "count": 2, "from": [0, 0], "to": [1, 0],
          "piece": {"kind": "gate", "doubler": {"value": 101}}}]})",
       "World3b.json: pieces[0].piece.doubler.value: expected an integer from 2 to 100"},
      {"row without an end",
       R"({"pieces": [{"kind": "row", "count": 2, "from": [0, 0], "piece": {"kind": "peg"}}]})",
       "World3b.json: pieces[0].to: missing"},
      {"row too long",
       R"({"pieces": [{"kind": "row", "count": 65, "from": [0, 0], "to": [1, 0], "piece": {"kind": "peg"}}]})",
       "World3b.json: pieces[0].count: expected an integer from 1 to 64"},
      {"row piece placed by hand", R"({"pieces": [{"kind": "row", "count": 2, "from": [0, 0], "to": [1, 0],
          "piece": {"kind": "peg", "at": [0, 0]}}]})",
       "World3b.json: pieces[0].piece.at: set by the row"},
      {"rows of rows past the piece limit",
       R"({"pieces": [{"kind": "row", "count": 64, "from": [0, 0], "to": [1, 0],
          "piece": {"kind": "row", "count": 64, "from": [0, 0], "to": [1, 0], "piece": {"kind": "peg"}}}]})",
       "World3b.json: pieces[0]: more than 2000 pieces"},
      {"nesting far past any stage", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
       "World3b.json: nested deeper than 24"},
      {"remove an unknown piece", R"({"remove": ["ghost"]})", "World3b.json: remove[0]: expected the name"},
      {"extends nothing", R"({"extends": "Nowhere"})",
       "World3b.json: extends: Nowhere.json: no such stage file"},
      {"extends a bad name", R"({"extends": "../World0a"})",
       "World3b.json: extends: \"../World0a\": not a stage name"},
  };
  Files files;
  StageLoader loader = files.Loader();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    EXPECT_FALSE(loader.Parse("World3b", c.text, &error));
    // Searching backwards from position 0 can match at the start alone, so this tests a prefix and
    // a message in the table may stop before a long list of choices.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(StageLoader, PiecesNestedTooDeepAreRefused) {
  std::string text = R"({"kind": "peg"})", path;
  // Counting down to 0 inclusive wraps the peg in one group more than the limit: 7 groups for a
  // limit of 6, which puts the peg at depth 7. That is about 17 levels of JSON, still under the
  // general limit of 24, so it is the rule for pieces that refuses it.
  for (int depth = StageLoader::kMaxChildDepth; depth >= 0; --depth)
    text = R"({"kind": "group", "children": [)" + text + "]}";
  std::string error;
  EXPECT_FALSE(StageLoader(nullptr).Parse("Deep", R"({"pieces": [)" + text + "]}", &error));
  for (int depth = 0; depth <= StageLoader::kMaxChildDepth + 1; ++depth)
    path += depth ? ".children[0]" : "pieces[0]";
  EXPECT_EQ(error, "Deep.json: " + path + ": pieces nested deeper than 6");
}

TEST(StageLoader, BrokenBasesAndLoopsAreRefused) {
  Files files;
  // Both files exist and extend each other, so what stops the loader is its limit on how many
  // stages deep a chain may go.
  files.texts["A"] = R"({"extends": "B"})";
  files.texts["B"] = R"({"extends": "A"})";
  files.texts["Bad"] = R"({"pieces": [{"kind": "gate", "doubler": {"value": 0}}]})";
  files.texts["OnBad"] = R"({"extends": "Bad"})";
  // 40 rows of 30 make 1200 pegs, which is allowed in one stage. Bigger adds the same again to its
  // base, 2400 in all, so the limit has to be checked on the merged stage too.
  const std::string big =
      R"({"kind": "row", "count": 40, "from": [0, 0], "to": [1, 0], "piece": {"kind": "row",
      "count": 30, "from": [0, 0], "to": [1, 0], "piece": {"kind": "peg"}}})";
  files.texts["Big"] = R"({"pieces": [)" + big + "]}";
  files.texts["Bigger"] = R"({"extends": "Big", "pieces": [)" + big + "]}";
  StageLoader loader = files.Loader();
  std::string error;
  EXPECT_FALSE(loader.Load("A", &error));
  EXPECT_NE(error.find("stages deep (a loop?)"), std::string::npos) << error;
  EXPECT_FALSE(loader.Load("OnBad", &error));
  // An error in a base is passed on whole behind the name of the file that extends it, so both
  // files can be found.
  EXPECT_EQ(error,
            "OnBad.json: extends: Bad.json: pieces[0].doubler.value: expected an integer from 2 to 100");
  EXPECT_TRUE(loader.Load("Big", &error)) << error;
  EXPECT_FALSE(loader.Load("Bigger", &error));
  EXPECT_EQ(error, "Bigger.json: pieces: more than 2000 pieces with the base stage's");
  EXPECT_FALSE(loader.Load("Missing", &error));
  EXPECT_EQ(error, "Missing.json: no such stage file");
}

TEST(StageLoader, PlayFallsBackToTheFallbackStage) {
  Files files;
  files.texts["World9c"] = R"({"idea": "fallback", "pieces": [{"kind": "board"}]})";
  files.texts["Good"] = R"({"idea": "good", "pieces": [{"kind": "board"}]})";
  files.texts["Broken"] = R"({"idea": 3})";
  StageLoader loader = files.Loader();
  // Empties the log so that the check on its history below sees just what this test causes.
  plk::Log::Reset();
  ASSERT_TRUE(loader.LoadForPlay("Good"));
  EXPECT_EQ(loader.LoadForPlay("Good")->idea, "good");
  ASSERT_TRUE(loader.LoadForPlay("World5a"));
  EXPECT_EQ(loader.LoadForPlay("World5a")->idea, "fallback");
  EXPECT_TRUE(plk::Log::History().empty()) << "a stage that does not exist falls back silently";
  // The path is that of the stage really loaded, not of the one asked for. This comes after the
  // check for an empty log, because a refused file, unlike a missing one, is logged.
  EXPECT_EQ(loader.LoadForPlay("Broken")->path, "World9c");
  EXPECT_TRUE(plk::Log::Contains("Stage refused: Broken.json: idea: expected a text of 1 to 200 characters"));
  // The loader above reads the map afresh, so from here on there is no fallback, and LoadForPlay
  // returns an empty optional when the name asked for gives no stage either.
  files.texts.erase("World9c");
  EXPECT_FALSE(loader.LoadForPlay("Good/../x"));
}
