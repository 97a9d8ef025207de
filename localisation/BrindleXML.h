#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/XmlTextReader.h"

// One element of a small mutable XML tree: name, attributes in first-insertion order, children
// in document order, the raw content text, and the file the tree came from.
// Children are shared; Parent is a non-owning link that an element clears in its children when
// it dies, so it never dangles. Main thread only.
class BrindleXML {
 public:
  using Ptr = std::shared_ptr<BrindleXML>;
  using Condition = std::function<bool(const BrindleXML&)>;

  BrindleXML() = default;
  explicit BrindleXML(const std::string& data);
  BrindleXML(const std::string& data, const std::string& filepath);
  ~BrindleXML();
  BrindleXML(const BrindleXML&) = delete;
  BrindleXML& operator=(const BrindleXML&) = delete;

  // Throws std::runtime_error when the file cannot be read or written, plk::XmlError on bad XML.
  static Ptr Load(const std::string& path);
  static void Save(const std::string& path, const BrindleXML& xml);

  BrindleXML* Parent() const { return parent_; }
  void SetParent(BrindleXML* parent) { parent_ = parent; }
  const std::optional<std::string>& Name() const { return name_; }
  void SetName(std::optional<std::string> name) { name_ = std::move(name); }
  const std::string& FilePath() const { return filePath_; }
  void SetFilePath(std::string path) { filePath_ = std::move(path); }
  std::string Text() const;
  void SetText(const std::string& value);
  int NumChildren() const { return static_cast<int>(_children.size()); }
  const std::vector<Ptr>& Children() const { return _children; }

  bool IsLeaf() const { return _children.empty(); }
  BrindleXML* FindParent(const Condition& condition) const;
  Ptr FindChild(const Condition& condition) const;
  std::vector<Ptr> FindChildren(const Condition& condition) const;
  Ptr FindDeepChild(const Condition& condition) const;
  std::vector<Ptr> FindDeepChildren(const Condition& condition) const;

  bool HasAttribute(const std::string& key, bool includeChildren = false) const;
  bool ChildHasAttribute(const std::string& key) const;
  bool AttributeEquals(const std::string& key, const std::string& value, bool includeChildren = false) const;
  bool ChildAttributeEquals(const std::string& key, const std::string& value) const;
  bool NameEquals(const std::string& name, bool includeChildren = false) const;
  bool ChildNameEquals(const std::string& name) const;

  std::optional<std::string> GetAttribute(const std::string& key) const;
  // Typed reads for bool, float and std::string; absent gives the default, a value that does not
  // convert throws plk::XmlError naming the key, the element and the file.
  template <class T>
  T GetAttribute(const std::string& /*key*/, const T& defaultVal = T{}) const {
    static_assert(sizeof(T) == 0, "typed attribute reads exist for bool, float and std::string");
    return defaultVal;
  }
  std::vector<std::string> GetAttributeNames() const;

  Ptr GetChildAt(int index) const;
  Ptr GetChild(const std::string& name, int index = 0) const;
  std::vector<Ptr> GetChildren(const std::string& name) const;

  void SetAttribute(const std::string& key, const std::string& value);
  void SetAttribute(const std::string& key, const char* value) { SetAttribute(key, std::string(value)); }
  void SetAttribute(const std::string& key, int value);
  void SetAttribute(const std::string& key, float value);
  void SetAttribute(const std::string& key, bool value);
  template <class T>
  void SetAttribute(const std::string& key, const T& value) {
    std::ostringstream text;
    text << value;
    SetAttribute(key, text.str());
  }

  void AddChild(const Ptr& xml);
  // Throws std::out_of_range (and changes nothing) unless 0 <= index <= count after the removal.
  void AddChildAt(int index, const Ptr& xml);
  void RemoveChild(const Ptr& xml);
  void RemoveChildAt(int index);
  void RemoveChildren();

  std::string ToXMLString(int indent = 0) const;
  std::string ToOutterXMLString() const;
  std::string ToInnerXMLString() const;
  std::string ToString() const { return ToXMLString(0); }
  static std::string GetIndent(int indent);

  void ParseOutterXML(const std::string& data);
  void ParseInnerXML(const std::string& node);

 private:
  BrindleXML* parent_ = nullptr;
  std::vector<std::pair<std::string, std::string>> _attributes;
  std::vector<Ptr> _children;
  std::optional<std::string> name_;
  std::string filePath_;
  std::optional<std::string> _text;

  std::string AttributesText() const;
  [[noreturn]] void ThrowConversion(const std::string& key, const char* typeName, const std::string& why) const;
  void Detach(const Ptr& child);
  void AssertCanAdopt(const Ptr& xml) const;
};

template <>
bool BrindleXML::GetAttribute<bool>(const std::string& key, const bool& defaultVal) const;
template <>
float BrindleXML::GetAttribute<float>(const std::string& key, const float& defaultVal) const;
template <>
std::string BrindleXML::GetAttribute<std::string>(const std::string& key, const std::string& defaultVal) const;
