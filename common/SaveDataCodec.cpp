/*
 * Translates the save record to and from a stream of named, typed members, with one table of
 * fields driving both directions. Encoding walks the table and wraps each field's value; decoding
 * starts from a blank record, looks up each member read by name, checks its type and stores it.
 * Structural problems, such as a wrong class name or member type, reject the whole stream with a
 * reason in error. Smaller ones, such as null list entries or skin lists of the wrong length, are
 * fixed and reported as repairs.
 */
#include "common/SaveDataCodec.h"

#include <variant>

namespace {

using plk::Nrbf;

// One persisted field: its member name and where it lives; the member type follows from the
// pointer's alternative (same order as Nrbf::MemberType).
using FieldPtr = std::variant<bool SaveData::*, int32_t SaveData::*, int64_t SaveData::*,
                              std::optional<std::string> SaveData::*, SaveData::IntList SaveData::*,
                              SaveData::StringList SaveData::*>;
struct Field {
  const char* name;
  FieldPtr ptr;
  // The variant's index is used directly as the member type, so reordering FieldPtr's alternatives
  // would write and expect wrong types.
  Nrbf::MemberType Type() const { return static_cast<Nrbf::MemberType>(ptr.index()); }
};

// Encoding writes members in this row order, and decoding matches them by name, so renaming a row
// makes existing files lose that field.
const Field kFields[] = {
    {"gold", &SaveData::gold},
    {"ballValue", &SaveData::ballValue},
    {"currentLevel", &SaveData::currentLevel},
    {"rawLevel", &SaveData::rawLevel},
    {"bestScore", &SaveData::bestScore},
    {"keys", &SaveData::keys},
    {"basicBalls", &SaveData::basicBalls},
    {"fancyBalls", &SaveData::fancyBalls},
    {"rewardBalls", &SaveData::rewardBalls},
    {"fancyBallsEXP", &SaveData::fancyBallsEXP},
    {"fancyBallsEXPMax", &SaveData::fancyBallsEXPMax},
    {"keyBalls", &SaveData::keyBalls},
    {"activeBallType", &SaveData::activeBallType},
    {"ballXPList", &SaveData::ballXPList},
    {"ballXP", &SaveData::ballXP},
    {"ballLoc", &SaveData::ballLoc},
    {"isPremiumBall", &SaveData::isPremiumBall},
    {"activeLanguage", &SaveData::activeLanguage},
    {"audioEnabled", &SaveData::audioEnabled},
    {"removedAds", &SaveData::removedAds},
    {"firstOpen", &SaveData::firstOpen},
    {"firstFireBase", &SaveData::firstFireBase},
    {"haptics", &SaveData::haptics},
    {"didEnjoy", &SaveData::didEnjoy},
    {"gamesSinceEnjoyed", &SaveData::gamesSinceEnjoyed},
    {"levelSequenceStart", &SaveData::levelSequenceStart},
    {"bossSequenceStart", &SaveData::bossSequenceStart},
    {"levelSequence", &SaveData::levelSequence},
    {"levelSequenceLocation", &SaveData::levelSequenceLocation},
    {"bossLevelLoc", &SaveData::bossLevelLoc},
    {"bossLevelCounter", &SaveData::bossLevelCounter},
    {"bossFrequency", &SaveData::bossFrequency},
    {"savedWorldMax", &SaveData::savedWorldMax},
    {"doubleMultiplierLoc", &SaveData::doubleMultiplierLoc},
    {"gdprPassed", &SaveData::gdprPassed},
    {"hasAcceptedGDPR", &SaveData::hasAcceptedGDPR},
    {"personalisedAds", &SaveData::personalisedAds},
    {"analyticsOn", &SaveData::analyticsOn},
    {"secondsPlayedGame", &SaveData::secondsPlayedGame},
};
// Compares counts only; a new field needs its row here and kFieldCount raised together.
static_assert(std::size(kFields) == SaveData::kFieldCount, "every persisted field is in the table");

Nrbf::Value ToValue(const SaveData& d, const FieldPtr& ptr) {
  return std::visit(
      [&](auto member) -> Nrbf::Value {
        const auto& field = d.*member;
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, SaveData::IntList>) {
          if (!field) return std::monostate{};
          // Storage, live count and version are the three values FromStorage takes back when
          // decoding.
          return Nrbf::Int32List{field->Storage(), field->Count(), field->Version()};
        } else if constexpr (std::is_same_v<T, SaveData::StringList>) {
          if (!field) return std::monostate{};
          Nrbf::StringList out{{}, field->Count(), field->Version()};
          // Runs over the capacity: 5 live entries in a capacity of 8 give five texts and three
          // nulls.
          for (int32_t i = 0; i < field->Capacity(); ++i) {
            if (i < field->Count()) out.items.emplace_back((*field)[i]);
            else out.items.emplace_back();  // slots behind the live count are null
          }
          return out;
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
          if (!field) return std::monostate{};
          return *field;
        } else {
          return field;
        }
      },
      ptr);
}

// Stores a member's value (its type already checked) into the record.
void FromValue(SaveData& d, const FieldPtr& ptr, Nrbf::Value&& v, const char* name, std::vector<std::string>& repairs) {
  std::visit(
      [&](auto member) {
        auto& field = d.*member;
        using T = std::decay_t<decltype(field)>;
        // Null makes a list or text absent; for a plain number or flag it changes nothing, so the
        // value already there stays.
        if (std::holds_alternative<std::monostate>(v)) {
          if constexpr (std::is_same_v<T, SaveData::IntList> || std::is_same_v<T, SaveData::StringList> ||
                        std::is_same_v<T, std::optional<std::string>>)
            field.reset();
          return;
        }
        if constexpr (std::is_same_v<T, SaveData::IntList>) {
          auto& l = std::get<Nrbf::Int32List>(v);
          field = plk::List<int32_t>::FromStorage(std::move(l.items), l.size, l.version);
        } else if constexpr (std::is_same_v<T, SaveData::StringList>) {
          auto& l = std::get<Nrbf::StringList>(v);
          std::vector<std::string> storage(l.items.size());
          int32_t kept = 0;
          // Live entries are packed to the front: "a", null, "b" with size 3 becomes "a", "b" and
          // an empty slot, with kept 2 and one null reported.
          for (int32_t i = 0; i < l.size; ++i) {
            auto& item = l.items[static_cast<size_t>(i)];
            if (item) storage[static_cast<size_t>(kept++)] = std::move(*item);
          }
          if (kept != l.size)
            repairs.push_back(std::string("list ") + name + " held " + std::to_string(l.size - kept) +
                              " null entries, dropped");
          field = plk::List<std::string>::FromStorage(std::move(storage), kept, l.version);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
          field = std::move(std::get<std::string>(v));
        } else {
          // std::get throws on another alternative, which is why Decode compares the types first.
          field = std::get<T>(v);
        }
      },
      ptr);
}

}  // namespace

Nrbf::Record SaveDataCodec::ToRecord(const SaveData& data) {
  Nrbf::Record record{kClassName, kLibraryName, {}};
  for (const Field& f : kFields) record.members.push_back({f.name, f.Type(), ToValue(data, f.ptr)});
  return record;
}

std::vector<uint8_t> SaveDataCodec::Encode(const SaveData& data) { return Nrbf::Write(ToRecord(data)); }

std::optional<SaveData> SaveDataCodec::Decode(const std::vector<uint8_t>& bytes, std::string& error,
                                              std::vector<std::string>* repairs) {
  std::vector<std::string> repaired;
  Nrbf::ReadResult read = Nrbf::Read(bytes);
  if (!read.record) {
    error = read.error;
    return std::nullopt;
  }
  if (read.record->className != kClassName) {
    error = "the stream holds a " + read.record->className + ", not a " + kClassName;
    return std::nullopt;
  }
  // Starts blank so that a member the file lacks stays absent or zero; VerifyData recognises an
  // old save by its missing basicBalls, which first-start values would hide.
  SaveData data{SaveData::Blank{}};
  for (Nrbf::Member& m : read.record->members) {
    for (const Field& f : kFields) {
      // A member matching no row is ignored; if a name comes twice, a later non-null value
      // replaces the earlier one.
      if (m.name != f.name) continue;
      if (m.type != f.Type()) {
        error = "member " + m.name + " has another type than the record's";
        return std::nullopt;
      }
      FromValue(data, f.ptr, std::move(m.value), f.name, repaired);
    }
  }
  // Every reader of the skin lists indexes nine entries: a list of another length is cut, or
  // padded with a first start's entries, so that the rest of the player's progress is kept.
  static const SaveData kFirstStart;
  const std::pair<const char*, SaveData::IntList SaveData::*> skinLists[] = {
      {"basicBalls", &SaveData::basicBalls},       {"fancyBalls", &SaveData::fancyBalls},
      {"rewardBalls", &SaveData::rewardBalls},     {"fancyBallsEXP", &SaveData::fancyBallsEXP},
      {"fancyBallsEXPMax", &SaveData::fancyBallsEXPMax}, {"keyBalls", &SaveData::keyBalls}};
  for (const auto& [name, member] : skinLists) {
    SaveData::IntList& list = data.*member;
    // An absent list is no repair case and stays absent.
    if (!list || list->Count() == kSkinsPerList) continue;
    repaired.push_back(std::string("list ") + name + " had " + std::to_string(list->Count()) + " entries, made 9");
    while (list->Count() > kSkinsPerList) list->RemoveAt(list->Count() - 1);
    // Padding goes by position: a fancyBallsEXPMax of 7 entries gains 5 and 3, the defaults at
    // indexes 7 and 8, while a list of 11 has already lost its last two above.
    const plk::List<int32_t>& first = *(kFirstStart.*member);
    while (list->Count() < kSkinsPerList) list->Add(first[list->Count()]);
  }
  // Reached only on success, so a rejected stream leaves the caller's list untouched; a null
  // pointer means the caller does not want the list.
  if (repairs) *repairs = std::move(repaired);
  return data;
}
