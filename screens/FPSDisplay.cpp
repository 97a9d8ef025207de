/*
 * Measures the unscaled time between updates, smooths it and draws it as text each frame.
 */
#include "screens/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/Time.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Input.h"

std::string FPSDisplay::Format(float dt) {
  char buf[64];
  // A zero frame time reads as 0 fps, which avoids dividing by zero.
  const double fps = dt > 0 ? 1.0 / dt : 0.0;
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(dt) * 1000.0, std::round(fps));
  return buf;
}

void FPSDisplay::Update() {
  const double now = plk::Time::unscaledTime();
  const double frame = lastUnscaled_ < 0 ? 0 : now - lastUnscaled_;
  lastUnscaled_ = now;
  // Moves a tenth of the way to the newest frame: from 0, steady 16 ms frames give 1.6, then 3.04
  // ms.
  deltaTime += (static_cast<float>(frame) - deltaTime) * 0.1f;
  // One label a frame, as tall as 2% of the screen (whole pixels).
  const int w = plk::Input::screenWidth();
  const int h = plk::Input::screenHeight() * 2 / 100;
  plk::Gui::Style style;
  style.fontSize = static_cast<float>(h);
  style.color = {1, 1, 1, 1};
  style.alignment = plk::TextAlign::UpperLeft;
  plk::Gui::Label(0, 0, static_cast<float>(w), static_cast<float>(h), Format(deltaTime), style);
}
