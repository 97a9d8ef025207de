#pragma once
// The one place the GL headers come in; only .cpp files under platform/gfx include this.
#define GL_GLEXT_PROTOTYPES 1
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2: the OpenGL ES 3.0 subset the renderer keeps to
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif
