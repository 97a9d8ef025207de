/*
 * Keeps one IDBFS sync running at a time: Persist starts it, and its callback returns through
 * plinkra_storage_synced, which starts any follow-up.
 */
#include "platform/web/PageStorage.h"

#include <emscripten/emscripten.h>

namespace plk::PageStorage {
namespace {

bool inFlight = false;
bool again = false;
int finished = 0;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void plinkra_storage_synced(int ok) {
  // Cleared even on failure and before Persist below, which would otherwise only set again and
  // never sync.
  inFlight = false;
  if (ok) ++finished;
  if (again) {
    // Left set, it would make every finished sync start another.
    again = false;
    Persist();
  }
}

void Persist() {
  if (inFlight) {
    again = true;
    return;
  }
  inFlight = true;
  EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.warn('plinkra: saving to IndexedDB failed', err);
      Module._plinkra_storage_synced(err ? 0 : 1);
    });
  });
}

int PersistedCount() { return finished; }
bool Pending() { return inFlight || again; }

}  // namespace plk::PageStorage
