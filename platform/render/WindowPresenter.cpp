#include "platform/render/WindowPresenter.h"

#include <algorithm>
#include <chrono>

#include "platform/Harness.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Window.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"

namespace plk {

namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

class SdlPresenter final : public Presenter {
 public:
  ~SdlPresenter() override {
    if (frames_ > 0) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstFrame_).count();
      std::vector<double> ms = renderMs_;
      std::sort(ms.begin(), ms.end());
      Log::Message("Presenter: " + std::to_string(frames_) + " frames in " + std::to_string(seconds) + " s (" +
                   std::to_string(seconds > 0 ? double(frames_ - 1) / seconds : 0) + " fps), median Render() " +
                   std::to_string(ms.empty() ? 0 : ms[ms.size() / 2]) + " ms, " + std::to_string(drawCalls_) +
                   " draw calls in the last frame");
    }
    RenderSystem::InstallTextMeasure(nullptr);
    renderer_.reset();
    window_.reset();
  }

  bool Open(const AppOptions& options, std::string* error) override {
    gfx::WindowConfig cfg;
    cfg.width = options.windowWidth;
    cfg.height = options.windowHeight;
    // A screenshot run draws as fast as it can: the frame it keeps is picked by game time.
    cfg.vsync = options.screenshot.empty();
    window_ = gfx::Window::Open(cfg);
    if (!window_) return *error = "no OpenGL context (window or offscreen)", false;
    gfx::RenderSettings rs;
    renderer_ = gfx::Renderer::Create(*window_, rs);
    if (!renderer_) return *error = "the renderer could not start on " + window_->GlDescription(), false;
    font_ = gfx::Font::Load(kLatinFont);
    if (font_) font_->AddFallback(kCjkFont);
    else Log::Warning("Presenter: no UI font; texts are not drawn");
    system_.AttachRenderer(renderer_.get());
    system_.SetDefaultFont(font_.get());
    RenderSystem::InstallTextMeasure(font_.get());
    Input::SetScreenSize(window_->Width(), window_->Height());
    // `screenshot [FILE]` in a script run in the window: the frame on screen, to FILE or to
    // --screenshot's file.
    const std::string fallback = options.screenshot;
    Harness::RegisterCommand("screenshot", [this, fallback](const std::vector<std::string>& a, std::string* error) {
      if (a.size() > 1 || (a.empty() && fallback.empty())) return *error = "screenshot FILE", false;
      const std::string path = a.empty() ? fallback : a[0];
      if (frames_ == 0 || !renderer_->Screenshot(path)) return *error = "could not write " + path, false;
      return true;
    });
    return true;
  }

  bool PumpEvents(Scene& scene) override {
    for (const gfx::InputEvent& e : window_->PollEvents()) {
      const float h = float(window_->Height());
      switch (e.type) {
        case gfx::InputEventType::PointerDown: Input::PointerDown(e.position.x, h - e.position.y); break;
        case gfx::InputEventType::PointerMove: Input::PointerMove(e.position.x, h - e.position.y); break;
        case gfx::InputEventType::PointerUp: Input::PointerUp(e.position.x, h - e.position.y); break;
        case gfx::InputEventType::KeyDown:
          if ((e.key == gfx::Key::Escape || e.key == gfx::Key::Back) && WindowPresenter::BackHook())
            WindowPresenter::BackHook()();
          break;
        case gfx::InputEventType::Resize:
          Input::SetScreenSize(e.width, e.height);
          Canvas::LayoutAll();
          break;
        case gfx::InputEventType::FocusLost:
          ReleasePointer();
          scene.SendFocus(false);
          break;
        case gfx::InputEventType::FocusGained: scene.SendFocus(true); break;
        case gfx::InputEventType::Minimised:
          ReleasePointer();
          scene.SendPause(true);
          break;
        case gfx::InputEventType::Restored: scene.SendPause(false); break;
        case gfx::InputEventType::Quit: return false;
      }
    }
    return true;
  }

  void Present(Scene& scene) override {
    const auto start = std::chrono::steady_clock::now();
    if (frames_++ == 0) firstFrame_ = start;
    system_.Build(scene, window_->Width(), window_->Height(), list_);
    renderer_->Render(list_);
    window_->Present();
    drawCalls_ = renderer_->Stats().drawCalls;
    if (renderMs_.size() < 100000) renderMs_.push_back(renderer_->Stats().cpuMs);
  }

  bool Screenshot(const std::string& pngPath) override { return renderer_->Screenshot(pngPath); }

 private:
  // A pointer held when the window loses focus would otherwise stay down forever.
  void ReleasePointer() {
    if (Input::pointerHeld()) Input::PointerUp(Input::mousePosition().x, Input::mousePosition().y);
  }

  std::unique_ptr<gfx::Window> window_;
  std::unique_ptr<gfx::Renderer> renderer_;
  std::unique_ptr<gfx::Font> font_;
  RenderSystem system_;
  gfx::DrawList list_;
  int frames_ = 0;
  int drawCalls_ = 0;
  std::vector<double> renderMs_;
  std::chrono::steady_clock::time_point firstFrame_;
};

}  // namespace

PresenterFactory WindowPresenter::Factory() {
  return [] { return std::unique_ptr<Presenter>(std::make_unique<SdlPresenter>()); };
}

std::function<void()>& WindowPresenter::BackHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace plk
