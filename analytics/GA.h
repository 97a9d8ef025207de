#pragma once
#include <string>

// Progression and design events to the analytics SDK, each mirrored to attribution. Every
// operation does nothing unless the analytics SDK was started with consent (gv::GAOK).
class GA {
 public:
  static void LogLevelStart(int id);
  static void LogLevelComplete(int id);
  static void LogLevelFail(int id);
  static void LogLevelComplete2(int id, int stars);
  static void LogLevelReplayed(int id);
  static void LogSetStarted(int setID);
  static void LogCustom(const std::string& name, float value);
  // The value as the log line writes it: "-1", "7", "2.5".
  static std::string ValueText(float value);
};
