#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

// A stage as plain data, read from assets/stages/<path>.json by StageLoader and turned into scene
// objects by the play-field builder. Member initialisers are the defaults a file may leave out.
// Stage space: x to the right, y up out of the board, z up the slope (balls roll towards -z).

// Height of the board's play surface; a ball of scale 0.05 dropped at y -0.036 rests on it.
constexpr float kStageSurfaceY = -0.061f;
// Where every ball of a stage is dropped, before ballStartZ2 supplies the depth.
constexpr float kDropX = 0.0f;
constexpr float kDropY = -0.036f;
constexpr float kBallRadius = 0.025f;  // a fresh ball: scale 0.05 of the unit-diameter sphere

// What a piece looks like and how it collides. The origin of every standing piece is the centre
// of its base, so a piece placed at the surface height stands on the board.
enum class PieceKind {
  Board,   // the floor slab; origin at the centre of its top face
  Wall,    // solid box
  Block,   // solid box with rounded edges
  Peg,     // solid cylinder about y; size = (diameter, height, diameter)
  Bumper,  // bouncy cylinder about y
  Ramp,    // wedge rising towards +z to size.y
  Bar,     // a thin solid box meant to be turned by a mover
  Funnel,  // generated open cone; the World's LevelFunnel
  Dish,    // generated shallow tray; the World's CompleteDish
  Gate,    // trigger box with a coloured panel and a value label
  Goal,    // invisible trigger box
  Zone,    // trigger box drawn as a tinted glass pad (wind, locks)
  Pad,     // trigger disc drawn as a ring (teleporters)
  Key,     // spinning key pickup, a trigger
  Sign,    // flat label or arrow panel facing -z; decoration, no collider
  Group,   // no geometry; holds children (a mover's arm with pegs on it)
};

// Surface finish: drives both the physics material and the shading.
enum class Finish { Matte, Glossy, Rubber, Ice, Glass };

struct FinishProperties {
  float friction;    // combined with the ball's by the mean
  float bounciness;  // 0 = no bounce, 1 = elastic
  float shininess;   // 0 = flat, 1 = mirror-like highlight
  float opacity;     // glass lets the board show through
};

struct FunnelParams {
  float topRadius = 0.4f;
  float bottomRadius = 0.08f;
  float height = 0.25f;
  float wall = 0.01f;
};

struct DishParams {
  float radius = 0.45f;
  float depth = 0.08f;
};

struct DoublerDef {
  int doubleAmt = 2;        // a passing ball ends up as this many balls
  float forceSize = -1.0f;  // -1: balls shrink as usual; otherwise the scale a passing ball takes
};

struct StaticMoverDef {
  std::string myType;  // a motion name: "1c", "boss10", ...
};

struct ForceMoverDef {
  int forceAmount = 0;
  int forceAmount2 = 0;
  std::string forceDirection = "vertical";  // "vertical", "horizontal" or "both"
  int arrows = 3;                           // arrow images lit in turn by ForceArrow
};

struct TeleporterDef {
  // An entrance names its exit piece; an exit names nobody.
  std::string outTeleport;
  bool isIn() const { return !outTeleport.empty(); }
};

struct LockZoneDef {
  int lockAmt = 2;
};

struct KeyDef {};
struct GoalDef {};

struct FlipScaleMeshDef {
  bool scaleX = false;
};

struct MeshAdderDef {
  bool isConvex = false;
};

struct PieceDef {
  PieceKind kind = PieceKind::Block;
  std::string name;    // optional; needed to be a teleporter exit or to be replaced by a variant
  std::string source;  // where it was written: "World0a.json: pieces[3]" (rows add "#2")
  plk::Vec3 position{0, kStageSurfaceY, 0};  // relative to the parent piece, or the stage
  plk::Vec3 rotation;                        // Euler degrees, applied z, x, y
  plk::Vec3 scale{1, 1, 1};
  plk::Vec3 size{0.1f, 0.1f, 0.1f};  // the kind's default unless written
  plk::Color color{1, 1, 1, 1};      // the kind's default unless written
  Finish finish = Finish::Matte;
  std::string label;  // Sign text; gates show their value
  FunnelParams funnel;
  DishParams dish;

  std::optional<DoublerDef> doubler;
  std::optional<StaticMoverDef> mover;
  std::optional<ForceMoverDef> force;
  std::optional<TeleporterDef> teleporter;
  std::optional<LockZoneDef> lockZone;
  std::optional<KeyDef> key;
  std::optional<GoalDef> goal;
  std::optional<FlipScaleMeshDef> flipScale;
  std::optional<MeshAdderDef> meshAdder;

  std::vector<PieceDef> children;
};

// The World component's authored fields.
struct WorldDef {
  plk::Color gradientTop{0x8C / 255.0f, 0xCC / 255.0f, 0xFF / 255.0f, 1};     // "8CCCFF"
  plk::Color gradientBottom{0x33 / 255.0f, 0x73 / 255.0f, 0xD9 / 255.0f, 1};  // "3373D9"
  plk::Color levelBarColor{0xFF / 255.0f, 0xB8 / 255.0f, 0x00 / 255.0f, 1};   // "FFB800"
  float ballStartZ2 = 0.725f;
  bool isBoss = false;
  bool isAlwaysReset = false;
  std::vector<plk::Color> confettiColors;  // empty: the builder's standard mix
  // The stage object's own pose in the scene. Normal stages are moved into place when built;
  // a boss stays where this puts it, so the default is the normal stages' resting pose.
  plk::Vec3 position{0, -0.82f, -4.54f};
  plk::Vec3 rotation{-25.11f, 0, 0};  // Euler degrees
};

struct StageDef {
  std::string path;  // the resource path it was loaded as: "World0a"
  std::string idea;  // one line for designers: what this stage plays with
  WorldDef world;
  std::vector<PieceDef> pieces;  // rows and arcs already expanded
};

// The defaults a kind brings: size, colour, finish and the component it implies.
PieceDef DefaultPiece(PieceKind kind);
const char* PieceKindName(PieceKind kind);
std::optional<PieceKind> PieceKindFromName(const std::string& name);
const char* FinishName(Finish finish);
FinishProperties PropertiesOf(Finish finish);
std::optional<Finish> FinishFromName(const std::string& name);
// Pieces in the list, their children's children included.
int PieceCount(const std::vector<PieceDef>& pieces);
// True for kinds that are trigger volumes (balls pass through them).
bool IsTriggerKind(PieceKind kind);
