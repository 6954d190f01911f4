#include "viewer/engine/scene/rendering_camera.h"

#include "viewer/engine/cameras/camera.h"

#include <algorithm>

void TCameraChangedEventList::Remove(const TCameraChangedEvent& event)
{
    auto at = std::find(m_items.begin(), m_items.end(), event);
    if (at != m_items.end())
        m_items.erase(at);
}

std::int32_t TCameraChangedEventList::IndexOf(const TCameraChangedEvent& event) const
{
    auto at = std::find(m_items.begin(), m_items.end(), event);
    return at == m_items.end() ? -1 : static_cast<std::int32_t>(at - m_items.begin());
}

void TCameraChangedEventList::ExecuteAll(TRenderingCamera& camera, TAbstractViewpointNode* viewpoint)
{
    // A listener may remove itself; walk a copy.
    const std::vector<TCameraChangedEvent> items = m_items;
    for (const TCameraChangedEvent& item : items)
        if (item.Routine)
            item.Routine(item.Object, camera, viewpoint);
}

void TRenderingCamera::SetFromCamera(TCamera& camera, TAbstractViewpointNode* viewpoint)
{
    m_viewMatrix = camera.Matrix();
    m_viewRotation = camera.RotationMatrix();
    m_inverseValid = m_rotationInverseValid = false;
    m_frustum = camera.Frustum();
    NotifyChanged(viewpoint);
}

void TRenderingCamera::SetFromMatrices(const TMatrix4Single& viewMatrix, const TMatrix4Single& viewRotation,
                                       const TMatrix4Single& projection, TAbstractViewpointNode* viewpoint)
{
    m_viewMatrix = viewMatrix;
    m_viewRotation = viewRotation;
    m_inverseValid = m_rotationInverseValid = false;
    m_frustum.InitFromMatrices(projection, viewMatrix);
    NotifyChanged(viewpoint);
}

void TRenderingCamera::NotifyChanged(TAbstractViewpointNode* viewpoint)
{
    ChangeListeners.ExecuteAll(*this, viewpoint);
}

void TRenderingCamera::Invert(const TMatrix4Single& source, TMatrix4Single& inverse)
{
    ++m_inversionCount;
    if (!TryMatrixInverse(source, inverse))
        inverse = IdentityMatrix4Single;
}

void TRenderingCamera::EnsureInverseViewMatrix()
{
    if (m_inverseValid)
        return;
    Invert(m_viewMatrix, m_inverseViewMatrix);
    m_inverseValid = true;
}

void TRenderingCamera::EnsureInverseViewRotation()
{
    if (m_rotationInverseValid)
        return;
    Invert(m_viewRotation, m_inverseViewRotation);
    m_rotationInverseValid = true;
}

static TMatrix3Single UpperLeft3(const TMatrix4Single& m)
{
    TMatrix3Single r{};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            r[column][row] = m[column][row];
    return r;
}

TMatrix3Single TRenderingCamera::ViewRotation3() const
{
    return UpperLeft3(m_viewRotation);
}
TMatrix3Single TRenderingCamera::InverseViewRotation3() const
{
    return UpperLeft3(m_inverseViewRotation);
}

TRenderingCamera& ActiveRenderingCamera()
{
    static TRenderingCamera camera;
    return camera;
}
