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

void RoundTrip(const std::string& text) {
  std::string written;
  try {
    written = BrindleXML(text).ToXMLString(0);
  } catch (const plk::XmlError&) {
    return;
  }
  try {
    if (BrindleXML(written).ToXMLString(0) == written) return;
    std::fprintf(stderr, "written tree reads back differently:\n%s\n", written.c_str());
  } catch (const plk::XmlError& e) {
    std::fprintf(stderr, "written tree does not read back (%s):\n%s\n", e.what(), written.c_str());
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Walk(text);
  RoundTrip(text);
  return 0;
}
