#pragma once
#include "platform/Component.h"

// The sign over a ball sent as an extra ball; the next touch removes it.
class ExtraBallSign : public plk::Component {
 public:
  void Show();
  void Kill();
};
