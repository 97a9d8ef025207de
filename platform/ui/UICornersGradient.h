#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {

// Tints the Image on the same object by a bilinear blend of four corner colours (left to right,
// bottom to top across its rectangle). Read at every draw, so a change shows on the next frame.
class UICornersGradient : public Component {
 public:
  Color m_topLeftColor{1, 1, 1, 1};
  Color m_topRightColor{1, 1, 1, 1};
  Color m_bottomRightColor{1, 1, 1, 1};
  Color m_bottomLeftColor{1, 1, 1, 1};
};

}  // namespace plk
