#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace plk::gfx {

// Two-colour skins drawn on spheres and balls, turning with the object; Hazard stripes any mesh.
enum class SkinPattern { None, Band, Halves, Spots, Segments, Rings, Swirl, Hazard };

// Named colour and number properties, copied by value (a gate recolours its own copy).
// The renderer reads "_Color" (albedo, alpha for transparent pieces), "_EmissionColor",
// "_Glossiness" (0 matte .. 1 mirror-like highlight), "_RimPower" (0 none .. 1 strong) and
// "_SecondColor" (the colour of a skin pattern).
class Material {
 public:
  Material() = default;
  explicit Material(const Color& color, float glossiness = 0.5f);

  void SetColor(std::string_view name, const Color& value);
  // White when the property was never set.
  Color GetColor(std::string_view name) const;
  bool HasColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0.0f) const;

  // Alpha-blended, drawn after opaque pieces from back to front.
  bool transparent = false;
  // Lit by the stage lights; unlit pieces show their colour plus emission as is.
  bool lit = true;
  // Drawn in "_SecondColor" on spheres and balls.
  SkinPattern pattern = SkinPattern::None;

  Color Albedo() const { return color_; }
  Color Emission() const { return emission_; }
  float Glossiness() const { return gloss_; }
  float Rim() const { return rim_; }

 private:
  struct ColorProp { std::string name; Color value; };
  struct FloatProp { std::string name; float value; };
  std::vector<ColorProp> colors_;
  std::vector<FloatProp> floats_;
  // Cached copies of the two colours every draw reads.
  Color color_{1, 1, 1, 1};
  Color emission_{0, 0, 0, 1};
  float gloss_ = 0.5f;
  float rim_ = 0.35f;
};

}  // namespace plk::gfx
