// Immediate drawing with the current OpenGL state: solid boxes for
// occlusion queries, debug boxes, axes and spheres, and the filled
// rectangles of the 2D user interface. Nothing sets a colour unless said.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/vectors.h"

#include <GL/glu.h>

void DrawAxisCross(const TVector3Single& point, float size);
void DrawBoxWireframe(const TBox3D& box);
// The vertex-array client state must be on; nothing for an empty box.
void DrawBoxSolid(const TBox3D& box);

struct TFloatRectangle2D {
    float Left = 0, Bottom = 0, Width = 0, Height = 0;
};
// Loads the identity into the current matrix and draws in the colour;
// blends when forced or when the colour is not opaque. Without buffer
// objects the corners are drawn from client memory.
void FillRectangle2D(const TFloatRectangle2D& rect, const TVector4Single& color, GLenum blendingSourceFactor,
                     GLenum blendingDestinationFactor, bool forceBlending);

// gluNewQuadric with the GLU error callback and the four settings.
GLUquadric* CreateQuadric(bool texture, GLenum normals, GLenum orientation, GLenum drawStyle);
// The quadric is deleted also when drawing raises.
void DrawQuadricSphere(double radius, GLint slices, GLint stacks, bool texture, GLenum normals, GLenum orientation,
                       GLenum drawStyle);
