/*
 * Holds the process-wide settings and services that the rest of the platform layer reads:
 * command-line options, data folder, locale, browser opening, audio pause and the quit request.
 * ParseAppOptions fills an AppOptions, which RunApp stores through SetOptions before it uses the
 * data folder or builds the scene. Nearly all mutable state sits in one AppState behind S(); the
 * caught signal is kept apart because a signal handler writes it. The frame loop polls
 * quitRequested, so both Quit and a signal take effect at its next check, not at once.
 */
#include "platform/App.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/FileIO.h"
#include "platform/Log.h"

// Handed to the spawned opener so that it inherits this process's environment, including the
// desktop session's variables.
extern char** environ;

namespace plk {

namespace {
struct AppState {
  AppOptions options;
  // AppRunner's loop sleeps between frames when fps is above 0 and vsync is 0. These defaults
  // therefore leave that pacing off.
  int fps = -1;
  int vsync = 1;
  bool audioPaused = false;
  bool quit = false;
  // Addresses that passed OpenURL's scheme check, in call order, headless runs included.
  std::vector<std::string> urls;
  std::function<void(bool)> audioHook;
};
// Created on first use, so other static initialisers can call App without depending on the order
// of construction.
AppState& S() {
  static AppState s;
  return s;
}

bool ParseNumber(const char* s, double* out) {
  char* end = nullptr;
  double v = std::strtod(s, &end);
  // The whole text must be a number: "2.5" passes, while "2.5s" leaves a tail and "" consumes
  // nothing, so both fail.
  if (!end || *end != '\0' || end == s) return false;
  *out = v;
  return true;
}
}  // namespace

std::string AppUsage() {
  return "usage: plinkra [--headless] [--script FILE] [--seed N] [--data-dir DIR] [--fresh]\n"
         "               [--screenshot FILE [--screenshot-at SECONDS]] [--seconds N] [--autoplay]\n"
         "               [--debug] [--settings FILE] [--window WxH] [--scene game|demo]\n"
         "               [--stage-report FILE] [--windowed (run the script in the window)]\n"
         "               [--fixed-frames (a window's frames are 1/60 s of play each)]\n"
         "               [--loader] [--nbsdk-settings FILE] [--ca-bundle FILE] [--config-answers FILE]\n";
}

// Reads left to right and stops at the first error; options already read stay written in the
// output. The returns of the form "*error = text, false" use the comma operator: they store the
// message, then return false.
bool ParseAppOptions(int argc, char** argv, AppOptions* o, std::string* error) {
  // Kept until all arguments are read, so order does not matter. "--script a --windowed" ends with
  // headless false, but adding --headless anywhere, or a stage report, keeps it true.
  bool windowed = false, explicitHeadless = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char** v) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    double num = 0;
    if (a == "--headless") {
      o->headless = explicitHeadless = true;
    } else if (a == "--script") {
      if (!value(&v)) return false;
      o->script = v;
      o->headless = true;
    } else if (a == "--windowed") {
      windowed = true;
    } else if (a == "--seed") {
      if (!value(&v) || !ParseNumber(v, &num) || num < 0) return *error = "--seed needs a whole number", false;
      o->seed = static_cast<uint64_t>(num);
    } else if (a == "--data-dir") {
      if (!value(&v)) return false;
      o->dataDir = v;
    } else if (a == "--fresh") {
      o->fresh = true;
    } else if (a == "--fixed-frames") {
      o->fixedFrames = true;
    } else if (a == "--screenshot") {
      if (!value(&v)) return false;
      o->screenshot = v;
    } else if (a == "--screenshot-at" || a == "--seconds") {
      // A missing value and a malformed one end in the same message here, as this text replaces
      // the one the helper set.
      if (!value(&v) || !ParseNumber(v, &num)) return *error = a + " needs a number of seconds", false;
      (a == "--seconds" ? o->runSeconds : o->screenshotAt) = num;
    } else if (a == "--autoplay") {
      o->autoplay = true;
    } else if (a == "--debug") {
      o->debug = true;
    } else if (a == "--settings") {
      if (!value(&v)) return false;
      o->settingsFile = v;
    } else if (a == "--window") {
      if (!value(&v)) return false;
      int w = 0, h = 0;
      if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64) return *error = "--window needs WxH", false;
      o->windowWidth = w;
      o->windowHeight = h;
    } else if (a == "--scene") {
      if (!value(&v)) return false;
      o->scene = v;
    } else if (a == "--stage-report") {
      if (!value(&v)) return false;
      o->stageReport = v;
      o->headless = true;
    } else if (a == "--help" || a == "-h") {
      *error = "help";
      // Help leaves by the failure path with the bare word "help" as its error, which lets a
      // caller tell it from a real mistake.
      return false;
    } else if (a == "--loader") {
      o->extra.push_back(a);
    } else if (a == "--nbsdk-settings" || a == "--ca-bundle" || a == "--config-answers") {
      if (!value(&v)) return false;
      // Names and values go into one flat list in command-line order, for example --loader,
      // --ca-bundle, FILE. A reader has to know which names are followed by a value.
      o->extra.push_back(a);
      o->extra.push_back(v);
    } else {
      return *error = "unknown option " + a, false;
    }
  }
  // A script in the window: screenshots of scripted states.
  if (windowed && !explicitHeadless && o->stageReport.empty()) o->headless = false;
  return true;
}

const AppOptions& App::options() { return S().options; }
void App::SetOptions(const AppOptions& o) { S().options = o; }

std::string App::DataFolder() {
  std::string dir = S().options.dataDir;
  if (dir.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) dir = FileIO::Join(xdg, "plinkra");
    else if (home && *home) dir = FileIO::Join(FileIO::Join(home, ".local/share"), "plinkra");
    else dir = "plinkra-data";
  }
  // Created on every call, so callers can write to the returned path without preparing it. A
  // folder given by --data-dir is used as it is, with no "plinkra" added.
  FileIO::MakeDirs(dir);
  return dir;
}

std::string App::SystemLanguage() {
  static const std::map<std::string, std::string> kNames = {
      {"en", "English"}, {"fr", "French"},   {"de", "German"}, {"es", "Spanish"},
      {"ru", "Russian"}, {"zh", "Chinese"},  {"ja", "Japanese"}, {"ko", "Korean"},
      {"it", "Italian"}, {"pt", "Portuguese"}, {"nl", "Dutch"}, {"pl", "Polish"}, {"tr", "Turkish"}};
  const char* lang = std::getenv("LC_ALL");
  if (!lang || !*lang) lang = std::getenv("LC_MESSAGES");
  if (!lang || !*lang) lang = std::getenv("LANG");
  // The first non-empty variable wins and its first two letters choose the name: "de_AT.UTF-8"
  // gives German, "sv_SE" gives Unknown. Nothing set, or the one-letter locale "C", gives English.
  if (!lang || std::strlen(lang) < 2) return "English";
  auto it = kNames.find(std::string(lang, 2));
  return it == kNames.end() ? "Unknown" : it->second;
}

std::string App::PlatformName() { return "LinuxPlayer"; }

void App::SetTargetFrameRate(int fps) { S().fps = fps; }
int App::targetFrameRate() { return S().fps; }
void App::SetVSync(int count) { S().vsync = count; }
int App::vSync() { return S().vsync; }

bool App::OpenURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Warning("Refusing to open a non-web address: " + url);
    return false;
  }
  // Recorded before the headless return, so scripted runs can check which links were opened
  // without starting a browser.
  S().urls.push_back(url);
  if (S().options.headless) return true;
#ifdef __EMSCRIPTEN__
  // A page opens the address in a new tab, cut off from this one.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
#else
  pid_t pid;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  // posix_spawnp: the address goes to the opener as one argument, never through a shell.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    Log::Warning("Could not open the browser for " + url);
    return false;
  }
  return true;
#endif
}

const std::vector<std::string>& App::OpenedURLs() { return S().urls; }

void App::SetAudioPaused(bool paused) {
  S().audioPaused = paused;
  // The hook runs on each call, even when the value is unchanged. Installing a hook does not
  // replay the current state.
  if (S().audioHook) S().audioHook(paused);
}
bool App::audioPaused() { return S().audioPaused; }
std::function<void(bool)>& App::AudioPauseHook() { return S().audioHook; }

namespace {
volatile std::sig_atomic_t caughtSignal = 0;  // written only by the handler
// Just stores a number, because few operations are allowed inside a signal handler; logging and
// saving wait for FrameLoop::Finish.
extern "C" void OnQuitSignal(int signal) { caughtSignal = signal; }
}  // namespace

void App::Quit() { S().quit = true; }
bool App::quitRequested() { return S().quit || caughtSignal != 0; }
int App::quitSignal() { return caughtSignal; }

void App::CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the default again for a second signal
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void App::Reset() {
  caughtSignal = 0;
  // Copied out first, since the next line replaces the whole state. The options survive a reset,
  // while the URLs, audio hook, frame settings and quit request do not. Signal handlers are not
  // installed again here.
  AppOptions keep = S().options;
  S() = AppState{};
  S().options = keep;
}

}  // namespace plk
