#pragma once

namespace plk::PageStorage {

// Hands the data folder's files to IndexedDB (IDBFS, mounted by web/index.html before the game
// starts). A write is in the browser's memory only until this has finished; called after every
// atomic write and when the page is hidden. Overlapping calls are folded into one more sync.
void Persist();
// Syncs finished since the page started, and whether one is running or due; for the page's tests.
int PersistedCount();
bool Pending();

}  // namespace plk::PageStorage
