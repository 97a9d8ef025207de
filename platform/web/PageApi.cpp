// The page's handle on the harness, for tests and for us: web/index.html wraps these as
// window.plinkra.dump() and window.plinkra.run(line), and calls plinkra_page_hidden when the
// page goes away so the save reaches IndexedDB.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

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
// Its section "page" tells how many syncs to IndexedDB have finished.
EMSCRIPTEN_KEEPALIVE char* plinkra_dump() {
  plk::Harness::AddDumpSection("page", [] {
    plk::Json page = plk::Json::Object();
    page.Set("storageSyncs", static_cast<int64_t>(plk::PageStorage::PersistedCount()));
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

// The page is being hidden or closed: write what is pending and hand it to IndexedDB.
EMSCRIPTEN_KEEPALIVE void plinkra_page_hidden() {
  plk::Prefs::Flush();
  plk::PageStorage::Persist();
}
}
#endif
