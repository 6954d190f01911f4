// Scenes drawn the way the viewer's scene will draw them: the camera from
// the bound viewpoint, the opaque shapes, then the blended ones far to
// near; pictures read back from the test context and compared with the
// reference pictures in tests/data/render with a tolerance.
#pragma once

#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/scene/scene_core_test_support.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/image_files.h"
#include "tests/viewer/engine/render/test_gl_shape.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace render_test {

inline TGLRendererContextCache& SharedContextCache()
{
    static TGLRendererContextCache cache;
    return cache;
}

// A scene with its renderer, drawn into the test context.
class TRenderScene : public TZidariSceneCore {
public:
    TRenderScene() : TZidariSceneCore(nullptr), Renderer(&TRenderingAttributes::Create, &SharedContextCache()) { }
    ~TRenderScene() override
    {
        // The renderer's resources go while their nodes live, then the shapes give their
        // arrays back while the renderer is alive.
        Renderer.UnprepareAll();
        LoadRootNode(nullptr, true);
    }

    TShape* MakeShape(TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                      const TTraverseParentInfo* parentInfo) override
    {
        return new TTestGLShape(this, geometry, state, parentInfo, Renderer);
    }
    // A new scene frees the old nodes: the renderer's resources keyed by them go first.
    void Load(const std::string& body)
    {
        Renderer.UnprepareAll();
        LoadRootNode(scene_test::ReadVrml97(body), true);
    }

    std::vector<TTestGLShape*> Shapes()
    {
        std::vector<TTestGLShape*> shapes;
        TShapeList list(ShapeTree(), true, true, false);
        for (std::int32_t i = 0; i < list.Count(); ++i)
            shapes.push_back(static_cast<TTestGLShape*>(list.GetItem(i)));
        return shapes;
    }

    // The bound viewpoint's view, else from (0, 0, 10) towards -Z.
    TMatrix4Single ViewMatrix()
    {
        if (TAbstractViewpointNode* viewpoint = ViewpointStack()->TopNode())
            return viewpoint->GetViewMatrix();
        return LookDirMatrix({0, 0, 10}, {0, 0, -1}, {0, 1, 0});
    }

    // One frame: clear to the colour, the opaque pass, the blended pass.
    void RenderFrame(TGLTestContext& context, const TVector3Single& clearColor = {0.5f, 0.5f, 0.5f},
                     const TRenderShapeFunction& renderOpaque = nullptr)
    {
        context.BindScreen();
        ClearScreen(clearColor[0], clearColor[1], clearColor[2]);
        const TMatrix4Single projection = SetPerspectiveProjection(45, 1, 0.1f, 100);
        const TMatrix4Single view = ViewMatrix();
        TMatrix4Single rotation = view;
        rotation[3] = {0, 0, 0, 1};
        ActiveRenderingCamera().TargetKind = ctScreen;
        ActiveRenderingCamera().SetFromMatrices(view, rotation, projection);
        glMatrixMode(GL_MODELVIEW);
        GLLoadMatrix(view);
        IAbstractFogObject* fog = FogStack()->TopNode();

        const auto draw = [&](TGLShape& shape) { Renderer.DrawShape(shape, fog); };
        Renderer.BeginPass(GlobalLights.get(), nullptr, 0);
        std::vector<TTestGLShape*> blended;
        for (TTestGLShape* shape : Shapes()) {
            shape->PrepareResources(UsePerShapeQueries);
            if (shape->BlendingNeeded) {
                blended.push_back(shape);
                continue;
            }
            if (renderOpaque)
                renderOpaque(*shape);
            else
                draw(*shape);
        }
        BoxState.End();
        if (!blended.empty()) {
            TShapeList list;
            for (TTestGLShape* shape : blended)
                list.Add(shape);
            TVector3Single eye{0, 0, 0};
            ActiveRenderingCamera().EnsureInverseViewMatrix();
            const TMatrix4Single& inverse = ActiveRenderingCamera().InverseViewMatrix();
            eye = {inverse[3][0], inverse[3][1], inverse[3][2]};
            list.SortFarFirst(eye);
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            Blending.BeginBlendedPass();
            for (std::int32_t i = 0; i < list.Count(); ++i) {
                auto& shape = static_cast<TGLShape&>(*list.GetItem(i));
                Blending.ApplyShapeBlending(shape);
                draw(shape);
            }
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        Renderer.EndPass();
        glFinish();
    }

    TGLRenderer Renderer;
    TBlendingRenderer Blending;
    TOcclusionBoxState BoxState;
    std::unique_ptr<TLightInstancesList> GlobalLights;
    bool UsePerShapeQueries = false;
};

inline std::unique_ptr<TRGBImage> GrabPicture(TGLTestContext& context)
{
    return GrabScreenRGBImage(
        Rectangle(0, 0, static_cast<std::uint32_t>(context.Width()), static_cast<std::uint32_t>(context.Height())),
        cbColorAttachment0);
}

inline TVector3Byte PixelAt(const TRGBImage& image, std::uint32_t x, std::uint32_t y)
{
    return *reinterpret_cast<const TVector3Byte*>(image.PixelPtr(x, y));
}

// Every channel of the pixel within the tolerance of the colour.
inline ::testing::AssertionResult Near(const TVector3Byte& pixel, int r, int g, int b, int tolerance = 4)
{
    if (std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance
        && std::abs(pixel[2] - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(pixel[0]) << ", " << int(pixel[1]) << ", " << int(pixel[2])
                                         << "), expected about (" << r << ", " << g << ", " << b << ")";
}

// Two pictures match when at most 0.5 % of the pixels differ by more than
// 8 in some channel (rasterisers round differently at edges).
inline ::testing::AssertionResult PicturesMatch(const TRGBImage& picture, const TRGBImage& reference,
                                                const std::string& what)
{
    if (reference.Width() != picture.Width() || reference.Height() != picture.Height())
        return ::testing::AssertionFailure() << "size differs from " << what;
    std::uint32_t off = 0;
    for (std::uint32_t y = 0; y < picture.Height(); ++y)
        for (std::uint32_t x = 0; x < picture.Width(); ++x) {
            const TVector3Byte a = PixelAt(picture, x, y), b = PixelAt(reference, x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[c]) - int(b[c])) > 8) {
                    ++off;
                    break;
                }
        }
    if (off * 200 > picture.Width() * picture.Height())
        return ::testing::AssertionFailure() << off << " pixels differ from " << what;
    return ::testing::AssertionSuccess();
}

// The picture matches the reference picture tests/data/render/<name>.png.
// With MIRVALE_WRITE_REFERENCE=1 a missing reference is written instead.
inline ::testing::AssertionResult MatchesReference(const TRGBImage& picture, const std::string& name)
{
    const std::string path = std::string(MIRVALE_TEST_DATA_DIR).append("/render/").append(name).append(".png");
    if (!std::filesystem::exists(path)) {
        if (const char* write = std::getenv("MIRVALE_WRITE_REFERENCE"); write && std::string(write) == "1") {
            SaveImage(picture, path);
            return ::testing::AssertionSuccess() << "written " << path;
        }
        return ::testing::AssertionFailure() << "no reference picture " << path;
    }
    std::unique_ptr<TZidariImage> loaded = LoadImage(path);
    TRGBImage reference;
    reference.Assign(*loaded);
    return PicturesMatch(picture, reference, path);
}

}  // namespace render_test
