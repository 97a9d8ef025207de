#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Tween.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/UiDrawList.h"

namespace plk {
class Component;
class GameObject;
class Image;
class Text;
}  // namespace plk

// The look shared by every screen between levels: palette, type sizes, the button styles and the
// pieces that recur (dimmed backdrop, card, star burst, icon badges), in canvas units of the
// 1080 x 1920 reference. docs/art.md describes the same choices for artists.
namespace ScreenKit {
// Palette.
inline constexpr plk::Color kInk{0.09f, 0.10f, 0.23f, 1};         // 171A3B: outlines, dark text
inline constexpr plk::Color kDim{0.05f, 0.06f, 0.16f, 0.78f};     // backdrop over the stage
inline constexpr float kDimFull = 0.9f;  // behind a full-screen offer, whose hero has no card
inline constexpr plk::Color kCard{1, 1, 1, 1};
inline constexpr plk::Color kCardTop{0.48f, 0.36f, 1.0f, 1};      // 7B5CFF: card header band
inline constexpr plk::Color kGo{0.24f, 0.84f, 0.42f, 1};          // 3DD66B: ad / accept buttons
inline constexpr plk::Color kGoDark{0.13f, 0.58f, 0.27f, 1};      // its lower lip
inline constexpr plk::Color kNext{0.25f, 0.68f, 1.0f, 1};         // 3FADFF: plain continue buttons
inline constexpr plk::Color kNextDark{0.13f, 0.43f, 0.75f, 1};
inline constexpr plk::Color kGold{1.0f, 0.76f, 0.10f, 1};         // FFC21A: coins, prices, bars
inline constexpr plk::Color kGoldDark{0.80f, 0.50f, 0.02f, 1};
inline constexpr plk::Color kPink{1.0f, 0.37f, 0.64f, 1};         // FF5FA2: presents, highlights
inline constexpr plk::Color kMuted{0.80f, 0.82f, 0.90f, 1};       // CCD1E6: decline texts
inline constexpr plk::Color kWhite{1, 1, 1, 1};
inline constexpr plk::Color kRay{1.0f, 0.78f, 0.18f, 0.16f};      // star-burst rays

// Type sizes (canvas units).
inline constexpr float kTitleSize = 118;
inline constexpr float kHeadingSize = 72;
inline constexpr float kBodySize = 50;
inline constexpr float kSmallSize = 40;

// A full-screen dim layer that also keeps touches off the stage below.
plk::Image* Backdrop(plk::GameObject* parent, float alpha = kDim.a);
// A white rounded card with a coloured header band; it pops in with a whoosh each time it shows.
plk::GameObject* Card(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, plk::Vec2 size);
// Gives a card made by Card a new height below its top edge, which stays; shadow and band follow.
void SetCardHeight(plk::GameObject* card, float height);
// A bold outlined label, the titles' style.
plk::Text* Title(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, const std::string& text,
                 float size, plk::Color color = kWhite);
// A rotating star burst: rays about a glow, `radius` long; the returned object is what turns.
plk::GameObject* StarBurst(plk::GameObject* parent, plk::Vec2 pos, float radius);
// A built-in icon as its own element.
plk::Image* Icon(const std::string& name, plk::GameObject* parent, const std::string& icon, plk::Vec2 pos,
                 float size, plk::Color tint = kWhite);
// A gift box built from shapes: body, lid, gold ribbon and bow, `size` across.
plk::GameObject* GiftBox(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, float size);
// A red ball built from circles (an ink rim, its body, a shade, a shine), `size` across: what
// stands beside a count of balls, as the coin stands beside gold.
plk::GameObject* BallIcon(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, float size);
// A chunky pill button that sends `command`: lip below, face, caption, and an optional icon on
// the left (the video marker on ad buttons).
plk::GameObject* PillButton(const std::string& command, plk::GameObject* parent, plk::Vec2 pos, plk::Vec2 size,
                            const std::string& caption, plk::Color face, plk::Color lip,
                            const std::string& icon = "");
// The pill's look on the button object `b` (its lip): face, shine, the optional icon and the
// caption, which it returns.
plk::Text* PillFace(plk::GameObject* b, plk::Vec2 size, const std::string& caption, plk::Color face, plk::Color lip,
                    const std::string& icon = "");
// A decline link: a quiet text button that springs in each time it shows.
plk::GameObject* TextButton(const std::string& command, plk::GameObject* parent, plk::Vec2 pos,
                            const std::string& caption);

// One attention pulse: scale `from` at once, then to `to` over 0.1 s and back, twice.
void PulseOnce(plk::GameObject* o, float from, float to);
// PulseOnce, then the same again by the owner's scheduled call `name` every 1.5 s.
void RepeatPulse(plk::Component& owner, const char* name, plk::GameObject* o, float from, float to,
                 std::function<void()> again);
// Cancels a repeating pulse: the button's tweens and the owner's scheduled call `name`.
void StopPulse(plk::Component& owner, const char* name, plk::GameObject* o);
// Shows or hides an optional element.
void Show(plk::GameObject* o, bool on);
// Sets a uniform scale at once.
void SetScale(plk::GameObject* o, float s);
void SetLocalY(plk::GameObject* o, float y);
// From now while `popup` shows, Escape presses `decline` once a press could reach it; `entry`
// holds the popup's one entry, moved to the top when it opens again. BackStack::Pop on closing.
void TakeEscape(plk::BackStack::Entry& entry, plk::GameObject& popup, plk::GameObject* decline);
}  // namespace ScreenKit

namespace ScreenKit {
plk::TweenOptions Eased(plk::Ease ease, double delay = 0);
// Shows `english` in `t` and puts it under the string service by `key`, so that it shows in the
// player's language and follows a switch.
void Keyed(plk::Text* t, const std::string& key, const std::string& english);
// The same for an entry with a number in it: `english` is what it shows before a table loads.
void KeyedNumber(plk::Text* t, const std::string& key, const std::string& english, int64_t number);
}  // namespace ScreenKit
