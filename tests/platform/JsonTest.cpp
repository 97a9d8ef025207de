/*
 * Feeds short JSON texts to the parser and checks the tree that comes back, looking members up by
 * key with Find and by dotted, indexed paths with At. Refused texts give an empty result, and some
 * of them also check the reason left in the error string. One document goes through Dump and Parse
 * again and must compare equal to itself.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

namespace plk {

TEST(Json, KeepsOrderAndTellsIntegersFromDecimals) {
  auto j = Json::Parse(R"({"res":{"b":1,"a":30.0,"e":1e3,"s":"x","n":null},"list":[1,2]})");
  ASSERT_TRUE(j);
  const Json* res = j->Find("res");
  ASSERT_TRUE(res && res->isObject());
  ASSERT_EQ(res->members().size(), 5u);
  EXPECT_EQ(res->members()[0].first, "b");
  EXPECT_EQ(res->members()[1].first, "a");
  EXPECT_TRUE(res->Find("b")->isInt());
  EXPECT_TRUE(res->Find("a")->isFloat());
  EXPECT_TRUE(res->Find("e")->isFloat());
  EXPECT_DOUBLE_EQ(res->Find("e")->asDouble(), 1000.0);
  EXPECT_TRUE(res->Find("n")->isNull());
  EXPECT_EQ(j->At("list[1]")->asInt(), 2);
  EXPECT_EQ(j->At("res.s")->asString(), "x");
  EXPECT_EQ(j->At("res.missing"), nullptr);
  // Index 9 is past the two entries; a path that leads nowhere gives null.
  EXPECT_EQ(j->At("list[9]"), nullptr);

  std::string err;
  EXPECT_FALSE(Json::Parse("{\"a\":", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(Json::Parse(""));
  EXPECT_EQ(Json::Parse(j->Dump()).value(), *j);
}

// A repeated key keeps its first place and takes the last value; a big unsigned number stays a
// decimal; trailing bytes are refused.
TEST(Json, RepeatedKeysBigNumbersAndTrailingBytes) {
  auto j = Json::Parse(R"({"a":1,"b":{"x":[true,{"y":2}]},"a":3,"u":18446744073709551615})");
  ASSERT_TRUE(j);
  ASSERT_EQ(j->members().size(), 3u);
  EXPECT_EQ(j->members()[0].first, "a");
  EXPECT_EQ(j->Find("a")->asInt(), 3);
  EXPECT_EQ(j->At("b.x[1].y")->asInt(), 2);
  // 18446744073709551615 is 2^64 - 1, above the signed 64-bit maximum of 2^63 - 1.
  EXPECT_TRUE(j->Find("u")->isFloat());
  std::string err;
  EXPECT_FALSE(Json::Parse(R"({"a":1} x)", &err));
  EXPECT_NE(err.find("parse error"), std::string::npos) << err;
  EXPECT_EQ(Json::Parse("7").value(), Json(7));
}

TEST(Json, RefusesRunawayNestingInsteadOfOverflowingTheStack) {
  std::string deep = std::string(200000, '[') + std::string(200000, ']');
  std::string err;
  EXPECT_FALSE(Json::Parse(deep, &err));
  EXPECT_EQ(err, "nested deeper than 256 levels");
  // A hundred levels stay under the limit of 256, so the depth guard must let them through.
  std::string ok = std::string(100, '[') + std::string(100, ']');
  EXPECT_TRUE(Json::Parse(ok));
  EXPECT_TRUE(Json::Parse(R"(["[[[[", "\"[["])"));  // brackets inside strings do not count
}

}  // namespace plk
