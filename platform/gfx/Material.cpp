/*
 * Keeps named colours and numbers in small lists searched from front to back, and mirrors the few
 * that drawing reads into plain members so those reads need no search. The constructor goes
 * through the setters, which keeps the list entry and its mirror in step.
 */
#include "platform/gfx/Material.h"

namespace plk::gfx {

Material::Material(const Color& color, float glossiness) {
  SetColor("_Color", color);
  SetFloat("_Glossiness", glossiness);
}

void Material::SetColor(std::string_view name, const Color& value) {
  // Mirrored before the search, because the loop below returns as soon as it finds an existing
  // entry.
  if (name == "_Color") color_ = value;
  if (name == "_EmissionColor") emission_ = value;
  for (ColorProp& p : colors_)
    if (p.name == name) { p.value = value; return; }
  colors_.push_back({std::string(name), value});
}

Color Material::GetColor(std::string_view name) const {
  for (const ColorProp& p : colors_)
    if (p.name == name) return p.value;
  return {1, 1, 1, 1};
}

bool Material::HasColor(std::string_view name) const {
  for (const ColorProp& p : colors_)
    if (p.name == name) return true;
  return false;
}

void Material::SetFloat(std::string_view name, float value) {
  if (name == "_Glossiness") gloss_ = value;
  if (name == "_RimPower") rim_ = value;
  for (FloatProp& p : floats_)
    if (p.name == name) { p.value = value; return; }
  floats_.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name, float fallback) const {
  for (const FloatProp& p : floats_)
    if (p.name == name) return p.value;
  return fallback;
}

}  // namespace plk::gfx
