// A scene manager on the test context: an offscreen container of the
// context's size, a main scene read from VRML text, and helpers that run
// one frame and watch the passes.
#pragma once

#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "tests/viewer/engine/base/gl/gl_test_support.h"
#include "tests/viewer/engine/scene/scene_core_test_support.h"
#include "viewer/engine/view/offscreen_container.h"
#include "viewer/engine/view/scene_manager.h"
#include "viewer/engine/view/zidari_scene.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace view_test {

inline const std::string OneQuad = "Shape { geometry QUAD }";
// An opaque square in front and a half-transparent one behind it.
inline const std::string OpaqueAndBlended =
    "Shape { geometry QUAD } "
    "Transform { translation 0 0 -1 children Shape { appearance Appearance { material Material { transparency 0.5 } } "
    "geometry QUAD } }";

inline std::array<int, 3> Rgb(const TVector3Byte& pixel)
{
    return {pixel[0], pixel[1], pixel[2]};
}

inline ::testing::AssertionResult MatricesNear(const TMatrix4Single& a, const TMatrix4Single& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(a[i][j] - b[i][j]) > 1e-5f * (1 + std::fabs(b[i][j])))
                return ::testing::AssertionFailure()
                    << "differ at " << i << "," << j << ": " << a[i][j] << " vs " << b[i][j];
    return ::testing::AssertionSuccess();
}

inline std::unique_ptr<TZidariScene> SceneFrom(const std::string& body)
{
    auto scene = std::make_unique<TZidariScene>(nullptr);
    scene->LoadRootNode(scene_test::ReadVrml97(body), true);
    return scene;
}

// The manager shows the scene (when given) in the whole test context.
class TManagerFixture : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        Container = std::make_unique<TOffscreenContainer>(Context->Width(), Context->Height());
        Container->Opened = true;
        // Only the 3D pass: the projections the tests read stay as the viewport left them.
        Container->RenderStyle = rs3D;
        Manager = std::make_unique<TZidariSceneManager>(nullptr);
        Container->Controls().Add(Manager.get());
        Manager->GLContextOpen();
    }
    void TearDown() override
    {
        if (Manager) {
            Manager->GLContextClose();
            Container->Controls().Remove(Manager.get());
            Manager->SetMainScene(nullptr);
        }
        Scene.reset();
        Manager.reset();
        Container.reset();
    }
    void Show(const std::string& body)
    {
        Scene = SceneFrom(body);
        Manager->Items().Add(Scene.get());
        Manager->SetMainScene(Scene.get());
    }
    void Frame()
    {
        Context->BindScreen();
        Container->EventBeforeDraw();
        Container->EventRender();
        glFinish();
    }

    std::unique_ptr<TOffscreenContainer> Container;
    std::unique_ptr<TZidariSceneManager> Manager;
    std::unique_ptr<TZidariScene> Scene;
};

// One record per pass of a frame, from OnRender3D.
struct TPassRecord {
    bool Transparent, Receivers;
    // Drawn by this pass alone.
    std::int32_t ShapesRendered;
    bool operator==(const TPassRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TPassRecord& pass)
{
    return out << "{transparent " << pass.Transparent << ", receivers " << pass.Receivers << ", drawn "
               << pass.ShapesRendered << "}";
}

// Records every pass of the viewport's frames into the list.
inline void WatchPasses(TZidariAbstractViewport& viewport, std::vector<TPassRecord>& passes)
{
    auto total = std::make_shared<std::int32_t>(0);
    viewport.OnRender3D = [&passes, total](TZidariAbstractViewport&, TRenderParams& params) {
        // The frame's count starts again at 0.
        if (params.ShapesRendered < *total)
            *total = 0;
        passes.push_back({params.TransparentPass, params.ShadowReceiversPass, params.ShapesRendered - *total});
        *total = params.ShapesRendered;
    };
}

}  // namespace view_test
