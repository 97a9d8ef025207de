/*
 * Builds the top bar and keeps it in step with the game. Build creates the elements in code and
 * stores pointers to those that change; UpdateMeter then reads the world, the save record and the
 * gv values and rewrites texts, colours and fill in one pass. It does nothing until a world
 * exists, and it skips elements that are not set. The level bar and the boss bar share one place,
 * and each update shows one of them.
 */
#include "playfield/MeterManager.h"

#include "common/CoreApi.h"
#include "common/ScreenKit.h"
#include "common/TweenOpts.h"
#include "common/UiBuilder.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/CamShakeSimple.h"
#include "playfield/Fever.h"
#include "playfield/World.h"

namespace {
constexpr float kScoreBallGap = 58;  // canvas units from the number's left edge to the ball's centre
}  // namespace

using plk::Color;
using plk::GameObject;
using plk::Vec2;

bool MeterManager::FillFor(int32_t levelLocation, float* fill, int* markers) {
  // These fractions must match the marker positions in Build, so that the fill ends exactly at the
  // last completed marker.
  static constexpr float kFill[] = {0, 0.203f, 0.488f, 1};
  if (levelLocation < 0 || levelLocation > 3) return false;
  *fill = kFill[levelLocation];
  *markers = levelLocation;
  return true;
}

void MeterManager::UpdateMeter(bool bounceTxt) {
  if (!gv::core || !gv::core->world) return;
  const World& world = *gv::core->world.Get();
  // Build puts both bars at the same spot, so exactly one may be active.
  if (levelBar) levelBar->SetActive(!world.isBoss);
  if (bossDisplay) bossDisplay->SetActive(world.isBoss);
  if (bossSign) {
    const bool show = gv::isBossNext();
    // Keyed as it shows, as the bowl's badge is, and apart from the buttons' NEXT: the sign says
    // what comes, the buttons move on, and some languages word the two differently.
    if (show && !bossSign->activeSelf()) ScreenKit::Keyed(bossSignTxt, "NEXT_UP", "NEXT");
    bossSign->SetActive(show);
  }
  const SaveData* save = pd::saveData.get();
  const int64_t level = save ? save->currentLevel : 0;
  // currentLevel counts from 0: on the first level the circles read 1 and 2. Without a save record
  // the level is taken as 0.
  if (preLevel) preLevel->text = std::to_string(level + 1);
  if (postLevel) postLevel->text = std::to_string(level + 2);
  if (scoreTxt) scoreTxt->text = std::to_string(gv::score);
  if (scoreTxt && scoreBall) {
    // Digits of the bold face are about 0.62 em wide: the ball keeps its gap left of the number.
    const float half = 0.31f * scoreTxt->fontSize * float(scoreTxt->text.size());
    // The number is centred, so its left edge lies half its width from the middle. At size 120 one
    // digit gives -37.2 - 58 = -95.2, and two digits give -132.4.
    plk::RectTransform::Of(*scoreBall).SetAnchoredPosition({-half - kScoreBallGap, 0});
  }
  if (coinTxt) coinTxt->text = std::to_string(save ? save->gold : 0);
  if (scoreHolder) {
    // Stops a bounce still running from a previous score before a new one starts.
    plk::Tween::Cancel(scoreHolder);
    if (bounceTxt) {
      // A tween of zero length sets the starting size for the bounce.
      plk::Tween::Scale(scoreHolder, {0.9f, 0.9f, 0.9f}, 0);
      plk::Tween::Scale(scoreHolder, {1.3f, 1.3f, 1}, 0.1, TweenOpts::PingPong(1));
    }
  }
  // All markers go black first, and the completed ones are coloured again below, so a lower
  // levelLocation also clears old marks.
  const Color black = Util::GetColor("000000", 1);
  plk::Image* markers[] = {fillCircle0, fillCircle1, fillCircle2};
  for (plk::Image* m : markers)
    if (m) m->color = black;
  for (plk::Image* img : {preBkgdCircle, postBkgdCircle, fillImage})
    if (img) img->color = world.levelBarColor;
  float fill = 0;
  int done = 0;
  if (!FillFor(gv::levelLocation, &fill, &done)) return;
  if (fillImage) fillImage->fillAmount = fill;
  // With levelLocation 2 the fill is 0.488 and the first two markers take the bar's colour.
  for (int i = 0; i < done; ++i)
    if (markers[i]) markers[i]->color = world.levelBarColor;
}

void MeterManager::Toggle(bool on) {
  gameObject().SetActive(on);
}

void MeterManager::ToggleScore(bool on) {
  // Hides only the score and its ball; Toggle switches the whole bar.
  if (scoreHolder) scoreHolder->SetActive(on);
}

void MeterManager::SetBkgdColor(const std::string& colorBkgd, const std::string& colorBar, float) {
  if (bkgdImage) {
    plk::Image* img = bkgdImage;
    // The backdrop fades from its current colour to a faint tint, at 0.15 alpha, over a fixed
    // second; the bar's fill changes at once.
    plk::Tween::ValueColor(&img->gameObject(), img->color, Util::GetColor(colorBkgd, 0.15f), 1,
                           [img](const Color& c) { img->color = c; });
  }
  if (fillImage) fillImage->color = Util::GetColor(colorBar, 1);
}

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.12f, 0.1f, 0.22f, 1};  // outlines and dark glyphs
const Color kBossRed{0.86f, 0.16f, 0.22f, 1};
const Color kGold{1.0f, 0.8f, 0.16f, 1};

// Anchors to the middle of the parent's top edge, so the element keeps its distance from the top
// on any screen height. The y offset is negative because y grows upwards.
GameObject* TopAnchored(const char* name, GameObject* parent, float fromTop, Vec2 size) {
  GameObject* o = parent->scene()->CreateObject(name, parent);
  plk::RectTransform::Of(*o).Place({0.5f, 1}, {0, -fromTop}, size);
  return o;
}

plk::Text* BoldLabel(const char* name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                     float px) {
  plk::Text* t = UiBuilder::Label(name, parent, pos, size, text, px, kWhite);
  // The dark outline keeps the white text readable on both light and coloured backgrounds.
  t->outlineColor = kInk;
  t->outlineWidth = 0.07f;
  t->wordWrap = false;
  return t;
}

plk::Image* Circle(const char* name, GameObject* parent, Vec2 pos, float d, Color c) {
  plk::Image* img = UiBuilder::Panel(name, parent, pos, {d, d}, c);
  img->shape = plk::UiShape::Circle;
  // Decoration must not catch touches meant for what lies beneath; Pill does the same.
  img->raycastTarget = false;
  return img;
}

// A cartoon skull from circles and a rounded jaw, `d` across.
void Skull(GameObject* parent, Vec2 pos, float d) {
  // Every part is a fraction of `d`, so the skull scales as a whole: 96 on the boss bar, 50 on the
  // sign.
  GameObject* s = UiBuilder::Element("Skull", parent, pos, {d, d});
  Circle("Head", s, {0, d * 0.06f}, d * 0.86f, kWhite);
  UiBuilder::Panel("Jaw", s, {0, -d * 0.3f}, {d * 0.52f, d * 0.3f}, kWhite, d * 0.1f)->raycastTarget = false;
  Circle("EyeL", s, {-d * 0.18f, d * 0.06f}, d * 0.24f, kInk);
  Circle("EyeR", s, {d * 0.18f, d * 0.06f}, d * 0.24f, kInk);
  UiBuilder::Panel("Nose", s, {0, -d * 0.12f}, {d * 0.08f, d * 0.1f}, kInk, d * 0.03f)->raycastTarget = false;
}

plk::Image* Pill(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color c) {
  // A corner radius of half the height makes the ends full semicircles.
  plk::Image* img = UiBuilder::Panel(name, parent, pos, size, c, size.y * 0.5f);
  img->raycastTarget = false;
  return img;
}
}  // namespace

// Elements are created from back to front: shadow, then body, then details. Moving a call changes
// what covers what.
MeterManager* MeterManager::Build(GameObject& barObject) {
  MeterManager* m = barObject.AddComponent<MeterManager>();
  constexpr float kTrack = 600, kTrackH = 40, kEnd = 400;
  GameObject* top = TopAnchored("TopBar", &barObject, 130, {1040, 150});
  m->bkgdImage = Pill("BarBack", top, {0, 0}, {1000, 132}, {0.05f, 0.04f, 0.16f, 0.3f});

  GameObject* bar = UiBuilder::Element("LevelBar", top, {0, 0}, {1000, 132});
  m->levelBar = bar;
  // The track is 16 units larger than the fill each way, which leaves an 8-unit rim around it.
  Pill("TrackShadow", bar, {0, -6}, {kTrack + 16, kTrackH + 16}, {0, 0, 0, 0.25f});
  Pill("Track", bar, {0, 0}, {kTrack + 16, kTrackH + 16}, {1, 1, 1, 0.9f});
  m->fillImage = Pill("Fill", bar, {0, 0}, {kTrack, kTrackH}, kGold);
  m->fillImage->fillMethod = plk::UiFillMethod::Horizontal;
  m->fillImage->fillAmount = 0;
  plk::Image** markers[] = {&m->fillCircle0, &m->fillCircle1, &m->fillCircle2};
  const float at[] = {0.203f, 0.488f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    // Turns a fraction into a position on the centred 600-unit track: 0.203 gives -178.2, 0.488
    // gives -7.2 and 1 gives 300, the right end.
    const Vec2 p{-kTrack * 0.5f + at[i] * kTrack, 0};
    Circle("MarkerRing", bar, p, 62, kWhite);
    *markers[i] = Circle(i == 0 ? "FillCircle0" : i == 1 ? "FillCircle1" : "FillCircle2", bar, p, 44, kInk);
  }
  // The white ring is 132 across and the circle on it 114, so a 9-unit border shows.
  Circle("PreRing", bar, {-kEnd, 0}, 132, kWhite);
  m->preBkgdCircle = Circle("PreCircle", bar, {-kEnd, 0}, 114, kGold);
  m->preLevel = BoldLabel("PreLevel", bar, {-kEnd, 2}, {120, 100}, "1", 60);
  Circle("PostRing", bar, {kEnd, 0}, 132, kWhite);
  m->postBkgdCircle = Circle("PostCircle", bar, {kEnd, 0}, 114, kGold);
  m->postLevel = BoldLabel("PostLevel", bar, {kEnd, 2}, {120, 100}, "2", 60);

  GameObject* boss = UiBuilder::Element("BossDisplay", top, {0, 0}, {1000, 132});
  m->bossDisplay = boss;
  Pill("BossPillShadow", boss, {0, -8}, {760, 116}, {0.3f, 0.02f, 0.06f, 0.6f});
  Pill("BossPill", boss, {0, 0}, {760, 116}, kBossRed);
  Pill("BossShine", boss, {0, 30}, {700, 34}, {1, 1, 1, 0.18f});
  Skull(boss, {-300, 0}, 96);
  Skull(boss, {300, 0}, 96);
  BoldLabel("BossTitle", boss, {0, 0}, {480, 100}, "BOSS LEVEL", 64);
  // Hidden until UpdateMeter finds a boss stage.
  boss->SetActive(false);

  GameObject* sign = UiBuilder::Element("BossSign", top, {kEnd - 50, -118}, {230, 64});
  m->bossSign = sign;
  Pill("SignPill", sign, {0, 0}, {230, 64}, kBossRed);
  Skull(sign, {-78, 0}, 50);
  // The box ends short of the skull (to -53), so a long word shrinks rather than run into it.
  m->bossSignTxt = BoldLabel("SignText", sign, {22, 0}, {140, 56}, "NEXT", 38);
  // Starts hidden, since UpdateMeter sets the sign's wording only as it goes from hidden to shown.
  sign->SetActive(false);

  GameObject* gold = UiBuilder::Element("Gold", top, {-kEnd + 60, -118}, {250, 70});
  Pill("GoldPill", gold, {10, 0}, {230, 62}, {0.05f, 0.04f, 0.16f, 0.45f});
  plk::Image* coin = UiBuilder::Panel("CoinIcon", gold, {-95, 0}, {78, 78}, kWhite);
  coin->icon = "coin";
  coin->raycastTarget = false;
  m->coinTxt = BoldLabel("GoldText", gold, {30, 0}, {170, 60}, "0", 44);
  // The text box starts at 30 - 85 = -55, just where the coin ends at -95 + 39 = -56. Left
  // alignment lets larger amounts grow away from the coin.
  m->coinTxt->alignment = plk::TextAlign::MiddleLeft;

  // The frenzy indicator has its place under the bar but nothing in the game fills it.
  Fever* fever = TopAnchored("Fever", &barObject, 400, {300, 60})->AddComponent<Fever>();
  fever->frenzyContent = UiBuilder::Element("FrenzyContent", &fever->gameObject(), {0, 0}, {300, 60});
  Pill("FrenzyTrack", fever->frenzyContent, {0, 0}, {300, 44}, {0.05f, 0.04f, 0.16f, 0.45f});
  fever->fillImage = Pill("FrenzyFill", fever->frenzyContent, {0, 0}, {288, 32}, {1.0f, 0.45f, 0.1f, 1});
  fever->fillImage->fillMethod = plk::UiFillMethod::Horizontal;
  fever->fillImage->fillAmount = 0;
  fever->Hide();

  // Over the whole screen, lit for a moment by the big moments of play.
  plk::Image* flash = UiBuilder::Stretched("Flash", &barObject)->AddComponent<plk::Image>();
  flash->color = {1, 1, 1, 0};
  // It covers the whole screen, so it would otherwise take every touch while lit.
  flash->raycastTarget = false;
  flash->gameObject().SetActive(false);
  // CamShakeSimple gets the pointer and is what lights the flash from then on.
  CamShakeSimple::SetFlash(flash);

  // The score hangs from barObject and not from the top bar, so ToggleScore can hide it alone.
  m->scoreHolder = TopAnchored("ScoreHolder", &barObject, 300, {400, 150});
  m->scoreTxt = BoldLabel("ScoreText", m->scoreHolder, {0, 0}, {400, 150}, "0", 120);
  // A ball left of the count says what it counts (the gold has its coin): red, shaded, with a shine.
  m->scoreBall = ScreenKit::BallIcon("ScoreBall", m->scoreHolder, {-kScoreBallGap - 37, 0}, 80);
  return m;
}
