#pragma once
#include <cstdint>
#include <string>

// One ball skin of the catalogue. The id is also the index of the skin's model among a ball's
// children.
struct BallType {
  int32_t _id = 0;
  std::string _name;
  int32_t _value = 0;
  std::string _category;  // "basic", "fancy", "key" or "reward"
};
