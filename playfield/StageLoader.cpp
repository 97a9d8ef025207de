/*
 * Turns the JSON text of a stage into a StageDef or a single error message. The public calls all
 * end in ParseAt; when a stage extends another, ParseAt calls LoadAt, which fetches the base's
 * text through source_ and calls ParseAt again, with extendsDepth bounding that recursion. The
 * base's finished StageDef is the starting value, and the file's own world, removals and pieces
 * are then applied over it in that order. Field failures collect in one StageFields per file, and
 * a failed stage is dropped whole, never returned half-read.
 */
#include "playfield/StageLoader.h"

#include <cmath>

#include "platform/FileIO.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "playfield/StageFields.h"
#include "playfield/StagePieceReader.h"

using plk::Json;

namespace {

constexpr float kPlaceLimit = StagePieceReader::kPlaceLimit;
constexpr size_t kNameLength = StagePieceReader::kNameLength;
constexpr size_t kMaxConfetti = 8;

// The parser builds trees recursively; a file nested deeper than any stage needs is refused
// before it is parsed, so a hostile file cannot exhaust the stack.
bool NestingWithin(std::string_view text, int maxDepth) {
  // Brackets inside strings are text and do not count. {"a":[1]} reaches depth 2; with a limit of
  // 24 the 24th open bracket passes and the 25th is refused.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}')
      --depth;
  }
  return true;
}

// LoadAt and LoadForPlay check this before calling source_, since the default source builds a file
// path from the name. Dots and slashes are refused, so a name cannot point outside the stages
// folder.
bool IsStageName(const std::string& path) {
  if (path.empty() || path.size() > kNameLength) return false;
  for (char c : path)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// `w` may already hold the base stage's world, so members absent here keep the inherited values.
// On failure it can be partly written; ParseAt then discards the stage.
bool ReadWorld(StageFields& f, const Json& j, WorldDef& w) {
  const std::string path = "world";
  if (!f.Object(j, path,
                {"gradientTop", "gradientBottom", "levelBarColor", "ballStartZ2", "isBoss", "isAlwaysReset",
                 "confetti", "at", "rot"}) ||
      !f.Color(j, "gradientTop", path, w.gradientTop) ||
      !f.Color(j, "gradientBottom", path, w.gradientBottom) ||
      !f.Color(j, "levelBarColor", path, w.levelBarColor) ||
      !f.Float(j, "ballStartZ2", path, -kPlaceLimit, kPlaceLimit, w.ballStartZ2) ||
      !f.Bool(j, "isBoss", path, w.isBoss) || !f.Bool(j, "isAlwaysReset", path, w.isAlwaysReset) ||
      !f.Vec3(j, "at", path, kPlaceLimit, false, w.position) || !f.Rotation(j, "rot", path, w.rotation))
    return false;
  if (const Json* c = j.Find("confetti")) {
    std::string cpath = StageFields::Member(path, "confetti");
    if (!c->isArray() || c->size() > kMaxConfetti)
      return f.Fail(cpath, "expected a list of up to " + std::to_string(kMaxConfetti) + " colours");
    // A given list replaces the inherited one instead of adding to it, so an empty list leaves no
    // colours.
    w.confettiColors.clear();
    for (const Json& item : c->items()) {
      plk::Color col;
      if (!item.isString() || !StageFields::ParseHexColor(item.asString(), col))
        return f.Fail(cpath, "expected 6-digit hex colours without \"#\", such as \"FF671F\"");
      w.confettiColors.push_back(col);
    }
  }
  return true;
}

// The first of `pieces[0, end)` with this name, or `end`.
size_t FindByName(const std::vector<PieceDef>& pieces, size_t end, const std::string& name) {
  // An empty name matches nothing, so unnamed pieces can be neither replaced nor removed by name.
  for (size_t i = 0; i < end; ++i)
    if (!name.empty() && pieces[i].name == name) return i;
  return end;
}

}  // namespace

StageLoader::StageLoader()
    : source_([](const std::string& path) { return plk::FileIO::ReadText(FilePath(path)); }) {}

// An empty function is accepted: both places that call source_ test it first and treat it as
// having no file.
StageLoader::StageLoader(FileSource source) : source_(std::move(source)) {}

std::string StageLoader::FilePath(const std::string& path) {
  return plk::Resources::AssetPath("stages/" + FileName(path));
}

std::optional<StageDef> StageLoader::Load(const std::string& path, std::string* error) const {
  return LoadAt(path, error, 0);
}

std::optional<StageDef> StageLoader::LoadForPlay(const std::string& path) const {
  std::string error;
  // Calls source_ and ParseAt directly because Load reports a missing file and a malformed one
  // alike, and only the malformed one is to be logged here.
  if (IsStageName(path) && source_) {
    if (std::optional<std::string> text = source_(path)) {
      if (std::optional<StageDef> stage = ParseAt(path, *text, &error, 0)) return stage;
      plk::Log::Error("Stage refused: " + error);
    }
  }
  std::optional<StageDef> fallback = Load(kFallbackStage, &error);
  if (!fallback) plk::Log::Error("Stage refused: " + error);
  return fallback;
}

std::optional<StageDef> StageLoader::Parse(const std::string& path, std::string_view text,
                                           std::string* error) const {
  return ParseAt(path, text, error, 0);
}

std::optional<StageDef> StageLoader::LoadAt(const std::string& path, std::string* error,
                                            int extendsDepth) const {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return std::nullopt;
  };
  if (!IsStageName(path))
    return fail("\"" + path.substr(0, kNameLength) + "\": not a stage name (letters, digits, _)");
  std::optional<std::string> text = source_ ? source_(path) : std::nullopt;
  if (!text) return fail(FileName(path) + ": no such stage file");
  return ParseAt(path, *text, error, extendsDepth);
}

std::optional<StageDef> StageLoader::ParseAt(const std::string& path, std::string_view text,
                                             std::string* error, int extendsDepth) const {
  StageFields f(FileName(path));
  // For failures found here rather than by a StageFields reader; going through Fail gives them the
  // same file and field prefix. `failed` passes on a message already recorded.
  auto refuse = [&](const std::string& field, const std::string& what) -> std::optional<StageDef> {
    f.Fail(field, what);
    if (error) *error = f.error();
    return std::nullopt;
  };
  auto failed = [&]() -> std::optional<StageDef> {
    if (error) *error = f.error();
    return std::nullopt;
  };
  // The cheap checks come first: size bounds the nesting scan, and both run before the recursive
  // parser sees the text.
  if (text.size() > kMaxFileBytes) return refuse("", "larger than 1 MiB");
  if (!NestingWithin(text, kMaxNesting))
    return refuse("", "nested deeper than " + std::to_string(kMaxNesting));
  std::string parseError;
  std::optional<Json> doc = Json::Parse(text, &parseError);
  if (!doc) return refuse("", "not valid JSON (" + parseError + ")");
  if (!f.Object(*doc, "", {"idea", "extends", "remove", "world", "pieces"})) return failed();

  StageDef stage;
  if (const Json* base = doc->Find("extends")) {
    if (!base->isString()) return refuse("extends", "expected a stage name such as \"World0a\"");
    // The first file has depth 0, so depths 0 to 3 may extend and depth 4 may not: a chain holds
    // at most five files, and a stage extending itself stops there.
    if (extendsDepth >= kMaxExtendsDepth)
      return refuse("extends", "more than " + std::to_string(kMaxExtendsDepth) + " stages deep (a loop?)");
    // The base's message is nested in this file's, as in "A.json: extends: B.json: no such stage
    // file".
    std::string baseError;
    std::optional<StageDef> b = LoadAt(base->asString(), &baseError, extendsDepth + 1);
    if (!b) return refuse("extends", baseError);
    stage = std::move(*b);
  }
  // Set after the move above, which would otherwise leave the base's path here.
  stage.path = path;
  if (!f.Text(*doc, "idea", "", 200, stage.idea)) return failed();
  if (const Json* w = doc->Find("world"); w && !ReadWorld(f, *w, stage.world)) return failed();

  if (const Json* remove = doc->Find("remove")) {
    if (!remove->isArray()) return refuse("remove", "expected a list of piece names");
    for (size_t i = 0; i < remove->size(); ++i) {
      const Json& name = (*remove)[i];
      // Only top-level pieces are searched, and a non-string entry takes the not-found value. Each
      // hit is erased at once, so listing a name twice fails unless two pieces bear it.
      size_t at = name.isString() ? FindByName(stage.pieces, stage.pieces.size(), name.asString())
                                  : stage.pieces.size();
      if (at == stage.pieces.size())
        return refuse(StageFields::Item("remove", i), "expected the name of a piece of the base stage");
      stage.pieces.erase(stage.pieces.begin() + static_cast<long>(at));
    }
  }
  if (const Json* pieces = doc->Find("pieces")) {
    if (!pieces->isArray()) return refuse("pieces", "expected a list of pieces");
    StagePieceReader reader(f, FileName(path));
    // Fixed before the loop so that new pieces are matched against the base's only. With 5 base
    // pieces, one appended at index 5 is never replaced by a later namesake.
    const size_t fromBase = stage.pieces.size();
    for (size_t i = 0; i < pieces->size(); ++i) {
      std::vector<PieceDef> read;
      if (!reader.Read((*pieces)[i], StageFields::Item("pieces", i), 0, read)) return failed();
      // A piece named like one of the base stage's takes its place; others are added.
      size_t at = FindByName(stage.pieces, fromBase, read.front().name);
      // The whole piece is swapped, not merged, and keeps its place in the order.
      if (at < fromBase)
        stage.pieces[at] = std::move(read.front());
      else
        stage.pieces.push_back(std::move(read.front()));
    }
  }
  // Without pieces there is no goal: such a stage could never be won.
  if (stage.pieces.empty()) return refuse("pieces", "missing: a stage needs its pieces");
  // Checks the merged total, since the reader saw only this file's pieces: 1500 from the base plus
  // 600 new ones is refused.
  if (PieceCount(stage.pieces) > kMaxPieces)
    return refuse("pieces", "more than " + std::to_string(kMaxPieces) + " pieces with the base stage's");
  return stage;
}
