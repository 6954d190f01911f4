// An animation played from precalculated frames: complete scenes made from
// a few key models (interpolated where the models share their structure),
// one of which is shown at any time. The frames share one renderer and,
// where the key models do, their nodes. All frames of one animation are one
// object for collisions.
#pragma once

#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/view/zidari_scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TX3DNodeList;
class TX3DRootNode;
class TZidariConfig;
class TZidariPrecalculatedAnimation;

// More frame positions than frame selection can address.
ZIDARI_EXCEPTION_CLASS(EPrecalculatedAnimationTooLong, Exception);

// Frame selection works with 16-bit quotients and remainders.
inline constexpr std::int64_t MaxAnimationPositions = 65535;

// Scales the scenes per second of every animation loaded from a file; kept
// in the configuration at "video_options/animation_smoothness" (default 1).
extern float AnimationSmoothness;
void LoadAnimationSmoothness(TZidariConfig& config);
void SaveAnimationSmoothness(TZidariConfig& config);

// One frame: a scene drawn through its animation's renderer, reporting its
// changes to the animation too.
class TAnimationScene : public TZidariScene {
public:
    // A static frame's graph never changes: its nodes report nothing to it.
    TAnimationScene(TZidariPrecalculatedAnimation* parentAnimation, TX3DRootNode* rootNode, bool ownsRootNode,
                    bool isStatic);
    ~TAnimationScene() override;

    // The scene of the graph is built on first use: of the many frames of an
    // animation only those shown or asked about cost a full build.
    void EnsureLoaded();
    bool Built() const { return !m_pendingRoot; }
    // The frame's node graph, built into the scene or not.
    TX3DRootNode* Graph() const { return m_pendingRoot ? m_pendingRoot : RootNode(); }

    TZidariPrecalculatedAnimation* ParentAnimation() const { return m_parentAnimation; }

    void CursorChange() override;
    using TZidariScene::VisibleChangeHere;
    void VisibleChangeHere(TVisibleChanges changes) override;
    void GeometryChanged(TGeometryChange change, TShape* localGeometryShape) override;
    // The first frame stands for every frame of the animation.
    T3D* CollisionOwner() override;

private:
    TZidariPrecalculatedAnimation* m_parentAnimation;
    TX3DRootNode* m_pendingRoot = nullptr;
    bool m_pendingRootOwned = false;
};

class TZidariPrecalculatedAnimationCore : public T3D {
public:
    using T3D::T3D;
};

class TZidariPrecalculatedAnimation : public TZidariPrecalculatedAnimationCore {
public:
    // Key root node index with its time.
    using TGetKeyNode = std::function<void(std::int32_t index, TX3DRootNode*& rootNode, float& time)>;

    explicit TZidariPrecalculatedAnimation(TComponent* owner, TGLRendererContextCache* cache = nullptr);
    ~TZidariPrecalculatedAnimation() override;

    TGLRenderer& Renderer() { return *m_renderer; }
    TGLRendererContextCache& Cache() { return *m_cache; }

    float TimeBegin() const { return m_timeBegin; }
    float TimeEnd() const { return m_timeEnd; }
    bool TimeLoop = true;
    // After playing forward, play backward (then forward again when looping).
    bool TimeBackwards = false;
    bool OwnsFirstRootNode() const { return m_ownsFirstRootNode; }
    bool Loaded() const { return m_loaded; }
    bool TimePlaying = true;
    float TimePlayingSpeed = 1.0f;
    // The animation's own time in seconds; only Idle advances it.
    double Time() const { return m_time; }
    bool ShadowMaps() const { return m_shadowMaps; }
    void SetShadowMaps(bool value);
    std::uint32_t ShadowMapsDefaultSize() const { return m_shadowMapsDefaultSize; }
    void SetShadowMapsDefaultSize(std::uint32_t value);
    // A one-key animation's only frame is not made static.
    bool TryFirstSceneDynamic = false;
    // Collisions also consult the last frame.
    bool CollisionUseLastScene = false;
    // Copied to every frame when it is made.
    std::uint32_t InitialViewpointIndex = 0;
    std::string InitialViewpointName;
    bool BoxValid() const { return m_boxValid; }
    void InvalidateBox() { m_boxValid = false; }

    // --- frames

    // The frame positions (0 unless loaded); one scene may stand at several.
    std::int32_t ScenesCount() const { return m_loaded ? static_cast<std::int32_t>(m_scenes.size()) : 0; }
    // The frame at the position, built.
    TAnimationScene* Scenes(std::int32_t position) const;
    // The frame at the position as it is: its scene may not be built yet.
    TAnimationScene* Frame(std::int32_t position) const { return m_scenes.at(static_cast<std::size_t>(position)); }
    TAnimationScene* FirstScene() const { return Scenes(0); }
    TAnimationScene* LastScene() const { return Scenes(ScenesCount() - 1); }
    // The frame position shown at the time.
    std::int32_t ScenePosition(double time, bool loop) const;
    TAnimationScene* Scene(double time, bool loop) const { return Scenes(ScenePosition(time, loop)); }
    TAnimationScene* SceneFromTime(double time) const { return Scene(time, TimeLoop); }
    TAnimationScene* CurrentScene() const { return SceneFromTime(m_time); }

    // --- loading (each closes first)

    // Key node i is rootNodes[i] at times[i]. Every root node but the first
    // is owned from here on; the first only when ownsFirstRootNode.
    void Load(TX3DNodeList& rootNodes, bool ownsFirstRootNode, const TSingleList& times, std::uint32_t scenesPerTime,
              float equalityEpsilon);
    // The key models of the file, the scenes per second scaled by the
    // smoothness; loadTime takes the file's loop and backwards flags.
    void LoadFromFile(const std::string& url, bool allowStandardInput, bool loadTime, float smoothness);
    void LoadFromFile(const std::string& url, bool allowStandardInput, bool loadTime);
    void LoadCore(const TGetKeyNode& getKeyNode, std::int32_t keyNodesCount, bool ownsFirstRootNode,
                  std::uint32_t scenesPerTime, float equalityEpsilon);
    // The frames' OpenGL resources go, then every frame scene once.
    void Close();

    // --- the 3D object

    bool HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                         const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                         const TTriangle*& aboveGround) override;
    bool MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                     bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox,
                     const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius, float radius,
                          const TBox3D& oldBox, const TBox3D& newBox,
                          const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                          const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight) override;
    bool SphereCollision(const TVector3Single& pos, float radius,
                         const TTriangleIgnoreFunc& trianglesToIgnore) override;
    bool BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore) override;
    std::unique_ptr<TRayCollision> RayCollision(const TVector3Single& rayOrigin, const TVector3Single& rayDirection,
                                                const TTriangleIgnoreFunc& trianglesToIgnore) override;
    TBox3D BoundingBox() override;
    void Render(const TFrustum& frustum, TRenderParams& params) override;
    void RenderShadowVolume(TBaseShadowVolumeRenderer* shadowVolumeRenderer, bool parentTransformIsIdentity,
                            const TMatrix4Single& parentTransform) override;
    // Only a one-frame animation lets its frame answer.
    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    void Idle(float secondsPassed, TRemoveRequest& removeMe) override;
    void VisibleChangeNotification(TVisibleChanges changes) override;
    void UpdateGeneratedTextures(const TRenderFromViewFunction& renderFunc, float projectionNear, float projectionFar,
                                 const TRectangle& originalViewport) override;
    bool Dragging() const override;
    // Only the first frame computes the shadow-volume edges; the others share them.
    void PrepareResources(TPrepareResourcesOptions options, bool progressStep,
                          TLightInstancesList* baseLights) override;
    std::int32_t PrepareResourcesSteps() override { return ScenesCount(); }
    void GLContextClose() override;

private:
    TAnimationScene* NewFrame(TX3DRootNode* rootNode, bool ownsRootNode, bool isStatic);
    // The frames collisions consult: the first, and the last when asked.
    bool Colliding() { return m_loaded && GetCollides(); }

    TGLRendererContextCache* m_cache;
    std::unique_ptr<TGLRenderer> m_renderer;
    std::vector<TAnimationScene*> m_scenes;
    float m_timeBegin = 0, m_timeEnd = 0;
    bool m_ownsFirstRootNode = false;
    bool m_loaded = false;
    double m_time = 0;
    bool m_shadowMaps = true;
    std::uint32_t m_shadowMapsDefaultSize = 256;
    bool m_boxValid = false;
    TBox3D m_box = EmptyBox3D;
};
