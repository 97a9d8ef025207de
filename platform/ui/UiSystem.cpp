/*
 * Walks the active canvases to build the draw list, and routes pointer events to handlers. Collect
 * flattens the object trees into elements in draw order, which BuildDrawList emits forwards and
 * RaycastIn searches backwards, so what is drawn on top is hit first. Down picks the objects that
 * take the press and the drag and stores them in gPress; Move and Up then deliver to those objects
 * until the release. Layout has to run before any walk, so each public entry point that reads
 * rectangles calls Canvas::LayoutAll first.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/ScrollView.h"

namespace plk {

namespace {

// One graphic as met during the walk. A world point p is shown at p * lookScale + lookOffset, and
// clip is an index into Frame::clips or -1. The pointer is raw, so a frame must not outlive
// changes to the objects.
struct Element {
  Graphic* graphic;
  Mat4 localToWorld;
  int clip;
  float lookScale;
  Vec2 lookOffset;
};

struct Frame {
  std::vector<Element> elements;  // draw order
  std::vector<UiClipRect> clips;
  size_t backgroundElements = 0;  // the first ones, from canvases drawn behind the scene
};

UiClipRect BoundsOf(const Vec2 c[4]) {
  UiRect r = UiRect::Around(c, 4);
  return {r.xMin, r.yMin, r.xMax, r.yMax};
}

// The UI components of one object, found once and reused while its components stay the same.
struct Parts {
  std::vector<ObjectId> ids;
  std::vector<Graphic*> graphics;
  std::vector<Button*> buttons;
  std::vector<ScrollView*> scrolls;
};
std::unordered_map<uint64_t, Parts> gParts;  // by object id
size_t gVisited = 0;

const Parts& PartsOf(GameObject* o) {
  ObjectId id = o->Id();
  // The key includes the generation, so a new object that reuses an index gets its own entry.
  Parts& p = gParts[(static_cast<uint64_t>(id.generation) << 32) | id.index];
  const auto& comps = o->components();
  bool same = p.ids.size() == comps.size();
  // Ids are compared in order, so adding, removing, replacing or reordering components rebuilds
  // the entry and stale pointers are not returned.
  for (size_t i = 0; same && i < comps.size(); ++i) same = p.ids[i] == comps[i]->Id();
  if (same) return p;
  p = Parts{};
  for (const auto& c : comps) {
    p.ids.push_back(c->Id());
    if (auto* g = dynamic_cast<Graphic*>(c.get())) p.graphics.push_back(g);
    if (auto* b = dynamic_cast<Button*>(c.get())) p.buttons.push_back(b);
    if (auto* v = dynamic_cast<ScrollView*>(c.get())) p.scrolls.push_back(v);
  }
  return p;
}

// A pressed button scales its subtree about its pivot: p -> c + (p - c) * k, after the looks
// around it.
void ApplyLooks(const Parts& parts, const Mat4& world, float& ls, Vec2& lo) {
  for (Button* b : parts.buttons) {
    if (!b->enabled()) continue;
    const float k = b->lookScale();
    if (k == 1) continue;
    // c is the pivot on screen after the outer looks, and it stays put. With k = 0.9, c = 100 and
    // no outer look, lo becomes 10: 100 stays at 100 and 200 moves to 190.
    Vec2 c = Vec2{world.m[12], world.m[13]} * ls + lo;
    ls *= k;
    lo = lo * k + c * (1 - k);
  }
}

// The screen rectangle a clipping scroll view shows its content in, within the clip around it.
UiClipRect ScrollClip(const ScrollView& sv, const Mat4& world, float ls, Vec2 lo, const UiClipRect* outer) {
  Vec2 c[4];
  sv.rectTransform().CornersUnder(world, c);
  for (Vec2& p : c) p = p * ls + lo;
  UiClipRect r = BoundsOf(c);
  if (!outer) return r;
  UiRect in = UiRect{r.xMin, r.yMin, r.xMax, r.yMax}.Intersect({outer->xMin, outer->yMin, outer->xMax, outer->yMax});
  return {in.xMin, in.yMin, in.xMax, in.yMax};
}

// Adds an object and then its children, parents before children and siblings in order, which is
// the draw order. clip, ls and lo are passed by value, so changes made here reach the descendants
// but not the siblings.
void Visit(GameObject* o, const Mat4& parentToWorld, int clip, float ls, Vec2 lo, Frame& f) {
  if (!o->activeSelf()) return;
  ++gVisited;
  const Mat4 world = parentToWorld * Mat4::TRS(o->localPosition(), o->localRotation(), o->localScale());
  const Parts& parts = PartsOf(o);
  ApplyLooks(parts, world, ls, lo);
  // The object's own graphics are added before its scroll views narrow the clip, so the clip cuts
  // the children only.
  for (Graphic* g : parts.graphics)
    if (g->enabled()) f.elements.push_back({g, world, clip, ls, lo});
  for (ScrollView* sv : parts.scrolls) {
    if (!sv->enabled() || !sv->clipContent) continue;
    // The pointer into f.clips is used up before push_back can move the storage, and elements keep
    // indices for the same reason.
    f.clips.push_back(ScrollClip(*sv, world, ls, lo, clip >= 0 ? &f.clips[clip] : nullptr));
    clip = static_cast<int>(f.clips.size()) - 1;
  }
  for (size_t i = 0; i < o->childCount(); ++i) Visit(o->GetChild(i), world, clip, ls, lo, f);
}

Frame Collect() {
  Frame f;
  gVisited = 0;
  for (Canvas* c : Canvas::Active()) {
    GameObject* p = c->gameObject().parent();
    Visit(&c->gameObject(), p ? p->localToWorld() : Mat4{}, -1, 1, {}, f);
    if (c->sortingOrder < 0) f.backgroundElements = f.elements.size();  // canvases come sorted
  }
  // Forget objects that are gone or hidden once the cache outgrows what is shown.
  if (gParts.size() > 2 * gVisited + 256) gParts.clear();
  return f;
}

bool InsideClip(const Frame& f, int clip, Vec2 p) {
  if (clip < 0) return true;
  const UiClipRect& r = f.clips[clip];
  return p.x >= r.xMin && p.x <= r.xMax && p.y >= r.yMin && p.y <= r.yMax;
}

// The rectangle is tested without the look scale, so a button that shrinks while pressed keeps its
// full hit area.
Graphic* RaycastIn(const Frame& f, Vec2 p) {
  for (auto it = f.elements.rbegin(); it != f.elements.rend(); ++it) {
    Graphic* g = it->graphic;
    if (g->raycastTarget && InsideClip(f, it->clip, p) &&
        g->rectTransform().ContainsUnder(it->localToWorld, p))
      return g;
  }
  return nullptr;
}

// A handler may deactivate, re-parent or even destroy its object at once (a scene load), so the
// object is looked up again after every call.
template <class F>
void ForHandlers(GameObject* object, bool press, F&& f) {
  // The handle turns null once the object is destroyed, and the component count is read afresh on
  // each pass, because f may change both.
  Handle<GameObject> o(object);
  for (size_t i = 0; o && i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (h && c->isActiveAndEnabled() && (press ? h->HandlesPress() : h->HandlesDrag())) f(h);
  }
}

// Finds the nearest object, from `from` upwards, with an active handler of the wanted kind. A null
// `from` gives null.
GameObject* HandlerObject(GameObject* from, bool press) {
  for (GameObject* o = from; o; o = o->parent()) {
    bool found = false;
    ForHandlers(o, press, [&](PointerHandler*) { found = true; });
    if (found) return o;
  }
  return nullptr;
}

// RaycastIn(Collect(), p) without building the frame: the same walk from the last element
// drawn back to the first, stopping at the first that takes the point.
Graphic* TopmostAt(GameObject* o, const Mat4& parentToWorld, const UiClipRect* clip, float ls, Vec2 lo, Vec2 p) {
  if (!o->activeSelf()) return nullptr;
  const Mat4 world = parentToWorld * Mat4::TRS(o->localPosition(), o->localRotation(), o->localScale());
  const Parts& parts = PartsOf(o);
  ApplyLooks(parts, world, ls, lo);
  UiClipRect inner;
  const UiClipRect* below = clip;
  for (ScrollView* sv : parts.scrolls) {
    if (!sv->enabled() || !sv->clipContent) continue;
    // With several scroll views `below` may already point at inner; ScrollClip returns its result
    // by value, so the old rectangle is read before it is replaced.
    inner = ScrollClip(*sv, world, ls, lo, below);
    below = &inner;
  }
  for (size_t i = o->childCount(); i-- > 0;)
    if (Graphic* g = TopmostAt(o->GetChild(i), world, below, ls, lo, p)) return g;
  // parts is still valid after the recursion: new entries in an unordered_map don't move existing
  // ones, and nothing is erased during this walk.
  for (auto it = parts.graphics.rbegin(); it != parts.graphics.rend(); ++it) {
    Graphic* g = *it;
    if (!g->enabled() || !g->raycastTarget) continue;
    if (clip && !(p.x >= clip->xMin && p.x <= clip->xMax && p.y >= clip->yMin && p.y <= clip->yMax)) continue;
    if (g->rectTransform().ContainsUnder(world, p)) return g;
  }
  return nullptr;
}

Graphic* TopmostAt(Vec2 p) {
  const auto& canvases = Canvas::Active();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    GameObject* parent = (*it)->gameObject().parent();
    if (Graphic* g = TopmostAt(&(*it)->gameObject(), parent ? parent->localToWorld() : Mat4{}, nullptr, 1, {}, p))
      return g;
  }
  return nullptr;
}

// The object that would take a press or drag at p, or null when nothing is hit or no ancestor
// handles it.
GameObject* HandlerUnder(Vec2 p, bool press) {
  Graphic* hit = TopmostAt(p);
  return hit ? HandlerObject(&hit->gameObject(), press) : nullptr;
}

// The press in flight.
struct Press {
  // True from Down to Up, even when no object took the press.
  bool held = false;
  bool eligibleForClick = false;
  bool dragging = false;
  // The last enter or exit state reported, so that handlers hear only of changes.
  bool inside = false;
  // These may differ: for a button inside a scroll view, the button is pressed and the view is
  // dragged.
  Handle<GameObject> pressed, dragged;
  Vec2 pressPosition{}, lastPosition{};
};
Press gPress;

}  // namespace

FrameHooks UiSystem::Hooks() {
  FrameHooks h;
  h.preUpdate = [] {
    Gui::BeginFrame();
    ProcessInput();
  };
  h.lateFrame = [] { Input::EndFrame(); };
  return h;
}

Graphic* UiSystem::Raycast(Vec2 p) {
  Canvas::LayoutAll();
  return RaycastIn(Collect(), p);
}

void UiSystem::ProcessInput() {
  Canvas::LayoutAll();
  for (const Input::Event& e : Input::TakeEvents()) {
    switch (e.kind) {
      case Input::Event::Kind::Down:
        Down(e.position);
        break;
      case Input::Event::Kind::Move:
        Move(e.position);
        break;
      case Input::Event::Kind::Up:
        Up(e.position);
        break;
    }
  }
}

void UiSystem::Down(Vec2 p) {
  gPress = Press{};
  gPress.held = true;
  gPress.eligibleForClick = true;
  gPress.inside = true;
  gPress.pressPosition = gPress.lastPosition = p;
  Graphic* hit = RaycastIn(Collect(), p);
  GameObject* from = hit ? &hit->gameObject() : nullptr;
  gPress.pressed = HandlerObject(from, true);
  gPress.dragged = HandlerObject(from, false);
  // A button that has only just appeared takes the press (nothing behind it reacts) but no click.
  if (Button* b = gPress.pressed ? gPress.pressed->GetComponent<Button>() : nullptr; b && b->armsIn() > 0) {
    // Only the press is dropped; dragged stays, so a scroll view around the button can still be
    // dragged.
    gPress.pressed.Reset();
    gPress.eligibleForClick = false;
  }
  const PointerEvent ev{p, p, {}};
  ForHandlers(gPress.pressed.Get(), true, [&](PointerHandler* h) { h->OnPointerDown(ev); });
  ForHandlers(gPress.dragged.Get(), false, [&](PointerHandler* h) { h->OnInitializePotentialDrag(ev); });
}

void UiSystem::Move(Vec2 p) {
  if (!gPress.held) return;
  // The delta needs the old lastPosition, so the event is built before that is updated.
  const PointerEvent ev{p, gPress.pressPosition, p - gPress.lastPosition};
  gPress.lastPosition = p;
  if (GameObject* pressed = gPress.pressed.Get()) {
    bool follows = false;
    ForHandlers(pressed, true, [&](PointerHandler* h) {
      h->OnPointerMoveWhileDown(ev);
      follows = follows || h->FollowsEnterExit();
    });
    // The hit test walks the canvases, so it runs only when a handler follows the edge. The handle
    // is read again because the calls above may have destroyed the object.
    const bool inside = follows ? HandlerUnder(p, true) == gPress.pressed.Get() : gPress.inside;
    if (inside != gPress.inside) {
      gPress.inside = inside;
      ForHandlers(gPress.pressed.Get(), true, [&](PointerHandler* h) { h->OnPointerEnterExit(inside); });
    }
  }
  if (!gPress.dragged) return;
  // Distance is measured from the press, not from the previous move: with a threshold of 10, going
  // from (100, 100) to (106, 108) starts the drag. The same move then also delivers OnDrag.
  if (!gPress.dragging && (p - gPress.pressPosition).Length() >= dragThresholdPixels) {
    gPress.dragging = true;
    ForHandlers(gPress.dragged.Get(), false, [&](PointerHandler* h) { h->OnBeginDrag(ev); });
    // A drag taken over by another object ends the press without a click.
    if (gPress.pressed && !(gPress.pressed == gPress.dragged)) {
      ForHandlers(gPress.pressed.Get(), true, [&](PointerHandler* h) { h->OnPointerUp(ev); });
      gPress.pressed.Reset();
      gPress.eligibleForClick = false;
    }
  }
  if (gPress.dragging) ForHandlers(gPress.dragged.Get(), false, [&](PointerHandler* h) { h->OnDrag(ev); });
}

void UiSystem::Up(Vec2 p) {
  if (!gPress.held) return;
  // The press is copied and cleared first, so handlers run with no press in flight and whatever
  // they do to gPress is not overwritten afterwards.
  Press press = gPress;
  gPress = Press{};
  const PointerEvent ev{p, press.pressPosition, p - press.lastPosition};
  if (GameObject* pressed = press.pressed.Get()) {
    // Decided before OnPointerUp, whose handlers may move or hide the object under the pointer.
    bool clicks = press.eligibleForClick && HandlerUnder(p, true) == pressed;
    ForHandlers(pressed, true, [&](PointerHandler* h) { h->OnPointerUp(ev); });
    // Read through the handle again, since OnPointerUp may have destroyed the object; then no
    // click is sent.
    if (clicks) ForHandlers(press.pressed.Get(), true, [&](PointerHandler* h) { h->OnPointerClick(ev); });
  }
  if (press.dragging) ForHandlers(press.dragged.Get(), false, [&](PointerHandler* h) { h->OnEndDrag(ev); });
}

void UiSystem::BuildDrawList(UiDrawList& out) {
  Canvas::LayoutAll();
  out.Clear();
  out.screenWidth = Input::screenWidth();
  out.screenHeight = Input::screenHeight();
  Frame f = Collect();
  // Moved in before anything is emitted, so the clip index in each context already refers to
  // out.clips.
  out.clips = std::move(f.clips);
  for (size_t i = 0; i < f.elements.size(); ++i) {
    // Elements and commands are counted separately, because an element may emit nothing. The
    // boundary is the number of commands present when the first foreground element comes up.
    if (i == f.backgroundElements) out.backgroundCommands = out.commands.size();
    const Element& e = f.elements[i];
    UiDrawContext ctx{&out, e.clip, e.localToWorld, e.lookScale, e.lookOffset};
    e.graphic->Emit(ctx);
  }
  // When every element is background, the loop never reaches the boundary index, so it is set
  // here.
  if (f.backgroundElements == f.elements.size()) out.backgroundCommands = out.commands.size();
  // Appended last, so it covers the canvases and stays out of the background part.
  Gui::AppendTo(out);
}

namespace {
// A shown, clickable button: its centre, and whether a press there reaches it in frame `f`.
UiSystem::ShownButton Probe(const Frame& f, Button& b) {
  Vec2 corners[4];
  b.gameObject().GetComponent<RectTransform>()->GetWorldCorners(corners);  // shown: it has one
  // The midpoint of opposite corners, which is the centre even when the button is rotated.
  Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  Graphic* hit = RaycastIn(f, centre);
  // The hit graphic may be a child, such as a label, so the handler object above it is what gets
  // compared.
  return {&b, centre, hit && HandlerObject(&hit->gameObject(), true) == &b.gameObject()};
}
}  // namespace

std::vector<UiSystem::ShownButton> UiSystem::ShownButtons() {
  Canvas::LayoutAll();
  // One frame serves all the probes, so the trees are not collected again for each button.
  Frame f = Collect();
  std::vector<ShownButton> out;
  for (Canvas* c : Canvas::Active()) {
    std::vector<Button*> buttons;
    c->gameObject().GetComponentsInChildren<Button>(buttons);
    for (Button* b : buttons)
      if (b->IsShownAndClickable()) out.push_back(Probe(f, *b));
  }
  return out;
}

bool UiSystem::Reachable(Button& button) {
  Canvas::LayoutAll();
  return button.IsShownAndClickable() && Probe(Collect(), button).reachable;
}

void UiSystem::Reset() {
  // Drops a press in flight without telling its handlers.
  gPress = Press{};
  gParts.clear();
  dragThresholdPixels = 10;
  BackStack::Reset();
}

}  // namespace plk
