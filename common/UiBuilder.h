#pragma once
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/ui/UiDrawList.h"

namespace plk {
class GameObject;
class Image;
class Text;
}  // namespace plk

// Builds the game's screen elements from the UI components, in canvas units of the 1080 x 1920
// reference canvas, positions relative to the parent's centre.
class UiBuilder {
 public:
  static plk::GameObject* Element(const std::string& name, plk::GameObject* parent, plk::Vec2 pos,
                                  plk::Vec2 size);
  static plk::GameObject* Stretched(const std::string& name, plk::GameObject* parent);
  static plk::Image* Panel(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, plk::Vec2 size,
                           plk::Color color, float cornerRadius = 0);
  static plk::Text* Label(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, plk::Vec2 size,
                          const std::string& text, float fontSize, plk::Color color,
                          plk::TextAlign align = plk::TextAlign::MiddleCenter);
  // A rounded button with a centred caption; returns its object (with Image and Button on it).
  static plk::GameObject* Button(const std::string& name, plk::GameObject* parent, plk::Vec2 pos,
                                 plk::Vec2 size, const std::string& caption, plk::Color fill,
                                 plk::Color captionColor);
  // A button that sends a command to the controller.
  static plk::GameObject* CommandButton(const std::string& command, plk::GameObject* parent, plk::Vec2 pos,
                                        plk::Vec2 size, const std::string& caption, plk::Color fill,
                                        plk::Color captionColor);
  // A button bound to a screen operation, pressable by scripts under `name`.
  static plk::GameObject* ActionButton(const std::string& name, plk::GameObject* parent, plk::Vec2 pos,
                                       plk::Vec2 size, const std::string& caption, plk::Color fill,
                                       plk::Color captionColor, std::function<void()> action);
};
