/*
 * Holds the number conversions built on printf and strtod to the results of the standard library's
 * to_chars and from_chars, which act as the reference. Writing is compared on hand-picked edge
 * values and on random bit patterns from fixed seeds, so a failure repeats on the next run.
 * Reading is compared on error code, stopping point and value.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace plk {
namespace {

// to_chars writes no terminating zero, so the string is cut at the returned end pointer.
std::string ToChars(float v) {
  char b[64];
  auto r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}
std::string ToChars(double v, int precision) {
  char b[64];
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, precision);
  return std::string(b, r.ptr);
}

// Values where the two forms part most easily: the fixed/scientific boundary, powers of two,
// subnormals, the ends of the range, and numbers the game writes (tuning, positions).
std::vector<float> EdgeFloats() {
  // 16777217 is 2^24 + 1, which a float cannot hold; it rounds to 16777216.
  std::vector<float> v = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, 31.5f, 0.001f, 0.0001f, 0.00001f, 1e5f, 1e6f,
                          1e7f, 1e8f, 123456.0f, 1234567.0f, 12345678.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f,
                          16777216.0f, 16777217.0f, 8388608.5f, 0.3f, 2.5e-7f, 9.999999e-5f, 65536.0f, 1e10f};
  for (int e = -40; e <= 38; ++e) v.push_back(std::pow(10.0f, float(e)));
  // Steps of 3 from -149 land exactly on 127, so both the smallest subnormal and the largest power
  // of two are included.
  for (int e = -149; e <= 127; e += 3) v.push_back(std::ldexp(1.0f, e));
  return v;
}

TEST(NumberText, ShortestWritesWhatToCharsWrites) {
  for (float f : EdgeFloats()) EXPECT_EQ(NumberText::ShortestByPrintf(f), ToChars(f)) << f;
  std::mt19937 rng(7);
  int checked = 0;
  while (checked < 200000) {
    uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Infinities and NaNs are skipped before the count goes up, so 200000 finite values are
    // compared.
    if (!std::isfinite(f)) continue;
    ++checked;
    ASSERT_EQ(NumberText::ShortestByPrintf(f), ToChars(f)) << "bits " << bits;
  }
  EXPECT_EQ(NumberText::Shortest(0.1f), "0.1");
  EXPECT_EQ(NumberText::Shortest(1e20f), "1e+20");
  // The shorter form wins: "1e-04" has five characters, "0.0001" six.
  EXPECT_EQ(NumberText::Shortest(0.0001f), "1e-04");
}

TEST(NumberText, GeneralWritesWhatToCharsWrites) {
  std::mt19937_64 rng(11);
  std::vector<double> values = {0.0, -0.0, 1.0, 31.5, 1e15, 1e16, 1e-5, 1e-4, 123456789012345678.0, 0.1, 1.0 / 3,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) values.push_back(d);
    // The remainder is made signed before the subtraction, which would otherwise wrap below zero.
    // The results run from -1000 to 999.999 in thousandths.
    values.push_back(double(int64_t(rng() % 2000000) - 1000000) / 1000.0);
  }
  for (double d : values)
    for (int precision : {7, 15}) ASSERT_EQ(NumberText::GeneralByPrintf(d, precision), ToChars(d, precision)) << d;
}

TEST(NumberText, ParseReadsWhatFromCharsReads) {
  // Several texts are ones where plain strtod differs: it skips leading blanks, takes a plus sign
  // and reads "0x10" as 16, while from_chars refuses the first two and stops after the "0" of the
  // last.
  const char* texts[] = {"0", "-0", "1", "-1.5", "31.5", ".5", "5.", "1e3", "1E-3", "1e", "1e+", "1.5x", "0x10",
                         "-0x1p3", "0X", "", "-", "+1", " 1", "\t1", "inf", "-infinity", "nan", "nan(12)", "1e400",
                         "-1e400", "1e-400", "1e-310", "1e-45", "3.4028236e38", "123456789012345678901234567890",
                         "0.30000000000000004", "abc", "1,5", "1_000"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const char* end = t + std::strlen(t);
    // from_chars leaves its output alone on an error, so 42 must survive in both variables.
    double want = 42, got = 42;
    auto a = std::from_chars(t, end, want);
    auto b = NumberText::ParseByStrtod(t, end, got);
    EXPECT_EQ(b.ec, a.ec);
    EXPECT_EQ(b.end - t, a.ptr - t);
    // NaN never equals itself, so only its error code and end are compared.
    if (!std::isnan(want)) {
      EXPECT_EQ(got, want);
    }
    // Float needs its own pass because its range is narrower: 3.4028236e38 fits a double but is
    // past the largest float.
    float wantF = 42, gotF = 42;
    auto c = std::from_chars(t, end, wantF);
    auto d = NumberText::ParseByStrtod(t, end, gotF);
    EXPECT_EQ(d.ec, c.ec) << "float";
    EXPECT_EQ(d.end - t, c.ptr - t) << "float";
    if (!std::isnan(wantF)) {
      EXPECT_EQ(gotF, wantF) << "float";
    }
  }
}

}  // namespace
}  // namespace plk
