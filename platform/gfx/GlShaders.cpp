/*
 * Holds the GLSL sources for meshes, balls, shadows, billboards and the canvas, and turns pairs of
 * them into linked GL programs. Build() writes the defines out as text, compiles both stages
 * through Compile() and links them. A library source is joined only to the fragment stage, ahead
 * of its body; the mesh and ball fragments call functions from kLighting, so they compile only
 * with it as that library. One file-wide flag picks the GLSL dialect and is read at each compile,
 * so it has to be set before the first Build(). Building needs a current GL context.
 */
#include "platform/gfx/GlShaders.h"

#include <string>
#include <vector>

#include "platform/Log.h"

namespace plk::gfx::GlShaders {

// The highlight's exponent and its energy-keeping scale for a gloss, the same over an instance.
#define PLK_SPECULAR_TERMS \
  "vec2 SpecularTerms(float glossIn) {\n" \
  "  float gloss = clamp(glossIn, 0.0, 1.0);\n" \
  "  float specPow = exp2(4.0 + gloss * 7.0);\n" \
  "  return vec2(specPow, gloss * (specPow + 8.0) / 48.0);\n" \
  "}\n"

// SpecularTerms is joined on as a string literal because Build() gives the vertex stage no
// library. Gloss 0.5 yields an exponent of 2^7.5, about 181, and a scale of 0.5 * 189 / 48, about
// 1.97; gloss 0 gives scale 0, so no highlight. Dividing the normal by the squared axis lengths
// and then applying the matrix leaves 1 / scale per axis: with x scaled by 2, n.x / 4 * 2 = n.x /
// 2. This holds only without shear, and the result is not unit length, so the fragment stage
// normalises it. iRimLit carries rim strength, lit flag and pattern kind.
const char* const kMeshVertex = PLK_SPECULAR_TERMS R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmitGloss;
layout(location = 9) in vec4 iRimLit;
layout(location = 10) in vec4 iSecond;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocalNormal;
out vec3 vLocalPos;  // the mesh's own frame in world units, so stripes move and turn with it
out vec4 vColor;
out vec4 vEmitGloss;
out vec3 vRimLit;
flat out vec4 vSecond;
flat out vec2 vSpecular;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  mat3 r = mat3(m);
  // Inverse-transpose for rotation times scale, without a matrix inverse.
  vec3 s = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
  vNormal = r * (aNormal / max(s, vec3(1e-12)));
  vWorld = w.xyz;
  vColor = iColor;
  vEmitGloss = iEmitGloss;
  vRimLit = iRimLit.xyz;
  vLocalNormal = aNormal;
  vLocalPos = aPos * sqrt(s);
  vSecond = iSecond;
  vSpecular = SpecularTerms(iEmitGloss.a);
  gl_Position = uViewProj * w;
}
)";

// Lighting shared by meshes and ball impostors: key, fill, sky/ground ambient, highlight, rim.
const char* const kLighting = R"(
uniform vec3 uCamPos;
uniform vec3 uKeyDir;
uniform vec3 uKeyColor;
uniform vec3 uFillDir;
uniform vec3 uFillColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uRim;
uniform float uExposure;
uniform mat4 uShadowMatrix;       // world to the key light's shadow map (0..1 in x, y and depth)
uniform float uShadowStrength;    // 0 turns shadows off
uniform highp sampler2DShadow uShadowMap;
// 1 in the key light, 0 in full shadow; a small kernel softens the edge.
float KeyLightVisibility(vec3 world, vec3 n) {
#ifndef SHADOWS
  return 1.0;
#else
  if (uShadowStrength <= 0.0) return 1.0;
  vec4 p = uShadowMatrix * vec4(world + n * 0.004, 1.0);
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
  // Four filtered taps: each already blends 2 x 2 texels.
  float lit = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2(float(i % 2) - 0.5, float(i / 2) - 0.5) * texel * 1.5;
    lit += texture(uShadowMap, vec3(p.xy + o, p.z - 0.0015));
  }
  return mix(1.0, lit * 0.25, uShadowStrength);
#endif
}
float Edge(float d) { return clamp(d / max(fwidth(d), 1e-4) + 0.5, 0.0, 1.0); }
// Where a skin pattern shows its second colour, from the unit normal in the object's own frame.
float PatternMask(vec3 n, float kind) {
#ifndef PATTERNS
  return 0.0;
#else
  int k = int(kind + 0.5);
  if (k == 1) return Edge(0.3 - abs(n.y));                                   // a band round the middle
  if (k == 2) return Edge(n.y);                                              // two halves
  if (k == 3) return Edge(max(max(abs(n.x), abs(n.y)), abs(n.z)) - 0.9);     // six spots
  if (k == 4) return Edge(sin(atan(n.z, n.x) * 3.0));                        // beach-ball segments
  if (k == 5) return Edge(sin(n.y * 12.0));                                  // rings
  if (k == 6) return Edge(sin(atan(n.z, n.x) * 2.0 + n.y * 5.0));            // a swirl
  return 0.0;
#endif
}
vec3 Tonemap(vec3 x) {
  x *= uExposure;
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
// Colours arrive as seen and are squared into (roughly) linear light; the result is seen again.
// `specular`: SpecularTerms of the gloss, worked out once a vertex instead of once a pixel.
vec3 Shade(vec3 albedo, vec3 emissionIn, float glossIn, vec2 specular, float rimK, vec3 n, vec3 world) {
  vec3 base = albedo * albedo;
  vec3 emission = emissionIn * emissionIn;
  vec3 v = normalize(uCamPos - world);
  if (dot(n, v) < 0.0) n = -n;  // open shapes are seen from both sides
  float gloss = clamp(glossIn, 0.0, 1.0);
  float ndl = dot(n, uKeyDir);
  float wrapped = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
  vec3 hemi = mix(uGround, uSky, n.y * 0.5 + 0.5);
  float fill = max(dot(n, uFillDir), 0.0);
  vec3 h = normalize(uKeyDir + v);
  float spec = pow(max(dot(n, h), 0.0), specular.x) * specular.y * step(0.0, ndl);
  float nv = 1.0 - max(dot(n, v), 0.0);
  float fres = nv * nv;
  fres *= fres;
  vec3 r = reflect(-v, n);
  // A studio backdrop for reflections: a bright soft box above, a darker floor below.
  vec3 env = mix(uGround * 0.5, uSky * 1.4, smoothstep(-0.25, 0.55, r.y));
  float box = max(dot(r, uKeyDir), 0.0);
  box *= box;
  box *= box * box;  // ^12 by multiplying
  box *= box;
  env += uKeyColor * box * 1.5;
  float visible = KeyLightVisibility(world, n);
  vec3 c = base * (uKeyColor * wrapped * visible + hemi * 0.75 + uFillColor * fill);
  c += uKeyColor * spec * visible;
  c += env * mix(0.03, 0.9, fres) * gloss * 0.9;
  c += uRim * fres * rimK * 0.8;
  c += emission;
  return sqrt(Tonemap(c));
}
)";

// PatternMask answers kinds 1 to 6 and HazardMask only kind 7, so max() picks whichever applies;
// without PATTERNS both are 0 and the second colour never shows. Unlit pieces (flag below 0.5)
// return early with albedo plus emission, skipping the squaring, tone curve and square root of
// Shade(), so their colours come out as given. Shade() lights surfaces that face along uKeyDir, so
// that uniform must point towards the light, the reverse of the travel direction in
// Lighting::keyDirection.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmitGloss;
in vec3 vRimLit;
in vec3 vLocalNormal;
in vec3 vLocalPos;
flat in vec4 vSecond;
flat in vec2 vSpecular;
layout(location = 0) out vec4 oColor;
// Diagonal hazard stripes, one pair every 0.07 units along x, wherever the piece is cut.
float HazardMask(vec3 p, float kind) {
#ifndef PATTERNS
  return 0.0;
#else
  if (int(kind + 0.5) != 7) return 0.0;
  return Edge(sin((p.x + p.z + p.y) * 89.76));
#endif
}
void main() {
  vec3 albedo = mix(vColor.rgb, vSecond.rgb,
                    max(PatternMask(normalize(vLocalNormal), vRimLit.z), HazardMask(vLocalPos, vRimLit.z)));
  if (vRimLit.y < 0.5) {
    oColor = vec4(clamp(albedo + vEmitGloss.rgb, 0.0, 1.0), vColor.a);
    return;
  }
  oColor = vec4(Shade(albedo, vEmitGloss.rgb, vEmitGloss.a, vSpecular, vRimLit.x, normalize(vNormal), vWorld), vColor.a);
}
)";

// Balls as camera-facing quads that trace their sphere per pixel: two triangles per ball.
const char* const kBallVertex = PLK_SPECULAR_TERMS R"(
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmitGloss;
layout(location = 9) in vec4 iRimLit;
layout(location = 10) in vec4 iSecond;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec3 vWorld;
flat out vec4 vSphere;
flat out vec4 vColor;
flat out vec4 vEmitGloss;
flat out vec2 vRimPattern;
flat out vec4 vSecond;
flat out vec3 vAxisX;  // the ball's own axes, to turn its pattern with it
flat out vec3 vAxisY;
flat out vec3 vAxisZ;
flat out vec2 vSpecular;
void main() {
  vec3 c = iM3.xyz;
  float r = 0.5 * length(iM0.xyz);
  vec3 toCam = uCamPos - c;
  float d = length(toCam);
  toCam /= d;
  vec3 side = abs(toCam.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
  vec3 right = normalize(cross(side, toCam));
  vec3 up = cross(toCam, right);
  // The silhouette seen in perspective is a little wider than the radius.
  float k = d / sqrt(max(d * d - r * r, 1e-8)) * 1.05;
  vec3 p = c + (right * aCorner.x + up * aCorner.y) * r * k;
  vWorld = p;
  vSphere = vec4(c, r);
  vColor = iColor;
  vEmitGloss = iEmitGloss;
  vRimPattern = vec2(iRimLit.x, iRimLit.z);
  vSecond = iSecond;
  vAxisX = normalize(iM0.xyz);
  vAxisY = normalize(iM1.xyz);
  vAxisZ = normalize(iM2.xyz);
  vSpecular = SpecularTerms(iEmitGloss.a);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The quad only supplies a ray; the near root of the ray-sphere equation gives the real surface.
// From 10 units away, a ray through the centre of a ball of radius 0.5 has b = -10 and q = 0, so t
// = 10 - 0.5 = 9.5. Depth is written from that point because the quad is a flat card through the
// centre, and balls would otherwise meet walls and each other as cards. Clamping r * r - q at 0
// keeps the square root valid for edge pixels just outside the sphere. Output alpha is edge
// coverage, so the alpha of vColor has no effect here.
const char* const kBallFragment = R"(
in vec3 vWorld;
flat in vec4 vSphere;
flat in vec4 vColor;
flat in vec4 vEmitGloss;
flat in vec2 vRimPattern;
flat in vec4 vSecond;
flat in vec3 vAxisX;
flat in vec3 vAxisY;
flat in vec3 vAxisZ;
flat in vec2 vSpecular;
uniform mat4 uViewProj;
uniform float uSmoothEdges;  // 1 with multisampling (alpha to coverage), 0 for hard edges
layout(location = 0) out vec4 oColor;
void main() {
  vec3 dir = normalize(vWorld - uCamPos);
  vec3 oc = uCamPos - vSphere.xyz;
  float b = dot(oc, dir);
  float q = dot(oc, oc) - b * b;  // squared distance from the centre to the ray
  float r = vSphere.w;
  float edge = r - sqrt(max(q, 0.0));
  float aa = max(fwidth(edge), 1e-6);
  float cover = clamp(edge / aa + 0.5, 0.0, 1.0);
  if (cover <= 0.0 || (uSmoothEdges < 0.5 && cover < 0.5)) discard;
  float t = -b - sqrt(max(r * r - q, 0.0));
  vec3 p = uCamPos + dir * t;
  vec3 n = (p - vSphere.xyz) / r;
  vec4 clip = uViewProj * vec4(p, 1.0);
  gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
  vec3 local = vec3(dot(n, vAxisX), dot(n, vAxisY), dot(n, vAxisZ));
  vec3 albedo = mix(vColor.rgb, vSecond.rgb, PatternMask(local, vRimPattern.y));
  vec3 shaded = Shade(albedo, vEmitGloss.rgb, vEmitGloss.a, vSpecular, vRimPattern.x, n, p);
  // A soft glint of the key light on the varnish, a few pixels wide even on a small far ball, so
  // that every ball reads as a glossy marble and not a flat dot.
  float facing = max(dot(n, normalize(uKeyDir - dir)), 0.0);
  float glint = pow(facing, 28.0) * vEmitGloss.a * vEmitGloss.a * 0.5;
  // A hard white core in the glint, and a pale rim all round lit hardest on the shadowed side, so
  // the skin's colour reads inside a clear outline against any board.
  float core = pow(facing, 220.0) * vEmitGloss.a * 0.9;
  float around = 1.0 - max(dot(n, -dir), 0.0);
  float rim = around * around * around * (0.22 + 0.28 * max(-dot(n, uKeyDir), 0.0));
  oColor = vec4(min(shaded + vec3(glint + core) + uSky * rim, vec3(1.0)), cover);
}
)";

// Depth only, for the key light's shadow map.
const char* const kShadowFragment = R"(
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// A ball seen from the light is a disc.
const char* const kBallShadowFragment = R"(
in vec3 vWorld;
flat in vec4 vSphere;
layout(location = 0) out vec4 oColor;
void main() {
  if (length(vWorld - vSphere.xyz) > vSphere.w) discard;
  oColor = vec4(1.0);
}
)";

// The stretch is first flattened into the view plane, so a streak aimed at the camera shrinks and,
// at a quarter of the size or less, falls back to the round form turned by iStretchRot.w in
// radians. Otherwise the length grows by the stretch while the width stays: with corners at -1 and
// 1, size 0.1 and stretch 0.3 scale axisY by 4, giving a quad 0.4 long and 0.1 wide. vUv keeps the
// unstretched corner, so the fragment stage's disc becomes an ellipse. uCamForward must be unit
// length for the flattening to work.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iStretchRot;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamForward;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 stretch = iStretchRot.xyz - uCamForward * dot(iStretchRot.xyz, uCamForward);
  float len = length(stretch);
  float size = iPosSize.w;
  vec3 axisX;
  vec3 axisY;
  if (len > size * 0.25) {
    axisY = stretch / len;
    axisX = normalize(cross(uCamForward, axisY));
    size = size;
    axisY *= (size + len) / size;
  } else {
    float c = cos(iStretchRot.w);
    float s = sin(iStretchRot.w);
    axisX = uCamRight * c + uCamUp * s;
    axisY = -uCamRight * s + uCamUp * c;
  }
  vec3 p = iPosSize.xyz + (axisX * aCorner.x + axisY * aCorner.y) * size * 0.5;
  vUv = aCorner;
  vColor = iColor;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Additive glows multiply their fade and alpha into the colour and output alpha 1, so the blend
// state has to add them to the target. Their brightness peaks at 1 + 1.5 = 2.5 times the colour in
// the centre, and the inner term ends at d = 0.625. The other kind keeps its colour unscaled and
// carries the fade in alpha, so it needs ordinary alpha blending; uAdditive and the blend state
// must change together.
const char* const kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform float uAdditive;
layout(location = 0) out vec4 oColor;
void main() {
  float d = length(vUv);
  if (d > 1.0) discard;
  if (uAdditive > 0.5) {
    float core = pow(1.0 - d, 2.0);
    float glow = core + pow(max(1.0 - d * 1.6, 0.0), 2.0) * 1.5;
    oColor = vec4(vColor.rgb * glow * vColor.a, 1.0);
  } else {
    float a = smoothstep(1.0, 0.35, d);
    oColor = vec4(vColor.rgb, vColor.a * a);
  }
}
)";

// aLocal is the position relative to the shape's centre, which the fragment stage measures
// distances from. aShape and aParams are flat, so each triangle takes them from a single vertex;
// all vertices of one shape must carry the same values, or its triangles would draw different
// shapes.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aParams;
uniform mat4 uMvp;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
flat out vec4 vShape;
flat out vec4 vParams;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vShape = aShape;
  vParams = aParams;
  gl_Position = uMvp * vec4(aPos, 0.0, 1.0);
}
)";

// vParams holds kind, fill mode, fill fraction and start angle; a kind whose define is off draws
// as a plain rectangle of vColor. Fill mode 1 cuts from the right; mode 2 sweeps clockwise from
// the top, so 0.25 with start angle 0 keeps the top-right quarter. A ring of radius 20 and
// thickness 4 covers 18 to 22. Box outlines grow inwards and a negative width means blur, while
// glyph outlines grow outwards in atlas texels. Glyph bytes hold 16 steps per texel around 128, so
// 0 reads as -8, the limit set by Font::kSpread, and wider outlines have no distances to use.
const char* const kCanvasFragment = R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
flat in vec4 vShape;
flat in vec4 vParams;
uniform sampler2D uFont;
uniform sampler2D uImage;
layout(location = 0) out vec4 oColor;
const float kTau = 6.28318530718;
float RoundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// Apex at the top of the box, base along its bottom (y grows downwards).
float Triangle(vec2 p, vec2 hb) {
  vec2 q = vec2(hb.x, 2.0 * hb.y);
  p.y += hb.y;
  p.x = abs(p.x);
  vec2 a = p - q * clamp(dot(p, q) / dot(q, q), 0.0, 1.0);
  vec2 b = p - q * vec2(clamp(p.x / q.x, 0.0, 1.0), 1.0);
  float s = -sign(q.y);
  vec2 d = min(vec2(dot(a, a), s * (p.x * q.y - p.y * q.x)), vec2(dot(b, b), s * (p.y - q.y)));
  return -sqrt(d.x) * sign(d.y);
}
vec4 Coverage(float d, float outlineWidth) {
  if (outlineWidth < 0.0) {  // a blurred edge: fades from the shape's edge over the blur width
    float b = -outlineWidth;
    return vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(-b, b, d)));
  }
  float aa = max(fwidth(d), 1e-4);
  float fill = clamp(0.5 - d / aa, 0.0, 1.0);
  if (outlineWidth <= 0.0) return vec4(vColor.rgb, vColor.a * fill);
  float inner = clamp(0.5 - (d + outlineWidth) / aa, 0.0, 1.0);
  vec4 c = mix(vOutline, vColor, inner);
  return vec4(c.rgb, c.a * fill);
}
void main() {
  int kind = int(vParams.x + 0.5);
  int fillMode = int(vParams.y + 0.5);
  vec2 hb = vShape.xy;
  if (fillMode == 1 && (vLocal.x + hb.x) > vParams.z * 2.0 * hb.x) discard;
#ifdef RADIAL_FILL
  if (fillMode == 2 && vParams.z < 1.0) {
    float ang = mod(atan(vLocal.x, -vLocal.y) - vParams.w + 2.0 * kTau, kTau);
    if (ang > vParams.z * kTau) discard;
  }
#endif
  vec4 c = vColor;
#ifdef SHAPES
  if (kind == 1) {
    c = Coverage(RoundBox(vLocal, hb, vShape.z), vShape.w);
  } else if (kind == 2) {
    c = Coverage(abs(length(vLocal) - vShape.z) - vShape.w * 0.5, 0.0);
  } else if (kind == 3) {
    c = Coverage(Triangle(vLocal, hb) - vShape.z, 0.0);
  }
#endif
#ifdef GLYPHS
  if (kind == 4) {
    // Atlas distance in texels, positive inside the glyph.
    float d = (texture(uFont, vUv).r * 255.0 - 128.0) / 16.0;
    float aa = max(fwidth(d), 1e-3);
    float fill = clamp(d / aa + 0.5, 0.0, 1.0);
    if (vShape.w > 0.0) {
      float outer = clamp((d + vShape.w) / aa + 0.5, 0.0, 1.0);
      vec4 m = mix(vOutline, vColor, fill);
      c = vec4(m.rgb, m.a * outer);
    } else {
      c = vec4(vColor.rgb, vColor.a * fill);
    }
  }
#endif
#ifdef IMAGES
  if (kind >= 5) c = texture(uImage, vUv) * vColor;
#endif
  if (c.a <= 0.002) discard;
  oColor = c;
}
)";

namespace {

// Shared by every Compile() call; changing it does not affect programs that are already built.
bool gEsDialect = false;

// Returns a shader object the caller must delete, or 0 after logging the driver's message.
// `library` may be null, `body` may not.
GLuint Compile(const char* name, GLenum type, const char* body, const char* library, const std::string& defines) {
  // The version directive has to come before any other code. ES fragment shaders have no default
  // float precision, so the ES header sets one for all the sources.
  const char* version = gEsDialect ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                   : "#version 330 core\n";
  // The order matters: defines precede the library because its #ifdef blocks test them, and the
  // library precedes the body because GLSL needs functions declared before use. An absent library
  // becomes an empty string, so the count stays 4.
  const char* parts[4] = {version, defines.c_str(), library ? library : "", body};
  GLuint s = glCreateShader(type);
  // A null length array makes GL read each part up to its terminator. GL copies the text, so the
  // strings need not outlive this call.
  glShaderSource(s, 4, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    // The driver cuts the message to fit the buffer and still terminates it.
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("Shader ") + name + " did not compile: " + log);
    glDeleteShader(s);
    // GL never gives 0 to a real shader, so Build() can test for it.
    return 0;
  }
  return s;
}

}  // namespace

// Only sets the flag; it must match the context that later Build() calls run in.
void UseEsDialect(bool es) { gEsDialect = es; }

// The caller owns the returned program and frees it with glDeleteProgram. Uniforms are left at
// their defaults, so samplers all read texture unit 0 until the caller assigns units.
GLuint Build(const char* name, const char* vertex, const char* fragment, const char* fragmentLibrary,
             const std::vector<std::string>& defines) {
  std::string lines;
  // {"SHADOWS", "PATTERNS"} becomes two #define lines; an entry may also carry a value after a
  // space.
  for (const std::string& d : defines) lines += "#define " + d + "\n";
  // Both stages get the same defines, so optional parts agree between them. Both are compiled
  // before either result is tested, so errors in each reach the log in one run.
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex, nullptr, lines);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment, fragmentLibrary, lines);
  if (!vs || !fs) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it once the program goes, so the program
  // is now its sole owner.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // Stages that compile alone can still fail here, for instance when a fragment input has no
  // vertex output of the same name and type.
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("Shader ") + name + " did not link: " + log);
    // This also releases the two shaders marked for deletion above.
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace plk::gfx::GlShaders
