/*
 * Builds a PieceDef tree from the JSON of a stage piece. Read starts from the defaults of the
 * piece's kind, lets the helpers overwrite what the file mentions, and recurses into children;
 * rows and arcs go to ReadGenerator, which reads its template through Read and copies it. A
 * failure is recorded in the shared StageFields and comes back as false through the callers, so a
 * partly filled piece is not appended. One reader must serve all pieces of a file, since count_
 * adds up across calls to Read.
 */
#include "playfield/StagePieceReader.h"

#include <cmath>

#include "playfield/StageLoader.h"

using plk::Json;

// Appends the piece at `path` (one plain piece, or the group a row or arc makes) to `out`.
bool StagePieceReader::Read(const Json& j, const std::string& path, int depth, std::vector<PieceDef>& out) {
  // Top-level pieces are at depth 0 and depth 6 is the deepest accepted. The template of a row or
  // arc uses up a level too.
  if (depth > StageLoader::kMaxChildDepth)
    return f_.Fail(path, "pieces nested deeper than " + std::to_string(StageLoader::kMaxChildDepth));
  if (!j.isObject()) return f_.Fail(path, "expected an object");
  const Json* kindJson = j.Find("kind");
  if (!kindJson) return f_.Fail(StageFields::Member(path, "kind"), "missing");
  std::string kind = kindJson->isString() ? kindJson->asString() : "";
  // Rows and arcs branch off before the kind lookup because they accept a different set of
  // members.
  if (kind == "row" || kind == "arc") return ReadGenerator(j, path, depth, kind == "arc", out);
  std::optional<PieceKind> k = PieceKindFromName(kind);
  if (!k)
    return f_.Fail(
        StageFields::Member(path, "kind"),
        "expected one of board, wall, block, peg, bumper, ramp, bar, funnel, dish, gate, goal, zone, "
        "pad, key, sign, group, row, arc");
  PieceDef p = DefaultPiece(*k);
  // StageValidator puts this text in its messages to point at the piece, as in "World0a.json:
  // pieces[2]".
  p.source = file_ + ": " + path;
  // A child is placed relative to its parent, so without "at" it sits on the parent's origin. The
  // kind's default position is kept for top-level pieces only.
  if (depth > 0) p.position = {};
  // ReadWalls measures the board, so ReadShape must have set its size first. Members that suit
  // only some kinds pass this list and are refused in ReadShape or ReadWalls.
  if (!f_.Object(j, path,
                 {"kind",  "name",   "at",        "rot",       "scale",    "size",  "color",      "finish",
                  "label", "funnel", "dish",      "doubler",   "mover",    "force", "teleporter", "lockZone",
                  "key",   "goal",   "flipScale", "meshAdder", "children", "walls"}) ||
      !ReadCommon(j, path, p) || !ReadShape(j, path, p) || !ReadComponents(j, path, p) ||
      !ReadWalls(j, path, p))
    return false;
  if (const Json* children = j.Find("children")) {
    std::string cpath = StageFields::Member(path, "children");
    if (!children->isArray()) return f_.Fail(cpath, "expected a list of pieces");
    for (size_t i = 0; i < children->size(); ++i)
      if (!Read((*children)[i], StageFields::Item(cpath, i), depth + 1, p.children)) return false;
  }
  // Adds the piece itself; its children and walls have been counted by now.
  if (!Count(1, path)) return false;
  out.push_back(std::move(p));
  return true;
}

// Counts pieces before they are made, so that rows of rows cannot blow up.
bool StagePieceReader::Count(int pieces, const std::string& path) {
  // The total covers the whole file and is not lowered again. The largest single step, 63 more
  // copies of a template already held to 2000 pieces plus the group, is 126001, well inside int.
  count_ += pieces;
  if (count_ > StageLoader::kMaxPieces)
    return f_.Fail(path, "more than " + std::to_string(StageLoader::kMaxPieces) + " pieces in the stage");
  return true;
}

bool StagePieceReader::ReadCommon(const Json& j, const std::string& path, PieceDef& p) {
  // With "at": [0.2, 0.5] the piece goes to x 0.2 and z 0.5 and keeps the y it started with.
  if (!f_.Text(j, "name", path, kNameLength, p.name) ||
      !f_.Vec3(j, "at", path, kPlaceLimit, true, p.position) || !f_.Rotation(j, "rot", path, p.rotation) ||
      !f_.Scale(j, "scale", path, p.scale) || !f_.Color(j, "color", path, p.color))
    return false;
  // A value that is not a string is treated like an unknown finish, so both give the same message.
  if (const Json* v = j.Find("finish")) {
    std::optional<Finish> finish = v->isString() ? FinishFromName(v->asString()) : std::nullopt;
    if (!finish)
      return f_.Fail(StageFields::Member(path, "finish"),
                     "expected one of matte, glossy, rubber, ice, glass");
    p.finish = *finish;
  }
  return f_.Text(j, "label", path, kLabelLength, p.label);
}

bool StagePieceReader::ReadShape(const Json& j, const std::string& path, PieceDef& p) {
  if (j.Has("size")) {
    // These two kinds get their size from their settings at the end of this method, so a size
    // given here would be overwritten without notice.
    if (p.kind == PieceKind::Funnel || p.kind == PieceKind::Dish)
      return f_.Fail(StageFields::Member(path, "size"), std::string("set by the ") + PieceKindName(p.kind) +
                                                            " settings (radius, height or depth)");
    // Read into a copy, so p.size changes only once all three numbers pass. The lower bound is
    // tested here because Vec3 is given just one limit.
    plk::Vec3 s = p.size;
    std::string what = "expected [x, y, z] with numbers from 0.001 to " + StageFields::Number(kSizeLimit);
    if (!f_.Vec3(j, "size", path, kSizeLimit, false, s)) return false;
    if (s.x < 0.001f || s.y < 0.001f || s.z < 0.001f) return f_.Fail(StageFields::Member(path, "size"), what);
    p.size = s;
  }
  if (const Json* v = j.Find("funnel")) {
    std::string fp = StageFields::Member(path, "funnel");
    if (p.kind != PieceKind::Funnel) return f_.Fail(fp, "only a funnel piece takes funnel settings");
    FunnelParams& m = p.funnel;
    if (!f_.Object(*v, fp, {"topRadius", "bottomRadius", "height", "wall"}) ||
        !f_.Float(*v, "topRadius", fp, 0.05f, 3, m.topRadius) ||
        !f_.Float(*v, "bottomRadius", fp, 0.02f, 3, m.bottomRadius) ||
        !f_.Float(*v, "height", fp, 0.02f, 3, m.height) || !f_.Float(*v, "wall", fp, 0.002f, 0.2f, m.wall))
      return false;
    // Compared after both reads, so a radius left out takes part with its default. A file that
    // gives only a topRadius no larger than the default bottomRadius is refused too.
    if (m.bottomRadius >= m.topRadius)
      return f_.Fail(StageFields::Member(fp, "bottomRadius"), "expected less than topRadius");
  }
  if (const Json* v = j.Find("dish")) {
    std::string dp = StageFields::Member(path, "dish");
    if (p.kind != PieceKind::Dish) return f_.Fail(dp, "only a dish piece takes dish settings");
    if (!f_.Object(*v, dp, {"radius", "depth"}) || !f_.Float(*v, "radius", dp, 0.05f, 3, p.dish.radius) ||
        !f_.Float(*v, "depth", dp, 0.01f, 1, p.dish.depth))
      return false;
  }
  // Done even when no settings were given, so that size agrees with the radii in use. A topRadius
  // of 0.5 and a height of 0.3 give the box 1 x 0.3 x 1, from which StageValidator works out its
  // bounds.
  if (p.kind == PieceKind::Funnel) p.size = {p.funnel.topRadius * 2, p.funnel.height, p.funnel.topRadius * 2};
  if (p.kind == PieceKind::Dish) p.size = {p.dish.radius * 2, p.dish.depth, p.dish.radius * 2};
  return true;
}

// A board's "walls" frame it: one along each side and, unless "top" is false, one across its far
// end, standing on its surface. They become its first children.
bool StagePieceReader::ReadWalls(const Json& j, const std::string& path, PieceDef& board) {
  const Json* v = j.Find("walls");
  if (!v) return true;
  std::string wp = StageFields::Member(path, "walls");
  if (board.kind != PieceKind::Board) return f_.Fail(wp, "only a board takes walls");
  // Used for "walls": true and for members an object leaves out. The value false means the same as
  // no "walls" at all.
  float height = 0.1f, thickness = 0.03f;
  bool top = true;
  if (v->isBool()) {
    if (!v->asBool()) return true;
  } else if (!f_.Object(*v, wp, {"height", "thickness", "top"}) ||
             !f_.Float(*v, "height", wp, 0.01f, 1, height) ||
             !f_.Float(*v, "thickness", wp, 0.005f, 0.2f, thickness) || !f_.Bool(*v, "top", wp, top)) {
    return false;
  }
  // Wall centres lie half a thickness outside the board, so the inner faces meet its edges and no
  // playing width is lost. For a board 1.2 wide and walls 0.03 thick, halfX is 0.6 + 0.015 =
  // 0.615.
  float halfX = board.size.x / 2 + thickness / 2, halfZ = board.size.z / 2 + thickness / 2;
  struct Side {
    const char* name;
    plk::Vec3 at, size;
  };
  // Positions are relative to the board. The far wall is two thicknesses wider than the board (1.2
  // + 0.06 = 1.26), which closes the corners behind the side walls. Nothing stands at the near -z
  // edge, where balls leave.
  const Side sides[] = {
      {"left", {-halfX, 0, 0}, {thickness, height, board.size.z}},
      {"right", {halfX, 0, 0}, {thickness, height, board.size.z}},
      {"top", {0, 0, halfZ}, {board.size.x + 2 * thickness, height, thickness}},
  };
  std::vector<PieceDef> walls;
  for (const Side& side : sides) {
    if (!top && std::string(side.name) == "top") continue;
    PieceDef wall = DefaultPiece(PieceKind::Wall);
    wall.source = board.source + ".walls." + side.name;
    // Walls of an unnamed board get no name here, since two such boards would otherwise produce
    // the same names.
    if (!board.name.empty()) wall.name = board.name + "." + side.name;
    wall.position = side.at;
    wall.size = side.size;
    walls.push_back(std::move(wall));
  }
  if (!Count(static_cast<int>(walls.size()), wp)) return false;
  board.children.insert(board.children.begin(), walls.begin(), walls.end());
  return true;
}

bool StagePieceReader::ReadMover(const Json& j, const std::string& path, PieceDef& p) {
  const Json* v = j.Find("mover");
  if (!v) return true;
  // Only the form is checked here; StageValidator::CheckPieces reports names that are not known
  // motions. ReadGenerator uses this method as well, to move a whole group.
  if (!v->isString() || v->asString().empty() || v->asString().size() > 16)
    return f_.Fail(StageFields::Member(path, "mover"), "expected a motion name such as \"2c\"");
  p.mover = StaticMoverDef{v->asString()};
  return true;
}

template <typename T>
bool StagePieceReader::Switch(const Json& j, std::string_view key, const std::string& path,
                              std::optional<T>& slot, std::initializer_list<std::string_view> known,
                              const Json*& body) {
  // After a true return, a non-null body means that slot holds a value, which is why callers may
  // write through it without a further test. Absent and boolean members leave body null.
  body = nullptr;
  const Json* v = j.Find(key);
  if (!v) return true;
  if (v->isBool()) {
    // For true, emplace replaces whatever the kind had put in the slot with plain defaults, unlike
    // the object form below.
    if (v->asBool())
      slot.emplace();
    else
      slot.reset();
    return true;
  }
  if (!f_.Object(*v, StageFields::Member(path, key), known)) return false;
  // A component that the kind already switched on keeps its values, and the object changes just
  // the members it lists.
  if (!slot) slot.emplace();
  body = v;
  return true;
}

bool StagePieceReader::ReadComponents(const Json& j, const std::string& path, PieceDef& p) {
  // Shared by the calls to Switch below. Switch resets it on entry, so no body carries over from
  // the previous component.
  const Json* b = nullptr;
  std::string cp = StageFields::Member(path, "doubler");
  if (!Switch(j, "doubler", path, p.doubler, {"value", "forceSize"}, b)) return false;
  if (b) {
    if (!f_.Int(*b, "value", cp, 2, 100, p.doubler->doubleAmt)) return false;
    if (const Json* fs = b->Find("forceSize")) {
      // Two separate ranges are allowed, which a single Float call cannot express. A value that is
      // not a number becomes 0, which lies outside both and is refused by the same test.
      double d = fs->isNumber() ? fs->asDouble() : 0;
      if (!(d == -1 || (d >= 0.01 && d <= 0.5)))
        return f_.Fail(StageFields::Member(cp, "forceSize"), "expected -1 or a number from 0.01 to 0.5");
      p.doubler->forceSize = static_cast<float>(d);
    }
  }
  if (!ReadMover(j, path, p)) return false;
  cp = StageFields::Member(path, "force");
  if (!Switch(j, "force", path, p.force, {"direction", "amount", "amount2", "arrows"}, b)) return false;
  if (b) {
    if (const Json* d = b->Find("direction")) {
      std::string s = d->isString() ? d->asString() : "";
      if (s != "vertical" && s != "horizontal" && s != "both")
        return f_.Fail(StageFields::Member(cp, "direction"),
                       "expected \"vertical\", \"horizontal\" or \"both\"");
      p.force->forceDirection = s;
    }
    // StageValidator reads the push along z from amount when the direction is vertical and from
    // amount2 when it is both; a positive value there pushes balls up the slope.
    if (!f_.Int(*b, "amount", cp, -1000, 1000, p.force->forceAmount) ||
        !f_.Int(*b, "amount2", cp, -1000, 1000, p.force->forceAmount2) ||
        !f_.Int(*b, "arrows", cp, 0, 8, p.force->arrows))
      return false;
  }
  // Only the text is stored. The target may come later in the file, so StageValidator looks it up
  // on the finished stage.
  if (!Switch(j, "teleporter", path, p.teleporter, {"to"}, b)) return false;
  if (b &&
      !f_.Text(*b, "to", StageFields::Member(path, "teleporter"), kNameLength, p.teleporter->outTeleport))
    return false;
  if (!Switch(j, "lockZone", path, p.lockZone, {"amount"}, b)) return false;
  if (b && !f_.Int(*b, "amount", StageFields::Member(path, "lockZone"), 1, 500, p.lockZone->lockAmt))
    return false;
  // With an empty member list, {} switches these on as true does, and an object with any member is
  // refused.
  if (!Switch(j, "key", path, p.key, {}, b) || !Switch(j, "goal", path, p.goal, {}, b)) return false;
  if (!Switch(j, "flipScale", path, p.flipScale, {"scaleX"}, b)) return false;
  if (b && !f_.Bool(*b, "scaleX", StageFields::Member(path, "flipScale"), p.flipScale->scaleX)) return false;
  if (!Switch(j, "meshAdder", path, p.meshAdder, {"convex"}, b)) return false;
  if (b && !f_.Bool(*b, "convex", StageFields::Member(path, "meshAdder"), p.meshAdder->isConvex))
    return false;
  return true;
}

// A row places `count` copies of its piece evenly from `from` to `to`; an arc places them on a
// circle of `radius` from angle `from` to `to` (degrees, 0 = +x, 90 = +z). Both become a group.
bool StagePieceReader::ReadGenerator(const Json& j, const std::string& path, int depth, bool arc,
                                     std::vector<PieceDef>& out) {
  // The group takes only a name, a placement and a mover, so the copies move together; looks and
  // other components belong to the template.
  PieceDef group = DefaultPiece(PieceKind::Group);
  group.source = file_ + ": " + path;
  if (depth > 0) group.position = {};
  bool ok = arc ? f_.Object(j, path,
                            {"kind", "name", "at", "rot", "mover", "count", "radius", "from", "to", "face",
                             "piece"})
                : f_.Object(j, path, {"kind", "name", "at", "rot", "mover", "count", "from", "to", "piece"});
  if (!ok || !f_.Text(j, "name", path, kNameLength, group.name) ||
      !f_.Vec3(j, "at", path, kPlaceLimit, true, group.position) ||
      !f_.Rotation(j, "rot", path, group.rotation))
    return false;
  if (!ReadMover(j, path, group)) return false;
  int count = 0;
  if (!j.Has("count")) return f_.Fail(StageFields::Member(path, "count"), "missing");
  if (!f_.Int(j, "count", path, 1, StageLoader::kMaxGenerated, count)) return false;
  const Json* tpl = j.Find("piece");
  std::string tpath = StageFields::Member(path, "piece");
  if (!tpl) return f_.Fail(tpath, "missing");
  // Refused because the loop below sets the position of the copies and would discard it.
  if (tpl->isObject() && tpl->Has("at"))
    return f_.Fail(StageFields::Member(tpath, "at"), "set by the " + std::string(arc ? "arc" : "row"));
  // Receives the template, which may itself be a row or arc. Reading it counts it once, so the
  // count added afterwards is for the other copies and the group: a template of 3 pieces with
  // count 5 adds 4 * 3 + 1 = 13 to those 3, giving 16.
  std::vector<PieceDef> one;
  if (!Read(*tpl, tpath, depth + 1, one)) return false;
  // The template stands for the first copy.
  if (!Count((count - 1) * PieceCount(one) + 1, path)) return false;

  plk::Vec3 from, to;
  // Without settings an arc is a half circle of radius 0.3. A row has no default ends and is
  // refused when one is absent.
  float radius = 0.3f, fromDeg = 0, toDeg = 180;
  bool face = false;
  if (arc) {
    if (!f_.Float(j, "radius", path, 0.01f, kPlaceLimit, radius) ||
        !f_.Float(j, "from", path, -720, 720, fromDeg) || !f_.Float(j, "to", path, -720, 720, toDeg) ||
        !f_.Bool(j, "face", path, face))
      return false;
  } else {
    for (const char* key : {"from", "to"})
      if (!j.Has(key)) return f_.Fail(StageFields::Member(path, key), "missing");
    if (!f_.Vec3(j, "from", path, kPlaceLimit, true, from) || !f_.Vec3(j, "to", path, kPlaceLimit, true, to))
      return false;
  }
  for (int i = 0; i < count; ++i) {
    // A single copy sits at the start, which also avoids dividing by zero. Otherwise both ends are
    // used: count 5 gives t = 0, 0.25, 0.5, 0.75 and 1. On an arc from 0 to 360 the last copy
    // therefore lands on the first; four evenly spaced copies need 0 to 270.
    float t = count == 1 ? 0.0f : float(i) / float(count - 1);
    PieceDef p = one.front();
    // The index goes on the copy itself, so messages and teleporter targets can tell "exit.0" from
    // "exit.1". Pieces inside the copy keep the template's source and names.
    p.source = file_ + ": " + tpath + "#" + std::to_string(i);
    if (!p.name.empty()) p.name += "." + std::to_string(i);
    if (arc) {
      // With "face", the copy at 90 degrees, out on +z, gets no extra turn because its x axis
      // already runs along the circle there, while the copy at 0 degrees gets 90. The turn is
      // added to the template's own rotation.
      float a = (fromDeg + (toDeg - fromDeg) * t) * plk::kDeg2Rad;
      p.position = {radius * std::cos(a), 0, radius * std::sin(a)};
      // Turn the piece so its x axis runs along the arc.
      if (face) p.rotation.y += 90 - (fromDeg + (toDeg - fromDeg) * t);
    } else {
      p.position = plk::Lerp(from, to, t);
    }
    group.children.push_back(std::move(p));
  }
  out.push_back(std::move(group));
  return true;
}
