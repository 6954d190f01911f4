// The camera of the rendering pass that is running: the viewer's camera for
// the normal view, or a light or virtual camera while a texture is
// generated. Code that needs camera space during rendering reads
// ActiveRenderingCamera; listeners hear of every change. The inverses are
// computed on the first request after a change.
#pragma once

#include "viewer/engine/base/frustum.h"
#include "viewer/engine/base/matrices.h"

#include <cstdint>
#include <vector>

class TCamera;
class TAbstractViewpointNode;
class TRenderingCamera;

enum TRenderingTargetKind : std::uint8_t {
    ctScreen,
    ctRenderedTexture,
    ctCubeMapEnvironment,
    ctShadowMap,
    ctVarianceShadowMap
};

// A method reference: the routine and the object it runs on.
struct TCameraChangedEvent {
    void (*Routine)(void* object, TRenderingCamera& camera, TAbstractViewpointNode* viewpoint) = nullptr;
    void* Object = nullptr;
    bool operator==(const TCameraChangedEvent&) const = default;
};

class TCameraChangedEventList {
public:
    void Add(const TCameraChangedEvent& event) { m_items.push_back(event); }
    // The first equal entry; nothing when absent.
    void Remove(const TCameraChangedEvent& event);
    // -1 when absent.
    std::int32_t IndexOf(const TCameraChangedEvent& event) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    void ExecuteAll(TRenderingCamera& camera, TAbstractViewpointNode* viewpoint);

private:
    std::vector<TCameraChangedEvent> m_items;
};

class TRenderingCamera {
public:
    TCameraChangedEventList ChangeListeners;
    TRenderingTargetKind TargetKind = ctScreen;

    const TMatrix4Single& ViewMatrix() const { return m_viewMatrix; }
    const TMatrix4Single& ViewRotation() const { return m_viewRotation; }
    // Valid only after the matching Ensure call.
    const TMatrix4Single& InverseViewMatrix() const { return m_inverseViewMatrix; }
    const TMatrix4Single& InverseViewRotation() const { return m_inverseViewRotation; }
    const TFrustum& Frustum() const { return m_frustum; }

    void SetFromCamera(TCamera& camera, TAbstractViewpointNode* viewpoint = nullptr);
    void SetFromMatrices(const TMatrix4Single& viewMatrix, const TMatrix4Single& viewRotation,
                         const TMatrix4Single& projection, TAbstractViewpointNode* viewpoint = nullptr);
    void NotifyChanged(TAbstractViewpointNode* viewpoint);

    // A singular matrix gives the identity; either way the inverse counts
    // as valid until the next change.
    void EnsureInverseViewMatrix();
    void EnsureInverseViewRotation();
    TMatrix3Single ViewRotation3() const;
    TMatrix3Single InverseViewRotation3() const;

    // How many inversions ran; lets callers see that the laziness holds.
    std::int32_t InversionCount() const { return m_inversionCount; }

private:
    void Invert(const TMatrix4Single& source, TMatrix4Single& inverse);

    TMatrix4Single m_viewMatrix = IdentityMatrix4Single;
    TMatrix4Single m_inverseViewMatrix = IdentityMatrix4Single;
    bool m_inverseValid = false;
    TMatrix4Single m_viewRotation = IdentityMatrix4Single;
    TMatrix4Single m_inverseViewRotation = IdentityMatrix4Single;
    bool m_rotationInverseValid = false;
    TFrustum m_frustum{};
    std::int32_t m_inversionCount = 0;
};

// The camera of the current pass, for the whole program.
TRenderingCamera& ActiveRenderingCamera();
