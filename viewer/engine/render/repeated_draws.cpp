#include "viewer/engine/render/repeated_draws.h"

#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

namespace {

// A repeat of a draw leaves every pixel as it was.
bool RepeatsAreInvisible()
{
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    GLint polygonModes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    return glIsEnabled(GL_DEPTH_TEST) && depthWrites && (depthFunction == GL_LESS || depthFunction == GL_LEQUAL)
        && !glIsEnabled(GL_BLEND) && !glIsEnabled(GL_STENCIL_TEST) && !glIsEnabled(GL_COLOR_LOGIC_OP)
        && polygonModes[0] == GL_FILL && polygonModes[1] == GL_FILL;
}

template <class TList> bool SameList(const TList* a, const TList* b)
{
    if (!a || !b)
        return a == b || (a ? a->Count() : b->Count()) == 0;
    return a->Equals(*b);
}

bool SameEffects(const TX3DNodeList* a, const TX3DNodeList* b)
{
    const std::int32_t count = a ? a->Count() : 0;
    if (count != (b ? b->Count() : 0))
        return false;
    for (std::int32_t i = 0; i < count; ++i)
        if (a->Items(i) != b->Items(i))
            return false;
    return true;
}

bool SameState(const TX3DGraphTraverseState& a, const TX3DGraphTraverseState& b)
{
    // A skinned body moves its geometry with its humanoid's joints.
    return a.Equals(b, false) && !a.Humanoid() && !b.Humanoid() && SameList(a.Lights(), b.Lights())
        && SameList(a.ClipPlanes(), b.ClipPlanes()) && SameEffects(a.Effects(), b.Effects());
}

}  // namespace

void TRepeatedDraws::Begin()
{
    m_last = nullptr;
    m_active = RepeatsAreInvisible();
}

bool TRepeatedDraws::InvisibleNow() const
{
    return m_active && RepeatsAreInvisible();
}

bool TRepeatedDraws::OnlyNearerPass()
{
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    return depthFunction == GL_LESS;
}

void TRepeatedDraws::End()
{
    m_last = nullptr;
    m_active = false;
}

bool TRepeatedDraws::Repeats(TX3DRendererShape& shape, const IAbstractFogObject* fog)
{
    if (!m_last || fog != m_lastFog || !shape.ShapeNode() || shape.ShapeNode() != m_last->ShapeNode()
        || shape.SourceGeometry() != m_last->SourceGeometry() || shape.Geometry(true) != m_last->Geometry(true)
        || !SameState(*shape.State(true), *m_last->State(true)))
        return false;
    ++m_skipped;
    return true;
}

void TRepeatedDraws::Drawn(TX3DRendererShape& shape, const IAbstractFogObject* fog, bool filledFacesOnly)
{
    m_last = m_active && filledFacesOnly ? &shape : nullptr;
    m_lastFog = fog;
}
