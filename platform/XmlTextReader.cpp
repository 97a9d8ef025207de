/*
 * Drives libxml2's streaming reader over a private copy of the input and turns its return codes
 * and error callbacks into XmlError. The constructor only records a failed open, and the first
 * Read or MoveToContent raises it. Those two move the cursor, while NodeType, Name and the
 * attribute calls look at the node it stands on. The failed and eof flags in State are shared by
 * all of them and decide whether libxml2 is asked at all.
 */
#include "platform/XmlTextReader.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <cassert>
#include <limits>

namespace plk {

namespace {
struct ErrorSink {
  std::string first;  // the first fatal error is the cause; later ones are its echoes
  bool fatal = false;
};
}  // namespace

// Heap-allocated so that the address of errors, which libxml2 keeps as the callback argument,
// stays fixed for the reader's life.
struct XmlTextReader::State {
  std::string data;  // the reader parses from this buffer, so it lives as long as the reader
  xmlTextReaderPtr reader = nullptr;
  bool started = false;
  bool eof = false;
  bool failed = false;
  ErrorSink errors;
};

namespace {

// A function-local static is initialised once even when several threads arrive together, so
// readers may be constructed concurrently.
void InitLibraryOnce() {
  static const bool done = [] {
    xmlInitParser();
    return true;
  }();
  (void)done;
}

// Keeps the parser's error text with its position; nothing is printed.
void CollectError(void* arg, xmlErrorPtr error) {
  // Warnings sit below XML_ERR_ERROR and are dropped, so they never become the text of an
  // exception.
  if (error == nullptr || error->level < XML_ERR_ERROR) return;
  auto* sink = static_cast<ErrorSink*>(arg);
  bool fatal = error->level == XML_ERR_FATAL;
  // A fatal error replaces a stored non-fatal one, and nothing replaces a fatal one. For error A,
  // then fatal B, then fatal C, the sink ends up holding B.
  if (sink->fatal || (!fatal && !sink->first.empty())) return;
  std::string text = error->message != nullptr ? error->message : "malformed XML";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // libxml2 passes the column of a parser error in int2.
  sink->first = text + " (line " + std::to_string(error->line) + ", column " + std::to_string(error->int2) + ")";
  sink->fatal = fatal;
}

// Comments, processing instructions, white space, document types and attributes all fall to Other,
// the one value MoveToContent skips. Giving one of them its own enumerator would make
// MoveToContent stop there.
XmlNodeType ToNodeType(int type) {
  switch (type) {
    case XML_READER_TYPE_NONE: return XmlNodeType::None;
    case XML_READER_TYPE_ELEMENT: return XmlNodeType::Element;
    case XML_READER_TYPE_END_ELEMENT: return XmlNodeType::EndElement;
    case XML_READER_TYPE_TEXT: return XmlNodeType::Text;
    case XML_READER_TYPE_CDATA: return XmlNodeType::CData;
    case XML_READER_TYPE_ENTITY_REFERENCE: return XmlNodeType::EntityReference;
    case XML_READER_TYPE_END_ENTITY: return XmlNodeType::EndEntity;
    default: return XmlNodeType::Other;
  }
}

// Takes ownership of a string libxml2 allocated: it is copied, then released with the library's
// own deallocator. Null becomes an empty string.
std::string TakeString(xmlChar* text) {
  std::string out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

}  // namespace

XmlTextReader::XmlTextReader(std::string_view data) : state_(std::make_unique<State>()) {
  InitLibraryOnce();
  state_->data.assign(data);
  if (state_->data.empty()) {
    state_->failed = true;
    state_->errors.first = "Document is empty";
    return;
  }
  // xmlReaderForMemory takes the length as an int, so a larger size would not survive the cast
  // below.
  if (state_->data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    state_->failed = true;
    state_->errors.first = "Document is too large";
    return;
  }
  // The explicit encoding overrides whatever the document declares. Entity substitution is not
  // requested, so references can arrive as nodes of their own.
  state_->reader = xmlReaderForMemory(state_->data.data(), static_cast<int>(state_->data.size()), nullptr,
                                      "UTF-8", XML_PARSE_NONET);
  if (state_->reader == nullptr) {
    state_->failed = true;
    state_->errors.first = "could not open an XML reader";
    return;
  }
  xmlTextReaderSetStructuredErrorHandler(state_->reader, CollectError, &state_->errors);
}

XmlTextReader::~XmlTextReader() {
  // Runs before the members are destroyed, so the buffer in State is still there while libxml2
  // lets go of it. The reader is null when the constructor gave up early.
  if (state_->reader != nullptr) xmlFreeTextReader(state_->reader);
}

// Sets failed before throwing, which is what makes later reads throw again. The collected parser
// error wins over the fallback text, which serves when libxml2 reported nothing.
void XmlTextReader::Fail(const char* fallback) {
  state_->failed = true;
  throw XmlError(state_->errors.first.empty() ? std::string(fallback) : state_->errors.first);
}

bool XmlTextReader::Read() {
  if (state_->failed) Fail("malformed XML");
  if (state_->eof) return false;
  // libxml2 returns 1 for a node, 0 at the end and a negative value on failure. A non-fatal error
  // that still yields a node is kept in the sink but does not throw.
  int result = xmlTextReaderRead(state_->reader);
  if (result < 0) Fail("malformed XML");
  state_->started = true;
  if (result == 0) state_->eof = true;
  return result == 1;
}

XmlNodeType XmlTextReader::NodeType() const {
  // Answering None here also keeps callers such as Name and IsEmptyElement from touching a reader
  // that was never opened.
  if (state_->failed || state_->eof || !state_->started) return XmlNodeType::None;
  return ToNodeType(xmlTextReaderNodeType(state_->reader));
}

XmlNodeType XmlTextReader::MoveToContent() {
  if (state_->failed) Fail("malformed XML");
  if (!state_->started && !Read()) return XmlNodeType::None;
  // An attribute maps to Other, so without this step back the loop below would read on past its
  // element.
  if (xmlTextReaderNodeType(state_->reader) == XML_READER_TYPE_ATTRIBUTE) xmlTextReaderMoveToElement(state_->reader);
  while (true) {
    XmlNodeType type = NodeType();
    if (type != XmlNodeType::Other) return type;
    if (!Read()) return XmlNodeType::None;
  }
}

bool XmlTextReader::IsStartElement() { return MoveToContent() == XmlNodeType::Element; }

bool XmlTextReader::IsEmptyElement() const {
  return NodeType() == XmlNodeType::Element && xmlTextReaderIsEmptyElement(state_->reader) == 1;
}

// Turns true only once a read or skip has run off the end, not while the last node is still
// current.
bool XmlTextReader::EndOfInput() const { return state_->eof; }

std::string XmlTextReader::Name() const {
  if (NodeType() == XmlNodeType::None) return "";
  const xmlChar* name = xmlTextReaderConstName(state_->reader);
  switch (xmlTextReaderNodeType(state_->reader)) {
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_COMMENT:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      return "";  // libxml2 names these "#text" and the like; content nodes have no name here
    default:
      return name != nullptr ? reinterpret_cast<const char*>(name) : "";
  }
}

int XmlTextReader::AttributeCount() const {
  // libxml2 counts namespace declarations as attributes too.
  if (NodeType() != XmlNodeType::Element) return 0;
  return xmlTextReaderAttributeCount(state_->reader);
}

XmlAttribute XmlTextReader::AttributeAt(int index) {
  assert(index >= 0 && index < AttributeCount() && "attribute index out of range: ask AttributeCount first");
  XmlAttribute attribute;
  // With asserts compiled out, a bad index on an open reader ends here, and Fail then leaves the
  // whole reader failed.
  if (xmlTextReaderMoveToAttributeNo(state_->reader, index) != 1) Fail("attribute could not be read");
  const xmlChar* name = xmlTextReaderConstName(state_->reader);
  const xmlChar* value = xmlTextReaderConstValue(state_->reader);
  // The name and value pointers belong to the reader, so both are copied before the cursor moves
  // again.
  attribute.name = name != nullptr ? reinterpret_cast<const char*>(name) : "";
  attribute.value = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  // NodeType must see the element again, or the next AttributeCount would return 0.
  xmlTextReaderMoveToElement(state_->reader);
  return attribute;
}

// Steps over the current node together with its subtree. It can reach the end of input just as
// Read can, so it has to set eof as well.
void XmlTextReader::SkipCurrent() {
  int result = xmlTextReaderNext(state_->reader);
  if (result < 0) Fail("malformed XML");
  if (result == 0) state_->eof = true;
}

// Both serialisations need the element's whole subtree, then skip past it.
std::string XmlTextReader::ReadMarkup(bool outer) {
  if (MoveToContent() != XmlNodeType::Element) {
    // Off an element, one node is consumed for the empty result, so a loop of calls still moves
    // forward.
    Read();
    return "";
  }
  if (xmlTextReaderExpand(state_->reader) == nullptr) Fail("malformed XML");
  xmlChar* markup = outer ? xmlTextReaderReadOuterXml(state_->reader) : xmlTextReaderReadInnerXml(state_->reader);
  if (markup == nullptr) Fail("could not serialise the element");
  std::string out = TakeString(markup);
  SkipCurrent();
  return out;
}

std::string XmlTextReader::ReadInnerXml() { return ReadMarkup(false); }

std::string XmlTextReader::ReadOuterXml() { return ReadMarkup(true); }

}  // namespace plk
