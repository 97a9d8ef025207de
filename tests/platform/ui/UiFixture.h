#pragma once
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/SceneFixture.h"

namespace plk {

// A scene with the UI hooks installed on a 1080 x 1920 headless screen, where canvas units equal
// pixels and a centred element at (x, y) sits at screen (540 + x, 960 + y).
class UiTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Input::Reset();
    UiSystem::Reset();
    Gui::Reset();
    TextMeasure::Reset();
    scene().AddHooks(UiSystem::Hooks());
  }
  void TearDown() override {
    SceneTest::TearDown();
    Input::Reset();
    UiSystem::Reset();
    Gui::Reset();
  }

  Canvas* MakeCanvas(const char* name = "Canvas") {
    return scene().CreateObject(name)->AddComponent<Canvas>();
  }
  GameObject* Element(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f},
                      Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = scene().CreateObject(name, parent);
    RectTransform::Of(*o).Place(anchor, pos, size, pivot);
    return o;
  }
  Image* ImageAt(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    return Element(name, parent, pos, size)->AddComponent<Image>();
  }
  // A button with an image to catch the pointer; counts its clicks.
  Button* ButtonAt(const char* name, GameObject* parent, Vec2 pos, Vec2 size, int* clicks) {
    Image* img = ImageAt(name, parent, pos, size);
    Button* b = img->gameObject().AddComponent<Button>();
    b->onClick = [clicks] { ++*clicks; };
    return b;
  }
  static Vec2 Screen(float x, float y) { return {540 + x, 960 + y}; }
  // As a player would: a press lands once what was just shown takes clicks (Button::kArmSeconds).
  void Down(Vec2 p) {
    Frames(16);
    Input::PointerDown(p.x, p.y);
    Frames(1);
  }
  void MoveTo(Vec2 p) {
    Input::PointerMove(p.x, p.y);
    Frames(1);
  }
  void Up(Vec2 p) {
    Input::PointerUp(p.x, p.y);
    Frames(1);
  }
};

}  // namespace plk
