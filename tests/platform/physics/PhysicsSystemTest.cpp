#include "platform/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/SceneFixture.h"

namespace plk {
namespace {

constexpr float kBall = 0.025f;  // m, a small ball of the game

// Writes every physics reaction of its object as "<object> <reaction> <other>".
struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
  std::function<void(GameObject& self, GameObject& other)> onEnter;
  void Note(const char* what, GameObject& other) { log->push_back(gameObject().name() + " " + what + " " + other.name()); }
  void OnTriggerEnter(GameObject& o) override {
    Note("enter", o);
    if (onEnter) onEnter(gameObject(), o);
  }
  void OnTriggerStay(GameObject& o) override { Note("stay", o); }
  void OnTriggerExit(GameObject& o) override { Note("exit", o); }
  void OnCollisionEnter(GameObject& o, float speed) override {
    Note("hit", o);
    lastSpeed = speed;
  }
  float lastSpeed = 0;
};

class PhysicsSystemTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    physics = &PhysicsSystem::Install(scene());
  }
  GameObject* Box(const std::string& name, Vec3 at, Vec3 size, GameObject* parent = nullptr, bool trigger = false) {
    GameObject* o = scene().CreateObject(name, parent);
    o->SetLocalPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }
  GameObject* Ball(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject* o = scene().CreateObject(name, parent);
    o->SetLocalPosition(at);
    o->AddComponent<Rigidbody>()->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    o->AddComponent<SphereCollider>()->SetRadius(kBall);
    return o;
  }
  Recorder* Record(GameObject* o) {
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  size_t Count(const std::string& line) const { return size_t(std::count(log.begin(), log.end(), line)); }
  // A tray: a floor 1 x 1 with rims, its top surface at local y = 0.
  GameObject* Tray(const std::string& name) {
    GameObject* stage = scene().CreateObject(name);
    Box("floor", {0, -0.01f, 0}, {1, 0.02f, 1}, stage);
    Box("rimL", {-0.51f, 0.05f, 0}, {0.02f, 0.1f, 1}, stage);
    Box("rimR", {0.51f, 0.05f, 0}, {0.02f, 0.1f, 1}, stage);
    Box("rimB", {0, 0.05f, -0.51f}, {1, 0.1f, 0.02f}, stage);
    Box("rimF", {0, 0.05f, 0.51f}, {1, 0.1f, 0.02f}, stage);
    return stage;
  }

  PhysicsSystem* physics = nullptr;
  std::vector<std::string> log;
};

TEST_F(PhysicsSystemTest, FallingBallFollowsGravityIntoItsObject) {
  GameObject* ball = Ball("ball", {0, 1, 0});
  GameObject* floor = Box("floor", {0, -0.01f, 0}, {1, 0.02f, 1});
  ball->GetComponent<SphereCollider>()->SetContactEvents(true);
  Recorder* ballRec = Record(ball);
  Record(floor);
  Simulate(0.25);
  // Free fall for ~0.25 s: 1 - g t^2 / 2.
  EXPECT_NEAR(ball->position().y, 1 - 0.5f * 9.81f * 0.25f * 0.25f, 0.03f);
  EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, -2.0f);
  Simulate(1.5);
  EXPECT_NEAR(ball->position().y, kBall, 0.005f);  // resting on the floor
  // The landing: once to each side, however long it rests (bounces may add a few).
  EXPECT_GE(Count("ball hit floor"), 1u);
  EXPECT_LE(Count("ball hit floor"), 4u);
  EXPECT_EQ(Count("ball hit floor"), Count("floor hit ball"));
  EXPECT_GT(ballRec->lastSpeed, 0.0f);
}

TEST_F(PhysicsSystemTest, TriggerEnterStayExitReachBothObjectsAfterTheStep) {
  GameObject* gate = Box("gate", {0, 0.5f, 0}, {0.4f, 0.05f, 0.4f}, nullptr, true);
  GameObject* ball = Ball("ball", {0, 0.7f, 0});
  Record(gate);
  Record(ball);
  Simulate(1.0);
  EXPECT_EQ(Count("gate enter ball"), 1u);
  EXPECT_EQ(Count("ball enter gate"), 1u);
  EXPECT_EQ(Count("gate exit ball"), 1u);
  EXPECT_EQ(Count("ball exit gate"), 1u);
  EXPECT_GE(Count("gate stay ball"), 1u);
  EXPECT_EQ(Count("gate stay ball"), Count("ball stay gate"));
  auto at = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
  EXPECT_LT(at("gate enter ball"), at("gate stay ball"));
  EXPECT_LT(at("gate stay ball"), at("gate exit ball"));
}

TEST_F(PhysicsSystemTest, DeactivatingEndsOverlapsWithoutStaleEvents) {
  // Each case turns off one side (the ball, the gate, or an ancestor of the gate) while the
  // ball sits inside the gate, waits, and turns it back on.
  enum Side { BallItself, GateItself, GateParent };
  for (Side side : {BallItself, GateItself, GateParent}) {
    SCOPED_TRACE(side);
    log.clear();
    GameObject* holder = scene().CreateObject("holder");
    GameObject* gate = Box("gate", {0, 0, 0}, {1, 1, 1}, holder, true);
    GameObject* ball = Ball("ball", {0, 0, 0}, holder);
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Record(gate);
    Record(ball);
    Frames(3);
    ASSERT_EQ(Count("gate enter ball"), 1u);
    GameObject* off = side == BallItself ? ball : side == GateItself ? gate : holder;
    if (side == GateParent) ball->SetParent(nullptr);
    off->SetActive(false);
    log.clear();
    Frames(5);
    EXPECT_TRUE(log.empty()) << log.front();
    off->SetActive(true);
    Frames(2);
    // A fresh overlap: enter again, never a late exit of the old one.
    EXPECT_EQ(Count("gate enter ball"), 1u);
    EXPECT_EQ(Count("ball enter gate"), 1u);
    EXPECT_EQ(Count("gate exit ball"), 0u);
    Scene::Destroy(holder);
    Scene::Destroy(ball);
    Frames(1);
  }
}

TEST_F(PhysicsSystemTest, DestroyingInsideTriggerCallbacksIsSafe) {
  GameObject* gate = Box("gate", {0, 0.3f, 0}, {1, 0.05f, 1}, nullptr, true);
  Recorder* gateRec = Record(gate);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 6; ++i) {
    balls.push_back(Ball("ball" + std::to_string(i), {-0.3f + 0.12f * i, 0.4f, 0}));
    Record(balls.back());
  }
  int calls = 0;
  // The gate destroys each ball it meets and, at the third, itself; balls deactivate
  // themselves as well, like a ball that scores.
  gateRec->onEnter = [&](GameObject& self, GameObject& other) {
    ++calls;
    Scene::Destroy(&other);
    if (calls == 3) Scene::Destroy(&self);
  };
  for (GameObject* b : balls)
    b->GetComponent<Recorder>()->onEnter = [](GameObject& self, GameObject&) { self.SetActive(false); };
  std::vector<Handle<GameObject>> handles(balls.begin(), balls.end());
  Handle<GameObject> gateHandle(gate);
  Simulate(1.0);
  // All six meet the gate in one step; once it is destroyed nobody hears of it any more, so
  // three balls are gone and three fall on, with no event about the dead gate.
  EXPECT_FALSE(gateHandle);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(std::count_if(handles.begin(), handles.end(), [](auto& h) { return !h; }), 3);
  for (const std::string& line : log) EXPECT_EQ(line.find("exit"), std::string::npos) << line;
  EXPECT_EQ(physics->bodyCount(), 3);
}

TEST_F(PhysicsSystemTest, StageTurnedByItsTransformCarriesItsBalls) {
  // Balls on a tray that the player turns about its depth axis: a steady 1 degree a frame, or
  // 29 degrees in a single frame. Balls as roots or as children of the stage, as the game
  // places them.
  struct Case {
    const char* name;
    bool childOfStage;
    float jumpDeg;  // one turn by this much, then still; 0: a steady turn each frame
    bool kinematicBody = false;  // the stage carries a kinematic Rigidbody of its own
  };
  for (Case c : {Case{"steady, root balls", false, 0}, Case{"steady, stage balls", true, 0},
                 Case{"29 in one frame, root balls", false, 29}, Case{"29 in one frame, stage balls", true, 29},
                 Case{"29 in one frame, kinematic stage body", true, 29, true}}) {
    SCOPED_TRACE(c.name);
    GameObject* stage = Tray("stage");
    if (c.kinematicBody) stage->AddComponent<Rigidbody>()->SetIsKinematic(true);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 5; ++i) {
      GameObject* b = Ball("ball", {0.15f * (i - 2), 0, 0}, c.childOfStage ? stage : nullptr);
      // Placed after creation, as the game does: the body must follow at once.
      b->SetLocalPosition({-0.3f + 0.15f * i, kBall + 0.001f, 0.1f});
      balls.push_back(b);
    }
    Simulate(0.5);  // settle
    float lowest = 1e9f;
    for (int frame = 0; frame < 40; ++frame) {
      float z = c.jumpDeg ? c.jumpDeg : float(frame + 1);
      stage->SetLocalEulerAngles({0, 0, z});
      Frames(1);
      for (GameObject* b : balls) lowest = std::min(lowest, stage->InverseTransformPoint(b->position()).y);
    }
    // Never into the floor (its top is y = 0), never dropped off.
    EXPECT_GT(lowest, kBall - 0.006f);
    for (GameObject* b : balls) {
      Vec3 local = stage->InverseTransformPoint(b->position());
      EXPECT_LT(local.y, 0.1f);
      EXPECT_LT(std::abs(local.x), 0.5f);
    }
    Scene::Destroy(stage);
    for (GameObject* b : balls) Scene::Destroy(b);
    Frames(1);
  }
}

TEST_F(PhysicsSystemTest, ObstacleMovedWithinItsStagePushesBalls) {
  GameObject* stage = Tray("stage");
  GameObject* pusher = Box("pusher", {-0.4f, 0.04f, 0}, {0.04f, 0.08f, 0.6f}, stage);
  GameObject* ball = Ball("ball", {0, kBall, 0}, stage);
  Simulate(0.3);
  // The pusher sweeps 0.2 m a frame, faster than the ball is wide.
  for (int frame = 0; frame < 4; ++frame) {
    pusher->SetLocalPosition({-0.4f + 0.2f * float(frame + 1), 0.04f, 0});
    Frames(1);
  }
  EXPECT_GT(stage->InverseTransformPoint(ball->position()).x, pusher->localPosition().x);
}

TEST_F(PhysicsSystemTest, ExplosionThrowsABallUp) {
  Box("floor", {0, -0.01f, 0}, {1, 0.02f, 1});
  GameObject* ball = Ball("ball", {0, kBall, 0});
  Simulate(0.3);
  auto* rb = ball->GetComponent<Rigidbody>();
  // The lock zone's blast: centred on the ball itself, lifted by the upwards modifier.
  rb->AddExplosionForce(50, ball->position(), 5, 3);
  Frames(1);
  EXPECT_GT(rb->velocity().y, 0.5f);
  EXPECT_NEAR(rb->velocity().x, 0, 0.05f);
  float top = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    top = std::max(top, ball->position().y);
  }
  EXPECT_GT(top, kBall + 0.02f);
  // Out of its radius nothing happens.
  Simulate(1.0);
  rb->AddExplosionForce(50, ball->position() + Vec3{0, 0, 6}, 5, 3);
  Frames(1);
  EXPECT_NEAR(rb->velocity().y, 0, 0.05f);
}

TEST_F(PhysicsSystemTest, ContinuousForceIsMassScaledOverTheStep) {
  for (float mass : {1.0f, 4.0f}) {
    GameObject* o = Ball("ball", {0, 5, 0});
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(false);
    Frames(1);
    for (int i = 0; i < 30; ++i) {
      rb->AddForce({2, 0, 0});
      Frames(1);
    }
    EXPECT_NEAR(rb->velocity().x, 2 / mass * 30 / 60.0f, 0.01f);  // F / m * t
    EXPECT_NEAR(rb->velocity().y, 0, 1e-3f);
    Scene::Destroy(o);
    Frames(1);
  }
}

TEST_F(PhysicsSystemTest, CollidersBelowARigidbodyAreItsParts) {
  Box("floor", {0, -0.01f, 0}, {2, 0.02f, 2});
  GameObject* gate = Box("gate", {0.3f, 0.3f, 0}, {0.1f, 0.02f, 0.3f}, nullptr, true);
  Record(gate);
  // A dumbbell: one body, two spheres 0.6 m apart, nothing in between.
  GameObject* bell = scene().CreateObject("bell");
  bell->SetLocalPosition({0, 0.6f, 0});
  Record(bell);
  for (float x : {-0.3f, 0.3f}) {
    GameObject* end = scene().CreateObject(x < 0 ? "left" : "right", bell);
    end->SetLocalPosition({x, -0.05f, 0});
    end->AddComponent<SphereCollider>()->SetRadius(0.05f);
    Record(end);
  }
  bell->AddComponent<Rigidbody>();  // after its parts: they move over to it
  Simulate(1.5);
  EXPECT_EQ(physics->bodyCount(), 3);  // floor, gate and the dumbbell
  // It rests on its two ends: the body's centre 0.05 m above their centres.
  EXPECT_NEAR(bell->position().y, 0.1f, 0.01f);
  EXPECT_NEAR(bell->position().x, 0, 0.01f);
  // The right end met the gate: it and the body's object hear it, the left end does not.
  EXPECT_EQ(Count("gate enter right"), 1u);
  EXPECT_EQ(Count("right enter gate"), 1u);
  EXPECT_EQ(Count("bell enter gate"), 1u);
  EXPECT_EQ(Count("left enter gate"), 0u);
  // The coarse query finds the right end, not the far one.
  std::vector<Collider*> near;
  physics->OverlapSphere(bell->TransformPoint({0.3f, -0.05f, 0}), 0.01f, near);
  GameObject* right = bell->FindChild("right");
  EXPECT_EQ(std::count(near.begin(), near.end(), right->GetComponent<Collider>()), 1);
  EXPECT_EQ(std::count(near.begin(), near.end(), bell->FindChild("left")->GetComponent<Collider>()), 0);
}

TEST_F(PhysicsSystemTest, KinematicBallsHoldStillAndMeshFloorsCarry) {
  // A triangle-mesh floor (two triangles), scaled by its object: balls on it rest at its top.
  auto mesh = std::make_shared<PhysicsMesh>();
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  GameObject* floor = scene().CreateObject("floor");
  floor->SetLocalScale({0.5f, 1, 0.5f});
  auto* meshCollider = floor->AddComponent<MeshCollider>();
  Frames(1);  // a step before its mesh arrives: it waits for it
  meshCollider->SetMesh(mesh);
  GameObject* a = Ball("a", {0.3f, 0.1f, 0});
  GameObject* b = Ball("b", {0.7f, 0.1f, 0});  // beyond the scaled mesh: falls
  Simulate(1.0);
  EXPECT_NEAR(a->position().y, kBall, 0.006f);
  EXPECT_LT(b->position().y, -1.0f);
  auto* rb = a->GetComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  floor->SetActive(false);
  Simulate(0.5);
  EXPECT_NEAR(a->position().y, kBall, 0.006f);
  rb->SetIsKinematic(false);
  Simulate(0.5);
  EXPECT_LT(a->position().y, -0.5f);
}


TEST_F(PhysicsSystemTest, CollidersFollowTheirObjectsScaleAndNewParents) {
  GameObject* stage = Tray("stage");
  GameObject* ball = Ball("ball", {0, kBall, 0}, stage);
  Simulate(0.3);
  // A ball that shrinks at a gate rests lower; one that grows, higher.
  for (float scale : {0.6f, 2.0f}) {
    ball->SetLocalScale({scale, scale, scale});
    Simulate(0.5);
    EXPECT_NEAR(stage->InverseTransformPoint(ball->position()).y, kBall * scale, 0.005f) << scale;
  }
  // A shelf moved under the stage keeps standing where it was and then turns with it.
  GameObject* shelf = Box("shelf", {0.3f, 0.2f, 0}, {0.2f, 0.02f, 0.2f});
  GameObject* rider = Ball("rider", {0.3f, 0.2f + 0.01f + kBall + 0.001f, 0});
  Simulate(0.3);
  EXPECT_EQ(physics->bodyCount(), 4);
  shelf->SetParent(stage);
  Simulate(0.2);
  EXPECT_EQ(physics->bodyCount(), 3);  // the shelf is a part of the stage's body now
  EXPECT_NEAR(rider->position().y, 0.21f + kBall, 0.006f);
  stage->SetLocalPosition({0, 0.1f, 0});  // lifted by a tween's step
  Simulate(0.2);
  EXPECT_NEAR(rider->position().y, 0.31f + kBall, 0.006f);
}


TEST_F(SceneTest, PhysicsInstalledLateTakesInWhatIsThere) {
  GameObject* floor = scene().CreateObject("floor");
  floor->AddComponent<BoxCollider>()->SetSize({1, 0.02f, 1});
  GameObject* ball = scene().CreateObject("ball");
  ball->SetLocalPosition({0, 0.2f, 0});
  ball->AddComponent<Rigidbody>();
  ball->AddComponent<SphereCollider>()->SetRadius(kBall);
  Simulate(0.5);
  EXPECT_FLOAT_EQ(ball->position().y, 0.2f);  // no physics yet: nothing moves
  PhysicsSystem& physics = PhysicsSystem::Install(scene());
  EXPECT_EQ(PhysicsSystem::Of(&scene()), &physics);
  Frames(1);
  EXPECT_EQ(physics.bodyCount(), 2);  // the ball's, and the floor's from its first step
  Simulate(1.0);
  EXPECT_NEAR(ball->position().y, 0.01f + kBall, 0.005f);
}

}  // namespace
}  // namespace plk
