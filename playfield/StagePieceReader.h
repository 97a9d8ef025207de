#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"
#include "playfield/StageDef.h"
#include "playfield/StageFields.h"

// Reads the pieces of one stage file: plain pieces with their components and children, and
// the rows and arcs that expand into groups of copies. Counts every piece before making it.
class StagePieceReader {
 public:
  static constexpr float kPlaceLimit = 10;  // stage units; anything farther is a typo
  static constexpr float kSizeLimit = 10;
  static constexpr size_t kNameLength = 40;
  static constexpr size_t kLabelLength = 24;

  StagePieceReader(StageFields& fields, std::string file) : f_(fields), file_(std::move(file)) {}

  // Appends the piece at `path` (one plain piece, or the group a row or arc makes) to `out`.
  bool Read(const plk::Json& j, const std::string& path, int depth, std::vector<PieceDef>& out);

 private:
  bool Count(int pieces, const std::string& path);
  bool ReadCommon(const plk::Json& j, const std::string& path, PieceDef& p);
  bool ReadShape(const plk::Json& j, const std::string& path, PieceDef& p);
  bool ReadComponents(const plk::Json& j, const std::string& path, PieceDef& p);
  bool ReadMover(const plk::Json& j, const std::string& path, PieceDef& p);
  bool ReadWalls(const plk::Json& j, const std::string& path, PieceDef& board);
  // `true` turns a component on with its defaults, `false` off (also one its kind implies); an
  // object is checked against `known` and handed back in `body`.
  template <typename T>
  bool Switch(const plk::Json& j, std::string_view key, const std::string& path, std::optional<T>& slot,
              std::initializer_list<std::string_view> known, const plk::Json*& body);
  bool ReadGenerator(const plk::Json& j, const std::string& path, int depth, bool arc,
                     std::vector<PieceDef>& out);

  StageFields& f_;
  std::string file_;
  int count_ = 0;
};
