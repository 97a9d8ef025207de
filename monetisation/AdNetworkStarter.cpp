/*
 * Initialises the ad network SDK with a listener that ignores consent answers.
 */
#include "monetisation/AdNetworkStarter.h"

#include <memory>

#include "common/Services.h"

void AdNetworkStarter::Start() {
  Services::sdk().adNetwork.Init(apiKey, std::make_shared<ConsentListenerImpl>());
}
