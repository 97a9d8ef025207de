#pragma once
#include "platform/sdk/SdkSuite.h"

// The simulated platform services of this process (ads, store, analytics, attribution, haptics),
// pumped once a frame by the game scene on the game clock.
class Services {
 public:
  static plk::SdkSuite& sdk();
};
