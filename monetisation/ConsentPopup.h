#pragma once

namespace plk {
class GameObject;
}
class GDPRManager;

// Builds the consent popup on its own canvas above every screen: the backdrop board and the
// welcome, information, options and warning screens, wired to a GDPRManager. Hidden when built.
class ConsentPopup {
 public:
  static GDPRManager* Build(plk::GameObject& root);
};
