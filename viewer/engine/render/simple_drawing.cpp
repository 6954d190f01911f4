#include "viewer/engine/render/simple_drawing.h"

#include <memory>

void DrawAxisCross(const TVector3Single& p, float size)
{
    const float h = size / 2;
    glBegin(GL_LINES);
    glVertex3f(p[0], p[1], p[2] - h);
    glVertex3f(p[0], p[1], p[2] + h);
    glVertex3f(p[0], p[1] - h, p[2]);
    glVertex3f(p[0], p[1] + h, p[2]);
    glVertex3f(p[0] - h, p[1], p[2]);
    glVertex3f(p[0] + h, p[1], p[2]);
    glEnd();
}

void DrawBoxWireframe(const TBox3D& box)
{
    const auto corner = [&](int i, int z) {
        const float x = (i == 0 || i == 3) ? box.Data[0][0] : box.Data[1][0];
        const float y = (i == 0 || i == 1) ? box.Data[0][1] : box.Data[1][1];
        glVertex3f(x, y, box.Data[z][2]);
    };
    for (int z = 0; z < 2; ++z) {
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 4; ++i)
            corner(i, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        corner(i, 0);
        corner(i, 1);
    }
    glEnd();
}

void DrawBoxSolid(const TBox3D& box)
{
    static constexpr GLuint Faces[24] = {0, 1, 3, 2, 1, 5, 7, 3, 5, 4, 6, 7, 4, 0, 2, 6, 2, 3, 7, 6, 0, 4, 5, 1};
    if (box.IsEmpty())
        return;
    TVector3Single corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = {box.Data[k & 1][0], box.Data[(k >> 1) & 1][1], box.Data[(k >> 2) & 1][2]};
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glDrawElements(GL_QUADS, 24, GL_UNSIGNED_INT, Faces);
}

void FillRectangle2D(const TFloatRectangle2D& rect, const TVector4Single& color, GLenum blendingSourceFactor,
                     GLenum blendingDestinationFactor, bool forceBlending)
{
    const bool blending = forceBlending || color[3] < 1;
    if (blending) {
        glBlendFunc(blendingSourceFactor, blendingDestinationFactor);
        glEnable(GL_BLEND);
    }
    const GLshort corners[8] = {
        static_cast<GLshort>(rect.Left),
        static_cast<GLshort>(rect.Bottom),
        static_cast<GLshort>(rect.Left + rect.Width),
        static_cast<GLshort>(rect.Bottom),
        static_cast<GLshort>(rect.Left + rect.Width),
        static_cast<GLshort>(rect.Bottom + rect.Height),
        static_cast<GLshort>(rect.Left),
        static_cast<GLshort>(rect.Bottom + rect.Height),
    };
    const bool buffers = GLFeatures && GLFeatures->UseVertexBuffers && GLExt.glGenBuffers;
    if (buffers && GLRectangleBuffer == 0)
        GLExt.glGenBuffers(1, &GLRectangleBuffer);
    if (buffers) {
        GLExt.glBindBuffer(GL_ARRAY_BUFFER, GLRectangleBuffer);
        GLExt.glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    }
    glLoadIdentity();
    SetGLColorRGBA(color);
    glEnableClientState(GL_VERTEX_ARRAY);
    // An offset into the bound buffer, or the corners themselves: without a
    // buffer object an offset would be read as an address.
    glVertexPointer(2, GL_SHORT, 4, buffers ? nullptr : corners);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (GLExt.glBindBuffer) {
        GLExt.glBindBuffer(GL_ARRAY_BUFFER, 0);
        GLExt.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    if (blending)
        glDisable(GL_BLEND);
}

GLUquadric* CreateQuadric(bool texture, GLenum normals, GLenum orientation, GLenum drawStyle)
{
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric)
        throw Exception("gluNewQuadric cannot be created");
    gluQuadricCallback(quadric, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(&RaiseGLUError));
    gluQuadricTexture(quadric, texture ? GL_TRUE : GL_FALSE);
    gluQuadricNormals(quadric, normals);
    gluQuadricOrientation(quadric, orientation);
    gluQuadricDrawStyle(quadric, drawStyle);
    return quadric;
}

void DrawQuadricSphere(double radius, GLint slices, GLint stacks, bool texture, GLenum normals, GLenum orientation,
                       GLenum drawStyle)
{
    std::unique_ptr<GLUquadric, void (*)(GLUquadric*)> quadric(CreateQuadric(texture, normals, orientation, drawStyle),
                                                               &gluDeleteQuadric);
    gluSphere(quadric.get(), radius, slices, stacks);
}
