#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "playfield/StageDef.h"

// Reads stage files into StageDefs. A file that is not valid JSON, has an unknown member or a
// value out of range is refused with one message naming the file and the field:
//   "World3b.json: pieces[4].doubler.value: expected an integer from 2 to 100"
// Any input, however broken, gives either a stage or such a message.
class StageLoader {
 public:
  // Text of the file for a resource path, or nothing when there is none.
  using FileSource = std::function<std::optional<std::string>(const std::string& path)>;

  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr int kMaxNesting = 24;      // JSON depth; deeper files are refused unread
  static constexpr int kMaxChildDepth = 6;    // pieces inside pieces
  static constexpr int kMaxPieces = 2000;     // after rows and arcs are expanded
  static constexpr int kMaxGenerated = 64;    // pieces one row or arc may make
  static constexpr int kMaxExtendsDepth = 4;  // a variant of a variant of ...

  // Reads assets/stages/<path>.json.
  StageLoader();
  explicit StageLoader(FileSource source);

  // "World0a" -> the stage, or nothing with `error` filled.
  std::optional<StageDef> Load(const std::string& path, std::string* error) const;
  // What a stage build uses: the stage at `path`; when there is no such file, silently the
  // fallback stage; when the file is malformed, one error line in the log and the fallback.
  // Nothing only when the fallback itself cannot be read.
  std::optional<StageDef> LoadForPlay(const std::string& path) const;
  static constexpr const char* kFallbackStage = "World9c";

  // The same for text already in hand; `path` names it in messages and resolves "extends".
  std::optional<StageDef> Parse(const std::string& path, std::string_view text, std::string* error) const;

  // Where a resource path's file lives under the assets folder.
  static std::string FilePath(const std::string& path);
  static std::string FileName(const std::string& path) { return path + ".json"; }

 private:
  std::optional<StageDef> ParseAt(const std::string& path, std::string_view text, std::string* error,
                                  int extendsDepth) const;
  std::optional<StageDef> LoadAt(const std::string& path, std::string* error, int extendsDepth) const;

  FileSource source_;
};
