#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plk {

// Malformed XML (the reader's own message), or a value in a document that does not convert.
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class XmlNodeType { None, Element, EndElement, Text, CData, EntityReference, EndEntity, Other };

struct XmlAttribute {
  std::string name;   // qualified, as written
  std::string value;  // entity and character references resolved
};

// Forward-only pull reader over a string, in the usual read / move-to-content style. Every
// operation that meets malformed input throws XmlError with the parser's message; once it has
// thrown, the reader stays failed and every further read throws again.
// Network access and external entities are never loaded.
class XmlTextReader {
 public:
  explicit XmlTextReader(std::string_view data);
  ~XmlTextReader();
  XmlTextReader(const XmlTextReader&) = delete;
  XmlTextReader& operator=(const XmlTextReader&) = delete;

  // Next node in document order; false at the end of input.
  bool Read();
  // Skips declarations, processing instructions, comments and white space; stops on an element
  // start or end, text, CDATA or an entity reference (reading first if nothing was read yet).
  XmlNodeType MoveToContent();
  bool IsStartElement();  // MoveToContent, then a start or empty-element tag
  bool IsEmptyElement() const;
  bool EndOfInput() const;
  XmlNodeType NodeType() const;
  std::string Name() const;

  int AttributeCount() const;
  XmlAttribute AttributeAt(int index);  // stays on the element

  // The current element's content markup (inner) or the element with its own tags (outer);
  // both leave the reader on the node after the element.
  std::string ReadInnerXml();
  std::string ReadOuterXml();

 private:
  struct State;
  std::unique_ptr<State> state_;

  [[noreturn]] void Fail(const char* fallback);
  void SkipCurrent();
  std::string ReadMarkup(bool outer);
};

}  // namespace plk
