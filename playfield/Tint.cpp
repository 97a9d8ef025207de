/*
 * Writes and reads a single colour on an object through its text or its mesh material.
 */
#include "playfield/Tint.h"

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

void SetTint(plk::GameObject& object, const plk::Color& color) {
  if (auto* text = object.GetComponent<plk::TextMesh>()) text->color = color;
  if (auto* r = object.GetComponent<plk::MeshRenderer>(); r && r->sharedMaterial())
    r->sharedMaterial()->SetColor("_Color", color);
}

plk::Color TintOf(const plk::GameObject& object) {
  // Text is asked first, but SetTint writes both, so an object with both still reads back the
  // colour last set.
  if (auto* text = object.GetComponent<plk::TextMesh>()) return text->color;
  if (auto* r = object.GetComponent<plk::MeshRenderer>(); r && r->sharedMaterial())
    return r->sharedMaterial()->GetColor("_Color");
  return {1, 1, 1, 1};
}
