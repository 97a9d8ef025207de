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
  Nrbf::MemberType Type() const { return static_cast<Nrbf::MemberType>(ptr.index()); }
};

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
static_assert(std::size(kFields) == SaveData::kFieldCount, "every persisted field is in the table");

Nrbf::Value ToValue(const SaveData& d, const FieldPtr& ptr) {
  return std::visit(
      [&](auto member) -> Nrbf::Value {
        const auto& field = d.*member;
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, SaveData::IntList>) {
          if (!field) return std::monostate{};
          return Nrbf::Int32List{field->Storage(), field->Count(), field->Version()};
        } else if constexpr (std::is_same_v<T, SaveData::StringList>) {
          if (!field) return std::monostate{};
          Nrbf::StringList out{{}, field->Count(), field->Version()};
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
bool FromValue(SaveData& d, const FieldPtr& ptr, Nrbf::Value&& v, const char* name, std::string& error) {
  return std::visit(
      [&](auto member) -> bool {
        auto& field = d.*member;
        using T = std::decay_t<decltype(field)>;
        if (std::holds_alternative<std::monostate>(v)) {
          if constexpr (std::is_same_v<T, SaveData::IntList> || std::is_same_v<T, SaveData::StringList> ||
                        std::is_same_v<T, std::optional<std::string>>)
            field.reset();
          return true;
        }
        if constexpr (std::is_same_v<T, SaveData::IntList>) {
          auto& l = std::get<Nrbf::Int32List>(v);
          field = plk::List<int32_t>::FromStorage(std::move(l.items), l.size, l.version);
        } else if constexpr (std::is_same_v<T, SaveData::StringList>) {
          auto& l = std::get<Nrbf::StringList>(v);
          std::vector<std::string> storage(l.items.size());
          for (int32_t i = 0; i < l.size; ++i) {
            if (!l.items[static_cast<size_t>(i)]) {
              error = std::string("list ") + name + " holds a null entry";
              return false;
            }
            storage[static_cast<size_t>(i)] = std::move(*l.items[static_cast<size_t>(i)]);
          }
          field = plk::List<std::string>::FromStorage(std::move(storage), l.size, l.version);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
          field = std::move(std::get<std::string>(v));
        } else {
          field = std::get<T>(v);
        }
        return true;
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

std::optional<SaveData> SaveDataCodec::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
  Nrbf::ReadResult read = Nrbf::Read(bytes);
  if (!read.record) {
    error = read.error;
    return std::nullopt;
  }
  if (read.record->className != kClassName) {
    error = "the stream holds a " + read.record->className + ", not a " + kClassName;
    return std::nullopt;
  }
  SaveData data{SaveData::Blank{}};
  for (Nrbf::Member& m : read.record->members) {
    for (const Field& f : kFields) {
      if (m.name != f.name) continue;
      if (m.type != f.Type()) {
        error = "member " + m.name + " has another type than the record's";
        return std::nullopt;
      }
      if (!FromValue(data, f.ptr, std::move(m.value), f.name, error)) return std::nullopt;
    }
  }
  // Every reader of the skin lists indexes nine entries.
  const std::pair<const char*, const SaveData::IntList*> skinLists[] = {
      {"basicBalls", &data.basicBalls},       {"fancyBalls", &data.fancyBalls},
      {"rewardBalls", &data.rewardBalls},     {"fancyBallsEXP", &data.fancyBallsEXP},
      {"fancyBallsEXPMax", &data.fancyBallsEXPMax}, {"keyBalls", &data.keyBalls}};
  for (const auto& [name, list] : skinLists) {
    if (*list && (*list)->Count() != kSkinsPerList) {
      error = std::string("list ") + name + " has " + std::to_string((*list)->Count()) + " entries, not 9";
      return std::nullopt;
    }
  }
  return data;
}
