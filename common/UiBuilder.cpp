/*
 * Creates scene objects under a parent and gives them the components of a screen element. Panel
 * and Label build on Element, Button combines the two, and CommandButton and ActionButton add what
 * a press does. The parent must be non-null and already in a scene, because new objects are
 * created through the parent's scene.
 */
#include "common/UiBuilder.h"

#include "common/ButtonCore.h"
#include "common/ScreenButton.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using plk::GameObject;

GameObject* UiBuilder::Element(const std::string& name, GameObject* parent, plk::Vec2 pos, plk::Vec2 size) {
  GameObject* o = parent->scene()->CreateObject(name, parent);
  plk::RectTransform::Of(*o).Place({0.5f, 0.5f}, pos, size);
  return o;
}

GameObject* UiBuilder::Stretched(const std::string& name, GameObject* parent) {
  GameObject* o = parent->scene()->CreateObject(name, parent);
  plk::RectTransform::Of(*o).Stretch();
  return o;
}

plk::Image* UiBuilder::Panel(const std::string& name, GameObject* parent, plk::Vec2 pos, plk::Vec2 size,
                             plk::Color color, float cornerRadius) {
  plk::Image* img = Element(name, parent, pos, size)->AddComponent<plk::Image>();
  img->color = color;
  // With no radius the image keeps its default shape, which callers may then replace, for instance
  // with a circle.
  if (cornerRadius > 0) {
    img->shape = plk::UiShape::RoundedRect;
    img->cornerRadius = cornerRadius;
  }
  return img;
}

plk::Text* UiBuilder::Label(const std::string& name, GameObject* parent, plk::Vec2 pos, plk::Vec2 size,
                            const std::string& text, float fontSize, plk::Color color, plk::TextAlign align) {
  plk::Text* t = Element(name, parent, pos, size)->AddComponent<plk::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  // Text lets touches through, so a caption does not block the button beneath it.
  t->raycastTarget = false;
  return t;
}

GameObject* UiBuilder::Button(const std::string& name, GameObject* parent, plk::Vec2 pos, plk::Vec2 size,
                              const std::string& caption, plk::Color fill, plk::Color captionColor) {
  // A radius of half the height makes the ends full half circles.
  plk::Image* img = Panel(name, parent, pos, size, fill, size.y * 0.5f);
  img->gameObject().AddComponent<plk::Button>();
  // The caption box is 20 units narrower at each side and 5 at top and bottom; the font size
  // follows the height, 36 for a button 100 high.
  Label("Caption", &img->gameObject(), {0, 0}, {size.x - 40, size.y - 10}, caption, size.y * 0.36f,
        captionColor);
  return &img->gameObject();
}

GameObject* UiBuilder::CommandButton(const std::string& command, GameObject* parent, plk::Vec2 pos,
                                     plk::Vec2 size, const std::string& caption, plk::Color fill,
                                     plk::Color captionColor) {
  GameObject* b = Button(command, parent, pos, size, caption, fill, captionColor);
  b->AddComponent<ButtonCore>()->buttonID = command;
  return b;
}

GameObject* UiBuilder::ActionButton(const std::string& name, GameObject* parent, plk::Vec2 pos,
                                    plk::Vec2 size, const std::string& caption, plk::Color fill,
                                    plk::Color captionColor, std::function<void()> action) {
  GameObject* b = Button(name, parent, pos, size, caption, fill, captionColor);
  // Must come after Button, since ScreenButton's Awake looks for that component on the same
  // object. Setting action afterwards is fine because it is read only when pressed.
  ScreenButton* s = b->AddComponent<ScreenButton>();
  s->name = name;
  s->action = std::move(action);
  return b;
}
