/*
 * Gives the renderer a current OpenGL 3.3 core or ES 3.0 context and turns system events into
 * InputEvents measured in drawable pixels. Window::Open tries an SDL window first when a display
 * seems reachable and otherwise a surfaceless EGL context; a browser build has the SDL path alone.
 * Each opener undoes its finished steps when a later one fails and returns null, and on success
 * hands its handles to a window object whose destructor releases them. Polling drives the SDL
 * side: queued events go through one translation step, which drops, filters or converts them and
 * refreshes the cached sizes on a resize.
 */
#include "platform/gfx/Window.h"

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif
#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/Log.h"
#include "platform/gfx/GlApi.h"

namespace plk::gfx {
namespace {

// How long after a finger a mouse event is taken for the browser's copy of the touch: its copies
// come at once or after a click delay of 300 ms; a real mouse is not used that soon after a finger.
constexpr Uint32 kMouseAfterTouchMs = 1000;

// Needs a current context: glGetString returns null without one, and building a std::string from
// null is undefined, so each missing part becomes "?".
std::string DescribeGl() {
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(r ? r : "?") + " | " + (v ? v : "?");
}

// Keys without a case still reach the game as KeyDown with Key::Unknown. SDLK_AC_BACK is what SDL
// sends for Android's back button.
Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    default: return Key::Unknown;
  }
}

// A visible SDL window with its GL context; also what runs under Xvfb.
class SdlWindow final : public Window {
 public:
  // Takes ownership of both handles. The sizes are read at once so that Width, Height and pointer
  // scaling work before any resize event arrives.
  SdlWindow(SDL_Window* w, SDL_GLContext c) : window_(w), context_(c) { RefreshSize(); }
  ~SdlWindow() override {
    // The context goes before the window it was made for, and the subsystem last, balancing
    // SDL_InitSubSystem in OpenSdl.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Empties SDL's queue without waiting. One SDL event yields at most one InputEvent, so the
  // result may be empty even when events were read.
  std::vector<InputEvent> PollEvents() override {
    std::vector<InputEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
    return out;
  }
  void Present() override { SDL_GL_SwapWindow(window_); }
  void SetVSync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }
  void SetTitle(const std::string& t) override { SDL_SetWindowTitle(window_, t.c_str()); }
  // Takes window units, while Width and Height return pixels: on a display with a scale of 2,
  // SetSize(800, 600) can give 1600 x 1200. Refreshing here makes the new size readable before the
  // queued size event is polled.
  void SetSize(int w, int h) override {
    SDL_SetWindowSize(window_, w, h);
    RefreshSize();
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool IsOffscreen() const override { return false; }
  std::string GlDescription() const override { return DescribeGl(); }

 private:
  void RefreshSize() {
    // Both sizes are read together because ToPixels divides one by the other; a stale half would
    // misplace the mouse.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    SDL_GetWindowSize(window_, &logicalW_, &logicalH_);
  }
  // SDL reports mouse positions in window units; the drawable may be larger on high-DPI screens.
  Vec2 ToPixels(float x, float y) const {
    // With a drawable 2560 wide in a window 1280 wide, sx is 2 and a mouse x of 100 becomes 200. A
    // zero window size falls back to a factor of 1 instead of dividing by zero.
    float sx = logicalW_ > 0 ? float(width_) / float(logicalW_) : 1.0f;
    float sy = logicalH_ > 0 ? float(height_) / float(logicalH_) : 1.0f;
    return {x * sx, y * sy};
  }
  // A browser follows a touch with mouse events of its own making, which SDL reports as a real
  // mouse's: the tap would press twice. A mouse right after a finger is taken for them.
  bool MouseFromTouch(Uint32 timestampMs) const {
    // The unsigned difference survives the wrap of the millisecond clock: from 0xFFFFFF00 to 0x100
    // it is 512, still under the limit. touched_ keeps the initial zero from muting a real mouse
    // during the first second.
    return touched_ && timestampMs - lastFingerMs_ < kMouseAfterTouchMs;
  }
  // A return drops the event; a break leads to the push_back at the end.
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
      case SDL_QUIT: ev.type = InputEventType::Quit; break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL_TOUCH_MOUSEID marks mouse events SDL itself makes from touches, which the finger
        // cases already cover.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        if (MouseFromTouch(e.common.timestamp)) return;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
        ev.position = ToPixels(float(e.button.x), float(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || MouseFromTouch(e.common.timestamp)) return;
        ev.type = InputEventType::PointerMove;
        ev.position = ToPixels(float(e.motion.x), float(e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        // The first finger down is the pointer until it lifts; further fingers are ignored.
        if (e.type == SDL_FINGERDOWN) {
          // With finger 5 down, finger 7 is ignored. Once 5 lifts, 7 still does not match, so it
          // must lift and touch again to become the pointer.
          if (finger_ >= 0) return;
          finger_ = e.tfinger.fingerId;
        } else if (e.tfinger.fingerId != finger_) {
          return;
        }
        if (e.type == SDL_FINGERUP) finger_ = -1;
        // Lifting stamps the time too, so the mouse stays muted for a full second after the
        // followed finger leaves.
        lastFingerMs_ = e.common.timestamp;
        touched_ = true;
        ev.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                  : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                           : InputEventType::PointerMove;
        // SDL gives finger positions as fractions of the window, so they are multiplied by the
        // drawable size directly: 0.5 across 1080 pixels is 540. ToPixels would be wrong here.
        ev.position = {e.tfinger.x * float(width_), e.tfinger.y * float(height_)};
        ev.touch = true;
        break;
      case SDL_KEYDOWN:
        // A held key gives one KeyDown, not a stream of them.
        if (e.key.repeat) return;
        ev.type = InputEventType::KeyDown;
        ev.key = MapKey(e.key.keysym.sym);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Must come before the event is filled in, which reports the refreshed pixel size
            // rather than SDL's window units.
            RefreshSize();
            ev.type = InputEventType::Resize;
            ev.width = width_;
            ev.height = height_;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: ev.type = InputEventType::FocusGained; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: ev.type = InputEventType::FocusLost; break;
          case SDL_WINDOWEVENT_MINIMIZED: ev.type = InputEventType::Minimised; break;
          case SDL_WINDOWEVENT_RESTORED: ev.type = InputEventType::Restored; break;
          default: return;
        }
        break;
      default: return;
    }
    out.push_back(ev);
  }

  SDL_Window* window_;
  SDL_GLContext context_;
  int width_ = 0, height_ = 0, logicalW_ = 0, logicalH_ = 0;
  // -1 while no finger is followed.
  SDL_FingerID finger_ = -1;
  bool touched_ = false;
  Uint32 lastFingerMs_ = 0;  // SDL's clock, of the last finger event
};

#ifndef __EMSCRIPTEN__
// No window at all: an EGL context on Mesa's surfaceless platform; the renderer draws into its
// own framebuffer object, which is also what screenshots read.
class EglOffscreenWindow final : public Window {
 public:
  EglOffscreenWindow(EGLDisplay d, EGLContext c, int w, int h) : display_(d), context_(c), w_(w), h_(h) {}
  ~EglOffscreenWindow() override {
    // The context is released first, since EGL puts off destroying one that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
  }
  std::vector<InputEvent> PollEvents() override {
    std::vector<InputEvent> out;
    if (resized_) {
      InputEvent ev;
      ev.type = InputEventType::Resize;
      ev.width = w_;
      ev.height = h_;
      out.push_back(ev);
      resized_ = false;
    }
    return out;
  }
  // There is no back buffer to swap; flushing submits the queued commands without waiting for
  // them.
  void Present() override { glFlush(); }
  void SetVSync(bool) override {}
  void SetTitle(const std::string&) override {}
  void SetSize(int w, int h) override {
    // The flag stays set until polled, so several calls give one Resize with the final size. Going
    // from 800 to 900 and back between polls still reports 800.
    resized_ = resized_ || w != w_ || h != h_;
    w_ = w;
    h_ = h;
  }
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  bool IsOffscreen() const override { return true; }
  std::string GlDescription() const override { return DescribeGl(); }

 private:
  EGLDisplay display_;
  EGLContext context_;
  int w_, h_;
  bool resized_ = false;
};

std::unique_ptr<Window> OpenEglOffscreen(const WindowConfig& cfg) {
  // An extension function, so it is looked up at run time; the default display is the fallback.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display = EGL_NO_DISPLAY;
  if (getPlatformDisplay) display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    Log::Warning("Offscreen GL: no EGL display");
    return nullptr;
  }
  // Decides which API eglCreateContext makes a context for, so it must come first.
  if (!eglBindAPI(cfg.gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
    Log::Warning("Offscreen GL: the requested OpenGL API is not available through EGL");
    eglTerminate(display);
    return nullptr;
  }
  const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, cfg.gles ? es : desktop);
  if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    Log::Warning("Offscreen GL: could not create a surfaceless OpenGL context");
    // Either half of the test may have failed: a context that exists but could not be made current
    // still has to be destroyed.
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
    return nullptr;
  }
  auto w = std::make_unique<EglOffscreenWindow>(display, context, cfg.width, cfg.height);
  Log::Message("Offscreen GL: " + w->GlDescription());
  return w;
}

#endif

std::unique_ptr<Window> OpenSdl(const WindowConfig& cfg) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("Window: SDL video unavailable: ") + SDL_GetError());
    return nullptr;
  }
  // These attributes take effect when the window and context are created, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, cfg.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, cfg.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer may draw straight into the window: the same 8 bits a channel as its own target.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (cfg.resizable ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Window* window = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        cfg.width, cfg.height, flags);
  if (!window) {
    Log::Warning(std::string("Window: could not open: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Warning(std::string("Window: no OpenGL context of the requested version: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Works on the current context, which SDL_GL_CreateContext has just made this one.
  SDL_GL_SetSwapInterval(cfg.vsync ? 1 : 0);
  auto w = std::make_unique<SdlWindow>(window, context);
  Log::Message("Window GL: " + w->GlDescription());
  return w;
}

#ifndef __EMSCRIPTEN__
// An X or Wayland display, or SDL told to use a driver that needs none (offscreen, KMS).
bool DisplayReachable() {
  // A variable that is set but empty counts as missing. Nothing is contacted here: a stale DISPLAY
  // passes, then OpenSdl fails and Open falls back.
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x && *x) || (wl && *wl) || (driver && *driver);
}
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config) {
#ifdef __EMSCRIPTEN__
  // A page: SDL's canvas with a WebGL 2 context, which is OpenGL ES 3.0.
  WindowConfig web = config;
  web.gles = true;
  auto w = OpenSdl(web);
  if (!w) Log::Error("No WebGL 2 context could be made; nothing will be drawn");
  return w;
#else
  if (!config.offscreen && DisplayReachable()) {
    // A failed OpenSdl has already closed what it opened, so the offscreen attempt starts afresh.
    if (auto w = OpenSdl(config)) return w;
    Log::Warning("Window: falling back to offscreen drawing");
  }
  auto w = OpenEglOffscreen(config);
  if (!w) Log::Error("No OpenGL context could be made; nothing will be drawn");
  return w;
#endif
}

}  // namespace plk::gfx
