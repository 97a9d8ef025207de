#pragma once
#include <string>
#include <system_error>

namespace plk {

// Floating-point numbers to text and back, locale-independent, with exactly the text of the
// standard library's to_chars/from_chars. The desktop build uses those; the browser build's C++
// library has only their integer forms, so it runs the printf/strtod forms below, which write
// and read the same text (the tests hold the two against each other).
namespace NumberText {

// The shortest text that reads back as exactly `v`: to_chars(v) with no format.
std::string Shortest(float v);
// `precision` significant digits, as printf's %g: to_chars(v, chars_format::general, precision).
std::string General(double v, int precision);

struct ParseResult {
  const char* end;
  std::errc ec;
};
// from_chars(begin, end, value) in its general format: no leading space or "+", no hexadecimal;
// `value` is left alone unless the text is a number in range.
ParseResult Parse(const char* begin, const char* end, double& value);
ParseResult Parse(const char* begin, const char* end, float& value);

// The printf/strtod forms, on every build, so that the tests can compare them.
std::string ShortestByPrintf(float v);
std::string GeneralByPrintf(double v, int precision);
ParseResult ParseByStrtod(const char* begin, const char* end, double& value);
ParseResult ParseByStrtod(const char* begin, const char* end, float& value);

}  // namespace NumberText

// std::bit_cast, which the browser build's C++ library lacks.
template <class To, class From>
constexpr To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

}  // namespace plk
