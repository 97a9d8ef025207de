/*
 * Holds an XML element as a tree node that can be read, searched, changed and written back.
 * Parsing recurses: ParseOutterXML takes an element's attributes and name, and ParseInnerXML turns
 * its content into children, each parsed again from its own markup, or into text. Parents own
 * their children through shared pointers, while `parent_` is a plain back pointer that must be
 * cleared when the parent goes. Attribute values are kept as plain text and escaped on output,
 * whereas `_text` is kept as raw markup and written unchanged.
 */
#include "localisation/BrindleXML.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <locale>
#include <stdexcept>

#include "platform/FileIO.h"
#include "platform/NumberText.h"

BrindleXML::BrindleXML(const std::string& data) { ParseOutterXML(data); }

BrindleXML::BrindleXML(const std::string& data, const std::string& filepath) : filePath_(filepath) {
  ParseOutterXML(data);
}

// Children can outlive their parent through a Ptr held elsewhere, so the back pointer is cleared.
// The check matters because AddChild leaves a child in its former parent's list: that parent must
// not clear a link that now points to another.
BrindleXML::~BrindleXML() {
  for (const Ptr& child : _children)
    if (child->parent_ == this) child->parent_ = nullptr;
}

BrindleXML::Ptr BrindleXML::Load(const std::string& path) {
  std::optional<std::string> text = plk::FileIO::ReadText(path);
  if (!text) throw std::runtime_error("Could not read the file " + path);
  auto xml = std::make_shared<BrindleXML>();
  // Set before parsing, because each child copies the path while it is built and conversion errors
  // quote it.
  xml->filePath_ = path;
  xml->ParseOutterXML(*text);
  return xml;
}

void BrindleXML::Save(const std::string& path, const BrindleXML& xml) {
  if (!plk::FileIO::WriteAtomic(path, xml.ToXMLString(0))) throw std::runtime_error("Could not write the file " + path);
}

// Parsed content comes back as its raw markup, entities still escaped; an element without stored
// text gives its children as XML instead.
std::string BrindleXML::Text() const { return _text ? *_text : ToInnerXMLString(); }

// The old content goes entirely, so setting "" leaves no stale text behind.
void BrindleXML::SetText(const std::string& value) {
  // The value is read as XML, so an element in it becomes a child and a literal ampersand must
  // come already escaped.
  RemoveChildren();
  _text.reset();
  ParseInnerXML(value);
}

// ---- queries

BrindleXML* BrindleXML::FindParent(const Condition& condition) const {
  for (BrindleXML* up = parent_; up != nullptr; up = up->parent_)
    if (condition(*up)) return up;
  return nullptr;
}

BrindleXML::Ptr BrindleXML::FindChild(const Condition& condition) const {
  for (const Ptr& child : _children)
    if (condition(*child)) return child;
  return nullptr;
}

std::vector<BrindleXML::Ptr> BrindleXML::FindChildren(const Condition& condition) const {
  std::vector<Ptr> found;
  for (const Ptr& child : _children)
    if (condition(*child)) found.push_back(child);
  return found;
}

// Depth first: a child is tested before its descendants, and its whole subtree before the next
// sibling, so the result is the first match in document order.
BrindleXML::Ptr BrindleXML::FindDeepChild(const Condition& condition) const {
  for (const Ptr& child : _children) {
    if (condition(*child)) return child;
    if (Ptr inner = child->FindDeepChild(condition)) return inner;
  }
  return nullptr;
}

std::vector<BrindleXML::Ptr> BrindleXML::FindDeepChildren(const Condition& condition) const {
  std::vector<Ptr> found;
  for (const Ptr& child : _children) {
    if (condition(*child)) {
      found.push_back(child);
      continue;  // a match's own descendants are not searched
    }
    std::vector<Ptr> inner = child->FindDeepChildren(condition);
    found.insert(found.end(), inner.begin(), inner.end());
  }
  return found;
}

bool BrindleXML::HasAttribute(const std::string& key, bool includeChildren) const {
  for (const auto& [name, value] : _attributes)
    if (name == key) return true;
  return includeChildren && ChildHasAttribute(key);
}

bool BrindleXML::ChildHasAttribute(const std::string& key) const {
  return std::any_of(_children.begin(), _children.end(), [&](const Ptr& c) { return c->HasAttribute(key, true); });
}

bool BrindleXML::AttributeEquals(const std::string& key, const std::string& value, bool includeChildren) const {
  std::optional<std::string> own = GetAttribute(key);
  if (own && *own == value) return true;
  return includeChildren && ChildAttributeEquals(key, value);
}

bool BrindleXML::ChildAttributeEquals(const std::string& key, const std::string& value) const {
  return std::any_of(_children.begin(), _children.end(),
                     [&](const Ptr& c) { return c->AttributeEquals(key, value, true); });
}

bool BrindleXML::NameEquals(const std::string& name, bool includeChildren) const {
  // An element without a name equals no name, not even the empty one.
  if (name_ && *name_ == name) return true;
  return includeChildren && ChildNameEquals(name);
}

bool BrindleXML::ChildNameEquals(const std::string& name) const {
  return std::any_of(_children.begin(), _children.end(), [&](const Ptr& c) { return c->NameEquals(name, true); });
}

std::optional<std::string> BrindleXML::GetAttribute(const std::string& key) const {
  for (const auto& [name, value] : _attributes)
    if (name == key) return value;
  return std::nullopt;
}

// Quotes only the element's own tag, without its content. Callers depend on this never returning:
// the bool reader has no return statement after it.
void BrindleXML::ThrowConversion(const std::string& key, const char* typeName, const std::string& why) const {
  throw plk::XmlError("Expected attribute of type " + std::string(typeName) + " in [" + key + "] in " +
                      ToOutterXMLString() + " File: " + filePath_ + "\noriginal exception:" + why);
}

namespace {

std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// A missing attribute gives the default, but a present one that is malformed throws. Case and
// surrounding blanks do not matter: " TRUE " is true, while "1" is an error.
template <>
bool BrindleXML::GetAttribute<bool>(const std::string& key, const bool& defaultVal) const {
  std::optional<std::string> raw = GetAttribute(key);
  if (!raw) return defaultVal;
  std::string word = Lowered(Trimmed(*raw));
  if (word == "true") return true;
  if (word == "false") return false;
  ThrowConversion(key, "bool", "'" + *raw + "' is neither True nor False");
}

// Decimal text with a point, whatever the process locale, so a table reads the same everywhere.
template <>
float BrindleXML::GetAttribute<float>(const std::string& key, const float& defaultVal) const {
  std::optional<std::string> raw = GetAttribute(key);
  if (!raw) return defaultVal;
  std::string text = Trimmed(*raw);
  const char* begin = text.data();
  if (!text.empty() && text[0] == '+') ++begin;
  float value = 0;
  auto [end, error] = plk::NumberText::Parse(begin, text.data() + text.size(), value);
  // The whole text must be used up: "1.5x" stops the parser at the x and throws rather than giving
  // 1.5.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    ThrowConversion(key, "float", "'" + *raw + "' is not a decimal number");
  return value;
}

// Returned as stored: unlike the bool and float readers, this one does not trim.
template <>
std::string BrindleXML::GetAttribute<std::string>(const std::string& key, const std::string& defaultVal) const {
  std::optional<std::string> raw = GetAttribute(key);
  return raw ? *raw : defaultVal;
}

std::vector<std::string> BrindleXML::GetAttributeNames() const {
  std::vector<std::string> names;
  for (const auto& [name, value] : _attributes) names.push_back(name);
  std::sort(names.begin(), names.end(), std::locale());  // the process locale's collation
  return names;
}

BrindleXML::Ptr BrindleXML::GetChildAt(int index) const {
  if (index < 0 || index >= NumChildren()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

BrindleXML::Ptr BrindleXML::GetChild(const std::string& name, int index) const {
  // `seen` counts only children of this name, because the right side of && runs after a match:
  // with children a, b, a, index 1 of a is the third child. A negative index finds nothing.
  int seen = 0;
  for (const Ptr& child : _children)
    if (child->NameEquals(name) && seen++ == index) return child;
  return nullptr;
}

std::vector<BrindleXML::Ptr> BrindleXML::GetChildren(const std::string& name) const {
  return FindChildren([&](const BrindleXML& c) { return c.NameEquals(name); });
}

// ---- changes

void BrindleXML::SetAttribute(const std::string& key, const std::string& value) {
  for (auto& [name, stored] : _attributes)
    if (name == key) {
      stored = value;
      return;
    }
  _attributes.emplace_back(key, value);
}

void BrindleXML::SetAttribute(const std::string& key, int value) { SetAttribute(key, std::to_string(value)); }

void BrindleXML::SetAttribute(const std::string& key, float value) {
  SetAttribute(key, plk::NumberText::Shortest(value));  // shortest text that reads back exactly
}

// The explicit std::string is needed: a bare literal converts to bool in preference to
// std::string, so this overload would call itself without end. The bool reader ignores case and
// accepts these capitals.
void BrindleXML::SetAttribute(const std::string& key, bool value) { SetAttribute(key, std::string(value ? "True" : "False")); }

void BrindleXML::Detach(const Ptr& child) {
  auto found = std::find(_children.begin(), _children.end(), child);
  if (found == _children.end()) return;
  _children.erase(found);
  if (child->parent_ == this) child->parent_ = nullptr;
}

// Adopting an ancestor would close a loop of shared pointers, which is not freed by itself and
// sends the recursive writers round without end. These checks disappear in builds with NDEBUG, so
// callers must keep the rule themselves.
void BrindleXML::AssertCanAdopt(const Ptr& xml) const {
  assert(xml && "a child must be an element");
  assert(xml.get() != this && FindParent([&](const BrindleXML& up) { return &up == xml.get(); }) == nullptr &&
         "an element cannot become a child of itself or of its own ancestor");
  (void)xml;
}

void BrindleXML::AddChild(const Ptr& xml) {
  AssertCanAdopt(xml);
  auto listed = std::find(_children.begin(), _children.end(), xml);
  // Adding a child already listed moves it to the end instead of listing it twice.
  if (listed != _children.end()) _children.erase(listed);
  _children.push_back(xml);
  xml->parent_ = this;
}

void BrindleXML::AddChildAt(int index, const Ptr& xml) {
  AssertCanAdopt(xml);
  auto listed = std::find(_children.begin(), _children.end(), xml);
  // The index counts positions after the child has been taken out: moving a within a, b, c allows
  // 0 to 2, and 2 gives b, c, a. The check comes before the erase, so a refused call leaves the
  // list unchanged.
  int countAfterRemoval = NumChildren() - (listed != _children.end() ? 1 : 0);
  if (index < 0 || index > countAfterRemoval)
    throw std::out_of_range("AddChildAt: index " + std::to_string(index) + " is outside 0.." +
                            std::to_string(countAfterRemoval));
  if (listed != _children.end()) _children.erase(listed);
  _children.insert(_children.begin() + index, xml);
  xml->parent_ = this;
}

void BrindleXML::RemoveChild(const Ptr& xml) { Detach(xml); }

void BrindleXML::RemoveChildAt(int index) {
  if (index < 0 || index >= NumChildren()) return;
  Detach(_children[static_cast<size_t>(index)]);
}

void BrindleXML::RemoveChildren() {
  for (const Ptr& child : _children)
    if (child->parent_ == this) child->parent_ = nullptr;
  _children.clear();
}

// ---- output

std::string BrindleXML::GetIndent(int indent) {
  std::string out;
  for (int i = 0; i < indent; ++i) out += "   ";
  return out;
}

namespace {

// Stored values are plain text; written out they are escaped so a saved tree reads back the same.
std::string EscapedAttribute(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // A reader turns these raw in an attribute into spaces: written as references they survive.
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string BrindleXML::AttributesText() const {
  std::string out;
  for (const auto& [key, value] : _attributes) out += " " + key + "=\"" + EscapedAttribute(value) + "\"";
  return out;
}

std::string BrindleXML::ToXMLString(int indent) const {
  const std::string name = name_.value_or("");
  std::string s = GetIndent(indent) + "<" + name + AttributesText();
  if (_children.empty()) {
    if (!_text || _text->empty()) return s + "/>";
    // The text goes out unescaped because it is already markup; escaping it here would escape its
    // entities a second time.
    return s + ">" + *_text + "</" + name + ">";
  }
  s += ">\n";
  for (const Ptr& child : _children) s += child->ToXMLString(indent + 1) + "\n";
  return s + GetIndent(indent) + "</" + name + ">";
}

std::string BrindleXML::ToOutterXMLString() const { return "<" + name_.value_or("") + AttributesText() + "/>"; }

std::string BrindleXML::ToInnerXMLString() const {
  std::string out;
  for (size_t i = 0; i < _children.size(); ++i) {
    if (i > 0) out += "\n";
    out += _children[i]->ToXMLString(0);
  }
  return out;
}

// ---- parsing

void BrindleXML::ParseOutterXML(const std::string& data) {
  plk::XmlTextReader reader(data);
  // A declaration, comment or white space before the element is skipped.
  if (!reader.IsStartElement()) throw plk::XmlError("Expected an element at the start of the XML text");
  for (int i = 0; i < reader.AttributeCount(); ++i) {
    plk::XmlAttribute attribute = reader.AttributeAt(i);
    SetAttribute(attribute.name, attribute.value);
  }
  name_ = reader.Name();
  // Comes last because reading the inner XML moves the reader off the element, and so off its name
  // and attributes.
  ParseInnerXML(reader.ReadInnerXml());
}

void BrindleXML::ParseInnerXML(const std::string& node) {
  // The wrapping root lets content with several siblings, or bare text, be read as one document.
  plk::XmlTextReader reader("<root>" + node + "</root>");
  reader.MoveToContent();
  if (reader.IsEmptyElement()) {
    reader.Read();
    return;
  }
  reader.Read();
  while (!reader.EndOfInput()) {
    if (reader.IsStartElement()) {
      try {
        auto child = std::make_shared<BrindleXML>();
        child->filePath_ = filePath_;
        child->ParseOutterXML(reader.ReadOuterXml());
        AddChild(child);
      } catch (const plk::XmlError&) {
        // One bad child does not stop its siblings; the raw content stays readable as text.
        if (!node.empty()) _text = node;
      }
      // The loop relies on ReadOuterXml having moved the reader past the child; another Read here
      // would skip a sibling.
      continue;
    }
    // The first node that is not an element ends the loop, and the text becomes the whole content,
    // not that node alone: words followed by an element are all kept as text, and that element
    // gets no child node. Empty content leaves `_text` unset, so Text falls back to the children.
    if (!node.empty()) _text = node;
    reader.Read();
    break;
  }
}
