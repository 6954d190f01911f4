// The shape class a scene of the tests and benchmarks makes: it draws
// through the renderer it is given and counts the requests to prepare again.
#pragma once

#include "viewer/engine/render/gl_shape.h"

namespace render_test {

class TTestGLShape : public TGLShape {
public:
    TTestGLShape(TZidariSceneCore* scene, TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                 const TTraverseParentInfo* parentInfo, TGLRenderer& renderer)
        : TGLShape(scene, geometry, state, parentInfo), m_renderer(renderer)
    {
    }
    TGLRenderer& OwnerRenderer() override { return m_renderer; }
    void RequestPrepare() override { ++PrepareRequests; }
    int PrepareRequests = 0;

private:
    TGLRenderer& m_renderer;
};

}  // namespace render_test
