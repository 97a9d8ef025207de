/*
 * Checks how the back key closes popups held on a stack, from the top down. Each entry joins an
 * object, an optional decline button and a close action, and Back runs the top action only when
 * that button is showing. Popups that vanish in some other way must drop out without their action
 * running. The last test reaches the same stack through a harness script.
 */
#include "platform/ui/BackStack.h"

#include <string>
#include <vector>

#include "platform/Harness.h"
#include "platform/ui/UiHarness.h"
#include "tests/platform/ui/UiFixture.h"

namespace plk {
namespace {

class BackStackTest : public UiTest {
 protected:
  // A popup with its decline button, hidden until ShowDecline; closing hides the popup.
  struct Popup {
    GameObject* object;
    GameObject* decline;
    BackStack::Entry entry = 0;
  };
  Popup Open(const char* name, bool declineShown = true) {
    Popup p{scene().CreateObject(name), nullptr};
    p.decline = scene().CreateObject("NoThanks", p.object);
    p.decline->SetActive(declineShown);
    GameObject* o = p.object;
    // Captures the object pointer and not the Popup, because that local is gone once Open returns.
    // The name is captured as a bare pointer as well, so callers should pass string literals.
    p.entry = BackStack::Push(o, p.decline, [this, o, name] {
      closed.push_back(name);
      o->SetActive(false);
    });
    return p;
  }
  std::vector<std::string> closed;
};

TEST_F(BackStackTest, EscapeClosesTheTopPopupOnlyOnceItsDeclineButtonShows) {
  Popup under = Open("under");
  Popup top = Open("top", false);
  EXPECT_FALSE(BackStack::Back()) << "the decline button is still on its delay";
  EXPECT_TRUE(closed.empty()) << "and the popup under it stays too";
  // Showing the button is all it takes; the same entry now answers Back without being pushed
  // again.
  top.decline->SetActive(true);
  EXPECT_TRUE(BackStack::Back());
  EXPECT_TRUE(BackStack::Back());
  EXPECT_EQ(closed, (std::vector<std::string>{"top", "under"}));
  EXPECT_FALSE(BackStack::Back());
  EXPECT_EQ(BackStack::Size(), 0u);
  (void)under;
}

TEST_F(BackStackTest, PopupsClosedAnotherWayLeaveNothingBehind) {
  Popup a = Open("a");
  Popup b = Open("b");
  Popup c = Open("c");
  BackStack::Pop(b.entry);  // closed by its own button
  BackStack::Pop(b.entry);  // twice does nothing
  c.object->SetActive(false);  // hidden by a screen change without a pop
  Scene::Destroy(a.object);
  Frames(1);
  // One entry was popped, one hidden and one destroyed, and the stack counts none of them.
  EXPECT_EQ(BackStack::Size(), 0u);
  EXPECT_FALSE(BackStack::Back());
  EXPECT_TRUE(closed.empty());

  // A close that opens the next popup: the new one is the top.
  GameObject* first = scene().CreateObject("first");
  // With no decline button given there is nothing to wait for, so Back may close it straight away.
  BackStack::Push(first, nullptr, [&] {
    first->SetActive(false);
    Open("next");
  });
  EXPECT_TRUE(BackStack::Back());
  EXPECT_EQ(BackStack::Size(), 1u);
  EXPECT_TRUE(BackStack::Back());
  EXPECT_EQ(closed, (std::vector<std::string>{"next"}));
}

TEST_F(BackStackTest, ScriptsPressEscapeWithBack) {
  // The harness state is static, so it is reset before and after to keep this script away from
  // other tests.
  Harness::Reset();
  UiHarness::Install([](const Button&) { return std::string(); });
  Open("popup");
  std::string error;
  ASSERT_TRUE(Harness::LoadText("expect backStack == 1\nback\nexpect backStack == 0\n", "back.plk", &error)) << error;
  // The cap of ten steps keeps a stalled script from hanging the test.
  for (int i = 0; i < 10 && !Harness::finished(); ++i) Harness::Advance();
  EXPECT_FALSE(Harness::failed()) << Harness::failure();
  EXPECT_EQ(closed, (std::vector<std::string>{"popup"}));
  Harness::Reset();
}

}  // namespace
}  // namespace plk
