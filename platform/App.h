#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plk {

class Scene;

struct AppOptions {
  bool headless = false;
  std::string script;          // scenario script (headless harness)
  std::optional<uint64_t> seed;
  std::string dataDir;         // persistent data folder; default: XDG data home
  std::string screenshot;      // PNG written after screenshotAt seconds
  double screenshotAt = 1.0;
  double runSeconds = -1;      // stop after this much game time; < 0 runs until the script ends or quit
  bool autoplay = false;
  bool debug = false;          // the controller's debug layer
  bool fresh = false;          // start with an empty data folder
  bool fixedFrames = false;    // a window's frames advance the game by 1/60 s each, as headless runs do
  std::string settingsFile;    // overrides the service settings asset
  int windowWidth = 540, windowHeight = 960;
  std::string scene = "game";  // which scene to build: "game" or "demo"
  std::string stageReport;     // play every stage and write this report
  // The game's own files in the data folder besides the engine's (preferences, logs, journals):
  // what --fresh removes, with their temporaries and the copies kept aside.
  std::vector<std::string> ownFiles;
  std::vector<std::string> extra;  // the options read later by the game's subsystems, with their values
};

// Parses the command line; an error names the option.
bool ParseAppOptions(int argc, char** argv, AppOptions* out, std::string* error);
std::string AppUsage();

// Process-wide application facilities.
class App {
 public:
  static const AppOptions& options();
  static void SetOptions(const AppOptions& o);

  // Per-user persistent data folder ($XDG_DATA_HOME/plinkra or ~/.local/share/plinkra), or --data-dir.
  static std::string DataFolder();
  static std::string SystemLanguage();  // "English", "French", ... from the locale
  static std::string PlatformName();    // "LinuxPlayer"
  static bool IsHeadless() { return options().headless; }

  static void SetTargetFrameRate(int fps);
  static int targetFrameRate();
  static void SetVSync(int count);
  static int vSync();

  // Opens a web address in the user's browser without a shell; http and https only.
  static bool OpenURL(const std::string& url);
  static const std::vector<std::string>& OpenedURLs();

  static void SetAudioPaused(bool paused);
  static bool audioPaused();
  static std::function<void(bool)>& AudioPauseHook();

  static void Quit();
  static bool quitRequested();  // also after SIGTERM or SIGINT, once the handlers are installed
  // SIGTERM and SIGINT only note the signal; the frame loop then quits as the window's close
  // does, saving. A second signal ends the process at once.
  static void CatchQuitSignals();
  static int quitSignal();  // the signal that asked to quit, or 0
  static void Reset();
};

}  // namespace plk
