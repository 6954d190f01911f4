// What the frame benchmarks share: a 1024 x 768 offscreen framebuffer on
// the test context, the viewer's frame through the scene manager, and the
// plain baseline, the same triangles transformed to world space once and
// drawn from one vertex buffer with one fixed-function light.
#pragma once

#include <benchmark/benchmark.h>

#include "tests/viewer/engine/base/gl/gl_test_context.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/view/offscreen_container.h"
#include "viewer/engine/view/scene_manager.h"
#include "viewer/engine/view/zidari_scene.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

constexpr int FrameWidth = 1024, FrameHeight = 768;

// A framebuffer with depth and stencil, bound for the scope.
class TOffscreen {
public:
    TOffscreen()
    {
        GLExt.glGenFramebuffers(1, &m_framebuffer);
        GLExt.glGenRenderbuffers(2, m_renderbuffers);
        GLExt.glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
        GLExt.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, FrameWidth, FrameHeight);
        GLExt.glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
        GLExt.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, FrameWidth, FrameHeight);
        GLExt.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        GLExt.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffers[0]);
        GLExt.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                        m_renderbuffers[1]);
        glViewport(0, 0, FrameWidth, FrameHeight);
        SetPerspectiveProjection(45, float(FrameWidth) / FrameHeight, 0.1f, 200);
    }
    ~TOffscreen()
    {
        GLExt.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLExt.glDeleteFramebuffers(1, &m_framebuffer);
        GLExt.glDeleteRenderbuffers(2, m_renderbuffers);
    }
    TOffscreen(const TOffscreen&) = delete;
    TOffscreen& operator=(const TOffscreen&) = delete;

private:
    GLuint m_framebuffer = 0;
    GLuint m_renderbuffers[2] = {0, 0};
};

// False (and the benchmark skipped) without an OpenGL test context.
inline bool ContextReady(benchmark::State& state)
{
    if (TGLTestContext::Get())
        return true;
    state.SkipWithError(TGLTestContext::Error().c_str());
    return false;
}

inline void ClearFrame()
{
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

inline void CountFrames(benchmark::State& state, std::int64_t triangles)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(triangles);
    state.SetItemsProcessed(state.iterations() * triangles);
}

// The shapes' triangles in world space, six floats (position, normal) a vertex.
inline std::vector<float> WorldTriangles(const std::vector<TShape*>& shapes)
{
    std::vector<float> data;
    for (TShape* shape : shapes) {
        const TMatrix4Single& m = shape->State(true)->Transform;
        shape->WorldTriangulate(
            true,
            [&](TShape*, const TTriangle3Single& position, const TTriangle3Single& normal, const TTriangle4Single&,
                const TFaceIndex&) {
                for (int i = 0; i < 3; ++i) {
                    const TVector3Single n = MatrixMultDirection(m, normal[i]);
                    data.insert(data.end(), {position[i][0], position[i][1], position[i][2], n[0], n[1], n[2]});
                }
            });
    }
    return data;
}

// Frames of the triangles from one vertex buffer, lit by one light, from the view.
inline void DrawFromOneBuffer(benchmark::State& state, const std::vector<float>& data, const TMatrix4Single& view)
{
    GLuint buffer = 0;
    GLExt.glGenBuffers(1, &buffer);
    GLExt.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GLExt.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei vertices = GLsizei(data.size() / 6);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (auto _ : state) {
        ClearFrame();
        GLLoadMatrix(view);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 24, nullptr);
        glNormalPointer(GL_FLOAT, 24, reinterpret_cast<const void*>(12));
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glFinish();
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
    GLExt.glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLExt.glDeleteBuffers(1, &buffer);
    CountFrames(state, vertices / 3);
}

// The viewer's frames of the scene: the scene manager prepares, sets up the
// projection from the bound viewpoint, clears and draws the passes. The
// first frame (arrays and buffers made) is outside the timing.
inline void DrawThroughSceneManager(benchmark::State& state, TZidariScene& scene)
{
    TOffscreenContainer container(FrameWidth, FrameHeight);
    container.Opened = true;
    container.RenderStyle = rs3D;
    TZidariSceneManager manager(nullptr);
    container.Controls().Add(&manager);
    manager.GLContextOpen();
    manager.Items().Add(&scene);
    manager.SetMainScene(&scene);
    manager.SetCamera(manager.CreateCameraForWorld());
    const auto frame = [&] {
        container.EventBeforeDraw();
        container.EventRender();
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
    CountFrames(state, scene.SceneTriangleCount(true));
    manager.GLContextClose();
    container.Controls().Remove(&manager);
    manager.Items().List()->Remove(&scene);
    manager.SetMainScene(nullptr);
}

}  // namespace bench
