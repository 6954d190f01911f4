// The bound background (Background or TextureBackground) drawn behind
// everything: a sphere coloured by the sky colours from the zenith down, a
// ground hemisphere coloured from the nadir up, and up to six textured
// faces of a cube inside the sphere. It has no drawing code of its own: it
// builds a small node graph (root, a MatrixTransform carrying the
// background's rotation, a per-vertex-coloured IndexedFaceSet, a QuadSet
// per side texture) and draws it as a private scene with depth testing off.
#pragma once

#include "viewer/engine/base/vector_types.h"
#include "viewer/engine/render/gl_renderer.h"

#include <memory>

class TAbstractBackgroundNode;
class TMatrixTransformNode;
class TZidariSceneCore;

class TBackground {
public:
    TBackground();
    ~TBackground();
    TBackground(const TBackground&) = delete;
    TBackground& operator=(const TBackground&) = delete;

    // Builds the graph for the node and a sphere of the radius, and loads it.
    void BuildFromNode(TAbstractBackgroundNode& node, float sphereRadius);
    // Sent as an event, so the private scene updates its transformation.
    void SetRotationMatrix(const TMatrix4Single& matrix);
    // Clears the colour buffer to BackgroundClearColor, then draws the
    // graph with the projection the caller loaded and the camera matrix.
    void Render(bool wireframe, const TMatrix4Single& viewMatrix);
    // Frees the texture data loaded into the graph's nodes and the textures
    // prepared from it; the next render loads them again.
    void FreeResources();

    // A radius between the near and far planes, the suggested one when it
    // lies well inside them.
    static float SkySphereRadiusFor(float projectionNear, float projectionFar, float suggestedRadius);

    const TVector4Single& BackgroundClearColor() const { return m_clearColor; }
    TMatrixTransformNode* BackgroundTransform() const { return m_transform; }

private:
    class TScene;
    std::unique_ptr<TScene> m_scene;
    TVector4Single m_clearColor{0, 0, 0, 0};
    TMatrixTransformNode* m_transform = nullptr;
};
