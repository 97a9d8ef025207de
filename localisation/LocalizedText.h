#pragma once
#include <string>

#include "platform/Component.h"

namespace plk {
class Scene;
class Text;
}

// Puts the text component of its object under the string service: registered with its key and
// number when it starts, so that a language switch refills it. It fills the text only once a
// string table is loaded; until then the screen's own English literal stays.
class LocalizedText : public plk::Component {
 public:
  std::string key;
  std::string num;

  void Start() override { Apply(); }
  // Registers the text with the key and number and, once a string table is loaded, fills it: at
  // start, and again whenever the key changes (a switch's label that follows its state).
  void Apply();
  // The string service knows the text: it started, or was matched. One that is not takes its key
  // when it starts.
  bool registered() const;

  // Puts `text` under the string service by `key`; it shows its English literal until a table is
  // loaded. Returns the component.
  static LocalizedText* Attach(plk::Text* text, const std::string& key);

  // Gives every text of the scene that shows an entry of `englishTable` (a whole value, or a
  // value with its "{number}" filled by digits) a LocalizedText with that key, registered at once.
  // Returns how many were attached.
  static int AttachMatching(plk::Scene& scene, const std::string& englishTable = "eng");
};
