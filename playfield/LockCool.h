#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

namespace plk {
class GameObject;
class TextMesh;
}  // namespace plk

// The word of praise that pops out of an opened lock zone, rises, fades and hides after 1.3 s.
class LockCool : public plk::Component {
 public:
  static constexpr double kLifeSeconds = 1.3;

  plk::GameObject* lockHolder = nullptr;
  plk::TextMesh* lockTxt = nullptr;
  std::string savedTextColor;
  std::vector<std::string> wowStr{"NICE!", "COOL!", "WOW!", "GREAT!", "YAY!"};  // until a table loads
  std::vector<std::string> wowKeys{"NICE", "COOL", "WOW", "GREAT", "YAY"};
  std::vector<std::string> wowColors{"FF7EB6", "FFF215", "62FF14", "14FFE1", "CAF65E"};

  void BeginMe();
  void Pulse();
  void DestroyMe();
};
