#include "platform/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <charconv>
#endif

namespace plk::NumberText {
namespace {

// Non-finite values as to_chars writes them.
bool NonFinite(double v, std::string* out) {
  if (std::isnan(v)) return *out = std::signbit(v) ? "-nan" : "nan", true;
  if (std::isinf(v)) return *out = v < 0 ? "-inf" : "inf", true;
  return false;
}

template <class T>
T ReadBack(const char* text) {
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

template <class T>
ParseResult ParseWithStrtod(const char* begin, const char* end, T& value) {
  std::string text(begin, end);
  const char* p = text.c_str();
  size_t sign = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (text.size() <= sign || std::isspace(static_cast<unsigned char>(text[sign])) || text[sign] == '+')
    return {begin, std::errc::invalid_argument};
  // The general format reads no hexadecimal: "0x1p3" is the number 0 followed by "x1p3".
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
    text.resize(sign + 1), p = text.c_str();
  char* stop = nullptr;
  errno = 0;
  T parsed;
  if constexpr (sizeof(T) == sizeof(float))
    parsed = std::strtof(p, &stop);
  else
    parsed = std::strtod(p, &stop);
  if (stop == p) return {begin, std::errc::invalid_argument};
  const char* at = begin + (stop - p);
  // strtod reports underflow to a subnormal as a range error too; from_chars keeps those.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {at, std::errc::result_out_of_range};
  value = parsed;
  return {at, std::errc()};
}

}  // namespace

std::string ShortestByPrintf(float v) {
  std::string out;
  if (NonFinite(v, &out)) return out;
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  // The fewest significant digits that read back exactly, in the form "d.ddde±x".
  char sci[48];
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
    if (ReadBack<float>(sci) == v) break;
  }
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
  std::string text(sci);
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string significant;  // the digits without the point
  for (char c : mantissa)
    if (c != '.') significant += c;
  while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
  const int n = static_cast<int>(significant.size());
  // Scientific: "d.ddde+XX", at least two exponent digits.
  char exp[16];  // room for any int exponent
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string scientific = significant.substr(0, 1) + (n > 1 ? "." + significant.substr(1) : "") + exp;
  // Fixed: the same digits with the point in place.
  std::string fixed;
  if (exponent >= n - 1) {
    // A whole number: to_chars writes its exact digits, not the shortest ones padded with zeros.
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
    fixed = whole;
  }
  else if (exponent >= 0)
    fixed = significant.substr(0, static_cast<size_t>(exponent + 1)) + "." + significant.substr(static_cast<size_t>(exponent + 1));
  else
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + significant;
  // The shorter of the two, fixed on a tie.
  return (negative ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::string GeneralByPrintf(double v, int precision) {
  std::string out;
  if (NonFinite(v, &out)) return out;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", precision, v);
  return buffer;
}

ParseResult ParseByStrtod(const char* begin, const char* end, double& value) {
  return ParseWithStrtod(begin, end, value);
}
ParseResult ParseByStrtod(const char* begin, const char* end, float& value) {
  return ParseWithStrtod(begin, end, value);
}

#ifdef __EMSCRIPTEN__
std::string Shortest(float v) { return ShortestByPrintf(v); }
std::string General(double v, int precision) { return GeneralByPrintf(v, precision); }
ParseResult Parse(const char* begin, const char* end, double& value) { return ParseByStrtod(begin, end, value); }
ParseResult Parse(const char* begin, const char* end, float& value) { return ParseByStrtod(begin, end, value); }
#else
std::string Shortest(float v) {
  char buffer[48];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}
std::string General(double v, int precision) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, precision);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}
ParseResult Parse(const char* begin, const char* end, double& value) {
  auto [at, ec] = std::from_chars(begin, end, value);
  return {at, ec};
}
ParseResult Parse(const char* begin, const char* end, float& value) {
  auto [at, ec] = std::from_chars(begin, end, value);
  return {at, ec};
}
#endif

}  // namespace plk::NumberText
