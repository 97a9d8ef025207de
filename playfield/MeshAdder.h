#pragma once
#include "platform/Component.h"

// Gives its object a mesh collider built from the object's own mesh when first activated.
class MeshAdder : public plk::Component {
 public:
  bool isConvex = false;

  void Awake() override;
};
