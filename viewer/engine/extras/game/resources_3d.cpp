#include "viewer/engine/extras/game/resources_3d.h"

#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/progress.h"
#include "viewer/engine/base/timing.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/precalculated_animation.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/nodes/x3d_time_nodes.h"

const std::uint32_t ResourcePrepareOptions = prRender | prBoundingBox | prShadowVolume | prManifoldAndBorderEdges;

namespace {

// The URL at the path resolved against the resource file; the deprecated
// "file_name" form wins when it is given.
std::string ReadModelURL(TZidariConfig& config, const std::string& prefix)
{
    std::string url = config.GetURL(prefix + "file_name", true);
    if (!url.empty()) {
        WritelnLog("Deprecated",
                   "Reading from deprecated \"file_name\" attribute inside resource.xml. Use \"url\" instead.");
        return url;
    }
    return config.GetURL(prefix + "url", true);
}

void ProgressStep(bool doProgress)
{
    if (doProgress)
        Progress().Step();
}

// Loads the scene when it does not exist yet, then prepares it; two progress steps either way.
void PrepareScene(std::unique_ptr<TZidariScene>& scene, const std::string& url, const T3DResource& resource,
                  TLightInstancesList* baseLights, bool doProgress)
{
    if (!url.empty() && !scene) {
        auto loaded = std::make_unique<TZidariScene>(nullptr);
        loaded->LoadURL(url);
        loaded->ReceiveShadowVolumes = resource.ReceiveShadowVolumes;
        scene = std::move(loaded);
    }
    ProgressStep(doProgress);
    if (scene)
        scene->PrepareResources(ResourcePrepareOptions, false, baseLights);
    ProgressStep(doProgress);
}

}  // namespace

// --- T3DResourceAnimation

T3DResourceAnimation::T3DResourceAnimation(T3DResource& owner, const std::string& name, bool required)
    : m_owner(owner), m_name(name), m_required(required)
{
    owner.m_animations.emplace_back(this);
}

T3DResourceAnimation::~T3DResourceAnimation() = default;

void T3DResourceAnimation::LoadFromFile(TZidariConfig& resourceConfig)
{
    const std::string prefix = "model/" + m_name + "/";
    URL = ReadModelURL(resourceConfig, prefix);
    TimeSensor = resourceConfig.GetValue(prefix + "time_sensor", "");
}

void T3DResourceAnimation::FindTimeSensor(TZidariScene& scene)
{
    m_timeSensorNode = nullptr;
    if (!scene.RootNode())
        throw EX3DNotFound(Format("Node name \"%s\" not found", {TimeSensor}));
    m_timeSensorNode =
        static_cast<TTimeSensorNode*>(scene.RootNode()->FindNode(&TTimeSensorNode::ClassInfo, TimeSensor, false));
    m_duration = static_cast<float>(m_timeSensorNode->CycleInterval());
}

void T3DResourceAnimation::Prepare(TLightInstancesList* baseLights, bool doProgress)
{
    if (!TimeSensor.empty() && !URL.empty()) {
        PrepareScene(m_model, URL, m_owner, baseLights, doProgress);
        FindTimeSensor(*m_model);
    } else if (!TimeSensor.empty()) {
        if (m_owner.ModelURL().empty())
            throw Exception(Format("Animation \"%s\" of resource \"%s\": time_sensor is defined, but 3D model url is "
                                   "not defined (neither specific to this animation nor containing multiple "
                                   "animations)",
                                   {m_name, m_owner.Name()}));
        FindTimeSensor(*m_owner.PrepareModel(baseLights, doProgress));
    } else if (!URL.empty()) {
        if (!m_animation)
            m_animation = std::make_unique<TZidariPrecalculatedAnimation>(nullptr);
        m_animation->LoadFromFile(URL, false, true);
        ProgressStep(doProgress);
        m_animation->PrepareResources(ResourcePrepareOptions, false, baseLights);
        ProgressStep(doProgress);
        const float length = m_animation->TimeEnd() - m_animation->TimeBegin();
        m_duration = m_animation->TimeEnd() + (m_animation->TimeBackwards ? length : 0.0f);
    } else if (m_required) {
        throw Exception(Format("No definition for required animation \"%s\" of resource \"%s\". You have to define "
                               "url or time_sensor for this animation in appropriate resource.xml file",
                               {m_name, m_owner.Name()}));
    }
}

void T3DResourceAnimation::Release()
{
    m_animation.reset();
    m_model.reset();
    m_timeSensorNode = nullptr;
}

void T3DResourceAnimation::GLContextClose()
{
    if (m_animation)
        m_animation->GLContextClose();
    if (m_model)
        m_model->GLContextClose();
}

TZidariScene* T3DResourceAnimation::Scene(float time, bool loop)
{
    if (m_animation) {
        if (m_animation->ScenesCount() == 0)
            return nullptr;
        TZidariScene* scene = m_animation->Scene(time, loop);
        scene->ReceiveShadowVolumes = m_owner.ReceiveShadowVolumes;
        return scene;
    }
    TZidariScene* scene = m_model ? m_model.get() : m_owner.Model();
    if (scene && m_timeSensorNode)
        m_timeSensorNode->FakeTime(time, loop);
    return scene;
}

TBox3D T3DResourceAnimation::BoundingBox()
{
    if (m_animation)
        return m_animation->BoundingBox();
    if (m_model)
        return m_model->BoundingBox();
    if (m_owner.Model())
        return m_owner.Model()->BoundingBox();
    return EmptyBox3D;
}

// --- T3DResource

T3DResource::T3DResource(const std::string& name) : m_name(name) { }

T3DResource::~T3DResource()
{
    // A kind's own ReleaseCore has gone with its part of the object; the base part frees the models.
    m_prepared = false;
    T3DResource::ReleaseCore();
}

void T3DResource::PrepareCore(TLightInstancesList* baseLights, const TVector3Single& gravityUp, bool doProgress)
{
    for (const auto& animation : m_animations)
        animation->Prepare(baseLights, doProgress);
}

std::int32_t T3DResource::PrepareCoreSteps()
{
    return 2 * static_cast<std::int32_t>(m_animations.size());
}

void T3DResource::ReleaseCore()
{
    m_model.reset();
    for (const auto& animation : m_animations)
        animation->Release();
}

void T3DResource::GLContextClose()
{
    if (m_model)
        m_model->GLContextClose();
    for (const auto& animation : m_animations)
        animation->GLContextClose();
}

void T3DResource::LoadFromFile(TZidariConfig& resourceConfig)
{
    m_alwaysPrepared = resourceConfig.GetValueBool("always_prepared", false);
    FallSpeed = static_cast<float>(resourceConfig.GetFloat("fall_speed", 10.0L));
    GrowSpeed = static_cast<float>(resourceConfig.GetFloat("grow_speed", 5.0L));
    ReceiveShadowVolumes = resourceConfig.GetValueBool("receive_shadow_volumes", true);
    CastShadowVolumes = resourceConfig.GetValueBool("cast_shadow_volumes", true);
    m_modelUrl = ReadModelURL(resourceConfig, "model/");
    for (const auto& animation : m_animations)
        animation->LoadFromFile(resourceConfig);
}

TZidariScene* T3DResource::PrepareModel(TLightInstancesList* baseLights, bool doProgress)
{
    PrepareScene(m_model, m_modelUrl, *this, baseLights, doProgress);
    return m_model.get();
}

void T3DResource::Prepare(TLightInstancesList* baseLights, const TVector3Single& gravityUp)
{
    T3DResourceList list(false);
    list.Add(this);
    list.Prepare(baseLights, gravityUp, "resources");
}

void T3DResource::Release()
{
    T3DResourceList list(false);
    list.Add(this);
    list.Release();
}

// --- T3DResourceList

T3DResource* T3DResourceList::FindName(const std::string& name, bool nilWhenNotFound) const
{
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Items(i)->Name() == name)
            return Items(i);
    if (nilWhenNotFound)
        return nullptr;
    throw Exception(Format("Not existing resource name \"%s\"", {name}));
}

void T3DResourceList::Prepare(TLightInstancesList* baseLights, const TVector3Single& gravityUp,
                              const std::string& resourcesName)
{
    std::uint32_t steps = 0;
    bool anythingToPrepare = false;
    for (std::int32_t i = 0; i < Count(); ++i) {
        T3DResource* resource = Items(i);
        if (++resource->m_usageCount == 1) {
            steps += static_cast<std::uint32_t>(resource->PrepareCoreSteps());
            anythingToPrepare = true;
        }
    }
    if (!anythingToPrepare)
        return;

    const TMilisecTime start = Log() ? GetTickCount() : 0;
    const bool doProgress = !Progress().Active();
    if (doProgress)
        Progress().Init(steps, "Loading " + resourcesName);
    try {
        for (std::int32_t i = 0; i < Count(); ++i) {
            T3DResource* resource = Items(i);
            if (resource->m_usageCount != 1)
                continue;
            if (Log())
                WritelnLog("Resources", Format("Resource \"%s\" becomes used, preparing", {resource->Name()}));
            resource->PrepareCore(baseLights, gravityUp, doProgress);
            resource->m_prepared = true;
        }
    } catch (...) {
        if (doProgress)
            Progress().Fini();
        // Undo the whole call, so the counts stay balanced with the users'
        // Release calls and nothing half-made stays loaded.
        for (std::int32_t i = 0; i < Count(); ++i) {
            T3DResource* resource = Items(i);
            if (--resource->m_usageCount == 0) {
                resource->m_prepared = false;
                resource->ReleaseCore();
            }
        }
        throw;
    }
    if (doProgress)
        Progress().Fini();
    if (Log())
        WritelnLog(
            "Resources",
            Format("Loading %s time: %f seconds", {resourcesName, TimeTickDiff(start, GetTickCount()) / 1000.0}));
}

void T3DResourceList::Release()
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        T3DResource* resource = Items(i);
        // A release without a matching Prepare has no user to take away.
        if (resource->m_usageCount == 0)
            continue;
        if (--resource->m_usageCount == 0) {
            if (Log())
                WritelnLog("Resources", Format("Resource \"%s\" is no longer used, releasing", {resource->Name()}));
            resource->m_prepared = false;
            resource->ReleaseCore();
        }
    }
}

// --- process-wide state

namespace {

void CloseResourcesContexts();

struct TResourceRegistry {
    T3DResourceList List{true};
    std::map<std::string, T3DResourceClass> Classes;

    TResourceRegistry() { GLContextCloseEvents().Add(&CloseResourcesContexts); }
    ~TResourceRegistry()
    {
        GLContextCloseEvents().Remove(&CloseResourcesContexts);
        Alive = false;
    }
    static inline bool Alive = true;
};

TResourceRegistry& Registry()
{
    // The context events exist before the registry, so they are destroyed after it.
    GLContextCloseEvents();
    static TResourceRegistry registry;
    return registry;
}

void CloseResourcesContexts()
{
    if (!TResourceRegistry::Alive)
        return;
    T3DResourceList& list = Registry().List;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        list.Items(i)->GLContextClose();
}

}  // namespace

T3DResourceList& Resources()
{
    return Registry().List;
}

std::map<std::string, T3DResourceClass>& ResourceClasses()
{
    return Registry().Classes;
}

void RegisterResourceClass(T3DResourceClass resourceClass, const std::string& typeName)
{
    ResourceClasses()[typeName] = resourceClass;
}
