/*
 * Fires the short effects of play, among them score texts, flying coins, camera shakes and the
 * fever pulse, and checks how they move and end. Texts and coins are counted in gv::activeTextSpam
 * and gv::activeCoinSpam: the caller raises the counter before firing and the effect lowers it
 * when it goes. Most checks advance simulated time to one side of a deadline, read the state, then
 * step past it. The music test needs no scene, because the loop is picked from three flags alone.
 */
#include "PlayfieldFixture.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"
#include "playfield/CamShakeSimple.h"
#include "playfield/MusicDirector.h"
#include "playfield/CoinSender.h"
#include "playfield/ExtraBallSign.h"
#include "playfield/FeedbackEffects.h"
#include "playfield/Fever.h"
#include "playfield/MeterManager.h"
#include "playfield/TextSpam.h"

namespace {

class FeedbackEffectsTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    FeedbackEffects::Register();
  }
  // What the controller does before firing a text: count it, create it.
  TextSpam* FireText(Ball* ball) {
    // The effect only lowers this counter, so firing without raising it first would take it below
    // zero.
    gv::activeTextSpam += 1;
    TextSpam* t = plk::Resources::Instantiate("textSpam")->GetComponent<TextSpam>();
    t->FireMe(ball);
    return t;
  }
  CoinSender* FireCoin(plk::GameObject* from, plk::GameObject* to, bool randomX) {
    gv::activeCoinSpam += 1;
    CoinSender* c = plk::Resources::Instantiate("coinSender")->GetComponent<CoinSender>();
    c->FireMe(from, to, randomX);
    return c;
  }
  Ball* BallAt(plk::Vec3 p) {
    plk::GameObject* o = plk::Resources::Instantiate("Sphere");
    o->SetPosition(p);
    return o->GetComponent<Ball>();
  }
  plk::GameObject* Marker(const char* name, plk::Vec3 p) {
    // Markers hang under the canvas because coins fly in canvas space, hence positions in the
    // hundreds.
    plk::GameObject* o = scene().CreateObject(name, canvas_);
    o->SetPosition(p);
    return o;
  }
};

TEST_F(FeedbackEffectsTest, ResourcesAreRegisteredWithTheirComponents) {
  EXPECT_NE(plk::Resources::Instantiate("textSpam")->GetComponent<TextSpam>(), nullptr);
  EXPECT_NE(plk::Resources::Instantiate("coinSender")->GetComponent<CoinSender>(), nullptr);
  EXPECT_NE(plk::Resources::Instantiate("extraBallSign")->GetComponent<ExtraBallSign>(), nullptr);
}

TEST_F(FeedbackEffectsTest, ScoreTextRisesAtTheStageHeightAndFades) {
  struct Case {
    bool boss;
    float height;
  };
  for (const Case c : {Case{false, -1.0f}, Case{true, -2.142f}}) {
    SCOPED_TRACE(c.boss ? "boss" : "normal");
    world_->isBoss = c.boss;
    TextSpam* t = FireText(BallAt({0.3f, 0.5f, -4}));
    plk::GameObject* o = &t->gameObject();
    EXPECT_EQ(t->textRef->text, "+1");
    // The height comes from the kind of stage and not from the ball, whose y is 0.5 in both cases;
    // x is taken from the ball.
    EXPECT_NEAR(o->position().y, c.height, 1e-5);
    EXPECT_NEAR(o->position().x, 0.3f, 1e-5);
    Simulate(0.5);
    EXPECT_FLOAT_EQ(t->textRef->color.a, 1);
    // The clock is now at 0.8 s, halfway through a fade that runs from 0.7 to 0.9 s, so alpha is
    // near 0.5. The next step reaches 0.95 s, when the text is gone and the counter is back at
    // zero.
    Simulate(0.3);  // 0.1 s into the 0.2 s fade
    EXPECT_NEAR(t->textRef->color.a, 0.5f, 0.1f);
    // The text rises along z, so its travel shows there while y keeps the stage height.
    EXPECT_GT(o->position().z, -4 + 0.18f);
    Simulate(0.15);
    EXPECT_EQ(gv::activeTextSpam, 0);
  }
}

// Balls that score in one column must not stack their texts into one blob.
TEST_F(FeedbackEffectsTest, ScoreTextsOfOneColumnFanOutAndFadeWhole) {
  // The bounds start inverted, so the first label sets both.
  float lo = 1e9f, hi = -1e9f;
  std::vector<TextSpam*> texts;
  for (int i = 0; i < 12; ++i) {
    TextSpam* t = FireText(BallAt({0.3f, 0.5f, -4 + 0.01f * float(i)}));
    // Only the label child is shifted sideways; its parent keeps the ball's x, as checked below.
    const float dx = t->textRef->gameObject().position().x - 0.3f;
    EXPECT_LE(std::abs(dx), TextSpam::kJitterX + 1e-5f);
    EXPECT_NEAR(t->gameObject().position().x, 0.3f, 1e-5) << "the text itself stays at its ball";
    lo = std::min(lo, dx);
    hi = std::max(hi, dx);
    texts.push_back(t);
  }
  // Offsets lie between -kJitterX and +kJitterX, so this asks for more than half of the whole
  // range.
  EXPECT_GT(hi - lo, TextSpam::kJitterX) << "the labels spread over most of the jitter range";
  TextSpam* t = texts.back();
  const float y0 = t->textRef->gameObject().position().y;
  Simulate(0.85);
  EXPECT_GT(t->textRef->gameObject().position().y, y0 + TextSpam::kDriftMin * 0.5f) << "the label drifts up";
  EXPECT_LT(t->textRef->outlineColor.a, 0.5f) << "the outline fades with the fill";
}

TEST_F(FeedbackEffectsTest, LiveCountersDropExactlyOncePerEffect) {
  struct Case {
    const char* label;
    bool destroyEarly;
  };
  const Case cases[] = {{"dies on its own", false}, {"destroyed before its end", true}};
  plk::GameObject* from = Marker("From", {100, 100, 0});
  plk::GameObject* to = Marker("To", {500, 1800, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TextSpam* t = FireText(BallAt({0, 0, 0}));
    CoinSender* coin = FireCoin(from, to, false);
    EXPECT_EQ(gv::activeTextSpam, 1);
    EXPECT_EQ(gv::activeCoinSpam, 1);
    if (c.destroyEarly) {
      plk::Scene::Destroy(&t->gameObject());
      plk::Scene::Destroy(&coin->gameObject());
    }
    // Two seconds is longer than either effect lives, so a second decrement after an early destroy
    // would show up as -1.
    Simulate(2);
    EXPECT_EQ(gv::activeTextSpam, 0);
    EXPECT_EQ(gv::activeCoinSpam, 0);
  }
}

TEST_F(FeedbackEffectsTest, CoinStartsAboveItsStartAndLandsOnItsEnd) {
  plk::GameObject* from = Marker("From", {200, 300, 0});
  plk::GameObject* to = Marker("To", {800, 1700, 0});
  CoinSender* straight = FireCoin(from, to, false);
  const float unit = CoinSender::kCanvasPerUnit;  // the test canvas runs at scale 1
  EXPECT_NEAR(straight->gameObject().position().x, 200, 1e-3);
  // The coin starts a tenth of a unit above its marker, converted to canvas pixels by unit.
  EXPECT_NEAR(straight->gameObject().position().y, 300 + 0.1f * unit, 1e-3);
  float spread = 0;
  for (int i = 0; i < 20; ++i) {
    CoinSender* c = FireCoin(from, to, true);
    const float dx = c->gameObject().position().x - 200;
    EXPECT_LE(std::abs(dx), unit + 1e-3f);
    spread = std::max(spread, std::abs(dx));
  }
  // At least one of the 20 random starts must stray more than 0.3 of a unit, which shows that
  // randomX has an effect; none may stray beyond a whole unit.
  EXPECT_GT(spread, 0.3f * unit);
  Simulate(0.85);
  EXPECT_NEAR(straight->gameObject().position().x, 800, 5);
  // Doubled from its start size within the first 0.3 s.
  EXPECT_NEAR(straight->gameObject().localScale().y, CoinSender::kEndScale / CoinSender::kStartScale, 1e-4);
  // At 0.95 s all 21 coins have landed, so the counter is back at zero.
  Simulate(0.1);
  EXPECT_EQ(gv::activeCoinSpam, 0);
}

TEST_F(FeedbackEffectsTest, LandedCoinRefreshesTheGoldWithABounce) {
  core_->meterManager = MeterManager::Build(*scene().CreateObject("Meter", canvas_));
  plk::GameObject* from = Marker("From", {200, 300, 0});
  plk::GameObject* to = Marker("To", {800, 1700, 0});
  FireCoin(from, to, false);
  // The gold changes after the coin is fired, so when the label reads 1234 it was refreshed by the
  // landing and not by the launch.
  pd::saveData->gold = 1234;
  Simulate(0.85);
  EXPECT_NE(core_->meterManager->coinTxt->text, "1234");
  Simulate(0.1);
  EXPECT_EQ(core_->meterManager->coinTxt->text, "1234");
  EXPECT_TRUE(plk::Tween::IsTweening(core_->meterManager->scoreHolder));
}

TEST_F(FeedbackEffectsTest, CoinLandingsChimeInARisingRunThatRestartsAfterAPause) {
  plk::Sfx::Open(true);
  // Forgets earlier plays so that only the chimes of these three coins are counted.
  plk::Sfx::ResetHistory();
  plk::GameObject* from = Marker("From", {200, 300, 0});
  plk::GameObject* to = Marker("To", {800, 1700, 0});
  for (int i = 0; i < 3; ++i) FireCoin(from, to, false);
  Simulate(CoinSender::kFlight + 0.05);
  size_t chimes = 0;
  for (const plk::Sfx::PlayRecord& r : plk::Sfx::History()) chimes += r.name == "coin";
  EXPECT_EQ(chimes, 3u) << "one chime per landing; the mixer may thin them";
  plk::Sfx::Close();

  // The pitch climbs by a step per close landing, stops climbing at the cap, and starts over.
  double t = 100;
  // The landing time is passed in, so a streak can be tested without flying coins. The streak
  // lives on between calls, and landings 0.1 s apart continue it.
  const float first = CoinSender::LandingPitch(t);
  EXPECT_FLOAT_EQ(CoinSender::LandingPitch(t += 0.1), first + CoinSender::kStreakStep);
  // Twenty more landings carry the streak to its cap, so the next pitch is exactly 1 + kStreakStep
  // x kStreakSteps. A gap of a whole second then brings it back to 1.
  for (int i = 0; i < 20; ++i) CoinSender::LandingPitch(t += 0.1);
  EXPECT_FLOAT_EQ(CoinSender::LandingPitch(t += 0.1), 1 + CoinSender::kStreakStep * CoinSender::kStreakSteps);
  EXPECT_FLOAT_EQ(CoinSender::LandingPitch(t += 1), 1);
}

TEST_F(FeedbackEffectsTest, ExtraBallSignPopsUpAndIsRemovedByKill) {
  plk::GameObject* o = plk::Resources::Instantiate("extraBallSign", &world_->gameObject());
  ExtraBallSign* sign = o->GetComponent<ExtraBallSign>();
  sign->Show();
  EXPECT_FLOAT_EQ(o->localScale().x, 0);
  Simulate(0.35);
  EXPECT_NEAR(o->localScale().x, ExtraBallSign::kShownScale, 1e-4);
  // The handle turns false once the sign is destroyed, whereas the raw pointer must not be used
  // after that.
  plk::Handle<ExtraBallSign> handle(sign);
  sign->Kill();
  Frames(1);
  EXPECT_FALSE(handle);
}

// Sets up a shaker on its own object, apart from the camera it moves, and measures every shake as
// the camera's distance from a fixed resting place.
class CamShakeTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    camera_ = scene().CreateObject("Camera");
    // The camera is placed before Setup and before any shake, because stopping returns it to this
    // position.
    camera_->SetPosition(kRest);
    shake_ = scene().CreateObject("Shaker")->AddComponent<CamShakeSimple>();
    shake_->Setup(camera_);
  }
  float Offset() const { return (camera_->position() - kRest).Length(); }
  const plk::Vec3 kRest{0, 1, -10};
  plk::GameObject* camera_ = nullptr;
  CamShakeSimple* shake_ = nullptr;
};

TEST_F(CamShakeTest, WandersThenReturnsToRest) {
  shake_->StartShake();
  // The first push comes from StartShake itself, before any frame has run.
  EXPECT_GT(Offset(), 0);
  Simulate(0.05);
  EXPECT_GT(Offset(), 0);
  EXPECT_LT(Offset(), 0.2f);
  // The clock is now at 0.11 s, past the stop, so the camera must be exactly at rest and the
  // repeating call cancelled.
  Simulate(0.06);
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_FALSE(shake_->IsInvoking("CameraShake"));
}

TEST_F(CamShakeTest, TheFirstStopEndsOverlappingShakesAndEachStopRestores) {
  shake_->StartShake();
  Simulate(0.05);
  // The second shake begins at 0.05 s, which puts the two stops at about 0.1 s and 0.15 s.
  shake_->StartShake();
  Simulate(0.06);  // past the first stop
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_FALSE(shake_->IsInvoking("CameraShake"));
  // The camera is moved by hand after the first stop; only the second stop, still pending, can
  // bring it back.
  camera_->SetPosition(kRest + plk::Vec3{0.5f, 0, 0});
  Simulate(0.05);  // past the second stop
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_FALSE(shake_->IsInvoking("StopShaking"));
}

// A big moment punches the camera and lights the flash, both dying away to rest; a weaker moment
// does not cut a stronger one short, and without a flash image only the camera moves.
TEST_F(CamShakeTest, ABigMomentPunchesAndFlashesThenSettles) {
  plk::Image* flash = scene().CreateObject("Flash")->AddComponent<plk::Image>();
  flash->color = {1, 1, 1, 0};
  // The flash is held statically and BigMoment is static too, so a caller needs no pointer to the
  // shaker; the one set up by the fixture responds.
  CamShakeSimple::SetFlash(flash);
  CamShakeSimple::BigMoment(1);
  Frames(1);
  EXPECT_GT(Offset(), 0.02f);
  EXPECT_GT(flash->color.a, 0.3f);
  CamShakeSimple::BigMoment(0.3f);
  // The stronger punch has barely decayed after one frame. Had the weaker call replaced it, the
  // value would have dropped to 0.3.
  EXPECT_GT(shake_->punch(), 0.8f) << "the weaker moment leaves the stronger one running";
  Simulate(CamShakeSimple::kPunchTime + 0.05);
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_FLOAT_EQ(flash->color.a, 0);
  EXPECT_FALSE(flash->gameObject().activeSelf());
  // The flash is destroyed without being unset, so the next big moment has to notice that it is
  // gone and still move the camera.
  plk::Scene::Destroy(&flash->gameObject());
  Frames(1);
  CamShakeSimple::BigMoment(1);
  Frames(1);
  EXPECT_GT(Offset(), 0) << "a destroyed flash is skipped";
}

}  // namespace

namespace {

class FeverTest : public PlayfieldTest {};

// The hidden indicator still pulses as its operations say: every 1.5 s until KillPulse.
TEST_F(FeverTest, PulseRepeatsUntilKilled) {
  Fever* fever = scene().CreateObject("Fever")->AddComponent<Fever>();
  fever->frenzyContent = scene().CreateObject("Content", &fever->gameObject());
  EXPECT_EQ(fever->feverUsed, -1);
  fever->Pulse();
  Simulate(0.1);
  EXPECT_NEAR(fever->frenzyContent->localScale().x, 1.2f, 0.02f);
  // The clock is now at 1.6 s, past the second pulse, so a call still scheduled means that the
  // pulse renews itself.
  Simulate(1.5);
  EXPECT_TRUE(fever->IsInvoking("Pulse"));
  fever->KillPulse();
  EXPECT_FLOAT_EQ(fever->frenzyContent->localScale().x, 1);
  EXPECT_FALSE(fever->IsInvoking("Pulse"));
  // Two seconds is longer than the 1.5 s interval, so a pulse that had survived the kill would
  // have changed the scale again.
  Simulate(2);
  EXPECT_FLOAT_EQ(fever->frenzyContent->localScale().x, 1);
  fever->Hide();
  EXPECT_FALSE(fever->gameObject().activeSelf());
}

}  // namespace

namespace {

TEST(MusicDirector, MenusTakeTheMenuLoopAndBossStagesTheirOwn) {
  using plk::audio::MusicId;
  struct Case { bool menu, stage, boss; MusicId want; };
  // An open menu wins even over a boss stage, and having no stage also gives the menu loop. The
  // boss flag decides only when a stage is up and the menu is closed.
  const Case cases[] = {{true, true, false, MusicId::Menu},  {false, false, false, MusicId::Menu},
                        {false, true, false, MusicId::Play}, {false, true, true, MusicId::Boss},
                        {true, true, true, MusicId::Menu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menu << c.stage << c.boss);
    EXPECT_EQ(MusicDirector::Pick(c.menu, c.stage, c.boss), c.want);
  }
}

}  // namespace
