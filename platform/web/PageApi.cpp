// The page's handle on the harness, for tests and for us: web/index.html wraps these as
// window.plinkra.dump() and window.plinkra.run(line), and calls plinkra_page_visible when the
// page is hidden or shown, so the game saves and the save reaches IndexedDB.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/AppRunner.h"
#include "platform/Harness.h"
#include "platform/Json.h"
#include "platform/Prefs.h"
#include "platform/web/PageStorage.h"

namespace {

char* Copy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

extern "C" {

// The dump of docs/scenarios.md as JSON text; the caller frees it.
// Its section "page" tells how many syncs to IndexedDB have finished and whether one is due.
EMSCRIPTEN_KEEPALIVE char* plinkra_dump() {
  plk::Harness::AddDumpSection("page", [] {
    plk::Json page = plk::Json::Object();
    page.Set("storageSyncs", static_cast<int64_t>(plk::PageStorage::PersistedCount()));
    page.Set("storagePending", plk::PageStorage::Pending());
    return page;
  });
  return Copy(plk::Harness::Dump().Dump());
}

// Runs one line of the scenario language now; a line that waits (wait, drag) goes on in the
// frames that follow. Answers {"ok": true} or {"ok": false, "error": "..."}; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* plinkra_run(const char* line) {
  std::string error;
  plk::Json answer = plk::Json::Object();
  bool ok = plk::Harness::LoadText(line ? line : "", "page", &error);
  if (ok) {
    plk::Harness::Advance();
    if (plk::Harness::failed()) ok = false, error = plk::Harness::failure();
  }
  answer.Set("ok", ok);
  if (!ok) answer.Set("error", error);
  return Copy(answer.Dump());
}

// The page was hidden or closed (0) or shown again (1). Hidden, the game saves as on a pause,
// and what is written goes to IndexedDB.
EMSCRIPTEN_KEEPALIVE void plinkra_page_visible(int visible) {
  plk::PageVisible(visible != 0);
  if (!visible) {
    plk::Prefs::Flush();
    plk::PageStorage::Persist();
  }
}
}
#endif
