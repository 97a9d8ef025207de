/*
 * Joins scripted input and state dumps to the UI. Pointer events are converted to screen pixels
 * and queued in Input, so they take the same route as real ones, while button lookups and dumps
 * read UiSystem::ShownButtons and convert centres back to reference space. The two conversions
 * must stay inverse, or a click aimed at a reported centre would land elsewhere.
 */
#include "platform/ui/UiHarness.h"

#include "platform/GameObject.h"
#include "platform/Harness.h"
#include "platform/Json.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"

namespace plk {

namespace {
constexpr float kRefW = 1080, kRefH = 1920;
}

Vec2 UiHarness::ReferenceToScreen(Vec2 r) {
  const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  // x and y scale separately and y flips: on a 540 x 960 screen, reference (1080, 0) becomes (540,
  // 960), the top-right corner.
  return {r.x * w / kRefW, h - r.y * h / kRefH};
}

Vec2 UiHarness::ScreenToReference(Vec2 s) {
  const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  return {s.x * kRefW / w, (h - s.y) * kRefH / h};
}

void UiHarness::Install(CommandOf commandOf) {
  Harness::SetPointerSink([](Harness::PointerPhase phase, Vec2 reference) {
    Vec2 p = ReferenceToScreen(reference);
    switch (phase) {
      case Harness::PointerPhase::Down:
        Input::PointerDown(p.x, p.y);
        break;
      case Harness::PointerPhase::Move:
        Input::PointerMove(p.x, p.y);
        break;
      case Harness::PointerPhase::Up:
        Input::PointerUp(p.x, p.y);
        break;
    }
  });
  // The lambda keeps its own copy of commandOf, as it is called after Install has returned.
  Harness::SetButtonFinder([commandOf](const std::string& command, int index) -> std::optional<Harness::FoundButton> {
    int seen = 0;
    for (const UiSystem::ShownButton& b : UiSystem::ShownButtons()) {
      if (!b.reachable || commandOf(*b.button) != command) continue;
      // Indices start at 0 and count only reachable buttons with this command, so index 1 is the
      // second match. The remaining arming time goes along with the centre.
      if (seen++ == index) return Harness::FoundButton{ScreenToReference(b.center), b.button->armsIn()};
    }
    return std::nullopt;
  });
  InstallBack();
  Harness::AddDumpSection("buttons", [commandOf] {
    Json list = Json::Array();
    for (const UiSystem::ShownButton& b : UiSystem::ShownButtons()) {
      Vec2 r = ScreenToReference(b.center);
      Json o = Json::Object();
      o.Set("name", b.button->gameObject().name());
      o.Set("command", commandOf(*b.button));
      o.Set("x", r.x);
      o.Set("y", r.y);
      o.Set("reachable", b.reachable);
      list.push_back(std::move(o));
    }
    return list;
  });
}

void UiHarness::InstallBack() {
  // `back`: what Escape does in the window (closes the top popup once its decline button shows).
  Harness::RegisterCommand("back", [](const std::vector<std::string>& args, std::string* error) {
    // The comma expression stores the message, then returns false.
    if (!args.empty()) return *error = "back takes no arguments", false;
    BackStack::Back();
    return true;
  });
  Harness::AddDumpSection("backStack", [] { return Json(static_cast<uint64_t>(BackStack::Size())); });
}

}  // namespace plk
