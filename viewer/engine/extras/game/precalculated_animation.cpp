#include "viewer/engine/extras/game/precalculated_animation.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/progress.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/key_model_frames.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <cfenv>
#include <cmath>

float AnimationSmoothness = 1.0f;

void LoadAnimationSmoothness(TZidariConfig& config)
{
    AnimationSmoothness = static_cast<float>(config.GetFloat("video_options/animation_smoothness", 1.0L));
}

void SaveAnimationSmoothness(TZidariConfig& config)
{
    config.SetDeleteFloat("video_options/animation_smoothness", AnimationSmoothness, 1.0L);
}

namespace {

// The nearest integer, halves to the even one; false when it is not finite
// or beyond what a frame list can hold.
bool RoundPositions(double value, std::int64_t& result)
{
    if (!std::isfinite(value) || std::fabs(value) > double(MaxAnimationPositions) * 2)
        return false;
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    result = static_cast<std::int64_t>(std::nearbyint(value));
    std::fesetround(mode);
    return true;
}

[[noreturn]] void RaiseTooLong()
{
    throw EPrecalculatedAnimationTooLong(Format("Precalculated animation needs more than %d frame positions",
                                                {static_cast<int>(MaxAnimationPositions)}));
}

// The floored quotient and the remainder in 0 .. n - 1.
void FlooredDivide(std::int64_t s, std::int64_t n, std::int64_t& q, std::int64_t& r)
{
    q = s / n;
    r = s % n;
    if (r < 0) {
        r += n;
        --q;
    }
}

}  // namespace

// --- TAnimationScene

TAnimationScene::TAnimationScene(TZidariPrecalculatedAnimation* parentAnimation, TX3DRootNode* rootNode,
                                 bool ownsRootNode, bool isStatic)
    : TZidariScene(nullptr, &parentAnimation->Cache(), &parentAnimation->Renderer()), m_parentAnimation(parentAnimation)
{
    SetShadowMaps(parentAnimation->ShadowMaps());
    SetShadowMapsDefaultSize(parentAnimation->ShadowMapsDefaultSize());
    InitialViewpointIndex = parentAnimation->InitialViewpointIndex;
    InitialViewpointName = parentAnimation->InitialViewpointName;
    // Nodes shared with other frames must not report to this one.
    SetDetached(isStatic);
    m_pendingRoot = rootNode;
    m_pendingRootOwned = ownsRootNode;
}

TAnimationScene::~TAnimationScene()
{
    if (m_pendingRootOwned)
        delete m_pendingRoot;
}

void TAnimationScene::EnsureLoaded()
{
    if (!m_pendingRoot)
        return;
    TX3DRootNode* rootNode = m_pendingRoot;
    m_pendingRoot = nullptr;
    LoadRootNode(rootNode, m_pendingRootOwned, true);
    m_pendingRootOwned = false;
}

void TAnimationScene::CursorChange()
{
    TZidariScene::CursorChange();
    m_parentAnimation->CursorChange();
}

void TAnimationScene::VisibleChangeHere(TVisibleChanges changes)
{
    TZidariScene::VisibleChangeHere(changes);
    m_parentAnimation->VisibleChangeHere(changes);
}

void TAnimationScene::GeometryChanged(TGeometryChange change, TShape* localGeometryShape)
{
    TZidariScene::GeometryChanged(change, localGeometryShape);
    m_parentAnimation->InvalidateBox();
}

T3D* TAnimationScene::CollisionOwner()
{
    return m_parentAnimation->ScenesCount() > 0 ? m_parentAnimation->FirstScene() : this;
}

// --- TZidariPrecalculatedAnimation

TZidariPrecalculatedAnimation::TZidariPrecalculatedAnimation(TComponent* owner, TGLRendererContextCache* cache)
    : TZidariPrecalculatedAnimationCore(owner), m_cache(cache ? cache : &SharedRendererContextCache()),
      m_renderer(std::make_unique<TGLRenderer>(&TSceneRenderingAttributes::Create, m_cache))
{
}

TZidariPrecalculatedAnimation::~TZidariPrecalculatedAnimation()
{
    Close();
    m_renderer.reset();
    m_cache = nullptr;
}

void TZidariPrecalculatedAnimation::SetShadowMaps(bool value)
{
    m_shadowMaps = value;
    for (TAnimationScene* scene : m_scenes)
        scene->SetShadowMaps(value);
}

void TZidariPrecalculatedAnimation::SetShadowMapsDefaultSize(std::uint32_t value)
{
    m_shadowMapsDefaultSize = value;
    for (TAnimationScene* scene : m_scenes)
        scene->SetShadowMapsDefaultSize(value);
}

TAnimationScene* TZidariPrecalculatedAnimation::Scenes(std::int32_t position) const
{
    TAnimationScene* scene = m_scenes.at(static_cast<std::size_t>(position));
    scene->EnsureLoaded();
    return scene;
}

std::int32_t TZidariPrecalculatedAnimation::ScenePosition(double time, bool loop) const
{
    const std::int64_t n = static_cast<std::int64_t>(m_scenes.size());
    if (n <= 1)
        return 0;
    const double length = double(m_timeEnd) - double(m_timeBegin);
    const double scaled = std::floor((time - m_timeBegin) / length * double(n));
    // Equal first and last key times or a NaN time: nothing to divide by.
    if (length == 0 || std::isnan(scaled))
        return 0;
    // Far times keep their side; the position there is as good as any.
    constexpr double limit = 4611686018427387904.0;  // 2^62
    const std::int64_t s = scaled >= limit ? std::int64_t(limit)
        : scaled <= -limit                 ? -std::int64_t(limit)
                                           : std::int64_t(scaled);
    std::int64_t q, r;
    FlooredDivide(s, n, q, r);
    std::int64_t position;
    if (loop)
        position = TimeBackwards && (q % 2 != 0) ? n - 1 - r : r;
    else if (TimeBackwards)
        position = q < 0 || q > 1 ? 0 : q == 1 ? n - 1 - r : s;
    else
        position = q < 0 ? 0 : q > 0 ? n - 1 : s;
    return static_cast<std::int32_t>(position);
}

TAnimationScene* TZidariPrecalculatedAnimation::NewFrame(TX3DRootNode* rootNode, bool ownsRootNode, bool isStatic)
{
    return new TAnimationScene(this, rootNode, ownsRootNode, isStatic);
}

void TZidariPrecalculatedAnimation::LoadCore(const TGetKeyNode& getKeyNode, std::int32_t keyNodesCount,
                                             bool ownsFirstRootNode, std::uint32_t scenesPerTime, float equalityEpsilon)
{
    Close();
    m_ownsFirstRootNode = ownsFirstRootNode;
    const bool framesStatic = !(TryFirstSceneDynamic && keyNodesCount == 1);

    TX3DRootNode* lastRoot = nullptr;
    float lastTime = 0;
    getKeyNode(0, lastRoot, lastTime);
    m_scenes.push_back(NewFrame(lastRoot, ownsFirstRootNode, framesStatic));
    std::size_t lastSceneIndex = 0;
    m_timeBegin = lastTime;

    for (std::int32_t i = 1; i < keyNodesCount; ++i) {
        TX3DRootNode* newRoot = nullptr;
        float newTime = 0;
        getKeyNode(i, newRoot, newTime);
        // Until a frame owns it, the new key graph is this step's to free.
        bool handedOver = false;
        try {
            bool structurallyEqual = true;
            try {
                CheckNodesStructurallyEqual(lastRoot, newRoot, equalityEpsilon);
            } catch (const EModelsStructureDifferent& e) {
                structurallyEqual = false;
                if (Log())
                    WritelnLog("PrecalculatedAnimation",
                               Format("Nodes %d and %d structurally different, so animation will not be smoothed "
                                      "between them: ",
                                      {i - 1, i})
                                   + e.Message());
            }

            std::int64_t added = 0;
            if (!RoundPositions((double(newTime) - double(lastTime)) * double(scenesPerTime), added))
                RaiseTooLong();
            added = std::max<std::int64_t>(1, added);
            if (std::int64_t(m_scenes.size()) + added > MaxAnimationPositions)
                RaiseTooLong();
            const std::size_t lastPosition = lastSceneIndex + std::size_t(added);

            if (structurallyEqual && NodesMerge(newRoot, lastRoot, equalityEpsilon)) {
                // Nothing changes in this step: every position shows the last frame.
                TX3DNode::FreeWhenUnreferenced(newRoot);
                handedOver = true;
                for (std::int64_t k = 0; k < added; ++k)
                    m_scenes.push_back(m_scenes[lastSceneIndex]);
            } else {
                for (std::size_t position = lastSceneIndex + 1; position < lastPosition; ++position) {
                    if (structurallyEqual) {
                        const double a = double(position - lastSceneIndex) / double(lastPosition - lastSceneIndex);
                        auto* between = static_cast<TX3DRootNode*>(NodesLerp(lastRoot, newRoot, a));
                        m_scenes.push_back(NewFrame(between, true, framesStatic));
                    } else {
                        m_scenes.push_back(m_scenes[lastSceneIndex]);
                    }
                }
                m_scenes.push_back(NewFrame(newRoot, true, framesStatic));
                handedOver = true;
                lastRoot = newRoot;
            }
            lastTime = newTime;
            lastSceneIndex = lastPosition;
        } catch (...) {
            if (!handedOver)
                TX3DNode::FreeWhenUnreferenced(newRoot);
            throw;
        }
    }
    m_timeEnd = lastTime;
    m_loaded = true;
}

void TZidariPrecalculatedAnimation::Load(TX3DNodeList& rootNodes, bool ownsFirstRootNode, const TSingleList& times,
                                         std::uint32_t scenesPerTime, float equalityEpsilon)
{
    const bool listOwned = rootNodes.OwnsObjects();
    // The graphs pass to the frames: the list must not free them too.
    rootNodes.SetOwnsObjects(false);
    std::int32_t taken = -1;
    try {
        LoadCore(
            [&](std::int32_t index, TX3DRootNode*& rootNode, float& time) {
                taken = index;
                rootNode = dynamic_cast<TX3DRootNode*>(rootNodes.Items(index));
                if (!rootNode)
                    throw EInternalError("Precalculated animation key nodes must be root nodes");
                time = times.Items(index);
            },
            rootNodes.Count(), ownsFirstRootNode, scenesPerTime, equalityEpsilon);
    } catch (...) {
        // Key graphs the load never reached are owned here all the same.
        for (std::int32_t i = std::max(taken + 1, 1); i < rootNodes.Count(); ++i)
            TX3DNode::FreeWhenUnreferenced(rootNodes.Items(i));
        rootNodes.Clear();
        rootNodes.SetOwnsObjects(listOwned);
        throw;
    }
    rootNodes.Clear();
    rootNodes.SetOwnsObjects(listOwned);
}

void TZidariPrecalculatedAnimation::LoadFromFile(const std::string& url, bool allowStandardInput, bool loadTime,
                                                 float smoothness)
{
    TX3DNodeList rootNodes(true);
    TSingleList times;
    std::int32_t scenesPerTime = 0;
    float equalityEpsilon = 0;
    bool timeLoop = false, timeBackwards = false;
    LoadModelSequence(url, allowStandardInput, rootNodes, times, scenesPerTime, equalityEpsilon, timeLoop,
                      timeBackwards);

    std::int64_t scaled = 0;
    if (!RoundPositions(double(scenesPerTime) * double(smoothness), scaled))
        RaiseTooLong();
    Load(rootNodes, true, times, static_cast<std::uint32_t>(std::max<std::int64_t>(0, scaled)), equalityEpsilon);
    if (loadTime) {
        TimeLoop = timeLoop;
        TimeBackwards = timeBackwards;
    }
    if (Log())
        WritelnLog("PrecalculatedAnimation",
                   Format("Loaded %s: %d precalculated scenes", {url, static_cast<int>(m_scenes.size())}));
}

void TZidariPrecalculatedAnimation::LoadFromFile(const std::string& url, bool allowStandardInput, bool loadTime)
{
    LoadFromFile(url, allowStandardInput, loadTime, AnimationSmoothness);
}

void TZidariPrecalculatedAnimation::Close()
{
    for (TAnimationScene* scene : m_scenes)
        scene->GLContextClose();
    // A scene standing at several positions is freed once, at the first of them. Last frames
    // go first: a node shared by every frame finds the parent link of the frame that lets
    // go of it at the end of its list, not behind the links of all the later frames.
    for (std::size_t i = m_scenes.size(); i-- > 0;)
        if (i == 0 || m_scenes[i - 1] != m_scenes[i])
            delete m_scenes[i];
    m_scenes.clear();
    m_boxValid = false;
    m_loaded = false;
}

// --- collisions

bool TZidariPrecalculatedAnimation::HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                                                    const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                                                    const TTriangle*& aboveGround)
{
    aboveHeight = NoGroundHeight;
    aboveGround = nullptr;
    if (!Colliding())
        return false;
    bool result = FirstScene()->HeightCollision(position, gravityUp, trianglesToIgnore, aboveHeight, aboveGround);
    if (CollisionUseLastScene) {
        float lastHeight = NoGroundHeight;
        const TTriangle* lastGround = nullptr;
        if (LastScene()->HeightCollision(position, gravityUp, trianglesToIgnore, lastHeight, lastGround)) {
            result = true;
            if (lastHeight < aboveHeight) {
                aboveHeight = lastHeight;
                aboveGround = lastGround;
            }
        }
    }
    return result;
}

bool TZidariPrecalculatedAnimation::MoveAllowed(const TVector3Single& oldPos, const TVector3Single& proposedNewPos,
                                                TVector3Single& newPos, bool isRadius, float radius,
                                                const TBox3D& oldBox, const TBox3D& newBox,
                                                const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!Colliding()) {
        newPos = proposedNewPos;
        return true;
    }
    bool result =
        FirstScene()->MoveAllowed(oldPos, proposedNewPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore);
    if (result && CollisionUseLastScene)
        result = LastScene()->MoveAllowedExact(oldPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore);
    return result;
}

bool TZidariPrecalculatedAnimation::MoveAllowedExact(const TVector3Single& oldPos, const TVector3Single& newPos,
                                                     bool isRadius, float radius, const TBox3D& oldBox,
                                                     const TBox3D& newBox, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!Colliding())
        return true;
    bool result = FirstScene()->MoveAllowedExact(oldPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore);
    if (result && CollisionUseLastScene)
        result = LastScene()->MoveAllowedExact(oldPos, newPos, isRadius, radius, oldBox, newBox, trianglesToIgnore);
    return result;
}

bool TZidariPrecalculatedAnimation::SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                                                     const TTriangleIgnoreFunc& trianglesToIgnore,
                                                     bool allowedInsideLineOfSight)
{
    if (!m_loaded || !(GetCollides() || (allowedInsideLineOfSight && GetExists())))
        return false;
    return FirstScene()->SegmentCollision(pos1, pos2, trianglesToIgnore, allowedInsideLineOfSight)
        || (CollisionUseLastScene
            && LastScene()->SegmentCollision(pos1, pos2, trianglesToIgnore, allowedInsideLineOfSight));
}

bool TZidariPrecalculatedAnimation::SphereCollision(const TVector3Single& pos, float radius,
                                                    const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!Colliding())
        return false;
    return FirstScene()->SphereCollision(pos, radius, trianglesToIgnore)
        || (CollisionUseLastScene && LastScene()->SphereCollision(pos, radius, trianglesToIgnore));
}

bool TZidariPrecalculatedAnimation::BoxCollision(const TBox3D& box, const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!Colliding())
        return false;
    return FirstScene()->BoxCollision(box, trianglesToIgnore)
        || (CollisionUseLastScene && LastScene()->BoxCollision(box, trianglesToIgnore));
}

std::unique_ptr<TRayCollision> TZidariPrecalculatedAnimation::RayCollision(const TVector3Single& rayOrigin,
                                                                           const TVector3Single& rayDirection,
                                                                           const TTriangleIgnoreFunc& trianglesToIgnore)
{
    if (!m_loaded || !GetExists())
        return nullptr;
    std::unique_ptr<TRayCollision> result = FirstScene()->RayCollision(rayOrigin, rayDirection, trianglesToIgnore);
    if (CollisionUseLastScene) {
        std::unique_ptr<TRayCollision> last = LastScene()->RayCollision(rayOrigin, rayDirection, trianglesToIgnore);
        if (last && (!result || last->HitDistance < result->HitDistance))
            result = std::move(last);
    }
    if (result) {
        const TRayCollisionNode frame = result->FirstNode();
        TRayCollisionNode& node = result->AddNode();
        node.HitObject = this;
        node.HitPoint = frame.HitPoint;
        node.HitTriangle = nullptr;
        node.NodeRayOrigin = frame.NodeRayOrigin;
        node.NodeRayDirection = frame.NodeRayDirection;
    }
    return result;
}

// --- drawing and the rest of the 3D object

TBox3D TZidariPrecalculatedAnimation::BoundingBox()
{
    if (!m_loaded || !GetExists())
        return EmptyBox3D;
    if (!m_boxValid) {
        m_box = EmptyBox3D;
        for (std::int32_t i = 0; i < ScenesCount(); ++i)
            m_box.Add(Scenes(i)->BoundingBox());
        m_boxValid = true;
    }
    return m_box;
}

void TZidariPrecalculatedAnimation::Render(const TFrustum& frustum, TRenderParams& params)
{
    if (m_loaded && GetExists())
        CurrentScene()->Render(frustum, params);
}

void TZidariPrecalculatedAnimation::RenderShadowVolume(TBaseShadowVolumeRenderer* shadowVolumeRenderer,
                                                       bool parentTransformIsIdentity,
                                                       const TMatrix4Single& parentTransform)
{
    if (m_loaded && GetExists() && CastShadowVolumes)
        CurrentScene()->RenderShadowVolume(shadowVolumeRenderer, parentTransformIsIdentity, parentTransform);
}

bool TZidariPrecalculatedAnimation::Press(const TInputPressRelease& event)
{
    return ScenesCount() == 1 && FirstScene()->Press(event);
}

bool TZidariPrecalculatedAnimation::Release(const TInputPressRelease& event)
{
    return ScenesCount() == 1 && FirstScene()->Release(event);
}

void TZidariPrecalculatedAnimation::Idle(float secondsPassed, TRemoveRequest& removeMe)
{
    TZidariPrecalculatedAnimationCore::Idle(secondsPassed, removeMe);
    if (!m_loaded || !TimePlaying || secondsPassed == 0)
        return;
    const double oldTime = m_time;
    const float passed = secondsPassed * TimePlayingSpeed;
    m_time += passed;
    // The only frame plays its own time-dependent nodes.
    if (ScenesCount() == 1) {
        TRemoveRequest ignored = rrKeep;
        FirstScene()->Idle(passed, ignored);
    }
    if (SceneFromTime(oldTime) != SceneFromTime(m_time))
        VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
}

void TZidariPrecalculatedAnimation::VisibleChangeNotification(TVisibleChanges changes)
{
    TZidariPrecalculatedAnimationCore::VisibleChangeNotification(changes);
    if (m_loaded)
        CurrentScene()->VisibleChangeNotification(changes);
}

void TZidariPrecalculatedAnimation::UpdateGeneratedTextures(const TRenderFromViewFunction& renderFunc,
                                                            float projectionNear, float projectionFar,
                                                            const TRectangle& originalViewport)
{
    TZidariPrecalculatedAnimationCore::UpdateGeneratedTextures(renderFunc, projectionNear, projectionFar,
                                                               originalViewport);
    if (m_loaded)
        CurrentScene()->UpdateGeneratedTextures(renderFunc, projectionNear, projectionFar, originalViewport);
}

bool TZidariPrecalculatedAnimation::Dragging() const
{
    return TZidariPrecalculatedAnimationCore::Dragging() || (m_loaded && CurrentScene()->Dragging());
}

void TZidariPrecalculatedAnimation::PrepareResources(TPrepareResourcesOptions options, bool progressStep,
                                                     TLightInstancesList* baseLights)
{
    TZidariPrecalculatedAnimationCore::PrepareResources(options, progressStep, baseLights);
    if (!m_loaded)
        return;
    for (std::int32_t i = 0; i < ScenesCount(); ++i) {
        TAnimationScene* scene = Scenes(i);
        if (i == 0 || !(options & prManifoldAndBorderEdges)) {
            scene->PrepareResources(options, false, baseLights);
        } else {
            scene->PrepareResources(options & ~prManifoldAndBorderEdges, false, baseLights);
            if (scene != m_scenes[0])
                scene->ShareEdges(m_scenes[0]->ManifoldEdges(), m_scenes[0]->BorderEdges());
        }
        if (progressStep)
            Progress().Step();
    }
}

void TZidariPrecalculatedAnimation::GLContextClose()
{
    TZidariPrecalculatedAnimationCore::GLContextClose();
    for (TAnimationScene* scene : m_scenes)
        scene->GLContextClose();
    m_renderer->UnprepareAll();
}
