#include "monetisation/ConsentToggle.h"

#include "common/gv.h"
#include "monetisation/PersistentData.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

bool ConsentToggle::state() const {
  if (!persistantData) return false;
  return choice == Choice::Analytics ? persistantData->analyticsOn : persistantData->personalisedAds;
}

void ConsentToggle::Toggle(bool on) {
  if (persistantData) {
    if (choice == Choice::Analytics)
      on ? persistantData->SaveAnalyticsOn() : persistantData->SaveAnalyticsOff();
    else
      on ? persistantData->SavePersonal() : persistantData->SaveNonPersonal();
  }
  Redraw();
}

void ConsentToggle::Redraw() {
  bool on = state();
  if (background) background->color = on ? onColor : offColor;
  if (handle) plk::RectTransform::Of(*handle).SetAnchoredPosition(on ? handleOn : handleOff);
  if (!label || choice != Choice::PersonalisedAds) return;
  label->text = on ? "See ads tailored by your interests" : "Don't see ads personalised by your interests";
  // In the language shown: the string service fills the wording the choice now needs (a label
  // not yet shown takes it when it starts).
  if (gv::links.localizeText) gv::links.localizeText(label, on ? "CONSENT_PERSONALISED_ON" : "CONSENT_PERSONALISED_OFF");
}
