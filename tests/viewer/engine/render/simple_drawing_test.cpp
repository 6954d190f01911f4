// The immediate drawing helpers.
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/render/render_test_support.h"
#include "viewer/engine/render/simple_drawing.h"

using namespace render_test;

using SimpleDrawing = GLTest;

TEST_F(SimpleDrawing, FillRectangleDrawsWithAndWithoutBufferObjects)
{
    for (bool buffers : {true, false}) {
        SCOPED_TRACE(buffers);
        TFeaturesOverride features(*GLFeatures);
        features.Features().UseVertexBuffers = buffers;
        Context->BindScreen();
        ClearScreen();
        glMatrixMode(GL_MODELVIEW);
        FillRectangle2D({10, 20, 30, 40}, {1, 0, 0, 1}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const auto picture = GrabPicture(*Context);
        EXPECT_EQ(PixelAt(*picture, 20, 30)[0], 255);
        EXPECT_EQ(PixelAt(*picture, 45, 30)[0], 0);
        EXPECT_EQ(PixelAt(*picture, 20, 65)[0], 0);
    }
}

TEST_F(SimpleDrawing, TranslucentRectangleBlends)
{
    Context->BindScreen();
    ClearScreen(0, 0, 1);
    FillRectangle2D({0, 0, 50, 50}, {1, 0, 0, 0.5f}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    const TVector3Byte pixel = PixelAt(*GrabPicture(*Context), 10, 10);
    EXPECT_NEAR(pixel[0], 128, 2);
    EXPECT_NEAR(pixel[2], 128, 2);
}

TEST_F(SimpleDrawing, SolidBoxCoversItsProjection)
{
    Context->BindScreen();
    ClearScreen();
    glColor3f(0, 1, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    DrawBoxSolid(EmptyBox3D);
    DrawBoxSolid(Box3D({10, 10, -0.5f}, {60, 30, 0.5f}));
    glDisableClientState(GL_VERTEX_ARRAY);
    const auto picture = GrabPicture(*Context);
    EXPECT_EQ(PixelAt(*picture, 30, 20)[1], 255);
    EXPECT_EQ(PixelAt(*picture, 70, 20)[1], 0);
}

TEST_F(SimpleDrawing, SphereDrawsAndFreesItsQuadric)
{
    Context->BindScreen();
    ClearScreen();
    glColor3f(1, 1, 1);
    glTranslatef(128, 128, 0);
    glScalef(1, 1, 0.01f);
    DrawQuadricSphere(40, 16, 8, false, GLU_SMOOTH, GLU_OUTSIDE, GLU_FILL);
    EXPECT_EQ(PixelAt(*GrabPicture(*Context), 128, 128)[0], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
