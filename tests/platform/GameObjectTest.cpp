#include "platform/GameObject.h"

#include <functional>

#include "tests/platform/SceneFixture.h"

namespace plk {

using GameObjectTest = SceneTest;

// Records the callbacks it receives in a log that the test owns. With log null it says nothing, so
// callbacks that ran before the test set the pointer would be lost.
struct Probe : Component {
  std::vector<std::string>* log = nullptr;
  void Say(const char* w) { if (log) log->push_back(w); }
  void Awake() override { Say("awake"); }
  void OnEnable() override { Say("enable"); }
  void OnDisable() override { Say("disable"); }
  void Start() override { Say("start"); }
  void Update() override { Say("update"); }
  void OnDestroy() override { Say("destroy"); }
};

struct Leaf final : Component {};
struct Branch : Component {};
struct Twig final : Branch {};

TEST(Euler, ReadBackConventions) {
  struct Case { const char* label; Vec3 set; Vec3 expected; };
  // The x angle reads back within 90 degrees of level, and y and z absorb the rest: 120 about x is
  // the same rotation as 60 about x with y and z both turned by 180.
  const Case cases[] = {
      {"plain z tilt", {0, 0, 29}, {0, 0, 29}},
      {"negative z reads in [0, 360)", {0, 0, -29}, {0, 0, 331}},
      {"x from [-90, 90]: 290 stays 290", {290, 45, 0}, {290, 45, 0}},
      {"x past 90 folds over into y and z", {120, 0, 0}, {60, 180, 180}},
      {"stage tilt and spin", {-5.367f, 0, 12}, {354.633f, 0, 12}},
      {"wraps 361 to 1", {0, 361, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Vec3 e = Quat::Euler(c.set).ToEuler();
    EXPECT_NEAR(e.x, c.expected.x, 0.01f);
    EXPECT_NEAR(e.y, c.expected.y, 0.01f);
    EXPECT_NEAR(e.z, c.expected.z, 0.01f);
  }
  // Order z, then x, then y: a point on +x under z 90 then y 90.
  Vec3 p = Quat::Euler(0, 90, 90) * Vec3{1, 0, 0};
  // Turning z first takes +x to +y, which the y turn leaves alone. With y first the point would
  // end at (0, 0, -1) instead.
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_NEAR(p.y, 1, 1e-5f);
  EXPECT_NEAR(p.z, 0, 1e-5f);
  // Positive y turns +z towards +x (left-handed, y up).
  Vec3 f = Quat::Euler(0, 90, 0) * Vec3{0, 0, 1};
  EXPECT_NEAR(f.x, 1, 1e-5f);
}

TEST_F(GameObjectTest, PerFrameEulerWritesAccumulateAndWrap) {
  GameObject* o = scene().CreateObject("mover");
  // "(290, previous y + 1, 0)" every frame, and a z spin past 360.
  for (int i = 0; i < 400; ++i) {
    // Each pass feeds the angles it read into the next write, so a small read-back error or a flip
    // to an equivalent triple would build up over the loop.
    Vec3 e = o->localEulerAngles();
    o->SetLocalEulerAngles({290, e.y + 1, 0});
  }
  // 400 steps of one degree from 0 pass a full turn once: 400 - 360 = 40.
  EXPECT_NEAR(o->localEulerAngles().y, 40, 0.1f);
  EXPECT_NEAR(o->localEulerAngles().x, 290, 0.01f);
  o->SetLocalEulerAngles({0, 359, 0});
  o->SetLocalEulerAngles({0, o->localEulerAngles().y + 3, 0});
  EXPECT_NEAR(o->localEulerAngles().y, 2, 0.01f);
  for (int i = 0; i < 200; ++i) {
    Vec3 e = o->localEulerAngles();
    o->SetLocalEulerAngles({-5.367f, 0, e.z + 2.5f});
  }
  // 200 steps of 2.5 make 500, and 500 - 360 = 140.
  EXPECT_NEAR(o->localEulerAngles().z, 140, 0.2f);
  EXPECT_NEAR(o->localEulerAngles().x, 354.633f, 0.01f);
}

TEST_F(GameObjectTest, HierarchyPosesAndReparenting) {
  GameObject* stage = scene().CreateObject("stage");
  stage->SetLocalPosition({1, 0, 0});
  stage->SetLocalEulerAngles({0, 0, 90});
  stage->SetLocalScale({2, 2, 2});
  GameObject* peg = scene().CreateObject("peg", stage);
  peg->SetLocalPosition({1, 0, 0});
  // Scale, then turn, then shift: (1, 0, 0) doubles to (2, 0, 0), the 90 degree tilt makes it (0,
  // 2, 0), and the stage position adds 1 to x, giving (1, 2, 0).
  EXPECT_NEAR(peg->position().x, 1, 1e-5f);
  EXPECT_NEAR(peg->position().y, 2, 1e-5f);
  EXPECT_EQ(stage->FindChild("peg"), peg);

  peg->SetParent(nullptr, true);  // world pose kept
  EXPECT_NEAR(peg->position().y, 2, 1e-5f);
  EXPECT_NEAR(peg->lossyScale().x, 2, 1e-5f);
  peg->SetParent(stage, false);  // local pose kept
  // Without a parent the local position had become the world one, (1, 2, 0). Those numbers are now
  // read in the stage's space, so the peg moves in the world.
  EXPECT_NEAR(peg->localPosition().y, 2, 1e-5f);
  EXPECT_EQ(stage->childCount(), 1u);
  EXPECT_EQ(scene().roots().size(), 1u);
}

TEST_F(GameObjectTest, ActivationOrderAndDeferredDestruction) {
  std::vector<std::string> log;
  GameObject* parent = scene().CreateObject("p");
  GameObject* child = scene().CreateObject("c", parent);
  // Done before the component is added, so awake has not run yet when log is set.
  parent->SetActive(false);
  Probe* probe = child->AddComponent<Probe>();
  probe->log = &log;
  Frames(1);
  EXPECT_TRUE(log.empty());  // no reaction while the hierarchy is inactive
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  Frames(1);
  // No frame runs between these two calls, so disable and enable are delivered inside SetActive
  // itself. Awake and start are not repeated.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "update", "disable", "enable"}));

  log.clear();
  Handle<Probe> h(probe);
  Handle<GameObject> hc(child);
  // Destroying the parent also takes the child and its component, which is why both handles are
  // checked.
  Scene::Destroy(parent);
  EXPECT_TRUE(h);  // still there until the frame ends
  EXPECT_EQ(h.Get(), probe);
  Frames(1);
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc);
  EXPECT_EQ(h.Get(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"disable", "destroy"}));  // no update once destroyed

  // A new object reusing the slot does not revive the old handle.
  GameObject* fresh = scene().CreateObject("fresh");
  EXPECT_FALSE(hc);
  EXPECT_EQ(Handle<GameObject>(fresh).Get(), fresh);
}

// The frame passes by the components with no Update or LateUpdate of their own once it has
// seen that, and keeps calling the ones that have either.
TEST_F(GameObjectTest, FrameReactionsReachWhatHasThem) {
  struct Counts {
    int starts = 0, updates = 0, lates = 0;
  };
  struct UpdateOnly : Component {
    Counts* n = nullptr;
    void Start() override { ++n->starts; }
    void Update() override { ++n->updates; }
  };
  struct LateOnly : Component {
    Counts* n = nullptr;
    void Start() override { ++n->starts; }
    void LateUpdate() override { ++n->lates; }
  };
  struct StartOnly : Component {
    Counts* n = nullptr;
    void Start() override { ++n->starts; }
  };
  Counts counts;
  GameObject* o = scene().CreateObject("o");
  o->AddComponent<StartOnly>()->n = &counts;
  o->AddComponent<UpdateOnly>()->n = &counts;
  o->AddComponent<LateOnly>()->n = &counts;
  Frames(3);
  EXPECT_EQ(counts.starts, 3);
  EXPECT_EQ(counts.updates, 3);
  EXPECT_EQ(counts.lates, 3);
  // One added later still starts, and a switched-off one is called again once back on.
  scene().CreateObject("late", o)->AddComponent<StartOnly>()->n = &counts;
  o->GetComponent<LateOnly>()->SetEnabled(false);
  Frames(1);
  o->GetComponent<LateOnly>()->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(counts.starts, 4);
  EXPECT_EQ(counts.updates, 5);
  EXPECT_EQ(counts.lates, 4);
}

// A subtree the frame found nothing to call in is passed by until something in it changes: each
// way a reaction can arrive in such a subtree reaches the frame at once.
TEST_F(GameObjectTest, AQuietSubtreeWakesForWhateverArrivesInIt) {
  struct Ticker : Component {
    int* n = nullptr;
    void Update() override { ++*n; }
  };
  struct Plain : Component {};
  GameObject* root = scene().CreateObject("root");
  GameObject* mid = scene().CreateObject("mid", root);
  GameObject* leaf = scene().CreateObject("leaf", mid);
  for (GameObject* o : {root, mid, leaf}) o->AddComponent<Plain>();
  GameObject* elsewhere = scene().CreateObject("elsewhere");
  int ticks = 0;
  auto ticker = [&ticks](GameObject* o) {
    Ticker* t = o->AddComponent<Ticker>();
    t->n = &ticks;
    return t;
  };
  Frames(3);  // the subtree is quiet now
  struct Case {
    const char* label;
    std::function<void()> arrive;
  };
  const Case cases[] = {
      {"a component added deep inside", [&] { ticker(leaf); }},
      {"an object created inside", [&] { ticker(scene().CreateObject("new", leaf)); }},
      {"an object moved in from elsewhere", [&] { ticker(scene().CreateObject("mover", elsewhere))->gameObject().SetParent(leaf); }},
      {"a component switched on inside", [&] {
         Ticker* t = ticker(leaf);
         t->SetEnabled(false);
         Frames(3);
         t->SetEnabled(true);
       }},
      {"an object shown again inside", [&] {
         GameObject* hidden = scene().CreateObject("hidden", mid);
         hidden->SetActive(false);
         ticker(hidden);
         Frames(3);
         hidden->SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.arrive();
    ticks = 0;
    Frames(2);
    EXPECT_EQ(ticks, 2);
    // Back to quiet: the newcomers are switched off again.
    std::vector<Ticker*> all;
    root->GetComponentsInChildren<Ticker>(all);
    for (Ticker* t : all) t->SetEnabled(false);
    Frames(3);
  }
}

TEST_F(GameObjectTest, ComponentLookupInParentAndChildren) {
  GameObject* chest = scene().CreateObject("chest");
  Probe* p = chest->AddComponent<Probe>();
  GameObject* lid = scene().CreateObject("lid", chest);
  EXPECT_EQ(lid->GetComponentInParent<Probe>(), p);
  EXPECT_EQ(lid->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(chest->GetComponentInChildren<Probe>(), p);
  Scene::Destroy(p);
  // A destroyed component drops out of lookups at once, though it leaves the component list only
  // with the frame.
  EXPECT_EQ(chest->GetComponent<Probe>(), nullptr);
  Frames(1);
  EXPECT_TRUE(chest->components().empty());
}

// A final type is found by its exact type, a base type by any type under it; both skip one
// whose destruction is pending and find the next.
TEST_F(GameObjectTest, ComponentLookupByFinalAndBaseTypes) {
  GameObject* o = scene().CreateObject("o");
  EXPECT_EQ(o->GetComponent<Leaf>(), nullptr);
  Twig* first = o->AddComponent<Twig>();
  EXPECT_EQ(o->GetComponent<Leaf>(), nullptr);  // another final type is no match
  Leaf* leafA = o->AddComponent<Leaf>();
  Leaf* leafB = o->AddComponent<Leaf>();
  Twig* second = o->AddComponent<Twig>();
  EXPECT_EQ(o->GetComponent<Leaf>(), leafA);
  EXPECT_EQ(o->GetComponent<Twig>(), first);
  EXPECT_EQ(o->GetComponent<Branch>(), first);  // a derived type answers for its base
  Scene::Destroy(leafA);
  Scene::Destroy(first);
  EXPECT_EQ(o->GetComponent<Leaf>(), leafB);
  EXPECT_EQ(o->GetComponent<Twig>(), second);
  EXPECT_EQ(o->GetComponent<Branch>(), second);
}

}  // namespace plk
