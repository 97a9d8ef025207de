#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/App.h"

namespace plk {

class Scene;

// What a window backend does each frame: pump events into input, then draw the scene.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual bool Open(const AppOptions& options, std::string* error) = 0;
  // Feeds pointer, key, focus and quit events; returns false once the window is closed.
  virtual bool PumpEvents(Scene& scene) = 0;
  virtual void Present(Scene& scene) = 0;
  virtual bool Screenshot(const std::string& pngPath) = 0;
};

// Builds the window backend; set by the rendering layer at start-up, absent in headless builds.
using PresenterFactory = std::function<std::unique_ptr<Presenter>()>;
void SetPresenterFactory(PresenterFactory factory);

// Called once per frame before the scene ticks (input routing, SDK pumps).
using FrameCallback = std::function<void(Scene&)>;

// Runs the frame loop until quit, the script's end, or the run length. Returns the exit code:
// 0, 1 for a failed scenario, 2 for a start-up error.
int RunApp(const AppOptions& options, const std::function<void(Scene&)>& buildScene,
           const FrameCallback& beforeFrame = {});

// One window frame while start-up waits inside the scene builder (events, a tick, present), so
// that the splash stays responsive; nothing in a headless run or once the frame loop runs. A
// closed window asks the application to quit.
void RunStartupFrame(Scene& scene);

// False in a browser page, which must never hold its thread: start-up waits there run from
// the frame loop instead (the page's frames come from the browser after RunApp returns).
bool StartupMayBlock();

// A page was hidden (the phone went to another app, the tab was left or is closing) or shown
// again: the scene hears focus and pause at once, as a window's minimise and restore. Only a
// browser page calls it (web/index.html through platform/web/PageApi.cpp).
void PageVisible(bool visible);

constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

// When a window frame paced to `budget` should start, given when the previous one was planned
// to and when this one started: on a grid of `budget`, so a sleep that wakes late is made up by
// the next, but never later than one budget after this frame's start (a swap that waited for the
// display is not followed by a longer sleep), and a frame more than 2 ms late is not made up.
std::chrono::steady_clock::time_point NextFrameStart(std::chrono::steady_clock::time_point planned,
                                                     std::chrono::steady_clock::time_point frameStart,
                                                     std::chrono::steady_clock::duration budget);

}  // namespace plk
