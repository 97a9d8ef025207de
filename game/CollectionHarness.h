#pragma once

class CoreApi;

// The collection screen's and the chest room's part of the scenario harness: the "collection"
// dump section and the "give" command that sets the player's gold or keys.
class CollectionHarness {
 public:
  static void Register(CoreApi& core);
};
