/*
 * Builds the ad and purchase overlays once, hidden, and then copies the services' state onto them
 * every frame. Build makes the canvas, the banner, the full-screen ad with its close question, and
 * the purchase sheet, and keeps pointers to the parts that change. Mirror reads the ad and store
 * services, shows or hides those parts and fills in their texts. The buttons call the services and
 * never touch the overlay, so the effect of a press appears when a later Mirror reads the new
 * state. Little is remembered between frames: the banner's unit for its click, and the back stack
 * entries for Escape.
 */
#include "screens/AdScreens.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/ScreenButton.h"
#include "common/Services.h"
#include "common/UiBuilder.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "common/ScreenKit.h"

namespace K = ScreenKit;
using plk::GameObject;

namespace {
constexpr float kDpToCanvas = 3;  // a 360 dp wide phone is the 1080 unit reference
const plk::Color kAdDark{0.07f, 0.08f, 0.14f, 1};

// Reads 0xRRGGBB: 0xFF8000 gives red 1, green about 0.5 and blue 0. Bits above the lower 24 are
// masked away, so opacity comes only from `a`.
plk::Color FromRgb(uint32_t rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// A decoration that ignores touches, so a press on it reaches the button or cover it lies on.
plk::Image* Flat(const char* name, GameObject* parent, plk::Vec2 pos, plk::Vec2 size, plk::Color c, float r = 0) {
  plk::Image* img = UiBuilder::Panel(name, parent, pos, size, c, r);
  img->raycastTarget = false;
  return img;
}

// Starts with empty text, which Mirror or the caller fills in; like Flat, it lets touches through.
plk::Text* Line(const char* name, GameObject* parent, plk::Vec2 pos, plk::Vec2 size, float fontSize,
                plk::Color color, plk::TextAlign align = plk::TextAlign::MiddleCenter) {
  plk::Text* t = UiBuilder::Label(name, parent, pos, size, "", fontSize, color, align);
  t->raycastTarget = false;
  return t;
}

// The game's pill button look, answering `action` directly; scripts press it by `name`.
GameObject* Pill(const std::string& name, GameObject* parent, plk::Vec2 pos, plk::Vec2 size, const std::string& caption,
                 plk::Color face, plk::Color lip, std::function<void()> action) {
  // The base carries the lip colour, and a radius of half the height makes the ends fully round:
  // 85 for a pill 170 tall.
  plk::Image* base = UiBuilder::Panel(name, parent, pos, size, lip, size.y * 0.5f);
  GameObject* b = &base->gameObject();
  b->AddComponent<plk::Button>()->pressedScale = 0.9f;
  ScreenButton* s = b->AddComponent<ScreenButton>();
  s->name = name;
  s->action = std::move(action);
  K::PillFace(b, size, caption, face, lip);
  return b;
}

// A round close button in the top corner of the ad.
GameObject* CloseCross(GameObject* parent, plk::Vec2 pos, std::function<void()> action) {
  plk::Image* base = UiBuilder::Panel("adClose", parent, pos, {120, 120}, {0, 0, 0, 0.55f});
  base->shape = plk::UiShape::Circle;
  GameObject* b = &base->gameObject();
  b->AddComponent<plk::Button>()->pressedScale = 0.9f;
  ScreenButton* s = b->AddComponent<ScreenButton>();
  s->name = "adClose";
  s->action = std::move(action);
  // Each bar lies flat inside its own small arm, and turning the arms by 45 degrees either way
  // forms the cross.
  for (float angle : {45.0f, -45.0f}) {
    GameObject* arm = UiBuilder::Element("Arm", b, {0, 0}, {1, 1});
    arm->SetLocalEulerAngles({0, 0, angle});
    Flat("Bar", arm, {0, 0}, {64, 12}, K::kWhite, 6);
  }
  return b;
}

// Pins `o` to the bottom centre of the screen, `lift` above the edge.
void PinBottom(GameObject* o, float lift, plk::Vec2 size) {
  // The position is that of the centre, so half the height is added: a strip 150 tall with no lift
  // is centred 75 above the edge. A negative lift pushes the lower part off the screen.
  plk::RectTransform::Of(*o).Place({0.5f, 0}, {0, lift + size.y * 0.5f}, size);
}
}  // namespace

AdScreens* AdScreens::Build(plk::Scene& scene) {
  GameObject* canvas = scene.CreateObject("AdCanvas");
  canvas->AddComponent<plk::Canvas>()->sortingOrder = kSortingOrder;
  GameObject* root = UiBuilder::Stretched("AdScreens", canvas);
  AdScreens* a = root->AddComponent<AdScreens>();
  plk::SdkSuite& sdk = Services::sdk();

  // Banner: a sponsor strip at the bottom edge, the SDK's size in dp.
  const plk::Vec2 strip{320 * kDpToCanvas, 50 * kDpToCanvas};
  // 320 by 50 dp becomes 960 by 150 canvas units.
  plk::Image* bannerHit = UiBuilder::Panel("bannerAd", root, {0, 0}, strip, K::kWhite);
  a->banner = &bannerHit->gameObject();
  PinBottom(a->banner, 0, strip);
  a->banner->AddComponent<plk::Button>()->pressedScale = 0.97f;
  ScreenButton* bannerTap = a->banner->AddComponent<ScreenButton>();
  bannerTap->name = "bannerAd";
  // Captures the component, not the unit id, because bannerUnit_ is still empty here. Mirror sets
  // it, and the click uses whichever unit is on show when pressed.
  bannerTap->action = [a, &sdk] { sdk.ads.ClickBanner(a->bannerUnit_); };
  // The strip runs from -480 to 480. The logo takes -456 to -344, the texts -310 to 210 and the
  // call to action 240 to 460, so a wider part has to take room from its neighbour.
  a->bannerAccent_ = Flat("Logo", a->banner, {-strip.x * 0.5f + 80, 0}, {112, 112}, K::kNext, 28);
  a->bannerAdvertiser_ = Line("Advertiser", a->banner, {-50, 30}, {520, 60}, 44, K::kInk, plk::TextAlign::MiddleLeft);
  a->bannerHeadline_ = Line("Headline", a->banner, {-50, -30}, {520, 50}, 32, {0.35f, 0.37f, 0.5f, 1},
                            plk::TextAlign::MiddleLeft);
  plk::Image* ctaFace = Flat("Cta", a->banner, {strip.x * 0.5f - 130, 0}, {220, 90}, K::kGo, 45);
  a->bannerCta_ = Line("Caption", &ctaFace->gameObject(), {0, 0}, {200, 80}, 34, K::kWhite);
  plk::Image* adBadge = Flat("AdBadge", a->banner, {strip.x * 0.5f - 30, strip.y * 0.5f - 20}, {50, 32}, K::kGold, 6);
  Line("Ad", &adBadge->gameObject(), {0, 0}, {50, 32}, 24, K::kInk)->text = "Ad";
  a->banner->SetActive(false);

  // Full-screen ad: the creative over a dark cover that keeps touches off the game.
  a->fullscreen = UiBuilder::Stretched("FullscreenAd", root);
  // Added directly and not through Flat, which would switch touches off and let them reach the
  // game behind the ad.
  plk::Image* cover = a->fullscreen->AddComponent<plk::Image>();
  cover->color = kAdDark;
  a->adGlow_ = Flat("Glow", a->fullscreen, {0, 260}, {1300, 1300}, K::kNext);
  a->adGlow_->shape = plk::UiShape::Circle;
  a->adAccent_ = Flat("Logo", a->fullscreen, {0, 380}, {420, 420}, K::kNext, 96);
  Flat("LogoShine", &a->adAccent_->gameObject(), {0, 150}, {340, 60}, {1, 1, 1, 0.25f}, 30);
  a->adInitial_ = Line("Initial", &a->adAccent_->gameObject(), {0, -10}, {400, 300}, 240, K::kWhite);
  a->adInitial_->outlineColor = K::kInk;
  a->adInitial_->outlineWidth = 0.12f;
  a->adAdvertiser_ = K::Title("Advertiser", a->fullscreen, {0, 40}, "", K::kHeadingSize + 12);
  a->adHeadline_ = Line("Headline", a->fullscreen, {0, -80}, {900, 160}, K::kBodySize, K::kMuted);
  GameObject* cta = Pill("adClick", a->fullscreen, {0, -330}, {640, 170}, "", K::kGo, K::kGoDark,
                         [&sdk] { sdk.ads.ClickAd(); });
  // The caption is created empty inside the pill and looked up here so that Mirror can write to
  // it. Mirror does not test the pointer, so the pill must have a text child even when its caption
  // is empty.
  a->adCta_ = cta->GetComponentInChildren<plk::Text>(true);
  a->adTag_ = Line("Tag", a->fullscreen, {0, 0}, {600, 60}, 34, K::kMuted);
  plk::RectTransform::Of(a->adTag_->gameObject()).Place({0.5f, 0}, {0, 110}, {600, 60});

  a->closeButton = CloseCross(a->fullscreen, {0, 0}, [&sdk] { sdk.ads.CloseAd(); });
  // Anchored to the top right corner: the centre is 110 in from both sides, which leaves a margin
  // of 50 around the 120 wide button.
  plk::RectTransform::Of(*a->closeButton).Place({1, 1}, {-110, -110}, {120, 120});
  // The wait ring sits exactly where the close button does. Mirror never shows both: the ring goes
  // once closing is allowed.
  plk::Image* waitRing = Flat("CloseWait", a->fullscreen, {0, 0}, {120, 120}, {0, 0, 0, 0.4f});
  waitRing->shape = plk::UiShape::Circle;
  plk::RectTransform::Of(waitRing->gameObject()).Place({1, 1}, {-110, -110}, {120, 120});
  a->closeWait_ = Line("Seconds", &waitRing->gameObject(), {0, 0}, {120, 120}, 54, K::kWhite);

  // Rewarded: the countdown pill top left and a progress bar along the bottom.
  a->countdown = UiBuilder::Stretched("Countdown", a->fullscreen);
  plk::Image* pill = Flat("Pill", a->countdown, {0, 0}, {440, 110}, {0, 0, 0, 0.55f}, 55);
  // Anchored to the top left: centred 280 in and 440 wide, the pill starts 60 from the edge.
  plk::RectTransform::Of(pill->gameObject()).Place({0, 1}, {280, -110}, {440, 110});
  a->countdownText_ = Line("Text", &pill->gameObject(), {0, 0}, {400, 100}, 40, K::kWhite);
  // The bar spans the whole bottom edge, however wide the screen.
  plk::Image* track = Flat("Track", a->countdown, {0, 0}, {1080, 18}, {1, 1, 1, 0.15f});
  plk::RectTransform& trackRect = plk::RectTransform::Of(track->gameObject());
  // The anchors span the parent's bottom edge, so the zero width in the size delta means full
  // width. Height 18 centred at 9 rests the bar on the edge.
  trackRect.SetAnchors({0, 0}, {1, 0});
  trackRect.SetSizeDelta({0, 18});
  trackRect.SetAnchoredPosition({0, 9});
  a->progress_ = Flat("Progress", &track->gameObject(), {0, 0}, {1080, 18}, K::kGold);
  // Stretched over the track, so that a fill of 0.5 is half of the real width on any screen.
  plk::RectTransform::Of(a->progress_->gameObject()).Stretch();
  a->progress_->fillMethod = plk::UiFillMethod::Horizontal;

  // The rewarded ad's question before closing early.
  a->askClose = UiBuilder::Stretched("AskClose", a->fullscreen);
  K::Backdrop(a->askClose);
  // Tall enough to cover the video's own button below it, so that no half of it peeks out.
  GameObject* card = K::Card("Card", a->askClose, {0, -40}, {900, 800});
  K::Title("Title", card, {0, 330}, "Close the video?", K::kHeadingSize - 8);
  plk::Text* body = Line("Body", card, {0, 150}, {780, 140}, K::kBodySize, K::kInk);
  body->text = "You will lose the reward.";
  // Kept because Escape on the question presses this button: backing out resumes the video and
  // does not give up the reward.
  a->keepWatching_ = Pill("adKeepWatching", card, {0, -60}, {600, 150}, "Keep watching", K::kGo, K::kGoDark,
       [&sdk] { sdk.ads.ResumeAd(); });
  Pill("adConfirmClose", card, {0, -250}, {600, 130}, "Close", {1.0f, 0.36f, 0.36f, 1}, {0.72f, 0.16f, 0.2f, 1},
       [&sdk] { sdk.ads.ConfirmClose(); });
  a->fullscreen->SetActive(false);

  // The store's confirm sheet, rising from the bottom edge.
  a->sheet = UiBuilder::Stretched("PurchaseSheet", root);
  K::Backdrop(a->sheet);
  const plk::Vec2 sheetSize{1080, 760};  // Cancel stays clear of the bottom edge (the home bar)
  plk::Image* panel = UiBuilder::Panel("Panel", a->sheet, {0, 0}, {sheetSize.x, sheetSize.y + 60}, K::kCard, 56);
  // The panel is 820 tall with its centre at 350, so its lowest 60 units lie off the screen. That
  // hides the lower corners, whose radius is 56, and the sheet looks joined to the edge.
  PinBottom(&panel->gameObject(), -60, {sheetSize.x, sheetSize.y + 60});
  GameObject* p = &panel->gameObject();
  Flat("Handle", p, {0, sheetSize.y * 0.5f - 10}, {140, 14}, K::kMuted, 7);
  Line("Store", p, {0, 260}, {900, 60}, K::kSmallSize, {0.45f, 0.47f, 0.6f, 1})->text = "Confirm purchase";
  a->sheetTitle_ = Line("Title", p, {0, 170}, {960, 90}, K::kHeadingSize - 12, K::kInk);
  a->sheetPrice_ = Line("Price", p, {0, 80}, {600, 80}, K::kHeadingSize - 12, K::kGoldDark);
  // Both buttons share one parent so that Mirror can swap them for the processing line in one
  // step. Offsets add up: Cancel is at -240 from the panel's centre, 110 above the screen edge,
  // and its lower side is 50 above it.
  a->sheetButtons_ = UiBuilder::Element("Buttons", p, {0, -130}, {1080, 300});
  Pill("sheetBuy", a->sheetButtons_, {0, 50}, {700, 150}, "Buy", K::kGo, K::kGoDark,
       [&sdk] { sdk.store.ConfirmSheet(); });
  a->sheetCancel_ = Pill("sheetCancel", a->sheetButtons_, {0, -110}, {700, 120}, "Cancel", K::kMuted,
                         {0.55f, 0.58f, 0.7f, 1}, [&sdk] { sdk.store.CancelSheet(); });
  // Dark on the light face: white would not read on it.
  plk::Text* cancelCaption = a->sheetCancel_->GetComponentInChildren<plk::Text>(true);
  cancelCaption->color = K::kInk;
  cancelCaption->outlineWidth = 0;
  a->sheetProcessing_ = Line("Processing", p, {0, -80}, {900, 80}, K::kBodySize, {0.45f, 0.47f, 0.6f, 1});
  a->sheetProcessing_->text = "Processing payment...";
  a->sheet->SetActive(false);
  return a;
}

void AdScreens::Mirror() {
  plk::SdkSuite& sdk = Services::sdk();

  const plk::BannerView* shown = nullptr;
  // The list is held in a local because `shown` points into it; the pointer must not outlive this
  // call.
  const std::vector<plk::BannerView> banners = sdk.ads.Banners();
  // There is no break, so when several loaded, visible banners sit at the bottom the last one in
  // the list is shown. Banners at other positions are not drawn.
  for (const plk::BannerView& b : banners)
    if (b.loaded && b.visible && b.position == plk::BannerPosition::BottomCenter) shown = &b;
  K::Show(banner, shown != nullptr);
  if (shown) {
    bannerUnit_ = shown->adUnitId;
    bannerAccent_->color = FromRgb(shown->creative.accentRgb);
    bannerAdvertiser_->text = shown->creative.advertiser;
    bannerHeadline_->text = shown->creative.headline;
    bannerCta_->text = shown->creative.callToAction;
  }

  const plk::AdScreen ad = sdk.ads.Screen();
  K::Show(fullscreen, ad.showing);
  if (ad.showing) {
    const bool rewarded = ad.format == plk::AdFormat::Rewarded;
    const plk::AdCreative& c = ad.creative;
    adAccent_->color = FromRgb(c.accentRgb);
    adGlow_->color = FromRgb(c.accentRgb, 0.18f);
    adInitial_->text = c.advertiser.empty() ? "" : c.advertiser.substr(0, 1);
    adAdvertiser_->text = c.advertiser;
    adHeadline_->text = c.headline;
    adCta_->text = c.callToAction;
    adTag_->text = rewarded ? "Rewarded video" : "Advertisement";
    K::Show(countdown, rewarded);
    // Rewarded ads can always be asked to close; interstitials once the SDK's delay has run.
    const bool canClose = rewarded || ad.closeEnabled;
    // While the question is open neither the cross nor the wait ring shows for a rewarded ad; the
    // answer has to come from the card.
    K::Show(closeButton, canClose && !ad.askingToCloseEarly);
    K::Show(closeWait_->gameObject().parent(), !canClose);
    // Rounded up, so 2.1 seconds reads 3 and 0 appears only when the wait is over.
    closeWait_->text = std::to_string(static_cast<int>(std::ceil(ad.closeEnabledInSeconds)));
    if (rewarded) {
      countdownText_->text = ad.rewardEarned ? "Reward earned!"
                                             : "Reward in " + std::to_string(static_cast<int>(
                                                                  std::ceil(ad.remainingSeconds))) + " s";
      // 7.5 of 30 seconds fills a quarter. A duration of zero shows a full bar instead of dividing
      // by zero, and the clamp holds the fill between 0 and 1 if the elapsed time overruns.
      progress_->fillAmount =
          ad.durationSeconds > 0 ? static_cast<float>(std::clamp(ad.elapsedSeconds / ad.durationSeconds, 0.0, 1.0)) : 1;
    }
    K::Show(askClose, ad.askingToCloseEarly);
  }
  // The question stands over the ad and takes Escape first.
  TakeEscape(adEntry_, ad.showing && !ad.askingToCloseEarly, fullscreen, closeButton);
  // At most one of the ad's two entries is wanted at a time, so Escape moves from the close button
  // to "Keep watching" when the question opens and back when it is answered. Both calls stand
  // outside the showing test so that the entries are also released when the ad ends.
  TakeEscape(askEntry_, ad.showing && ad.askingToCloseEarly, askClose, keepWatching_);

  const plk::PurchaseSheet s = sdk.store.Sheet();
  K::Show(sheet, s.visible);
  if (s.visible) {
    sheetTitle_->text = s.title;
    sheetPrice_->text = s.priceText;
    K::Show(sheetButtons_, !s.processing);
    K::Show(&sheetProcessing_->gameObject(), s.processing);
  }
  // Runs on hidden frames too, since that is when the sheet's entry has to be popped.
  TakeEscape(sheetEntry_, s.visible, sheet, sheetCancel_);
}

// Called every frame, so it pushes only when the entry is not already held; otherwise the stack
// would grow by one each frame. For the same reason Pop is called again and again on entries that
// hold nothing, and has to accept that.
void AdScreens::TakeEscape(plk::BackStack::Entry& entry, bool want, GameObject* part, GameObject* decline) {
  if (!want) plk::BackStack::Pop(entry);
  else if (!plk::BackStack::Holds(entry)) entry = plk::BackStack::Push(part, decline);
}
