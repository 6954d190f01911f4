// Whether the running OpenGL compiles GLSL programs: as standard from
// OpenGL 2.0, through the ARB shader-object extensions before.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"

TGLSupportLevel GLSLSupportLevel();
