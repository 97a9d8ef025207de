#pragma once
#include <string>
#include <vector>

#include "platform/gfx/GlApi.h"

namespace plk::gfx::GlShaders {

// Shader sources written for GLSL 3.30 core and GLSL ES 3.00 alike; the version line is added here.
extern const char* const kLighting;  // shared fragment code: Shade() and its uniforms
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kBallVertex;
extern const char* const kBallFragment;
extern const char* const kShadowFragment;
extern const char* const kBallShadowFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

// GLSL ES 3.00 instead of GLSL 3.30 core, for an OpenGL ES context; set before building.
void UseEsDialect(bool es);
// 0 and one log line with the compiler's message on failure. `defines` switch on optional parts
// of a shader: a software renderer runs every branch of a shader for every pixel, so features a
// draw does not use are compiled out rather than skipped by a branch.
//   mesh and ball: SHADOWS (the key light's shadow map), PATTERNS (skin patterns);
//   canvas: SHAPES (rounded boxes, rings, triangles), GLYPHS, IMAGES, RADIAL_FILL.
GLuint Build(const char* name, const char* vertex, const char* fragment, const char* fragmentLibrary = nullptr,
             const std::vector<std::string>& defines = {});

}  // namespace plk::gfx::GlShaders
