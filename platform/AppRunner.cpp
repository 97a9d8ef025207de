#include "platform/AppRunner.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "platform/AppFocus.h"
#include "platform/FileIO.h"
#include "platform/Harness.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/ProcessStats.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/physics/PhysicsSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace plk {

namespace {
// A local static is ready even if the factory is registered during static initialisation.
PresenterFactory& Factory() {
  static PresenterFactory f;
  return f;
}

void OpenLog(const AppOptions& o) {
  std::string dir = App::DataFolder();
  Log::OpenFile(FileIO::Join(dir, o.headless ? "plinkra-headless.log" : "plinkra.log"));
}

// The application events a scenario can fire: focus lost/gained, pause, resume.
void RegisterAppEventCommands(Scene& scene) {
  // These handlers hold the scene by reference, and it is local to RunApp, so they may run only
  // while that call is active.
  Harness::RegisterCommand("focus", [&scene](const std::vector<std::string>& a, std::string* error) {
    if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained")) return *error = "focus lost|gained", false;
    AppFocus::Window(scene, a[0] == "gained");
    return true;
  });
  Harness::RegisterCommand("pause", [&scene](const std::vector<std::string>&, std::string*) {
    scene.SendPause(true);
    return true;
  });
  Harness::RegisterCommand("resume", [&scene](const std::vector<std::string>&, std::string*) {
    scene.SendPause(false);
    return true;
  });
}

// `measure` and the dump's `process`: memory, physics and frame times for long sessions.
void RegisterProcessStats(Scene& scene) {
  ProcessStats::Restart();
  Harness::RegisterCommand("measure", [](const std::vector<std::string>& a, std::string* error) {
    if (!a.empty()) return *error = "measure takes no arguments", false;
    ProcessStats::Restart();
    return true;
  });
  Harness::AddDumpSection("process", [&scene] {
    Json j = Json::Object();
    j.Set("rssKiB", ProcessStats::ResidentKiB());
    j.Set("peakRssKiB", ProcessStats::PeakResidentKiB());
    j.Set("heapKiB", ProcessStats::HeapInUseKiB());
    j.Set("peakObjects", static_cast<int64_t>(Object::PeakCount()));
    const PhysicsSystem* physics = PhysicsSystem::Of(&scene);
    // Null marks a scene without a physics system, as distinct from a system with zero bodies.
    j.Set("bodies", physics ? Json(static_cast<int64_t>(physics->bodyCount())) : Json(nullptr));
    j.Set("colliders", physics ? Json(static_cast<int64_t>(physics->colliderCount())) : Json(nullptr));
    j.Set("peakContacts", physics ? Json(static_cast<int64_t>(physics->peakContacts())) : Json(nullptr));
    j.Set("tweens", static_cast<int64_t>(Tween::ActiveCount()));
    j.Set("scheduled", static_cast<int64_t>(scene.scheduler().PendingCount()));
    const ProcessStats::Frames f = ProcessStats::Window();
    Json frames = Json::Object();
    frames.Set("count", f.count);
    frames.Set("medianMs", f.medianMs);
    frames.Set("p95Ms", f.p95Ms);
    frames.Set("maxMs", f.maxMs);
    j.Set("frames", std::move(frames));
    return j;
  });
}

Presenter* startupPresenter = nullptr;  // the window while the scene builder runs
std::chrono::steady_clock::time_point startupLast;

// A first start's folder: only what the game writes goes, never a file of the player's.
void ClearFolder(const std::string& dir, const std::vector<std::string>& gameFiles) {
  std::vector<std::string> own = {Prefs::kFileName, "plinkra.log", "plinkra-headless.log", "analytics_events.jsonl",
                                  "attribution_events.jsonl"};
  own.insert(own.end(), gameFiles.begin(), gameFiles.end());
  auto ours = [&own](const std::string& name) {
    for (const std::string& o : own)
      if (name == o || name.rfind(o + ".tmp.", 0) == 0 || name.rfind(o + ".unreadable-", 0) == 0) return true;
    return false;
  };
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::error_code ignored;
    if (e.is_regular_file(ignored) && ours(e.path().filename().string())) std::filesystem::remove(e.path(), ignored);
  }
}
}  // namespace

void SetPresenterFactory(PresenterFactory factory) { Factory() = std::move(factory); }

std::chrono::steady_clock::time_point NextFrameStart(std::chrono::steady_clock::time_point planned,
                                                     std::chrono::steady_clock::time_point frameStart,
                                                     std::chrono::steady_clock::duration budget) {
  constexpr auto kCatchUp = std::chrono::milliseconds(2);
  return std::clamp(planned + budget, frameStart + budget - kCatchUp, frameStart + budget);
}

void RunStartupFrame(Scene& scene) {
  // The pointer is set only around the scene builder, which makes this a no-op in headless runs
  // and inside the frame loop.
  if (!startupPresenter || App::quitRequested()) return;
  if (!startupPresenter->PumpEvents(scene)) {
    App::Quit();
    return;
  }
  auto now = std::chrono::steady_clock::now();
  // A step is capped at 0.1 s: after a 2 s load the game moves on by 0.1 s, not 2.
  scene.Tick(std::min(std::chrono::duration<double>(now - startupLast).count(), 0.1));
  startupLast = now;
  startupPresenter->Present(scene);
}

namespace {

// The frame loop's state, on the heap: a page's loop outlives RunApp.
struct FrameLoop {
  AppOptions options;
  FrameCallback beforeFrame;
  std::unique_ptr<Presenter> presenter;
  std::unique_ptr<Scene> scene;
  bool shotTaken = false;
  std::chrono::steady_clock::time_point last;
  std::chrono::steady_clock::time_point nextFrame;  // when the paced loop starts its next frame

  // One frame; false once the loop ends (quit, the script's end, the run length).
  bool Frame() {
    if (App::quitRequested()) return false;
    if (presenter && !presenter->PumpEvents(*scene)) return false;
    // A page also runs the lines that window.plinkra.run hands in (platform/web/PageApi.cpp).
    if (!options.script.empty() || !StartupMayBlock()) {
      Harness::Advance();
      if (!options.script.empty() && Harness::finished() && options.runSeconds < 0) return false;
    }
    const auto frameStart = std::chrono::steady_clock::now();
    if (beforeFrame) beforeFrame(*scene);
    double dt = kHeadlessFrameSeconds;
    if (presenter) {
      auto now = std::chrono::steady_clock::now();
      if (!options.fixedFrames) dt = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
      last = now;
    }
    scene->Tick(dt);
    ProcessStats::RecordFrame(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
    if (presenter) {
      presenter->Present(*scene);
      if (!options.screenshot.empty() && !shotTaken && Time::time() >= options.screenshotAt) {
        shotTaken = true;
        if (!presenter->Screenshot(options.screenshot)) Log::Error("Could not write " + options.screenshot);
        if (options.runSeconds < 0 && options.script.empty()) return false;
      }
#ifndef __EMSCRIPTEN__  // a page's frames come from the browser, once a display refresh
      int fps = App::targetFrameRate();
      if (fps > 0 && App::vSync() == 0) {
        // A sleep of one budget after each frame ran at 58 - 59 fps: every wake-up is late.
        const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
        nextFrame = NextFrameStart(nextFrame, last, budget);
        std::this_thread::sleep_until(nextFrame);
      }
#endif
    }
    if (options.runSeconds >= 0 && Time::time() + 1e-9 >= options.runSeconds) return false;
    return true;
  }

  int Finish() {
    if (App::quitSignal()) Log::Message("Signal " + std::to_string(App::quitSignal()) + ": saving and quitting");
    scene->SendQuit();
    if (App::quitSignal()) return 128 + App::quitSignal();  // as a shell reports a process ended by it
    if (Harness::failed()) {
      std::cerr << "plinkra: " << Harness::failure() << "\n";
      return 1;
    }
    return 0;
  }
};

#ifdef __EMSCRIPTEN__
FrameLoop* pageLoop = nullptr;  // the page's loop, for the page's visibility

void PageFrame(void* arg) {
  auto* loop = static_cast<FrameLoop*>(arg);
  if (loop->Frame()) return;
  loop->Finish();
  emscripten_cancel_main_loop();
}
#endif

}  // namespace

void PageVisible(bool visible) {
#ifdef __EMSCRIPTEN__
  if (!pageLoop) return;
  Scene& scene = *pageLoop->scene;
  // A hidden page is an app sent to the background; the browser runs no frames until it shows
  // again, so the game hears it now and saves now.
  // The game clock stands still while hidden, as it would with no frames at all.
  if (visible) {
    Time::Hold(Clock::Game, "hidden", false);
    scene.SendPause(false);
    AppFocus::Window(scene, true);
  } else {
    AppFocus::ReleasePointer();
    AppFocus::Window(scene, false);
    scene.SendPause(true);
    Time::Hold(Clock::Game, "hidden", true);
  }
#else
  (void)visible;
#endif
}

bool StartupMayBlock() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

int RunApp(const AppOptions& options, const std::function<void(Scene&)>& buildScene, const FrameCallback& beforeFrame) {
  App::SetOptions(options);
  App::CatchQuitSignals();
  if (options.fresh) ClearFolder(App::DataFolder(), options.ownFiles);
  OpenLog(options);
  Random::InitState(options.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));

  if (!options.script.empty()) {
    std::string error;
    if (!Harness::Load(options.script, &error)) {
      std::cerr << "plinkra: " << error << "\n";
      return 2;
    }
  }

  auto loop = std::make_unique<FrameLoop>();
  loop->options = options;
  loop->beforeFrame = beforeFrame;
  if (!options.headless) {
    if (!Factory()) {
      std::cerr << "plinkra: this build has no window backend; use --headless\n";
      return 2;
    }
    loop->presenter = Factory()();
    std::string error;
    if (!loop->presenter->Open(options, &error)) {
      std::cerr << "plinkra: cannot open the window: " << error << "\n";
      return 2;
    }
  }

  loop->scene = std::make_unique<Scene>();
  Scene& scene = *loop->scene;
  RegisterAppEventCommands(scene);
  RegisterProcessStats(scene);
  startupPresenter = loop->presenter.get();
  startupLast = std::chrono::steady_clock::now();
  buildScene(scene);
  startupPresenter = nullptr;
  loop->last = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
  // The browser calls each frame; the loop lives as long as the page.
  pageLoop = loop.release();
  emscripten_set_main_loop_arg(PageFrame, pageLoop, 0, false);
  return 0;
#else
  while (loop->Frame()) {
  }
  return loop->Finish();
#endif
}

}  // namespace plk
