// Where a scene's shadow volume goes: OpenGL immediate mode in frames, a
// recorder in tests. Caps are drawn between BeginCaps and EndCaps.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/vectors.h"

class TShadowVolumeSink {
public:
    virtual ~TShadowVolumeSink() = default;
    virtual void BeginCaps() = 0;
    virtual void EndCaps() = 0;
    virtual void Begin(GLenum mode) = 0;
    virtual void End() = 0;
    // w = 0: a point at infinity.
    virtual void Vertex(const TVector4Single& v) = 0;
};

class TGLShadowVolumeSink : public TShadowVolumeSink {
public:
    // Only the z-fail stencil operations may count the caps.
    void BeginCaps() override;
    void EndCaps() override;
    void Begin(GLenum mode) override;
    void End() override;
    void Vertex(const TVector4Single& v) override;
};
