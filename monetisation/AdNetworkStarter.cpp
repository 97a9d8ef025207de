/*
 * Starts the ad network with a new consent listener.
 */
#include "monetisation/AdNetworkStarter.h"

#include <memory>

#include "game/Services.h"

void AdNetworkStarter::Start() {
  Services::sdk().adNetwork.Init(apiKey, std::make_shared<ConsentListenerImpl>());
}
