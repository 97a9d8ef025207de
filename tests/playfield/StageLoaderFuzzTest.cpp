/*
 * Feeds damaged stage text to StageLoader::Parse and checks that it either yields a stage or
 * refuses with a message, without crashing. The damage comes in three forms: real files cut short
 * at successive lengths, real files with random edits, and a hand-written list of extreme inputs.
 * LoadsOrRefuses is the common judge of the three, and it passes what does load on to the
 * validator. The random edits come from one fixed seed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/FileIO.h"
#include "playfield/StageLoader.h"
#include "playfield/StageValidator.h"

namespace {

// Loads a mutated text as `path` with the real stage files behind it for "extends". Whatever
// the text, the result is a stage (which the validator must also survive) or a message that
// names the file; under the sanitizers any overrun or overflow fails the run.
bool LoadsOrRefuses(const StageLoader& loader, const std::string& path, const std::string& text) {
  std::string error;
  std::optional<StageDef> stage = loader.Parse(path, text, &error);
  if (stage) {
    // The list of problems is dropped: a mutated stage may well be unsound, and what counts here
    // is that the check returns.
    StageValidator::Check(*stage);
    return true;
  }
  EXPECT_EQ(error.rfind(path + ".json: ", 0), 0u) << error;
  return false;
}

// Takes the text by value, so the caller's original stays whole for the next round. Makes 1 to 4
// edits, and stops early if an erase has emptied the text, because pick(0) would wrap n - 1 round
// to the largest size_t.
std::string Mutate(std::string text, std::mt19937& rng) {
  static const char* const kTokens[] = {"[",
                                        "]",
                                        "{",
                                        "}",
                                        "\"",
                                        ",",
                                        ":",
                                        "-",
                                        "0",
                                        "1e999",
                                        "-1e999",
                                        "null",
                                        "true",
                                        "99999999999999999999",
                                        "0.0",
                                        "-0",
                                        "\\u0000",
                                        "[[[[",
                                        "\"kind\"",
                                        "\"row\"",
                                        "\"extends\": \"World0a\"",
                                        "{\"kind\": \"group\", \"children\": ["};
  // The distribution includes both ends, hence n - 1; n must be at least 1.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits && !text.empty(); ++e) {
    size_t at = pick(text.size());
    switch (pick(5)) {
      case 0:
        text[at] = static_cast<char>(pick(256));
        break;
      case 1:
        text.insert(at, kTokens[pick(std::size(kTokens))]);
        break;
      case 2:
        // erase stops at the end of the text, so a count that runs past it is harmless.
        text.erase(at, 1 + pick(16));
        break;
      case 3:
        // substr makes its own copy before insert runs, so the text can be spliced into itself.
        text.insert(at, text.substr(pick(text.size()), 1 + pick(64)));
        break;
      default: {
        // Swap a digit for another number, the likeliest hand-editing slip.
        size_t digit = text.find_first_of("0123456789", at);
        // pick(2000) gives 0 to 1999, so the new number lies from -1000 to 999. One digit is
        // replaced, not the whole number: 12 with its 1 swapped for 345 becomes 3452. With no
        // digit from `at` onwards the text stays as it is.
        if (digit != std::string::npos)
          text.replace(digit, 1, std::to_string(static_cast<int>(pick(2000)) - 1000));
      }
    }
  }
  return text;
}

}  // namespace

TEST(StageLoaderFuzz, TruncatedFilesAreRefusedWithoutCrashing) {
  StageLoader loader;
  for (const char* path : {"World0c", "World9c", "Boss0"}) {
    SCOPED_TRACE(path);
    std::optional<std::string> text = plk::FileIO::ReadText(StageLoader::FilePath(path));
    ASSERT_TRUE(text);
    // Cuts stop at the last character that is not white space. A cut beyond it would lose only
    // trailing blanks and leave a complete file, which would rightly load.
    size_t last = text->find_last_not_of(" \n\r\t");
    ASSERT_NE(last, std::string::npos);
    for (size_t n = 0; n <= last; ++n)
      EXPECT_FALSE(LoadsOrRefuses(loader, path, text->substr(0, n))) << "a cut at " << n << " still loaded";
  }
}

TEST(StageLoaderFuzz, MutatedFilesLoadOrAreRefusedWithoutCrashing) {
  StageLoader loader;
  // One generator runs on through the four files, so adding or reordering paths changes the edits
  // made to the later ones.
  std::mt19937 rng(20261223);
  // The two counts add up to 4 files times 1500 texts, 6000 in all.
  int loaded = 0, refused = 0;
  for (const char* path : {"World0a", "World0c", "World9c", "Boss0"}) {
    SCOPED_TRACE(path);
    std::optional<std::string> text = plk::FileIO::ReadText(StageLoader::FilePath(path));
    ASSERT_TRUE(text);
    for (int i = 0; i < 1500; ++i) (LoadsOrRefuses(loader, path, Mutate(*text, rng)) ? loaded : refused) += 1;
  }
  // Both sides are exercised: stages the validator must survive and files the loader refuses.
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 100);
}

TEST(StageLoaderFuzz, HostileShapesAreRefusedWithoutCrashing) {
  StageLoader loader;
  // These aim at nesting depth, file size, number range and piece count: the three nested rows of
  // 64 alone ask for 64 * 64 * 64 = 262144 pegs. The last text is joined from pieces because a NUL
  // inside a plain literal would end the string there.
  const std::string hostile[] = {
      std::string(200000, '['),
      std::string(100000, '{'),
      "{\"pieces\": [" + std::string(50000, '"') + "]}",
      std::string(StageLoader::kMaxFileBytes + 1, ' '),
      R"({"pieces": [{"kind": "row", "count": 64, "from": [0, 0], "to": [1, 0], "piece": {"kind": "row", "count": 64,
          "from": [0, 0], "to": [1, 0], "piece": {"kind": "row", "count": 64, "from": [0, 0], "to": [1, 0],
          "piece": {"kind": "peg"}}}}]})",
      R"({"world": {"ballStartZ2": 1e999}})",
      R"({"pieces": [{"kind": "gate", "doubler": {"value": 99999999999999999999}}]})",
      R"({"pieces": [{"kind": "gate", "doubler": {"value": -9223372036854775808}}]})",
      R"({"extends": "World0a", "remove": ["board", "board"]})",
      R"({"pieces": [{"kind": "row", "count": 64, "from": [0, 0], "to": [0, 0], "piece": {"kind": "gate", "doubler": {"value": 100}}}]})",
      std::string("{\"idea\": \"") + '\0' + "\"}",
  };
  // The result is ignored, since either outcome is acceptable; a refusal must still begin with
  // Hostile.json.
  for (const std::string& text : hostile) LoadsOrRefuses(loader, "Hostile", text);
}
