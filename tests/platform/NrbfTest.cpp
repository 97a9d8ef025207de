#include "platform/Nrbf.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/List.h"
#include "tests/platform/NrbfBytes.h"

namespace plk {
namespace {

using namespace nrbf_bytes;
using MT = Nrbf::MemberType;

const std::string kLibrary = "Probe, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string& kIntList = kIntListType;
const std::string& kStringList = kStringListType;

template <class T>
Nrbf::ListData<T> Stored(const List<T>& l) {
  return {l.Storage(), l.Count(), l.Version()};
}

Nrbf::StringList StoredStrings(const List<std::string>& l) {
  Nrbf::StringList out{{}, l.Count(), l.Version()};
  for (int32_t i = 0; i < l.Capacity(); ++i) {
    if (i < l.Count()) out.items.emplace_back(l[i]);
    else out.items.emplace_back();
  }
  return out;
}

// The record behind the fixture: every member kind, a null list, two empty lists that share the
// list type's one empty array (with another lookup between them), and a string list with a tail.
Nrbf::Record Probe() {
  List<int32_t> nums{7, 8, 9};                      // capacity 4, counter 3
  List<std::string> words{"a", "b", "c", "d", "e"};  // capacity 8, counter 5
  return {"Probe",
          kLibrary,
          {{"coins", MT::Int64, int64_t{5}},
           {"on", MT::Boolean, true},
           {"lang", MT::String, std::string("eng")},
           {"nums", MT::Int32List, Stored(nums)},
           {"none", MT::Int32List, std::monostate{}},
           {"more", MT::Int32List, Stored(List<int32_t>{})},
           {"words", MT::StringList, StoredStrings(words)},
           {"empty2", MT::Int32List, Stored(List<int32_t>{})},
           {"count", MT::Int32, int32_t{-1}}}};
}

// Written by hand from the format: records in the serialiser's order, ids from its counter.
Bytes ProbeFixture() {
  return Cat({
      Hex("00 01000000 FFFFFFFF 01000000 00000000"),  // header: root 1, no header objects, version 1.0
      Hex("0C 02000000"), Lps(kLibrary),              // library 2
      Hex("05 01000000"), Lps("Probe"), Hex("09000000"),  // root class, 9 members
      Lps("coins"), Lps("on"), Lps("lang"), Lps("nums"), Lps("none"), Lps("more"), Lps("words"),
      Lps("empty2"), Lps("count"),
      Hex("00 00 01 03 03 03 03 03 00"),              // primitive, primitive, string, system classes, primitive
      Hex("09 01"), Lps(kIntList), Lps(kIntList), Lps(kIntList), Lps(kStringList), Lps(kIntList), Hex("08"),
      Hex("02000000"),                                 // library id
      Hex("0500000000000000"), Hex("01"),             // coins, on
      Hex("06 03000000"), Lps("eng"),                  // lang inline, string 3
      Hex("09 04000000"), Hex("0A"), Hex("09 05000000"), Hex("09 06000000"), Hex("09 07000000"),
      Hex("FFFFFFFF"),                                 // count
      // list 4 carries the Int32 list layout
      Hex("04 04000000"), Lps(kIntList), Hex("03000000"), Lps("_items"), Lps("_size"), Lps("_version"),
      Hex("07 00 00 08 08 08"), Hex("09 08000000 03000000 03000000"),
      // list 5 reuses it; its empty array is the shared one, numbered 9
      Hex("01 05000000 04000000"), Hex("09 09000000 00000000 00000000"),
      // list 6: the String list layout, array 10
      Hex("04 06000000"), Lps(kStringList), Hex("03000000"), Lps("_items"), Lps("_size"), Lps("_version"),
      Hex("06 00 00 08 08"), Hex("09 0A000000 05000000 05000000"),
      // list 7: the shared empty array again; the lookup still spends number 11
      Hex("01 07000000 04000000"), Hex("09 09000000 00000000 00000000"),
      Hex("0F 08000000 04000000 08 07000000 08000000 09000000 00000000"),  // nums' backing array
      Hex("0F 09000000 00000000 08"),                                      // the empty array
      Hex("11 0A000000 08000000"),                                         // words' backing array
      Hex("06 0C000000"), Lps("a"), Hex("06 0D000000"), Lps("b"), Hex("06 0E000000"), Lps("c"),
      Hex("06 0F000000"), Lps("d"), Hex("06 10000000"), Lps("e"), Hex("0D 03"),  // three nulls as one run
      Hex("0B"),
  });
}

TEST(Nrbf, WritesTheSerialisersBytesAndReadsThemBack) {
  Nrbf::Record probe = Probe();
  Bytes fixture = ProbeFixture();
  EXPECT_EQ(Nrbf::Write(probe), fixture);
  Nrbf::ReadResult read = Nrbf::Read(fixture);
  ASSERT_TRUE(read.record) << read.error;
  EXPECT_EQ(*read.record, probe);
}

// Patterns the serialiser writes that ours does not: a list entry that refers back to a string
// already written, a list type named by an older core library, and entries behind the live count.
TEST(Nrbf, AcceptsOtherShapesTheSerialiserWrites) {
  Bytes fixture = ProbeFixture();
  Bytes a = Hex("06 0C000000 01 61");
  auto at = std::search(fixture.begin(), fixture.end(), a.begin(), a.end());
  ASSERT_NE(at, fixture.end());
  at = fixture.erase(at, at + static_cast<long>(a.size()));  // the inline "a" becomes a reference to "eng" (string 3)
  Bytes reference = Hex("09 03000000");
  fixture.insert(at, reference.begin(), reference.end());
  std::string older = kIntList;
  older.replace(older.find("4.0.0.0"), 7, "2.0.0.0");
  Bytes name = Lps(kIntList), oldName = Lps(older);
  for (auto it = std::search(fixture.begin(), fixture.end(), name.begin(), name.end()); it != fixture.end();
       it = std::search(it, fixture.end(), name.begin(), name.end()))
    it = std::copy(oldName.begin(), oldName.end(), it);

  Nrbf::ReadResult read = Nrbf::Read(fixture);
  ASSERT_TRUE(read.record) << read.error;
  const auto& words = std::get<Nrbf::StringList>(read.record->members[6].value);
  EXPECT_EQ(words.items[0], "eng");
  EXPECT_EQ(words.size, 5);
  EXPECT_EQ(std::get<Nrbf::Int32List>(read.record->members[3].value).items.size(), 4u);
}

TEST(Nrbf, RejectsWhatIsNotTheAcceptedShapeWithAReason) {
  const Bytes good = ProbeFixture();
  auto find = [&](const Bytes& b, const Bytes& pattern) {
    return static_cast<size_t>(std::search(b.begin(), b.end(), pattern.begin(), pattern.end()) - b.begin());
  };
  const size_t numsArray = find(good, Hex("0F 08000000 04000000"));
  const size_t nums = find(good, Hex("09 08000000 03000000"));
  struct Case {
    const char* label;
    std::function<void(Bytes&)> mutate;
    const char* error;
  };
  const Case cases[] = {
      {"empty input", [](Bytes& b) { b.clear(); }, "no header"},
      {"cut inside the header", [](Bytes& b) { b.resize(7); }, "stream ends inside the header"},
      {"other format version", [](Bytes& b) { b[9] = 2; }, "unsupported stream version"},
      {"unknown record", [](Bytes& b) { b[17] = 0x07; }, "unsupported record type 7"},
      {"string longer than the stream", [](Bytes& b) { b[22] = 0xFF; }, "runs past the end"},
      {"array longer than the limit", [&](Bytes& b) { b[numsArray + 7] = 0x7F; }, "array length"},
      {"array longer than the bytes", [&](Bytes& b) { b[numsArray + 6] = 0x10; }, "stream ends inside an array"},
      {"list larger than its array", [&](Bytes& b) { b[nums + 5] = 9; }, "bad size"},
      {"reference to nothing", [&](Bytes& b) { b[nums + 1] = 0x55; }, "missing or unexpected object"},
      {"bytes after the end", [](Bytes& b) { b.push_back(0); }, "bytes after the end"},
      {"no end record", [](Bytes& b) { b.pop_back(); }, "stream ends inside a record"},
      {"root is not a class", [](Bytes& b) { b[1] = 3; }, "root object is not a class"},
      {"run of nulls past the array", [](Bytes& b) { b[b.size() - 2] = 5; }, "bad run of nulls"},
      {"boolean neither 0 nor 1", [&](Bytes& b) { b[find(b, Hex("0500000000000000 01")) + 8] = 2; }, "neither 0 nor 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes b = good;
    c.mutate(b);
    Nrbf::ReadResult read = Nrbf::Read(b);
    EXPECT_FALSE(read.record);
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
}

// Runs of nulls cost five bytes each however long they claim to be: the reader's limits, not the
// claimed lengths, decide what it builds.
TEST(Nrbf, ArraysOfClaimedNullsStopAtTheLimits) {
  Bytes stream = Hex("00 01000000 FFFFFFFF 01000000 00000000");
  for (int32_t id = 2; id < 12; ++id) {
    Bytes array = Cat({Hex("11"), I32(id), I32(Nrbf::kMaxArrayLength), Hex("0E"), I32(Nrbf::kMaxArrayLength)});
    stream.insert(stream.end(), array.begin(), array.end());
  }
  stream.push_back(0x0B);
  Nrbf::ReadResult read = Nrbf::Read(stream);
  EXPECT_FALSE(read.record);
  EXPECT_NE(read.error.find("too many array entries"), std::string::npos) << read.error;

  Bytes tooLong = Cat({Hex("00 01000000 FFFFFFFF 01000000 00000000 11 02000000"), I32(Nrbf::kMaxArrayLength + 1)});
  EXPECT_NE(Nrbf::Read(tooLong).error.find("array length 65537 is out of range"), std::string::npos);
}

}  // namespace
}  // namespace plk
