#include "playfield/StageValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

#include "platform/NumberText.h"

namespace {

using plk::Quat;
using plk::Vec3;

// Slack for the depth comparisons in BoundSearch, so that rounding does not hide a gate that
// begins right where the ball is.
constexpr float kEps = 0.001f;
constexpr float kMinBoardWidth = 0.6f, kMaxBoardWidth = 3.0f;
constexpr float kMinBoardLength = 0.8f, kMaxBoardLength = 4.0f;
// Beyond these the bound is the plain product of all gates: safe, if loose.
constexpr size_t kMaxSearchedGates = 32;
// With lifts or moving gates the search must tell apart which gates were passed, so the number of
// states can double with each further gate. The limit of 32 above must not grow either: the search
// keeps one bit per gate in a 32-bit mask.
constexpr size_t kMaxSearchedGatesWithLifts = 16;
// Calls answered from the memo count towards this as well.
constexpr int kSearchBudget = 1 << 20;  // states visited

// A motion listed here but not in kTurningMotions is treated as sliding, which gives a gate the
// whole board as its reach.
const char* const kMotions[] = {"1c",   "11b",    "boss7a", "15b", "12c", "boss2", "boss4", "14b0",
                                "14b1", "boss10", "3c",     "2c",  "4c",  "17a",   "boss7", "boss8"};

// Entries must also be in kMotions: MotionOf asks IsKnownMotion first, so a name found only here
// would count as no motion.
const char* const kTurningMotions[] = {"1c", "11b", "boss7a", "15b", "2c", "4c", "17a", "boss7", "boss8"};

enum class Motion { None, Turn, Slide };

Motion MotionOf(const PieceDef& p) {
  // An unknown motion counts as standing still here; CheckPieces reports it.
  if (!p.mover || !StageValidator::IsKnownMotion(p.mover->myType)) return Motion::None;
  for (const char* m : kTurningMotions)
    if (p.mover->myType == m) return Motion::Turn;
  return Motion::Slide;
}

// A piece placed in stage space, with the box it fills there and how it may move: with the
// nearest mover among itself and its parents, turning about or sliding with `pivot`.
struct Placed {
  const PieceDef* def;
  Vec3 position;
  Vec3 lo, hi;
  bool inFunnel, inDish;
  Motion motion;
  Vec3 pivot;
  Quat rotation;  // in stage space
  Vec3 size;      // scaled
};

// Finds the axis-aligned box around the eight turned corners. It can be larger than the piece: a 1
// x 1 base turned 45 degrees about y gives about 1.41 x 1.41, so a check built on it may report a
// piece that only comes close.
void Bounds(const PieceDef& p, const Vec3& pos, const Quat& rot, const Vec3& scale, Vec3& lo, Vec3& hi) {
  Vec3 s = Vec3::Scale(p.size, scale);
  float y0 = 0, y1 = s.y;  // standing pieces rise from their origin
  if (p.kind == PieceKind::Board || p.kind == PieceKind::Funnel || p.kind == PieceKind::Dish)
    y0 = -s.y, y1 = 0;
  if (p.kind == PieceKind::Sign || p.kind == PieceKind::Group) y0 = -s.y / 2, y1 = s.y / 2;
  lo = {1e9f, 1e9f, 1e9f};
  hi = -lo;
  // The bits of i choose the corner: bit 0 the x side, bit 1 the y level, bit 2 the z side. For i
  // = 5 that is +x, y0, +z.
  for (int i = 0; i < 8; ++i) {
    Vec3 c{(i & 1 ? 0.5f : -0.5f) * s.x, i & 2 ? y1 : y0, (i & 4 ? 0.5f : -0.5f) * s.z};
    Vec3 w = pos + rot * c;
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
}

void Flatten(const std::vector<PieceDef>& pieces, const Vec3& pos, const Quat& rot, const Vec3& scale,
             const Placed& parent, std::vector<Placed>& out) {
  for (const PieceDef& p : pieces) {
    Vec3 at = pos + rot * Vec3::Scale(p.position, scale);
    Quat turn = rot * Quat::Euler(p.rotation);
    Vec3 s = Vec3::Scale(scale, p.scale);
    Placed placed{&p,
                  at,
                  {},
                  {},
                  parent.inFunnel || p.kind == PieceKind::Funnel,
                  parent.inDish || p.kind == PieceKind::Dish,
                  parent.motion,
                  parent.pivot,
                  turn,
                  Vec3::Scale(p.size, s)};
    if (Motion m = MotionOf(p); m != Motion::None) placed.motion = m, placed.pivot = at;
    Bounds(p, at, turn, s, placed.lo, placed.hi);
    out.push_back(placed);
    Flatten(p.children, at, turn, s, placed, out);
  }
}

std::string Who(const Placed& p) {
  return p.def->source + " (" + PieceKindName(p.def->kind) + ")";
}

// Counts the components of which only one can act on a ball. Wind is not among them, so a zone may
// combine it with a gate.
int Behaviours(const PieceDef& p) {
  return int(p.key.has_value()) + int(p.teleporter.has_value()) + int(p.goal.has_value()) +
         int(p.lockZone.has_value()) + int(p.doubler.has_value());
}

std::vector<Placed> FlattenStage(const StageDef& stage) {
  std::vector<Placed> all;
  Placed root{nullptr, {}, {}, {}, false, false, Motion::None, {}, Quat::Identity(), {1, 1, 1}};
  Flatten(stage.pieces, {}, Quat::Identity(), {1, 1, 1}, root, all);
  return all;
}

// Where a ball can meet a gate. A still gate: when the ball is above its top, leaving it below
// its bottom. A moving gate may be met anywhere in its sweep, at the ball's own depth.
struct GateReach {
  double value;
  float top, bottom;
  bool moving;
};

GateReach Reach(const Placed& g, float boardLo, float boardHi, bool doubled) {
  GateReach r{g.def->doubler->doubleAmt * (doubled ? 2.0 : 1.0), g.hi.z, g.lo.z, g.motion != Motion::None};
  if (g.motion == Motion::Turn) {
    // The gate sweeps a circle around the pivot, with the distance of its origin plus half the
    // diagonal of its box as radius. A gate 0.3 from the pivot with a box of 0.4 x 0.3 has a half
    // diagonal of 0.25 and reaches 0.55 to either side of the pivot's z. When the gate carries the
    // mover itself, the distance is 0.
    float dx = g.position.x - g.pivot.x, dz = g.position.z - g.pivot.z;
    float half =
        0.5f * std::sqrt((g.hi.x - g.lo.x) * (g.hi.x - g.lo.x) + (g.hi.z - g.lo.z) * (g.hi.z - g.lo.z));
    float radius = std::sqrt(dx * dx + dz * dz) + half;
    r.top = g.pivot.z + radius, r.bottom = g.pivot.z - radius;
  } else if (g.motion == Motion::Slide) {
    r.top = boardHi, r.bottom = boardLo;  // slides reach fixed places; assume anywhere
  }
  return r;
}

// A way for a ball to get back up the slope.
struct Lift {
  float enterZ;  // the ball must be at or above this depth to use it
  float exitZ;
};

class BoundSearch {
 public:
  BoundSearch(std::vector<GateReach> gates, std::vector<Lift> lifts)
      : gates_(std::move(gates)), lifts_(std::move(lifts)) {
    for (const GateReach& g : gates_) pathMatters_ = pathMatters_ || g.moving;
    pathMatters_ = pathMatters_ || !lifts_.empty();
  }

  // Nothing when the search would take too long.
  std::optional<double> From(float z) {
    // Once the budget is spent, branches return 1 and the result may be too low to serve as a
    // bound, so it is dropped rather than returned.
    double best = Best(z, 0, true);
    if (visited_ > kSearchBudget) return std::nullopt;
    return best;
  }

 private:
  // The best product still to come for a ball at depth z that has passed the gates in `used`.
  // A lift is taken only after a new gate, so the search ends.
  double Best(float z, uint32_t used, bool mayLift) {
    // With still gates and no lifts every passed gate lies above z: what is to come cannot depend on them.
    Key key{plk::BitCast<uint32_t>(z), pathMatters_ ? used : 0, mayLift};
    if (++visited_ > kSearchBudget) return 1;
    auto found = memo_.find(key);
    if (found != memo_.end()) return found->second;
    double best = 1;
    for (size_t i = 0; i < gates_.size(); ++i) {
      const GateReach& g = gates_[i];
      if (used & (1u << i)) continue;
      if (g.moving ? g.bottom > z + kEps : g.top > z + kEps) continue;
      float after = g.moving ? std::min(z, g.top) : g.bottom;
      best = std::max(best, g.value * Best(after, used | (1u << i), true));
    }
    if (mayLift)
      for (const Lift& l : lifts_)
        if (l.enterZ <= z + kEps && l.exitZ > z + kEps) best = std::max(best, Best(l.exitZ, used, false));
    memo_[key] = best;
    return best;
  }

  std::vector<GateReach> gates_;
  std::vector<Lift> lifts_;
  // True when two balls at the same depth may have different gates left to meet, which makes the
  // passed gates part of the memo key.
  bool pathMatters_ = false;
  using Key = std::tuple<uint32_t, uint32_t, bool>;
  // Looking up z by its exact bits works because depths are copied from the start, gate edges and
  // lift exits and are not the result of arithmetic in the search.
  std::map<Key, double> memo_;
  int visited_ = 0;
};

void CheckBoard(const StageDef& s, const std::vector<Placed>& all, const std::string& file,
                const Placed*& board, std::vector<std::string>& problems) {
  // With several boards, the one with the largest footprint is taken. The pointer leads into all,
  // so that list must not change while it is in use. It stays null when there is no board, and the
  // later checks then skip what depends on it.
  board = nullptr;
  for (const Placed& p : all)
    if (p.def->kind == PieceKind::Board &&
        (!board ||
         (p.hi.x - p.lo.x) * (p.hi.z - p.lo.z) > (board->hi.x - board->lo.x) * (board->hi.z - board->lo.z)))
      board = &p;
  if (!board) {
    problems.push_back(file + ": no board piece");
    return;
  }
  float width = board->hi.x - board->lo.x, length = board->hi.z - board->lo.z;
  if (width < kMinBoardWidth || width > kMaxBoardWidth || length < kMinBoardLength ||
      length > kMaxBoardLength)
    problems.push_back(Who(*board) + ": the board is " + std::to_string(width) + " x " +
                       std::to_string(length) + "; expected 0.6 to 3 wide and 0.8 to 4 long");
  Vec3 drop{kDropX, kDropY, s.world.ballStartZ2};
  // The edges are tested a radius away from the centre, so the whole width of the ball must be
  // over the board.
  if (drop.x - kBallRadius < board->lo.x || drop.x + kBallRadius > board->hi.x ||
      drop.z - kBallRadius < board->lo.z || drop.z + kBallRadius > board->hi.z)
    problems.push_back(file + ": the drop point (0, " + std::to_string(drop.z) + ") is off the board");
  // Compares the board's top with the lowest point of the ball and tolerates an overlap of up to
  // 0.005.
  if (board->hi.y > drop.y - kBallRadius + 0.005f)
    problems.push_back(Who(*board) +
                       ": the board's top is above the drop point; balls would start inside it");
  for (const Placed& p : all) {
    PieceKind k = p.def->kind;
    // A group is skipped because its children have entries of their own; signs and trigger kinds
    // do not count as obstacles.
    if (k == PieceKind::Board || k == PieceKind::Group || k == PieceKind::Sign || IsTriggerKind(k)) continue;
    // The ball is taken as a cube around the drop point, and boxes that merely touch it are not
    // reported.
    if (drop.x + kBallRadius > p.lo.x && drop.x - kBallRadius < p.hi.x && drop.y + kBallRadius > p.lo.y &&
        drop.y - kBallRadius < p.hi.y && drop.z + kBallRadius > p.lo.z && drop.z - kBallRadius < p.hi.z)
      problems.push_back(Who(p) + ": blocks the drop point");
  }
}

void CheckExits(const StageDef& s, const std::vector<Placed>& all, const std::string& file,
                std::vector<std::string>& problems) {
  int funnels = 0, dishes = 0, goalsWithFunnel = 0, goalsWithDish = 0;
  for (const Placed& p : all) {
    funnels += p.def->kind == PieceKind::Funnel;
    dishes += p.def->kind == PieceKind::Dish;
    if (!p.def->goal) continue;
    // A goal inside the dish does not serve the funnel, and the reverse; a goal in neither serves
    // both. A goal on the funnel piece itself has inFunnel set, so it counts for the funnel only.
    goalsWithFunnel += !p.inDish;
    goalsWithDish += !p.inFunnel;
  }
  if (dishes != 1) problems.push_back(file + ": expected one dish, found " + std::to_string(dishes));
  // A boss stage may do without a funnel, while other stages need exactly one. The dish is
  // required in both cases.
  if (s.world.isBoss ? funnels > 1 : funnels != 1)
    problems.push_back(file + ": expected " + (s.world.isBoss ? "at most one funnel" : "one funnel") +
                       ", found " + std::to_string(funnels));
  // Either exit may be the one shown: the dish on the last stage of a level, the funnel before.
  if (!s.world.isBoss && goalsWithFunnel == 0)
    problems.push_back(file + ": no goal while the funnel is shown");
  if (goalsWithDish == 0) problems.push_back(file + ": no goal while the dish is shown");
}

// Balls leave the board over its near (-z) edge; the funnel and the dish must be there to catch them.
void CheckExitPlacement(const std::vector<Placed>& all, const Placed* board,
                        std::vector<std::string>& problems) {
  if (!board) return;
  for (const Placed& p : all) {
    if (p.def->kind != PieceKind::Funnel && p.def->kind != PieceKind::Dish) continue;
    bool below = p.hi.y < board->hi.y;
    // The origin must lie past the edge while the box still reaches back under the board. With the
    // edge at z -1, a dish of radius 0.3 at z -1.2 reaches -0.9 and passes; with radius 0.1 it
    // ends at -1.1 and leaves a gap.
    bool beyondEdge = p.position.z < board->lo.z && p.hi.z > board->lo.z;
    bool centred = p.position.x > board->lo.x && p.position.x < board->hi.x;
    if (!below || !beyondEdge || !centred)
      problems.push_back(Who(p) +
                         ": should hang below the board's near edge, its rim reaching under the board");
  }
}

void CheckPieces(const std::vector<Placed>& all, const Placed* board, std::vector<std::string>& problems) {
  // Filled in a pass of its own, because a teleporter may name a piece that comes later in the
  // list. For a repeated name the first piece stays in the map.
  std::map<std::string, const Placed*> named;
  std::map<std::string, int> targeted;
  for (const Placed& p : all) {
    if (p.def->name.empty()) continue;
    if (!named.emplace(p.def->name, &p).second)
      problems.push_back(Who(p) + ": a second piece named \"" + p.def->name + "\"");
  }
  for (const Placed& p : all) {
    const PieceDef& d = *p.def;
    bool trigger = IsTriggerKind(d.kind);
    if (!trigger && (d.doubler || d.teleporter || d.lockZone || d.key || d.force))
      problems.push_back(
          Who(p) +
          ": gates, teleporters, locks, keys and wind need a trigger piece (gate, goal, zone, pad, key)");
    if (d.goal && !trigger && d.kind != PieceKind::Funnel && d.kind != PieceKind::Dish)
      problems.push_back(Who(p) + ": a goal needs a trigger piece, a funnel or a dish");
    if (Behaviours(d) > 1)
      problems.push_back(
          Who(p) + ": more than one of key, teleporter, goal, lock zone and gate; only the first would act");
    if (d.mover && !StageValidator::IsKnownMotion(d.mover->myType))
      problems.push_back(Who(p) + ": unknown motion \"" + d.mover->myType + "\"");
    // The test below uses the piece's origin and not its box, so a piece may overhang the edge.
    bool onBoardKind = d.kind == PieceKind::Gate || d.kind == PieceKind::Zone || d.kind == PieceKind::Pad ||
                       d.kind == PieceKind::Key;
    if (board && onBoardKind &&
        (p.position.x < board->lo.x || p.position.x > board->hi.x || p.position.z < board->lo.z ||
         p.position.z > board->hi.z))
      problems.push_back(Who(p) + ": lies off the board");
    if (d.teleporter && d.teleporter->isIn()) {
      // The target must exist, carry a teleporter and be an exit itself, so an entrance that leads
      // to another entrance is reported.
      auto exit = named.find(d.teleporter->outTeleport);
      if (exit == named.end() || !exit->second->def->teleporter || exit->second->def->teleporter->isIn())
        problems.push_back(Who(p) + ": teleports to \"" + d.teleporter->outTeleport +
                           "\", which is not a teleporter exit");
      else
        targeted[d.teleporter->outTeleport] += 1;
    }
  }
  // Needs the loop above to have seen all entrances first. An exit without a name is reported too,
  // as no entrance can target it.
  for (const Placed& p : all)
    if (p.def->teleporter && !p.def->teleporter->isIn() && !targeted.count(p.def->name))
      problems.push_back(Who(p) + ": a teleporter exit no entrance leads to");
}

// Whether a point lies inside a still box-shaped solid (wall, block, bar), in its own frame.
bool InsideBox(const Placed& solid, const Vec3& point) {
  Vec3 local = solid.rotation.Conjugate() * (point - solid.position);
  const Vec3& s = solid.size;
  return std::abs(local.x) < s.x / 2 && std::abs(local.z) < s.z / 2 && local.y > 0 && local.y < s.y;
}

// A gate's copies are born anywhere across its width, resting on its base: a still gate that
// reaches into a wall or a block would give copies born inside it, which the solid then throws
// out wherever it likes, often off the board.
void CheckGateBirths(const std::vector<Placed>& all, std::vector<std::string>& problems) {
  constexpr int kSamples = 16;
  for (const Placed& g : all) {
    if (!g.def->doubler || g.def->kind != PieceKind::Gate || g.motion != Motion::None) continue;
    float room = std::max(0.0f, g.size.x / 2 - kBallRadius);
    for (const Placed& solid : all) {
      PieceKind k = solid.def->kind;
      if ((k != PieceKind::Wall && k != PieceKind::Block && k != PieceKind::Bar) || solid.motion != Motion::None)
        continue;
      bool inside = false;
      for (int i = 0; i <= kSamples && !inside; ++i) {
        float across = -room + 2 * room * float(i) / kSamples;
        inside = InsideBox(solid, g.position + g.rotation * Vec3{across, kBallRadius, 0});
      }
      if (inside) problems.push_back(Who(g) + ": reaches into " + Who(solid) + "; copies would be born inside it");
    }
  }
}

}  // namespace

bool StageValidator::IsKnownMotion(const std::string& myType) {
  return std::find(std::begin(kMotions), std::end(kMotions), myType) != std::end(kMotions);
}

double StageValidator::LiveBallBound(const StageDef& stage, bool doubledGates) {
  std::vector<Placed> all = FlattenStage(stage);
  // The range a sliding gate is assumed to cover: at least -1 to 1, widened to take in all boards.
  float boardLo = -1, boardHi = 1;
  for (const Placed& p : all)
    if (p.def->kind == PieceKind::Board)
      boardLo = std::min(boardLo, p.lo.z), boardHi = std::max(boardHi, p.hi.z);
  std::vector<GateReach> gates;
  std::vector<Lift> lifts;
  std::map<std::string, const Placed*> named;
  for (const Placed& p : all)
    if (!p.def->name.empty()) named.emplace(p.def->name, &p);
  for (const Placed& p : all) {
    const PieceDef& d = *p.def;
    // Only the first behaviour of a piece acts on a ball; a gate is the last in that order.
    if (d.doubler && Behaviours(d) == 1) gates.push_back(Reach(p, boardLo, boardHi, doubledGates));
    // The lift can be used from the piece's lower edge upwards, since a ball higher up can still
    // roll down to it. Exits further down the slope need no test here, because the search skips
    // lifts that do not raise the ball.
    if (d.teleporter && d.teleporter->isIn() && Behaviours(d) == 1) {
      auto exit = named.find(d.teleporter->outTeleport);
      if (exit != named.end()) lifts.push_back({p.lo.z, exit->second->position.z});
    }
    // Wind along +z pushes up the slope, as far as the top of its zone.
    if (d.force) {
      // Along z, vertical wind is driven by forceAmount and wind in both directions by
      // forceAmount2. Zero or negative values make no lift.
      const ForceMoverDef& f = *d.force;
      bool up = (f.forceDirection == "vertical" && f.forceAmount > 0) ||
                (f.forceDirection == "both" && f.forceAmount2 > 0);
      if (up) lifts.push_back({p.lo.z, p.hi.z});
    }
  }
  // The fallback bound, used when there are too many gates or the search gives up. A path counts a
  // gate at most once, so it cannot exceed this product. Without gates it is 1.
  double product = 1;
  bool anyMoving = false;
  for (const GateReach& g : gates) product *= g.value, anyMoving = anyMoving || g.moving;
  if (gates.size() > (lifts.empty() && !anyMoving ? kMaxSearchedGates : kMaxSearchedGatesWithLifts))
    return product;
  return BoundSearch(std::move(gates), std::move(lifts)).From(stage.world.ballStartZ2).value_or(product);
}

std::vector<std::string> StageValidator::Check(const StageDef& stage) {
  std::vector<std::string> problems;
  const std::string file = stage.path + ".json";
  std::vector<Placed> all = FlattenStage(stage);
  const Placed* board = nullptr;
  CheckBoard(stage, all, file, board, problems);
  CheckExits(stage, all, file, problems);
  CheckExitPlacement(all, board, problems);
  CheckPieces(all, board, problems);
  CheckGateBirths(all, problems);
  // The double-multiplier reward is never offered on a boss stage.
  for (bool doubled : {false, !stage.world.isBoss}) {
    double bound = LiveBallBound(stage, doubled), cap = doubled ? kMaxBallsFromOneDoubled : kMaxBallsFromOne;
    if (bound > cap) {
      problems.push_back(file + ": one ball can become " + std::to_string(static_cast<long long>(bound)) +
                         (doubled ? " balls with doubled gates" : " balls") + "; keep it at most " +
                         std::to_string(static_cast<long long>(cap)));
      break;
    }
  }
  return problems;
}
