// A string table or settings file, whatever its text: every node and attribute walked with the
// pull reader, and the tree the game builds from it written and read back unchanged.
#include <cstdio>
#include <cstdlib>

#include "localisation/BrindleXML.h"
#include "platform/XmlTextReader.h"

namespace {

void Walk(std::string_view text) {
  try {
    plk::XmlTextReader reader(text);
    while (reader.Read()) {
      reader.Name();
      for (int i = 0; i < reader.AttributeCount(); ++i) reader.AttributeAt(i);
    }
  } catch (const plk::XmlError&) {
  }
}

// Text mixed in between child elements is kept as raw content, which the pretty printer indents
// once more on each writing: so the checks are that what the game writes reads back, and that the
// second writing is a fixed point.
[[noreturn]] void Fail(const char* what, const std::string& written) {
  std::fprintf(stderr, "%s:\n%s\n", what, written.c_str());
  std::abort();
}

std::string WrittenAgain(const std::string& written) {
  try {
    return BrindleXML(written).ToXMLString(0);
  } catch (const plk::XmlError& e) {
    std::fprintf(stderr, "(%s)\n", e.what());
    Fail("written tree does not read back", written);
  }
}

void RoundTrip(const std::string& text) {
  std::string written;
  try {
    written = BrindleXML(text).ToXMLString(0);
  } catch (const plk::XmlError&) {
    return;
  }
  const std::string second = WrittenAgain(written);
  if (WrittenAgain(second) != second) Fail("written tree reads back differently", second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Walk(text);
  RoundTrip(text);
  return 0;
}
