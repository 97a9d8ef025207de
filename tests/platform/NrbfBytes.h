#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Spelling out binary object streams by hand in tests.
namespace nrbf_bytes {

using Bytes = std::vector<uint8_t>;

// "0C 02000000" -> bytes; spaces are only for reading.
inline Bytes Hex(const std::string& text) {
  Bytes out;
  std::string digits;
  for (char c : text) {
    if (c != ' ') digits += c;
  }
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

// A length-prefixed string shorter than 128 bytes: one length byte, then the text.
inline Bytes Lps(const std::string& text) {
  Bytes out(text.size() + 1, static_cast<uint8_t>(text.size()));
  std::copy(text.begin(), text.end(), out.begin() + 1);
  return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Little-endian Int32, as the stream stores it.
inline Bytes I32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

inline const std::string kIntListType =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline const std::string kStringListType =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

}  // namespace nrbf_bytes
