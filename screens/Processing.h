#pragma once
#include "platform/Component.h"

namespace plk {
class GameObject;
}

// The wait layer shown while a purchase or a restore is under way; the overlay hides meanwhile.
class Processing : public plk::Component {
 public:
  plk::GameObject* spinner = nullptr;

  void Open();
  void Close();
  void Update() override;

  static Processing* Build(plk::GameObject* canvas);
};
