#pragma once
// The one place the GL headers come in; only .cpp files under platform/gfx include this.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
