#include "platform/render/WindowPresenter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/AppFocus.h"
#include "platform/Harness.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Window.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"

namespace plk {

namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

class SdlPresenter final : public Presenter {
 public:
  // The order matters: the installed text measure refers to system_, so the estimate goes back in
  // before the members die, and the renderer is released before the window it was created on.
  ~SdlPresenter() override {
    LogFrameStats();
    RenderSystem::InstallTextMeasure(nullptr);
    renderer_.reset();
    window_.reset();
  }

  bool Open(const AppOptions& options, std::string* error) override {
    gfx::WindowConfig cfg;
    cfg.width = options.windowWidth;
    cfg.height = options.windowHeight;
    // A screenshot run draws as fast as it can: the frame it keeps is picked by game time.
    // PLINKRA_VSYNC=0 does the same for measuring what a frame costs.
    const char* vsync = std::getenv("PLINKRA_VSYNC");
    cfg.vsync = options.screenshot.empty() && !(vsync && std::string(vsync) == "0");
    window_ = gfx::Window::Open(cfg);
    if (!window_) return *error = "no OpenGL context (window or offscreen)", false;
    gfx::RenderSettings rs;
    const std::string gl = window_->GlDescription();
    const bool software = gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos;
    // A software renderer is bound by fill rate: a window run drops multisampling and draws a
    // quarter of the shadow texels; screenshots keep the full quality.
    if (const char* m = std::getenv("PLINKRA_MSAA")) rs.msaaSamples = std::atoi(m);
    else if (software && options.screenshot.empty()) rs.msaaSamples = 0;
    if (const char* m = std::getenv("PLINKRA_SHADOW_MAP")) rs.shadowMapSize = std::max(0, std::atoi(m));
    else if (software && options.screenshot.empty()) rs.shadowMapSize = 512;
    // PLINKRA_FRAME_PROFILE=1 times each pass of the frame apart (see docs/performance.md).
    const char* profile = std::getenv("PLINKRA_FRAME_PROFILE");
    rs.profilePasses = profile && std::string(profile) == "1";
    // Without multisampling the frame goes straight into the window; PLINKRA_DRAW_TO_WINDOW=0
    // keeps the offscreen target and its copy (for comparing).
    const char* direct = std::getenv("PLINKRA_DRAW_TO_WINDOW");
    rs.drawToWindow = !(direct && std::string(direct) == "0");
    renderer_ = gfx::Renderer::Create(*window_, rs);
    if (!renderer_) return *error = "the renderer could not start on " + window_->GlDescription(), false;
    font_ = gfx::Font::Load(kLatinFont);
    if (font_) font_->AddFallback(kCjkFont);
    else Log::Warning("Presenter: no UI font; texts are not drawn");
    system_.AttachRenderer(renderer_.get());
    system_.SetDefaultFont(font_.get());
    system_.SetFallbackFace({kCjkFont, 0});
    if (font_) system_.InstallTextMeasure();
    Input::SetScreenSize(window_->Width(), window_->Height());
    // `screenshot [FILE]` in a script run in the window: the frame on screen, to FILE or to
    // --screenshot's file.
    const std::string fallback = options.screenshot;
    Harness::RegisterCommand("screenshot", [this, fallback](const std::vector<std::string>& a, std::string* error) {
      if (a.size() > 1 || (a.empty() && fallback.empty())) return *error = "screenshot FILE", false;
      const std::string path = a.empty() ? fallback : a[0];
      if (frames_ == 0 || !Screenshot(path)) return *error = "could not write " + path, false;
      return true;
    });
    // `frame-stats reset` starts the frame statistics afresh (measure one phase of a script);
    // `frame-stats` logs them now.
    Harness::RegisterCommand("frame-stats", [this](const std::vector<std::string>& a, std::string* error) {
      if (a.size() > 1 || (a.size() == 1 && a[0] != "reset")) return *error = "frame-stats [reset]", false;
      if (a.empty()) LogFrameStats();
      else ResetFrameStats();
      return true;
    });
    return true;
  }

  bool PumpEvents(Scene& scene) override {
    pumped_ = std::chrono::steady_clock::now();
    bool open = true;
    for (const gfx::InputEvent& e : window_->PollEvents()) open = WindowPresenter::Apply(e, scene, window_->Height()) && open;
    return open;
  }

  void Present(Scene& scene) override {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    ++frames_;
    if (statFrames_++ == 0) firstFrame_ = start;
    else if (frameMs_.size() < 100000) frameMs_.push_back(std::chrono::duration<double, std::milli>(start - lastFrame_).count());
    lastFrame_ = start;
    system_.Build(scene, window_->Width(), window_->Height(), list_);
    const auto built = Clock::now();
    renderer_->Render(list_);
    const gfx::RenderStats& rs = renderer_->Stats();
    if (rs.passMs[gfx::RenderStats::kResolve] > 0) renderer_->Finish();  // profiling: Render() includes the drawing
    const auto rendered = Clock::now();
    window_->Present();
    drawCalls_ = rs.drawCalls;
    if (rs.shadowMapDrawn) ++shadowMaps_;
    const double cpu = ProcessCpuMs();
    if (stats_[kRender].size() < 100000) {
      auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
      stats_[kGame].push_back(ms(start - pumped_));
      stats_[kBuild].push_back(ms(built - start));
      stats_[kRender].push_back(ms(rendered - built));
      stats_[kPresent].push_back(ms(Clock::now() - rendered));
      if (lastCpuMs_ > 0) stats_[kCpu].push_back(cpu - lastCpuMs_);
      for (int p = 0; p < gfx::RenderStats::kPassCount; ++p) stats_[kPasses + p].push_back(rs.passMs[p]);
    }
    lastCpuMs_ = cpu;
  }

  // The frame on screen; one drawn straight into the window is drawn again into the target to be read.
  bool Screenshot(const std::string& pngPath) override {
    if (renderer_->DrawsToWindow()) renderer_->RenderToTarget(list_);
    return renderer_->Screenshot(pngPath);
  }

 private:
  std::unique_ptr<gfx::Window> window_;
  std::unique_ptr<gfx::Renderer> renderer_;
  std::unique_ptr<gfx::Font> font_;
  RenderSystem system_;
  gfx::DrawList list_;
  int frames_ = 0;
  int statFrames_ = 0;  // since the statistics were last reset
  int shadowMaps_ = 0;   // frames of those that drew the shadow map
  int drawCalls_ = 0;
  double lastCpuMs_ = 0;
  std::chrono::steady_clock::time_point pumped_;  // this frame's PumpEvents: the game's frame follows
  // CPU time of every thread of the process (the game's and the software renderer's), in ms.
  static double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
  }
  static double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, size_t(double(v.size()) * p));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return v[k];
  }
  static double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }
  void ResetFrameStats() {
    statFrames_ = 0;
    shadowMaps_ = 0;
    frameMs_.clear();
    for (auto& v : stats_) v.clear();
    lastCpuMs_ = 0;
  }
  // One line: frames, rate, median and 95th-percentile frame, the medians of the frame's parts
  // (and of each pass when profiling).
  void LogFrameStats() const {
    if (statFrames_ == 0) return;
    const double seconds = std::chrono::duration<double>(lastFrame_ - firstFrame_).count();
    char line[512];
    int n = std::snprintf(line, sizeof line,
                  "Presenter: %d frames in %.2f s (%.1f fps), frame ms median %.2f, p95 %.2f; median ms game %.2f, build "
                  "%.2f, Render() %.2f, present %.2f, CPU of all threads %.2f; shadow map drawn in %d frames; %d draw calls "
                  "in the last frame",
                  statFrames_, seconds, seconds > 0 ? double(statFrames_ - 1) / seconds : 0, Median(frameMs_),
                  Percentile(frameMs_, 0.95), Median(stats_[kGame]), Median(stats_[kBuild]), Median(stats_[kRender]),
                  Median(stats_[kPresent]), Median(stats_[kCpu]), shadowMaps_, drawCalls_);
    if (Median(stats_[kPasses + int(gfx::RenderStats::kResolve)]) > 0 && n > 0 && size_t(n) < sizeof line)
      std::snprintf(line + n, sizeof line - size_t(n),
                    "; passes CPU ms background %.2f, shadow %.2f, opaque %.2f, transparent %.2f, overlay %.2f, resolve %.2f",
                    Median(stats_[kPasses + 0]), Median(stats_[kPasses + 1]), Median(stats_[kPasses + 2]),
                    Median(stats_[kPasses + 3]), Median(stats_[kPasses + 4]), Median(stats_[kPasses + 5]));
    Log::Message(line);
  }
  // Per frame, for the closing log line: the game's frame (events, script, Tick), the draw list,
  // Render(), the swap, the CPU time of all threads, then each pass of Render() when profiling.
  enum Series { kGame, kBuild, kRender, kPresent, kCpu, kPasses, kSeriesCount = kPasses + int(gfx::RenderStats::kPassCount) };
  std::vector<double> stats_[kSeriesCount];
  std::vector<double> frameMs_;
  std::chrono::steady_clock::time_point firstFrame_, lastFrame_;
};

}  // namespace

// Each call of the returned function makes a new, unopened presenter.
PresenterFactory WindowPresenter::Factory() {
  return [] { return std::unique_ptr<Presenter>(std::make_unique<SdlPresenter>()); };
}

bool WindowPresenter::Apply(const gfx::InputEvent& e, Scene& scene, int windowHeight) {
  // Window events count y from the top and Input from the bottom: y 100 in a window 800 high
  // becomes 700.
  const float h = float(windowHeight);
  switch (e.type) {
    case gfx::InputEventType::PointerDown: Input::PointerDown(e.position.x, h - e.position.y); break;
    case gfx::InputEventType::PointerMove: Input::PointerMove(e.position.x, h - e.position.y); break;
    case gfx::InputEventType::PointerUp: Input::PointerUp(e.position.x, h - e.position.y); break;
    case gfx::InputEventType::KeyDown:
      if (e.key == gfx::Key::Escape || e.key == gfx::Key::Back) {
        // The first pair of brackets fetches the hook and the second calls it. A set hook replaces
        // BackStack::Back() entirely.
        if (BackHook()) BackHook()();
        else BackStack::Back();
      }
      break;
    case gfx::InputEventType::Resize:
      Input::SetScreenSize(e.width, e.height);
      Canvas::LayoutAll();
      break;
    case gfx::InputEventType::FocusLost: AppFocus::Window(scene, false); break;
    case gfx::InputEventType::FocusGained: AppFocus::Window(scene, true); break;
    case gfx::InputEventType::Minimised:
      // Ends a press in progress before the scene is paused, so it does not stay held while the
      // window is minimised.
      AppFocus::ReleasePointer();
      scene.SendPause(true);
      break;
    case gfx::InputEventType::Restored: scene.SendPause(false); break;
    case gfx::InputEventType::Quit: return false;
  }
  return true;
}

// Returns a reference so that callers can assign the hook. The local static is built on first use
// and starts empty, which Apply tests before calling.
std::function<void()>& WindowPresenter::BackHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace plk
