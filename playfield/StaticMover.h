#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class Rigidbody;
}

// Moves or spins a stage obstacle by the motion its myType names ("1c", "boss10", ...). A name
// that matches no motion leaves the object still.
class StaticMover : public plk::Component {
 public:
  std::string myType;
  plk::Rigidbody* rigid = nullptr;  // a free spinner's body; the other motions move the object itself
  plk::Vec3 startPos;               // local position when first activated

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  // One lap of a repeating motion; each schedules its next lap.
  void Loop14b0();
  void Loop14b1();
  void Boss10Mover();
  void MoveRepeaterA();

  // True when myType names one of the motions.
  static bool IsKnownType(const std::string& type);
  // The motions that leave the object to the physics, turning only about its vertical axis.
  static bool IsFreeSpinner(const std::string& type);
};
