/*
 * Runs a line-based script against the running application and builds the state dump that its
 * checks read. LoadText splits the text into words per line; Advance, called as frames go by,
 * first carries on a drag, then tests the pending wait, then executes lines until one must wait,
 * the script fails or the application is asked to quit. Pointer verbs go to the registered sink,
 * verbs not built in go to registered handlers, and expect and wait until compare values in the
 * dump. All of it shares one State, so one script runs at a time.
 */
#include "platform/Harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/App.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace plk {

namespace {

// One script line that has words; number counts from 1 over the whole text, blank and comment
// lines included, so messages match the source.
struct Line {
  int number;
  std::vector<std::string> words;
};

// What holds the script back. Frames uses untilFrame, Seconds uses untilTime, and Until uses the
// rest, with deadline on the unscaled clock.
struct Wait {
  enum Kind { None, Frames, Seconds, Until } kind = None;
  int64_t untilFrame = 0;
  double untilTime = 0;
  std::string path = {}, op = {}, value = {};
  double deadline = 0;
  int line = 0;
};

struct State {
  std::string name;
  std::vector<Line> lines;
  size_t pc = 0;
  Wait wait;
  bool loaded = false;
  bool failed = false;
  std::string failure;
  std::map<std::string, Harness::CommandHandler> commands;
  std::vector<std::pair<std::string, std::function<Json()>>> sections;
  std::function<void(Harness::PointerPhase, Vec2)> pointer;
  std::function<std::optional<Harness::FoundButton>(const std::string&, int)> buttons;
  // Where a bare release lets go: the last point sent by Pointer, or this default before one is
  // sent.
  Vec2 lastPointer{540, 960};
  struct Drag {
    bool active = false;
    Vec2 from, to;
    double start = 0, duration = 0;
  } drag;
};
State& S() {
  static State s;
  return s;
}

// Splits a line at blanks, with double quotes holding a word together: echo "a b" c gives three
// words, the second stored as "a b with only its opening quote.
bool Tokenize(const std::string& text, std::vector<std::string>* out, std::string* error) {
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        // A backslash takes the next character as it is, so \" puts a quote in the word and \n
        // puts a plain n.
        if (text[i] == '\\' && i + 1 < text.size()) {
          word += text[i + 1];
          i += 2;
          continue;
        }
        if (text[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        word += text[i++];
      }
      if (!closed) return *error = "unclosed quote", false;
      out->push_back("\"" + word);  // a leading quote marks a string literal
      continue;
    }
    size_t end = text.find_first_of(" \t\r", i);  // "#" starts a comment only at a word start
    if (end == std::string::npos) end = text.size();
    out->push_back(text.substr(i, end - i));
    i = end;
  }
  return true;
}

std::string Unquote(const std::string& w) { return !w.empty() && w[0] == '"' ? w.substr(1) : w; }

// The whole word must be a number: 12 passes, 12px leaves text after the digits and fails.
bool Number(const std::string& w, double* out) {
  char* end = nullptr;
  double v = std::strtod(w.c_str(), &end);
  if (w.empty() || *end != '\0') return false;
  *out = v;
  return true;
}

void Fail(int line, const std::string& message) {
  State& s = S();
  // Keeps the first failure; later ones would hide the cause.
  if (s.failed) return;
  s.failed = true;
  s.failure = s.name + ":" + std::to_string(line) + ": " + message;
  Log::Error("scenario failed: " + s.failure);
}

// "2.5s", "2.5 s", "30 frames": returns false when the words are not a duration.
bool Duration(const std::vector<std::string>& w, size_t at, double* seconds, bool* frames) {
  // For a frame count the number itself lands in seconds and frames is set, so the caller does the
  // conversion.
  if (at >= w.size()) return false;
  std::string a = w[at];
  std::string unit = at + 1 < w.size() ? w[at + 1] : "";
  double v;
  if (a.size() > 1 && a.back() == 's' && Number(a.substr(0, a.size() - 1), &v)) {
    *seconds = v;
    *frames = false;
    return true;
  }
  if (!Number(a, &v)) return false;
  if (unit == "s" || unit == "seconds" || unit == "second") {
    *seconds = v;
    *frames = false;
    return true;
  }
  if (unit == "frames" || unit == "frame" || unit == "f") {
    *seconds = v;
    *frames = true;
    return true;
  }
  return false;
}

void Pointer(Harness::PointerPhase phase, Vec2 p) {
  S().lastPointer = p;
  if (S().pointer) S().pointer(phase, p);
}

bool Point(const std::vector<std::string>& w, size_t at, Vec2* p) {
  double x, y;
  if (at + 1 >= w.size() || !Number(w[at], &x) || !Number(w[at + 1], &y)) return false;
  *p = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

// A path ending in '#' stands for the number of items or members of the value before it.
bool CompareAt(const Json& dump, const std::string& path, const std::string& op, const std::string& value,
               std::string* why) {
  // With three items the path items# reads 3. A value that is neither array nor object reads as
  // null, while a missing one stays missing and fails.
  if (!path.empty() && path.back() == '#') {
    const Json* v = dump.At(path.substr(0, path.size() - 1));
    Json count = v && (v->isArray() || v->isObject()) ? Json(static_cast<int64_t>(v->size())) : Json();
    return Harness::Compare(v ? &count : nullptr, op, value, why);
  }
  return Harness::Compare(dump.At(path), op, value, why);
}

// The part of the dump a path reads: only its top-level member is built, since a wait checks
// every frame and a whole dump is large.
Json DumpFor(const std::string& path) {
  // Cuts at the first '.', '[' or '#', so stage.items[2] builds only the section stage. A head
  // that matches no section, such as the built-in time, falls through to the full dump.
  const std::string head = path.substr(0, path.find_first_of(".[#"));
  for (auto& [name, build] : S().sections)
    if (name == head) {
      Json d = Json::Object();
      d.Set(name, build());
      return d;
    }
  return Harness::Dump();
}

bool CheckUntil(const Wait& w, std::string* why) { return CompareAt(DumpFor(w.path), w.path, w.op, w.value, why); }

// Executes one line; returns false when the script must wait before the next one.
bool Execute(const Line& line) {
  State& s = S();
  const auto& w = line.words;
  const std::string& verb = w[0];
  // Returns true because a failed line has nothing to wait for; the loop in Advance stops on the
  // failure itself.
  auto bad = [&](const std::string& why) {
    Fail(line.number, why);
    return true;
  };
  if (verb == "wait") {
    if (w.size() >= 5 && w[1] == "until") {
      s.wait = {Wait::Until};
      s.wait.path = w[2];
      s.wait.op = w[3];
      s.wait.value = w[4];
      // The default limit is 60 seconds; a limit in frames is turned into time at 60 a second, so
      // 30 frames is 0.5 s.
      double limit = 60;
      bool frames = false;
      if (w.size() >= 7 && w[5] == "within" && !Duration(w, 6, &limit, &frames)) return bad("bad 'within' duration");
      s.wait.deadline = Time::unscaledTime() + (frames ? limit / 60.0 : limit);
      s.wait.line = line.number;
      std::string why;
      // A condition that holds already lets the script go on within this frame.
      if (CheckUntil(s.wait, &why)) s.wait = {};
      return s.wait.kind == Wait::None;
    }
    double amount;
    bool frames;
    if (!Duration(w, 1, &amount, &frames)) return bad("wait needs '2s', '2 s', '30 frames' or 'until PATH OP VALUE'");
    if (frames) {
      s.wait = {Wait::Frames};
      s.wait.untilFrame = Time::frameCount() + static_cast<int64_t>(std::llround(amount));
    } else {
      s.wait = {Wait::Seconds};
      s.wait.untilTime = Time::unscaledTime() + amount;
    }
    // Even wait 0 frames ends this frame's run, since the wait is looked at on the next Advance.
    return false;
  }
  Vec2 p, q;
  if (verb == "press" || verb == "move" || verb == "tap") {
    if (!Point(w, 1, &p)) return bad(verb + " needs X Y");
    if (verb == "tap") {
      Pointer(Harness::PointerPhase::Down, p);
      Pointer(Harness::PointerPhase::Up, p);
    } else {
      Pointer(verb == "press" ? Harness::PointerPhase::Down : Harness::PointerPhase::Move, p);
    }
    return true;
  }
  if (verb == "release") {
    if (w.size() >= 3 && !Point(w, 1, &p)) return bad("release takes nothing or X Y");
    Pointer(Harness::PointerPhase::Up, w.size() >= 3 ? p : s.lastPointer);
    return true;
  }
  if (verb == "drag") {
    if (!Point(w, 1, &p) || !Point(w, 3, &q)) return bad("drag needs X1 Y1 X2 Y2 [DURATION]");
    double dur = 0.25;
    bool frames = false;
    if (w.size() > 5 && !Duration(w, 5, &dur, &frames)) return bad("bad drag duration");
    if (frames) dur /= 60.0;
    Pointer(Harness::PointerPhase::Down, p);
    // Only the press happens now; Advance sends the moves and the release. The lower bound keeps
    // its division from a zero duration.
    s.drag = {true, p, q, Time::unscaledTime(), std::max(dur, 1e-6)};
    return false;
  }
  if (verb == "click") {
    if (w.size() < 2) return bad("click needs a command name");
    double idx = 0;
    if (w.size() >= 3 && !Number(w[2], &idx)) return bad("click's index must be a number");
    std::optional<Harness::FoundButton> found =
        s.buttons ? s.buttons(Unquote(w[1]), static_cast<int>(idx)) : std::nullopt;
    if (!found) return bad("no shown button carries the command '" + Unquote(w[1]) + "'");
    if (found->armsIn > 0) {  // as a player would, wait until the button takes a click, then again
      // pc already points at the next line, so stepping back makes the click run again and look
      // the button up afresh.
      --s.pc;
      s.wait = {Wait::Seconds};
      s.wait.untilTime = Time::unscaledTime() + found->armsIn;
      return false;
    }
    Pointer(Harness::PointerPhase::Down, found->at);
    Pointer(Harness::PointerPhase::Up, found->at);
    return true;
  }
  if (verb == "expect") {
    if (w.size() < 4) return bad("expect needs PATH OP VALUE");
    std::string why;
    Json dump = DumpFor(w[1]);
    // An expectation is judged once, against this moment; wait until is the form that gives a
    // value time to arrive.
    if (!CompareAt(dump, w[1], w[2], w[3], &why)) bad("expect " + w[1] + " " + w[2] + " " + Unquote(w[3]) + ": " + why);
    return true;
  }
  if (verb == "expect-log") {
    if (w.size() < 2) return bad("expect-log needs a text");
    if (!Log::Contains(Unquote(w[1]))) bad("no log line contains \"" + Unquote(w[1]) + "\"");
    return true;
  }
  if (verb == "dump") {
    std::string text = Harness::Dump().Dump(2);
    if (w.size() >= 2) {
      if (!FileIO::WriteAtomic(Unquote(w[1]), text + "\n")) bad("could not write " + Unquote(w[1]));
    } else {
      std::cout << text << std::endl;
    }
    return true;
  }
  if (verb == "echo") {
    std::string text;
    for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + Unquote(w[i]);
    std::cout << text << std::endl;
    return true;
  }
  if (verb == "quit") {
    App::Quit();
    return true;
  }
  // Built-in verbs were matched above, so a handler registered under one of their names is not
  // reached.
  auto it = s.commands.find(verb);
  if (it == s.commands.end()) return bad("unknown command '" + verb + "'");
  std::vector<std::string> args;
  for (size_t i = 1; i < w.size(); ++i) args.push_back(Unquote(w[i]));
  std::string error;
  if (!it->second(args, &error)) bad(verb + ": " + error);
  return true;
}

}  // namespace

bool Harness::Load(const std::string& path, std::string* error) {
  auto text = FileIO::ReadText(path);
  if (!text) {
    *error = "cannot read script " + path;
    return false;
  }
  return LoadText(*text, path, error);
}

// Starts the script over but keeps registered commands, dump sections, the sink and the finder.
bool Harness::LoadText(const std::string& text, const std::string& name, std::string* error) {
  State& s = S();
  s.name = name;
  s.lines.clear();
  s.pc = 0;
  s.wait = {};
  s.failed = false;
  s.failure.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    Line line{number, {}};
    std::string why;
    if (!Tokenize(raw, &line.words, &why)) {
      *error = name + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    if (!line.words.empty()) s.lines.push_back(std::move(line));
  }
  s.loaded = true;
  return true;
}

void Harness::Advance() {
  State& s = S();
  if (!s.loaded || s.failed) return;
  if (s.drag.active) {
    // t is the share of the drag done: from x 100 to 300 over 0.5 s, 0.125 s in gives t 0.25 and x
    // 150.
    double t = (Time::unscaledTime() - s.drag.start) / s.drag.duration;
    if (t >= 1.0) {
      Pointer(PointerPhase::Move, s.drag.to);
      Pointer(PointerPhase::Up, s.drag.to);
      s.drag.active = false;
    } else {
      Pointer(PointerPhase::Move, s.drag.from + (s.drag.to - s.drag.from) * static_cast<float>(t));
      return;
    }
  }
  switch (s.wait.kind) {
    case Wait::Frames:
      if (Time::frameCount() < s.wait.untilFrame) return;
      break;
    case Wait::Seconds:
      // The margin absorbs rounding: sixty steps of 1/60 s may add up to slightly less than 1.
      if (Time::unscaledTime() + 1e-9 < s.wait.untilTime) return;
      break;
    case Wait::Until: {
      std::string why;
      // Tested before the deadline, so a value that turns up on a late frame still counts.
      if (!CheckUntil(s.wait, &why)) {
        if (Time::unscaledTime() > s.wait.deadline) Fail(s.wait.line, "wait until " + s.wait.path + " timed out: " + why);
        return;
      }
      break;
    }
    case Wait::None: break;
  }
  s.wait = {};
  while (s.pc < s.lines.size() && !s.failed && !App::quitRequested()) {
    const Line& line = s.lines[s.pc++];
    if (!Execute(line)) return;
  }
}

bool Harness::finished() {
  // A failed script counts as finished. Otherwise the last line's wait or drag must be over too,
  // not just its start.
  const State& s = S();
  return s.failed || (s.loaded && s.pc >= s.lines.size() && s.wait.kind == Wait::None && !s.drag.active);
}
bool Harness::failed() { return S().failed; }
const std::string& Harness::failure() { return S().failure; }

void Harness::RegisterCommand(const std::string& verb, CommandHandler handler) { S().commands[verb] = std::move(handler); }

void Harness::AddDumpSection(const std::string& name, std::function<Json()> build) {
  // A known name gets the new builder in its old place, so registering again does not list the
  // section twice.
  for (auto& sec : S().sections)
    if (sec.first == name) {
      sec.second = std::move(build);
      return;
    }
  S().sections.emplace_back(name, std::move(build));
}

void Harness::SetPointerSink(std::function<void(PointerPhase, Vec2)> sink) { S().pointer = std::move(sink); }
void Harness::SetButtonFinder(std::function<std::optional<FoundButton>(const std::string&, int)> f) {
  S().buttons = std::move(f);
}

Json Harness::Dump() {
  Json d = Json::Object();
  d.Set("time", Time::time());
  d.Set("frame", Time::frameCount());
  for (auto& [name, build] : S().sections) d.Set(name, build());
  Json log = Json::Array();
  const auto& hist = Log::History();
  size_t from = hist.size() > 200 ? hist.size() - 200 : 0;  // the latest lines are what a check wants
  for (size_t i = from; i < hist.size(); ++i) {
    Json l = Json::Object();
    l.Set("level", LogLevelName(hist[i].level));
    l.Set("text", hist[i].text);
    log.push_back(std::move(l));
  }
  d.Set("log", std::move(log));
  return d;
}

bool Harness::Compare(const Json* actual, const std::string& op, const std::string& expectedWord, std::string* why) {
  // A missing value fails each operator, != and == null included.
  if (!actual) {
    *why = "no such value in the dump";
    return false;
  }
  bool quoted = !expectedWord.empty() && expectedWord[0] == '"';
  std::string expected = Unquote(expectedWord);
  double want = 0, have = 0;
  // Numbers are compared as numbers only if the script's word is unquoted: 5 matches 5.0, while
  // "5" is matched against the value's text.
  bool numeric = !quoted && Number(expected, &want) && actual->isNumber();
  if (numeric) have = actual->asDouble();
  std::string text = actual->isString() ? actual->asString() : actual->ScalarText();
  *why = "it is " + (actual->isString() ? "\"" + text + "\"" : (actual->isArray() || actual->isObject()) ? actual->Dump() : text);
  if (op == "contains") {
    if (actual->isArray()) {
      for (const Json& item : actual->items()) {
        std::string it = item.isString() ? item.asString() : item.ScalarText();
        if (it == expected) return true;
        double iv;
        if (!quoted && item.isNumber() && Number(expected, &iv) && item.asDouble() == iv) return true;
      }
      return false;
    }
    return text.find(expected) != std::string::npos;
  }
  if (op == "==" || op == "!=") {
    bool eq;
    if (numeric) {
      // The tolerance is 1e-6 up to a magnitude of 1 and relative above: against 2000000 a value
      // within 2 counts as equal.
      eq = std::fabs(have - want) <= 1e-6 * std::max(1.0, std::fabs(want));
    } else if (!quoted && (expected == "true" || expected == "false") && actual->isBool()) {
      eq = actual->asBool() == (expected == "true");
    } else if (!quoted && expected == "null") {
      eq = actual->isNull();
    } else {
      eq = text == expected;
    }
    return op == "==" ? eq : !eq;
  }
  // Ordering needs a number on both sides and has no tolerance.
  if (!numeric) {
    *why += " (not a number)";
    return false;
  }
  if (op == "<") return have < want;
  if (op == "<=") return have <= want;
  if (op == ">") return have > want;
  if (op == ">=") return have >= want;
  *why = "unknown comparison '" + op + "'";
  return false;
}

// Drops the registrations as well as the script, unlike LoadText, so commands, sections, sink and
// finder must be set again.
void Harness::Reset() {
  State& s = S();
  s = State{};
}

}  // namespace plk
