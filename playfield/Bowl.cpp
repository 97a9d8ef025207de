#include "playfield/Bowl.h"

#include "game/Core.h"
#include "game/gv.h"
#include "platform/GameObject.h"

void Bowl::Open(const std::string& mode) {
  gameObject().SetActive(true);
  savedMode = mode;
  if (mode == "complete") return;
  if (Core* core = gv::core) core->Invoke("FinishBowl", kFillHandBack, [core] { core->FinishBowl(); });
}

void Bowl::Close() {
  if (savedMode == "complete") bowlValue = 0;
  gameObject().SetActive(false);
}
