/*
 * Keeps preferences in one process-wide sorted map and mirrors them to a line-based text file.
 * SetFile replaces the whole map with what Decode accepts, getters and setters touch only memory,
 * and Flush writes the result of Encode. The dirty flag ties them together: edits that alter the
 * map raise it, and only a successful write or a new SetFile lowers it. SetFile therefore comes
 * before edits that should reach the disk, since it drops whatever was unsaved.
 */
#include "platform/Prefs.h"

#include <charconv>
#include <map>
#include <optional>
#include <variant>

#include "platform/FileIO.h"
#include "platform/Log.h"

namespace plk {
namespace {

// File layout: a header line, one tab-separated line per key ("s" or "i", key, value), and an
// end line with the entry count, so a file cut short or edited by hand reads as damaged.
constexpr const char* kHeader = "plinkra-prefs 1";

using Value = std::variant<std::string, int32_t>;

struct PrefsState {
  std::map<std::string, Value> values;
  std::string path;
  bool dirty = false;
};

PrefsState& State() {
  static PrefsState s;
  return s;
}

// Tabs and newlines separate fields and lines in the file, so they can't appear raw in a key or
// value. The backslash is escaped too, or a text holding a real backslash followed by t would come
// back as a tab.
std::string Escape(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  for (char c : raw) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash with nothing after it has no meaning here, so the text counts as damaged instead
    // of quietly losing a character.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

template <typename Int>
std::optional<Int> ParseWhole(std::string_view text) {
  Int v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it can't use, so the end check turns 12x into a
  // failure instead of 12; a number too big for Int fails through ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// A store with the single integer vol = 7 gives the header, then i, vol and 7 separated by tabs,
// then end and 1.
std::string Encode(const std::map<std::string, Value>& values) {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& [key, value] : values) {
    if (const auto* s = std::get_if<std::string>(&value))
      out += "s\t" + Escape(key) + "\t" + Escape(*s) + "\n";
    else
      out += "i\t" + Escape(key) + "\t" + std::to_string(std::get<int32_t>(value)) + "\n";
  }
  out += "end\t" + std::to_string(values.size()) + "\n";
  return out;
}

std::optional<std::map<std::string, Value>> Decode(std::string_view text) {
  std::map<std::string, Value> values;
  size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) return std::nullopt;  // every line ends with a newline
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (first) {
      if (line != kHeader) return std::nullopt;
      first = false;
      continue;
    }
    size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) return std::nullopt;
    std::string_view tag = line.substr(0, tab1);
    // Tested before looking for a second tab, because the end line has just one.
    if (tag == "end") {
      auto count = ParseWhole<size_t>(line.substr(tab1 + 1));
      // pos is already past this line, so it must equal the text size: anything after the end line
      // is rejected, as is a count that differs from the keys read.
      if (!count || *count != values.size() || pos != text.size()) return std::nullopt;
      return values;
    }
    size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return std::nullopt;
    auto key = Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1));
    std::string_view rawValue = line.substr(tab2 + 1);
    if (!key || values.count(*key)) return std::nullopt;
    if (tag == "s") {
      auto value = Unescape(rawValue);
      if (!value) return std::nullopt;
      values.emplace(*key, *value);
    } else if (tag == "i") {
      auto value = ParseWhole<int32_t>(rawValue);
      if (!value) return std::nullopt;
      values.emplace(*key, *value);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no end line: cut short
}

void Change(const std::string& key, Value value) {
  PrefsState& s = State();
  auto it = s.values.find(key);
  // Variant equality compares the type too, so the text 5 replacing the number 5 is a change,
  // while storing an equal value causes no write.
  if (it != s.values.end() && it->second == value) return;
  s.values[key] = std::move(value);
  s.dirty = true;
}

}  // namespace

void Prefs::SetFile(const std::string& path) {
  PrefsState& s = State();
  s.values.clear();
  s.path = path;
  s.dirty = false;
  if (path.empty() || !FileIO::Exists(path)) return;
  auto text = FileIO::ReadText(path);
  auto values = text ? Decode(*text) : std::nullopt;
  if (!values) {
    // dirty stays false, so the damaged file is left on disk until a later edit is flushed over
    // it.
    Log::Warning("Preferences file " + path + " is damaged; starting with empty preferences.");
    return;
  }
  s.values = std::move(*values);
}

const std::string& Prefs::File() {
  return State().path;
}

bool Prefs::HasKey(const std::string& key) {
  return State().values.count(key) != 0;
}

bool Prefs::HoldsString(const std::string& key) {
  auto it = State().values.find(key);
  return it != State().values.end() && std::holds_alternative<std::string>(it->second);
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  auto it = State().values.find(key);
  if (it == State().values.end()) return fallback;
  const auto* s = std::get_if<std::string>(&it->second);
  return s ? *s : fallback;
}

int32_t Prefs::GetInt(const std::string& key, int32_t fallback) {
  auto it = State().values.find(key);
  if (it == State().values.end()) return fallback;
  const auto* i = std::get_if<int32_t>(&it->second);
  return i ? *i : fallback;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Change(key, value);
}
void Prefs::SetInt(const std::string& key, int32_t value) {
  Change(key, value);
}

void Prefs::DeleteKey(const std::string& key) {
  if (State().values.erase(key)) State().dirty = true;
}

void Prefs::DeleteAll() {
  PrefsState& s = State();
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

bool Prefs::Flush() {
  PrefsState& s = State();
  // A memory-only store counts as success even with edits pending; an unchanged one avoids
  // touching the file.
  if (s.path.empty() || !s.dirty) return true;
  if (!FileIO::WriteAtomic(s.path, Encode(s.values))) {
    Log::Warning("Preferences could not be written to " + s.path + "; they stay in memory.");
    return false;
  }
  s.dirty = false;
  return true;
}

void Prefs::Reset() {
  SetFile("");
}

}  // namespace plk
