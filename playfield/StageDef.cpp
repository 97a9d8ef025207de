/*
 * Keeps the defaults of every piece kind and surface finish in constant tables and answers lookups
 * on them. DefaultPiece copies a kind's row into a fresh PieceDef, then switches on the components
 * that kind implies. Kinds are found by searching for their row, so row order is free, while
 * finishes are indexed by enum value and depend on order.
 */
#include "playfield/StageDef.h"

namespace {

struct KindRow {
  PieceKind kind;
  const char* name;
  plk::Vec3 size;
  plk::Color color;
  Finish finish;
  bool trigger;
};

// Splits 0xRRGGBB into channels from 0 to 1 with alpha fixed at 1: 0xFF9500 gives 255, 149 and 0,
// so about (1, 0.584, 0).
constexpr plk::Color Rgb(int hex) {
  return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, 1};
}

// A new PieceKind needs a row here, since size, colour, name and trigger flag are all read from
// it.
const KindRow kKinds[] = {
    {PieceKind::Board, "board", {1.1f, 0.04f, 1.7f}, Rgb(0xF4F1EA), Finish::Matte, false},
    {PieceKind::Wall, "wall", {0.03f, 0.1f, 0.3f}, Rgb(0xFFFFFF), Finish::Glossy, false},
    {PieceKind::Block, "block", {0.1f, 0.06f, 0.1f}, Rgb(0x7A5CFA), Finish::Glossy, false},
    {PieceKind::Peg, "peg", {0.024f, 0.08f, 0.024f}, Rgb(0xFFFFFF), Finish::Glossy, false},
    {PieceKind::Bumper, "bumper", {0.08f, 0.06f, 0.08f}, Rgb(0xFF5C8A), Finish::Rubber, false},
    {PieceKind::Ramp, "ramp", {0.2f, 0.04f, 0.2f}, Rgb(0x5AC8FA), Finish::Glossy, false},
    {PieceKind::Bar, "bar", {0.3f, 0.05f, 0.03f}, Rgb(0xFF9500), Finish::Glossy, false},
    {PieceKind::Funnel, "funnel", {0.8f, 0.25f, 0.8f}, Rgb(0xFFFFFF), Finish::Glossy, false},
    {PieceKind::Dish, "dish", {0.9f, 0.08f, 0.9f}, Rgb(0xFFA31A), Finish::Glossy, false},
    {PieceKind::Gate, "gate", {0.2f, 0.12f, 0.04f}, Rgb(0x34C759), Finish::Glass, true},
    {PieceKind::Goal, "goal", {0.3f, 0.1f, 0.1f}, Rgb(0xFFFFFF), Finish::Glass, true},
    {PieceKind::Zone, "zone", {0.3f, 0.02f, 0.3f}, Rgb(0x64D2FF), Finish::Glass, true},
    {PieceKind::Pad, "pad", {0.1f, 0.02f, 0.1f}, Rgb(0xBF5AF2), Finish::Glass, true},
    {PieceKind::Key, "key", {0.06f, 0.06f, 0.02f}, Rgb(0xFFCC00), Finish::Glossy, true},
    {PieceKind::Sign, "sign", {0.2f, 0.1f, 0.01f}, Rgb(0xFFFFFF), Finish::Matte, false},
    {PieceKind::Group, "group", {0, 0, 0}, Rgb(0xFFFFFF), Finish::Matte, false},
};

const KindRow& Row(PieceKind kind) {
  for (const KindRow& r : kKinds)
    if (r.kind == kind) return r;
  // A kind without a row is treated as a board, name included.
  return kKinds[0];
}

// Same order as Finish and as kFinishes; FinishFromName casts the index straight back to the enum,
// and its loop bound of 5 must grow with these tables.
const char* const kFinishNames[] = {"matte", "glossy", "rubber", "ice", "glass"};
// In the order of Finish.
const FinishProperties kFinishes[] = {
    {0.4f, 0.2f, 0.1f, 1.0f},   // matte
    {0.2f, 0.3f, 0.7f, 1.0f},   // glossy
    {0.6f, 0.8f, 0.3f, 1.0f},   // rubber: bumpers
    {0.02f, 0.1f, 0.9f, 1.0f},  // ice
    {0.2f, 0.2f, 0.9f, 0.35f},  // glass: trigger pads and covers
};

}  // namespace

PieceDef DefaultPiece(PieceKind kind) {
  const KindRow& row = Row(kind);
  PieceDef p;
  p.kind = kind;
  p.size = row.size;
  p.color = row.color;
  p.finish = row.finish;
  if (kind == PieceKind::Board) p.position = {0, kStageSurfaceY, 0};
  if (kind == PieceKind::Gate) p.doubler = DoublerDef{};
  // Engaging the optional is what marks the component as present; GoalDef itself carries no data.
  if (kind == PieceKind::Goal || kind == PieceKind::Funnel || kind == PieceKind::Dish) p.goal = GoalDef{};
  if (kind == PieceKind::Key) p.key = KeyDef{};
  return p;
}

const char* PieceKindName(PieceKind kind) {
  return Row(kind).name;
}

// The match is exact, so "Wall" is not found, and the caller gets nullopt rather than the board
// fallback of Row.
std::optional<PieceKind> PieceKindFromName(const std::string& name) {
  for (const KindRow& r : kKinds)
    if (name == r.name) return r.kind;
  return std::nullopt;
}

const char* FinishName(Finish finish) {
  return kFinishNames[static_cast<int>(finish)];
}

FinishProperties PropertiesOf(Finish finish) {
  return kFinishes[static_cast<int>(finish)];
}

std::optional<Finish> FinishFromName(const std::string& name) {
  for (int i = 0; i < 5; ++i)
    if (name == kFinishNames[i]) return static_cast<Finish>(i);
  return std::nullopt;
}

bool IsTriggerKind(PieceKind kind) {
  return Row(kind).trigger;
}

int PieceCount(const std::vector<PieceDef>& pieces) {
  int n = 0;
  // Each piece counts itself plus its subtree, so a group holding two pegs adds 3.
  for (const PieceDef& p : pieces) n += 1 + PieceCount(p.children);
  return n;
}
