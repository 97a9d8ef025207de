#include "platform/Log.h"

int main(int, char**) {
  plk::Log::Message("plinkra");
  return 0;
}
