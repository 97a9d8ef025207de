/*
 * Fills a DrawList with fixed test pictures. Create loads the font and, given a renderer, uploads
 * the generated meshes and the badge texture; the ids it stores are what the later calls draw
 * with. Build empties the list, then BuildStage poses camera, board, pegs, balls and particles in
 * the world and BuildCanvas draws the interface over them in canvas units. BuildCanvasSheet is a
 * separate still picture that uses only the canvas. Balls are worked out afresh on each call,
 * while the particle systems and their clock live on in the object between frames.
 */
#include "platform/gfx/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx/Icons.h"
#include "platform/gfx/MeshShapes.h"

namespace plk::gfx {
namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// Deterministic scatter for the demo balls.
struct Hash {
  uint32_t s;
  float Next() {
    // Unsigned wrap-around keeps the state in 32 bits. The top 24 bits become a value in [0, 1): a
    // float holds 24 bits exactly, so 1 is not reached. From seed 7 the first result is about
    // 0.239.
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  }
};

const Vec3 kBoardPos{0, 0.12f, 0.3f};
const float kBoardTilt = 25;  // degrees, top leaning away from the camera
const Vec2 kBoardSize{1.1f, 1.6f};

// Takes a pose in the board's own frame (x across, y up the slope, negative z towards the camera)
// to the world. The offset is tilted before kBoardPos is added and localRot acts before the tilt,
// so parts stay fixed to the board if it is moved or tilted.
Mat4 OnBoard(const Vec3& local, const Quat& localRot = {}, const Vec3& scale = {1, 1, 1}) {
  Quat tilt = Quat::Euler(kBoardTilt, 0, 0);
  return Mat4::TRS(kBoardPos + tilt * local, tilt * localRot, scale);
}

}  // namespace

std::unique_ptr<DemoScene> DemoScene::Create(Renderer* r) {
  std::unique_ptr<DemoScene> d(new DemoScene());
  d->latin_ = Font::Load(kLatinFont);
  if (d->latin_) d->latin_->AddFallback(kCjkFont);
  if (r) {
    d->board_ = r->CreateMesh(MeshShapes::RoundedBlock({kBoardSize.x, kBoardSize.y, 0.05f}, 0.02f));
    d->wall_ = r->CreateMesh(MeshShapes::RoundedBlock({0.06f, 1.0f, 0.1f}, 0.025f));
    d->peg_ = r->CreateMesh(MeshShapes::Cylinder(1, 1, 16));
    d->funnel_ = r->CreateMesh(MeshShapes::Funnel(0.34f, 0.09f, 0.22f, 0.012f, 40));
    d->gate_ = r->CreateMesh(MeshShapes::RoundedBlock({1, 1, 1}, 0.12f, 3));
    d->bumper_ = r->CreateMesh(MeshShapes::RoundedBlock({0.22f, 0.05f, 0.08f}, 0.02f));
    // A 64 x 64 picture: diagonal candy stripes in a soft disc, standing in for a sprite.
    std::vector<uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &px[size_t(y * 64 + x) * 4];
        bool stripe = ((x + y) / 8) % 2 == 0;
        float dx = float(x) - 31.5f, dy = float(y) - 31.5f;
        // Opaque inside, fading out across the last unit of the radius: 30 from the centre gives
        // alpha 255, 31 gives 127, and the corners clamp to 0.
        float inside = Clamp01(31.5f - std::sqrt(dx * dx + dy * dy));
        p[0] = stripe ? 255 : 80;
        p[1] = stripe ? 90 : 170;
        p[2] = stripe ? 140 : 255;
        p[3] = uint8_t(inside * 255);
      }
    d->badge_ = r->CreateTexture(px.data(), 64, 64);
  }
  return d;
}

void DemoScene::Build(DrawList& out, float seconds, int w, int h) {
  out.Clear();
  BuildStage(out, seconds);
  BuildCanvas(out, w, h);
}

void DemoScene::BuildStage(DrawList& out, float seconds) {
  Camera& cam = out.camera;
  cam.position = {0, 0.1f, -2.75f};
  cam.rotation = Quat::Euler(3, 0, 0);
  out.lighting.shadowCentre = kBoardPos;
  out.lighting.shadowRadius = 1.15f;
  cam.fovY = 60;
  cam.nearClip = 0.1f;
  cam.farClip = 50;

  // In canvas units and larger than an ordinary canvas, so the window size is not needed here; on
  // 1080 x 1920 only the left 27% and top 48% of the blend show.
  out.background.Gradient({0, 0, 4000, 4000}, HexColor(0x6FCBFF), HexColor(0x8FB8FF), HexColor(0xC59BFF), HexColor(0xA98BFF));

  Material board(HexColor(0xFFFFFF), 0.35f);
  out.AddMesh(board_, board, OnBoard({0, 0, 0}));
  Material wall(HexColor(0xFF5A8A), 0.6f);
  for (float x : {-1.0f, 1.0f}) {
    out.AddMesh(wall_, wall, OnBoard({x * (kBoardSize.x / 2 + 0.01f), 0, -0.03f}, {}, {1, kBoardSize.y, 1}));
  }
  // Scale acts before rotation, so the y scale is still the length after the quarter turn. 1.1 +
  // 0.08 = 1.18 reaches the outer faces of the side walls, which lie at 0.56 + 0.03 = 0.59 either
  // side.
  out.AddMesh(wall_, wall, OnBoard({0, kBoardSize.y / 2, -0.03f}, Quat::Euler(0, 0, 90), {1, kBoardSize.x + 0.08f, 1}));

  // Pegs in staggered rows, standing out of the board towards the camera.
  Material peg(HexColor(0x5B6CFF), 0.8f);
  const Quat pegRot = Quat::Euler(90, 0, 0);
  for (int row = 0; row < 9; ++row) {
    // Centring 9 and 8 pegs on the same spacing shifts odd rows by half a step: x runs to 0.46 in
    // even rows and to 0.4025 in odd ones.
    int n = row % 2 ? 8 : 9;
    for (int i = 0; i < n; ++i) {
      float x = (float(i) - float(n - 1) / 2) * 0.115f;
      float y = 0.58f - float(row) * 0.1f;
      if (row >= 4 && row <= 5 && std::fabs(x) < 0.25f) continue;  // room for the gate
      out.AddMesh(peg_, peg, OnBoard({x, y, -0.055f}, pegRot, {0.026f, 0.06f, 0.026f}));
    }
  }
  Material bumper(HexColor(0xFFC23A), 0.7f);
  bumper.SetColor("_EmissionColor", HexColor(0x3A2200));
  out.AddMesh(bumper_, bumper, OnBoard({-0.32f, -0.42f, -0.05f}, Quat::Euler(0, 0, 18)));
  out.AddMesh(bumper_, bumper, OnBoard({0.32f, -0.42f, -0.05f}, Quat::Euler(0, 0, -18)));

  // The goal funnel under the low end of the board.
  Material funnel(HexColor(0xFF8A3D), 0.8f);
  funnel.SetColor("_EmissionColor", HexColor(0x5A2200));  // stage pieces glow a little, even in shade
  // The opposite turn cancels the board's tilt, so the funnel stands upright in the world while
  // its position still follows the board.
  out.AddMesh(funnel_, funnel, OnBoard({0, -kBoardSize.y / 2 - 0.12f, -0.2f}, Quat::Euler(-kBoardTilt, 0, 0)));

  // Balls on a packed lattice so none overlap: a pile along the low edge, a stream widening as it
  // falls through the pegs. Past one layer's worth, further layers stack towards the camera.
  struct Spot { Vec2 p; float priority; };
  std::vector<Spot> spots;
  // Reseeded on each call, so the balls keep their places from frame to frame.
  Hash rnd{7};
  // 0.866 is the height of an equilateral triangle of side 1: with odd rows shifted by s / 2, each
  // neighbour is 0.054 away, just over the 0.05 ball.
  const float s = 0.054f, rowH = s * 0.866f;
  for (int row = 0; row < 34; ++row)
    for (int col = 0; col < 20; ++col) {
      Vec2 p{-0.515f + float(col) * s + (row % 2 ? s / 2 : 0), -0.745f + float(row) * rowH};
      // The 34 x 20 grid overshoots the board; this trims the top rows and the shifted last
      // column, which would reach 0.538.
      if (p.x > 0.52f || p.y > 0.74f) continue;
      bool nearPeg = false;
      for (int pr = 0; pr < 9 && !nearPeg; ++pr) {
        // The same row layout as the peg loop above; change both together or balls will sit in
        // pegs.
        int n = pr % 2 ? 8 : 9;
        float py = 0.58f - float(pr) * 0.1f;
        for (int pi = 0; pi < n; ++pi) {
          float px = (float(pi) - float(n - 1) / 2) * 0.115f;
          nearPeg = nearPeg || (Vec2{px, py} - p).Length() < 0.04f;
        }
      }
      if (nearPeg || (std::fabs(p.y - 0.12f) < 0.07f && std::fabs(p.x) < 0.26f)) continue;
      // The heap is 0.26 high in the middle, 0.104 at x = 0.4, and no lower than 0.06 at the
      // sides.
      float pile = std::max(0.06f, 0.26f * (1 - std::fabs(p.x) * 1.5f));
      float spread = 0.04f + (0.72f - p.y) * 0.17f;
      float stream = std::exp(-(p.x * p.x) / (spread * spread));
      // Heap spots end between 1.1 and 2, stream spots at no more than 1.4 on the axis and less
      // away from it. The heap therefore fills first in the main, with a ragged border where the
      // ranges meet.
      float priority = p.y < -0.745f + pile ? 2.0f : stream * 1.4f;
      spots.push_back({p, priority - rnd.Next() * 0.9f});
    }
  std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.priority > b.priority; });
  const Color ballColors[] = {HexColor(0xFF3B5C), HexColor(0xFFD23F), HexColor(0x3FA7FF), HexColor(0x39D98A),
                              HexColor(0xB46BFF), HexColor(0xFF8A3D)};
  // The empty check guards the modulo and division by spots.size() below.
  for (int i = 0; i < ballCount_ && !spots.empty(); ++i) {
    // i * 7 steps through the six colours and i / 5 skips one after each five balls: balls 0 to 5
    // take colours 0, 1, 2, 3, 4, 0.
    Material ball(ballColors[(i * 7 + i / 5) % 6], 0.9f);
    ball.SetFloat("_RimPower", 0.5f);
    if (i % 4 == 1) {  // some skins with patterns, turned every which way
      ball.pattern = SkinPattern(1 + (i / 4) % 6);
      ball.SetColor("_SecondColor", i % 8 == 1 ? HexColor(0xFFFFFF) : ballColors[(i * 7 + i / 5 + 3) % 6]);
    }
    const Spot& spot = spots[size_t(i) % spots.size()];
    // Once the spots run out the list starts again from its best one, a layer nearer the camera.
    // With 500 spots, ball 499 is in layer 0 and ball 500 in layer 1.
    int layer = i / int(spots.size());
    Vec3 local{spot.p.x + (layer % 2 ? s / 4 : 0), spot.p.y, -0.052f - float(layer) * 0.046f};
    Quat spin = Quat::Euler(float(i * 37 % 360), float(i * 53 % 360), float(i * 71 % 360));
    out.AddMesh(BuiltinMesh::Ball, ball, OnBoard(local, spin, {0.05f, 0.05f, 0.05f}));
  }

  // A glass gate across the middle, with its value.
  Material gate(HexColor(0x4FE3FF, 0.5f), 0.9f);
  gate.transparent = true;
  gate.SetColor("_EmissionColor", HexColor(0x1A7FA8));
  out.AddMesh(gate_, gate, OnBoard({0, 0.12f, -0.08f}, {}, {0.46f, 0.11f, 0.1f}));
  if (latin_) {
    WorldText label;
    label.font = latin_.get();
    label.text = "3x";
    // Only the origin is transformed, as a text takes a position and not a matrix. z = -0.14 lies
    // just in front of the gate's face at -0.13.
    label.position = OnBoard({0, 0.12f, -0.14f}).TransformPoint({0, 0, 0});
    label.rotation = Quat::Euler(kBoardTilt, 0, 0);
    label.height = 0.11f;
    label.color = HexColor(0xFFFFFF);
    label.outlineColor = HexColor(0x0A6E8C);
    label.outlineWidth = 0.12f;
    out.AddText(label);
    WorldText plus = label;
    plus.text = "+1";
    plus.height = 0.07f;
    plus.outlineColor = HexColor(0x7A2BD1);
    plus.position = OnBoard({0.2f, -0.62f, -0.15f}).TransformPoint({0, 0, 0});
    out.AddText(plus);
    WorldText praise = label;
    praise.text = "AWESOME!";
    praise.height = 0.16f;
    praise.color = HexColor(0xFFD23F);
    praise.outlineColor = HexColor(0xD1305A);
    praise.outlineWidth = 0.13f;
    praise.charSpacing = 3;
    praise.rotation = Quat::Euler(kBoardTilt, 0, -6);
    praise.position = OnBoard({0.02f, -0.28f, -0.3f}).TransformPoint({0, 0, 0});
    out.AddText(praise);
  }

  // Effects: sparks at the gate, confetti over the board, coins out of the funnel, a poof.
  if (effects_.empty() || seconds < effectsTime_) {
    // The systems only step forwards, so the first frame or a jump back in time builds them again
    // and replays from zero.
    effects_.clear();
    effects_.emplace_back(ParticleSystem::Sparks(), 3);
    effects_.back().position = OnBoard({0.0f, 0.12f, -0.1f}).TransformPoint({});
    effects_.emplace_back(ParticleSystem::Confetti(), 5);
    effects_.back().position = OnBoard({0.0f, 0.6f, -0.4f}).TransformPoint({});
    effects_.emplace_back(ParticleSystem::Coins(), 9);
    effects_.back().position = OnBoard({-0.05f, -0.9f, -0.25f}).TransformPoint({});
    effects_.emplace_back(ParticleSystem::Poof(), 11);
    effects_.back().position = OnBoard({0.34f, -0.3f, -0.08f}).TransformPoint({});
    for (ParticleSystem& e : effects_) e.Play();
    effectsTime_ = 0;
  }
  const float step = 1.0f / 60.0f;
  // Catches up in whole steps and leaves any remainder for a later frame. A first call at 2
  // seconds runs about 120 steps; a second call at the same time runs none.
  while (effectsTime_ + step <= seconds) {
    for (ParticleSystem& e : effects_) e.Update(step);
    effectsTime_ += step;
  }
  for (const ParticleSystem& e : effects_) e.AppendTo(out);
}

void DemoScene::BuildCanvas(DrawList& out, int w, int h) {
  CanvasSpace cs = CanvasSpace::For(w, h, out.canvasMatch);
  UiList& ui = out.overlay;
  const float W = cs.width, H = cs.height;
  const Color ink = HexColor(0x2E2A4F), white = HexColor(0xFFFFFF), shadow = HexColor(0x000000, 0.18f);

  // Top bar: current and next level at the ends of a progress bar with three markers.
  const float barY = 205;
  ui.RoundRect({W / 2 - 300, barY - 22, 600, 44}, 22, HexColor(0x000000, 0.2f));
  // 0.488 is the place of the second marker, 0.203 + 0.285, so the bar ends under it.
  ui.RoundRect({W / 2 - 300, barY - 22, 600, 44}, 22, HexColor(0xFF5A8A), {FillMode::Horizontal, 0.488f});
  for (int i = 0; i < 3; ++i) {
    float x = W / 2 - 300 + 600 * (0.203f + 0.285f * float(i));
    ui.Circle({x, barY}, 30, i < 2 ? HexColor(0xFF5A8A) : HexColor(0x000000), {}, 7, white);
  }
  if (latin_) {
    TextStyle num;
    num.size = 54;
    num.color = white;
    for (int side = 0; side < 2; ++side) {
      Vec2 c{W / 2 + (side ? 360.0f : -360.0f), barY};
      ui.Circle(c + Vec2{0, 6}, 66, shadow);
      ui.Circle(c, 66, side ? HexColor(0x8A7BFF) : HexColor(0xFF5A8A), {}, 8, white);
      ui.Text(*latin_, side ? "13" : "12", {c.x - 60, c.y - 40, 120, 80}, num);
    }
    // Gold counter, top right.
    ui.RoundRect({W - 330, 40, 290, 84}, 42, HexColor(0x000000, 0.25f));
    DrawIcon(ui, Icon::Coin, {W - 290, 82}, 92);
    TextStyle gold = num;
    gold.size = 52;
    gold.align = TextAlign::Right;
    ui.Text(*latin_, "1,250", {W - 240, 42, 180, 80}, gold);
    // Stage score.
    TextStyle score = num;
    score.size = 120;
    score.outlineColor = HexColor(0x5B3CC4);
    score.outlineWidth = 0.1f;
    ui.Text(*latin_, "148", {0, 290, W, 150}, score);
  }

  // A pulsing-style call to action with its video marker.
  Rect btn{W / 2 - 310, H - 440, 620, 150};
  ui.SoftShadow({btn.x, btn.y + 24, btn.w, btn.h}, 70, 26, HexColor(0x1A1040, 0.35f));
  ui.RoundRect({btn.x, btn.y + 14, btn.w, btn.h}, 70, HexColor(0x1E8C50));
  ui.RoundRect(btn, 70, HexColor(0x39D98A), {}, 6, HexColor(0xFFFFFF, 0.9f));
  ui.RoundRect({btn.x + 30, btn.y + 16, btn.w - 60, 50}, 25, HexColor(0xFFFFFF, 0.22f));
  DrawIcon(ui, Icon::Video, {btn.x + 110, btn.y + btn.h / 2}, 110, &white);
  if (latin_) {
    TextStyle st;
    st.size = 66;
    st.color = white;
    st.outlineColor = HexColor(0x1E8C50);
    st.outlineWidth = 0.06f;
    ui.Text(*latin_, "CLAIM x3", {btn.x + 150, btn.y, btn.w - 170, btn.h}, st);
    TextStyle small;
    small.size = 44;
    small.color = HexColor(0xFFFFFF, 0.85f);
    ui.Text(*latin_, "No, thanks", {0, H - 270, W, 60}, small);
  }

  // A row of round buttons with the game's icons.
  const Icon row[] = {Icon::Gear, Icon::SoundOn, Icon::Vibration, Icon::RemoveAds, Icon::Key, Icon::Chest,
                      Icon::Present, Icon::HandPointer};
  // Eight buttons across 8.6 slots leave 0.3 of a slot free at each side; centres run from -3.5 to
  // 3.5 slots about the middle.
  const float slot = W / 8.6f;
  for (int i = 0; i < 8; ++i) {
    Vec2 c{W / 2 + (float(i) - 3.5f) * slot, H - 120};
    ui.SoftShadow({c.x - slot * 0.42f, c.y - slot * 0.42f + 8, slot * 0.84f, slot * 0.84f}, slot * 0.42f, 12, shadow);
    ui.Circle(c, slot * 0.42f, white, {}, 5, HexColor(0xDCD6FF));
    DrawIcon(ui, row[i], c, slot * 0.62f, nullptr, latin_.get());
  }
  (void)ink;
}

void DemoScene::BuildCanvasSheet(DrawList& out, int w, int h) {
  out.Clear();
  CanvasSpace cs = CanvasSpace::For(w, h, out.canvasMatch);
  const float W = cs.width;
  // Clear does not reset the camera, so this colour stays on the list until something else sets
  // it.
  out.camera.background = HexColor(0x2E2A4F);
  out.background.Gradient({0, 0, cs.width, cs.height}, HexColor(0xFFF4E6), HexColor(0xFFE9F2), HexColor(0xE6F0FF),
                          HexColor(0xEDE6FF));
  UiList& ui = out.overlay;
  const Icon icons[] = {Icon::Coin,      Icon::Key,       Icon::Chest, Icon::Present, Icon::Gear,       Icon::SoundOn,
                        Icon::SoundOff,  Icon::Vibration, Icon::RemoveAds, Icon::Video, Icon::HandPointer};
  const float cell = W / 4;
  for (int i = 0; i < 11; ++i) {
    Vec2 c{cell * (float(i % 4) + 0.5f), 150 + 250 * float(i / 4)};
    ui.SoftShadow({c.x - 110, c.y - 100, 220, 220}, 40, 18, HexColor(0x2E2A4F, 0.18f));
    ui.RoundRect({c.x - 110, c.y - 110, 220, 220}, 40, HexColor(0xFFFFFF), {}, 4, HexColor(0xE2DDF5));
    DrawIcon(ui, icons[i], c, 170, nullptr, latin_.get());
  }
  // Icons in one colour on buttons.
  const Color white = HexColor(0xFFFFFF);
  // The twelfth cell, left free by the grid of eleven icons: column 3, row 2, at y = 150 + 250 * 2
  // = 650.
  Vec2 b{cell * 3.5f, 650};
  ui.Circle(b, 95, HexColor(0x8A7BFF));
  DrawIcon(ui, Icon::Gear, b, 130, &white);

  // Fills: a bar, a radial cool-down and a ring.
  float y = 860;
  ui.RoundRect({80, y, 560, 56}, 28, HexColor(0x000000, 0.12f));
  ui.RoundRect({80, y, 560, 56}, 28, HexColor(0x39D98A), {FillMode::Horizontal, 0.66f});
  ui.Circle({790, y + 28}, 80, HexColor(0x000000, 0.12f));
  ui.Circle({790, y + 28}, 80, HexColor(0xFFB020), {FillMode::Radial, 0.7f, 0});
  ui.Ring({960, y + 28}, 60, 18, HexColor(0xFF5A8A), {FillMode::Radial, 0.4f, 0});
  // Images: whole, filled from the left, filled round from the top.
  ui.Image(badge_, {560, 1650, 140, 140});
  ui.Image(badge_, {730, 1650, 140, 140}, {1, 1, 1, 1}, {FillMode::Horizontal, 0.5f});
  ui.Image(badge_, {900, 1650, 140, 140}, {1, 1, 1, 1}, {FillMode::Radial, 0.75f, 0});
  // Four-corner gradient panel, triangle and capsule.
  ui.Gradient({80, 1010, 400, 200}, HexColor(0x6FCBFF), HexColor(0xFF8A3D), HexColor(0xB46BFF), HexColor(0x39D98A));
  ui.Triangle({540, 1020, 180, 180}, HexColor(0x3FA7FF), 0, 8);
  ui.Line({780, 1040}, {1000, 1180}, 40, HexColor(0xFF3B5C));
  if (latin_) {
    TextStyle st;
    st.size = 84;
    st.color = HexColor(0x2E2A4F);
    ui.Text(*latin_, "Plinkra 1,234", {0, 1260, W, 110}, st);
    st.size = 64;
    st.color = HexColor(0xFFFFFF);
    st.outlineColor = HexColor(0xD1305A);
    st.outlineWidth = 0.12f;
    st.charSpacing = 6;
    ui.Text(*latin_, "NICE JOB!", {0, 1380, W, 90}, st);
    TextStyle cjk;
    cjk.size = 64;
    cjk.color = HexColor(0x2E2A4F);
    // Characters the first face lacks are looked up in the fallback that Create added.
    ui.Text(*latin_, "\xE3\x82\xB9\xE3\x83\x86\xE3\x83\xBC\xE3\x82\xB8\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xA2 "
                     "\xE5\x85\xB3\xE5\x8D\xA1 \xEC\x8A\xA4\xED\x85\x8C\xEC\x9D\xB4\xEC\xA7\x80",
            {0, 1490, W, 90}, cjk);
    TextStyle para;
    para.size = 40;
    para.color = HexColor(0x5A5680);
    // Equal to the box width below, so lines break inside it.
    para.wrapWidth = 460;
    para.lineSpacing = 10;
    para.align = TextAlign::Left;
    ui.Text(*latin_, "Tilt the stage to guide every ball through the gates and into the funnel.", {60, 1620, 460, 200},
            para);
  }
}

}  // namespace plk::gfx
