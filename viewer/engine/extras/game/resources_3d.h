// Resources of the game layer: named, shareable descriptions of a kind of
// thing in a game world (an item kind, a creature kind) read from a
// "resource.xml" file, with their named animations. Preparing is counted:
// a resource used by several users loads once and is freed when the last
// user releases it.
#pragma once

#include "viewer/engine/base/box_3d.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/base/vectors.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class T3DResource;
class T3DWorld;
class TLightInstancesList;
class TTimeSensorNode;
class TZidariConfig;
class TZidariPrecalculatedAnimation;
class TZidariScene;

// The options a resource's scenes are prepared with: render, bounding box,
// shadow-volume triangles, manifold and border edges.
extern const std::uint32_t ResourcePrepareOptions;

// One named animation of a resource, given by its own url (a model or a
// precalculated animation) and/or a TimeSensor playing it inside a model.
class T3DResourceAnimation {
public:
    // Appends itself to the owner's animations, which own it from then on.
    T3DResourceAnimation(T3DResource& owner, const std::string& name, bool required);
    ~T3DResourceAnimation();
    T3DResourceAnimation(const T3DResourceAnimation&) = delete;
    T3DResourceAnimation& operator=(const T3DResourceAnimation&) = delete;

    const std::string& Name() const { return m_name; }
    bool Required() const { return m_required; }
    T3DResource& Owner() const { return m_owner; }
    std::string URL;
    std::string TimeSensor;
    TZidariPrecalculatedAnimation* Animation() const { return m_animation.get(); }
    TZidariScene* Model() const { return m_model.get(); }
    TTimeSensorNode* TimeSensorNode() const { return m_timeSensorNode; }
    // Seconds, set by Prepare.
    float Duration() const { return m_duration; }

    bool Defined() const { return !URL.empty() || !TimeSensor.empty(); }
    // "model/<name>/url" (or the deprecated "file_name") and "model/<name>/time_sensor".
    void LoadFromFile(TZidariConfig& resourceConfig);
    void Prepare(TLightInstancesList* baseLights, bool doProgress);
    void Release();
    void GLContextClose();
    // The scene to draw at the time; none without any model.
    TZidariScene* Scene(float time, bool loop);
    TBox3D BoundingBox();

private:
    // The TimeSensor named TimeSensor in the scene's graph, inactive nodes too.
    void FindTimeSensor(TZidariScene& scene);

    T3DResource& m_owner;
    std::string m_name;
    bool m_required;
    std::unique_ptr<TZidariPrecalculatedAnimation> m_animation;
    std::unique_ptr<TZidariScene> m_model;
    TTimeSensorNode* m_timeSensorNode = nullptr;
    float m_duration = 0;
};

class T3DResource {
public:
    explicit T3DResource(const std::string& name);
    virtual ~T3DResource();
    T3DResource(const T3DResource&) = delete;
    T3DResource& operator=(const T3DResource&) = delete;

    const std::string& Name() const { return m_name; }
    bool Prepared() const { return m_prepared; }
    std::uint32_t UsageCount() const { return m_usageCount; }
    float FallSpeed = 10.0f;
    float GrowSpeed = 5.0f;
    bool ReceiveShadowVolumes = true;
    bool CastShadowVolumes = true;
    // One model holding several animations, each chosen by a time sensor.
    const std::string& ModelURL() const { return m_modelUrl; }
    void SetModelURL(const std::string& value) { m_modelUrl = value; }
    TZidariScene* Model() const { return m_model.get(); }
    const std::vector<std::unique_ptr<T3DResourceAnimation>>& Animations() const { return m_animations; }

    // Every animation prepared, in list order.
    virtual void PrepareCore(TLightInstancesList* baseLights, const TVector3Single& gravityUp, bool doProgress);
    virtual std::int32_t PrepareCoreSteps();
    virtual void ReleaseCore();
    virtual void GLContextClose();
    // The resource file's attributes, then every animation's. Kinds read
    // their own attributes after calling this.
    virtual void LoadFromFile(TZidariConfig& resourceConfig);
    // One live object of this kind in the world.
    virtual void InstantiateInWorld(T3DWorld& world, const TVector3Single& position, const TVector3Single& direction,
                                    bool numberPresent, std::int64_t number) = 0;
    virtual bool AlwaysPrepared() const { return m_alwaysPrepared; }

    // Through a list holding only this resource.
    void Prepare(TLightInstancesList* baseLights, const TVector3Single& gravityUp);
    void Release();

    // Loads the resource's model once (shared by its time-sensor animations) and prepares it.
    TZidariScene* PrepareModel(TLightInstancesList* baseLights, bool doProgress);

private:
    friend class T3DResourceAnimation;
    friend class T3DResourceList;

    std::string m_name;
    bool m_prepared = false;
    std::uint32_t m_usageCount = 0;
    bool m_alwaysPrepared = false;
    std::string m_modelUrl;
    std::unique_ptr<TZidariScene> m_model;
    std::vector<std::unique_ptr<T3DResourceAnimation>> m_animations;
};

class T3DResourceList : public TZidariObjectList<T3DResource> {
public:
    explicit T3DResourceList(bool ownsResources) : TZidariObjectList<T3DResource>(ownsResources) { }

    // The first resource of the exact name (case-sensitive); when none, null
    // if nilWhenNotFound, else Exception "Not existing resource name "%s"".
    T3DResource* FindName(const std::string& name, bool nilWhenNotFound = false) const;
    // Each resource gets one more user; those used for the first time are
    // loaded under one progress bar titled "Loading " + resourcesName. A
    // failure undoes the whole call: the counts it raised go back and what
    // it loaded is freed, so the next Prepare tries again.
    void Prepare(TLightInstancesList* baseLights, const TVector3Single& gravityUp,
                 const std::string& resourcesName = "resources");
    // Each resource loses one user; the last one frees it.
    void Release();
};

// Makes a resource of one kind with its name.
using T3DResourceClass = std::unique_ptr<T3DResource> (*)(const std::string& name);

// The resources known to the game (owning) and the kinds by type name.
T3DResourceList& Resources();
std::map<std::string, T3DResourceClass>& ResourceClasses();
void RegisterResourceClass(T3DResourceClass resourceClass, const std::string& typeName);
