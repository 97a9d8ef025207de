#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/InputEvent.h"

namespace plk::gfx {

struct WindowConfig {
  int width = 540;
  int height = 960;
  std::string title = "Plinkra";
  bool resizable = true;
  bool vsync = true;
  // No visible window: a GL context with no X server (EGL surfaceless on Mesa), drawing into an
  // offscreen target of width x height. Chosen automatically when no display is reachable.
  bool offscreen = false;
  // An OpenGL ES 3.0 context instead of desktop 3.3 core: proves the shaders stay inside the subset
  // a WebGL 2 port needs.
  bool gles = false;
};

// The OS window (or the offscreen stand-in) and its OpenGL 3.3 core context. One per process.
class Window {
 public:
  // Null (and one log line) when no GL context can be made at all.
  static std::unique_ptr<Window> Open(const WindowConfig& config);
  virtual ~Window() = default;

  // Drains the OS queue; mouse and touch both arrive as pointer events.
  virtual std::vector<InputEvent> PollEvents() = 0;
  // Shows the finished frame (no-op offscreen).
  virtual void Present() = 0;
  virtual void SetVSync(bool on) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Resizes the drawing target; a real window asks the OS and reports a Resize event later.
  virtual void SetSize(int width, int height) = 0;

  // Drawable size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool IsOffscreen() const = 0;
  // "llvmpipe (...) | 4.5 (Core Profile) Mesa ..." for logs and reports.
  virtual std::string GlDescription() const = 0;
};

}  // namespace plk::gfx
