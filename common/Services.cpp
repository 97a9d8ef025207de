#include "common/Services.h"

plk::SdkSuite& Services::sdk() {
  static plk::SdkSuite suite;  // lives until the process ends, after every scene
  return suite;
}
