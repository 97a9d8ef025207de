#pragma once
#include <string>

// One string-table entry. The key is stored as written in the table, with its leading "^".
struct StringKeyData {
  std::string key;
  std::string value;
};
