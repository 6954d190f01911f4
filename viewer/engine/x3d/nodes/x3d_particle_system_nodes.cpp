#include "viewer/engine/x3d/nodes/x3d_particle_system_nodes.h"

#include "viewer/engine/x3d/fields/x3d_field_rows.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

namespace {

constexpr TX3DNodeClass BoundedPhysicsModelGeometryClasses[] = {&TAbstractX3DGeometryNode::ClassInfo};
constexpr TX3DNodeClass ParticleSystemColorRampClasses[] = {&TAbstractColorNode::ClassInfo};
constexpr TX3DNodeClass ParticleSystemEmitterClasses[] = {&TAbstractParticleEmitterNode::ClassInfo};
constexpr TX3DNodeClass ParticleSystemPhysicsClasses[] = {&TAbstractParticlePhysicsModelNode::ClassInfo};
constexpr TX3DNodeClass ParticleSystemTexCoordRampClasses[] = {&TTextureCoordinateNode::ClassInfo};
constexpr TX3DNodeClass PolylineEmitterCoordClasses[] = {&TAbstractCoordinateNode::ClassInfo};
constexpr TX3DNodeClass SurfaceEmitterSurfaceClasses[] = {&TAbstractX3DGeometryNode::ClassInfo};
constexpr TX3DNodeClass VolumeEmitterCoordClasses[] = {&TAbstractCoordinateNode::ClassInfo};

constexpr TX3DFieldDescriptor AbstractParticleEmitterNodeFields[] = {
    Row("speed", &TSFFloat::ClassInfo, "0"),
    Row("variation", &TSFFloat::ClassInfo, "0.25"),
    InitRow("mass", &TSFFloat::ClassInfo, "0"),
    InitRow("surfaceArea", &TSFFloat::ClassInfo, "0"),
};

constexpr TX3DFieldDescriptor AbstractParticlePhysicsModelNodeFields[] = {
    Row("enabled", &TSFBool::ClassInfo, "TRUE"),
};

constexpr TX3DFieldDescriptor BoundedPhysicsModelNodeFields[] = {
    NodeRow("geometry", &TSFNode::ClassInfo, BoundedPhysicsModelGeometryClasses),
};

constexpr TX3DFieldDescriptor ConeEmitterNodeFields[] = {
    Row("angle", &TSFFloat::ClassInfo, "0.7853982"),
    Row("direction", &TSFVec3f::ClassInfo, "0 1 0"),
    Row("position", &TSFVec3f::ClassInfo, "0 0 0"),
};

constexpr TX3DFieldDescriptor ExplosionEmitterNodeFields[] = {
    Row("position", &TSFVec3f::ClassInfo, "0 0 0"),
};

constexpr TX3DFieldDescriptor ForcePhysicsModelNodeFields[] = {
    Row("force", &TSFVec3f::ClassInfo, "0 -9.8 0"),
};

constexpr TX3DFieldDescriptor ParticleSystemNodeFields[] = {
    Row("createParticles", &TSFBool::ClassInfo, "TRUE"),
    Row("enabled", &TSFBool::ClassInfo, "TRUE"),
    Row("lifetimeVariation", &TSFFloat::ClassInfo, "0.25"),
    Row("maxParticles", &TSFInt32::ClassInfo, "200"),
    Row("particleLifetime", &TSFFloat::ClassInfo, "5"),
    Row("particleSize", &TSFVec2f::ClassInfo, "0.02 0.02"),
    OutRow("isActive", &TSFBool::ClassInfo),
    NodeRow("colorRamp", &TSFNode::ClassInfo, ParticleSystemColorRampClasses, atInitializeOnly),
    InitRow("colorKey", &TMFFloat::ClassInfo),
    NodeRow("emitter", &TSFNode::ClassInfo, ParticleSystemEmitterClasses, atInitializeOnly),
    InitRow("geometryType", &TSFString::ClassInfo, "\"QUAD\""),
    NodeRow("physics", &TMFNode::ClassInfo, ParticleSystemPhysicsClasses, atInitializeOnly),
    NodeRow("texCoordRamp", &TSFNode::ClassInfo, ParticleSystemTexCoordRampClasses, atInitializeOnly),
    InitRow("texCoordKey", &TMFFloat::ClassInfo),
};

constexpr TX3DFieldDescriptor PointEmitterNodeFields[] = {
    Row("direction", &TSFVec3f::ClassInfo, "0 1 0"),
    Row("position", &TSFVec3f::ClassInfo, "0 0 0"),
};

constexpr TX3DFieldDescriptor PolylineEmitterNodeFields[] = {
    InRow("set_coordinate", &TSFInt32::ClassInfo),
    NodeRow("coord", &TSFNode::ClassInfo, PolylineEmitterCoordClasses),
    Row("direction", &TSFVec3f::ClassInfo, "0 1 0"),
    InitRow("coordIndex", &TMFInt32::ClassInfo, "[-1]"),
};

constexpr TX3DFieldDescriptor SurfaceEmitterNodeFields[] = {
    InRow("set_coordinate", &TSFInt32::ClassInfo),
    InitRow("coordIndex", &TMFInt32::ClassInfo, "[-1]"),
    NodeRow("surface", &TSFNode::ClassInfo, SurfaceEmitterSurfaceClasses, atInitializeOnly),
};

constexpr TX3DFieldDescriptor VolumeEmitterNodeFields[] = {
    InRow("set_coordinate", &TSFInt32::ClassInfo),    NodeRow("coord", &TSFNode::ClassInfo, VolumeEmitterCoordClasses),
    Row("direction", &TSFVec3f::ClassInfo, "0 1 0"),  InitRow("coordIndex", &TMFInt32::ClassInfo, "[-1]"),
    InitRow("internal", &TSFBool::ClassInfo, "TRUE"),
};

constexpr TX3DFieldDescriptor WindPhysicsModelNodeFields[] = {
    Row("direction", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("gustiness", &TSFFloat::ClassInfo, "0.1"),
    Row("speed", &TSFFloat::ClassInfo, "0.1"),
    Row("turbulence", &TSFFloat::ClassInfo, "0"),
};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractParticleEmitterNode, TAbstractNode, .Fields = AbstractParticleEmitterNodeFields);
X3D_ABSTRACT_CLASS(TAbstractParticlePhysicsModelNode, TAbstractNode, .Fields = AbstractParticlePhysicsModelNodeFields);
X3D_COMPONENT_CLASS(TBoundedPhysicsModelNode, TAbstractParticlePhysicsModelNode, "BoundedPhysicsModel",
                    BoundedPhysicsModelNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TConeEmitterNode, TAbstractParticleEmitterNode, "ConeEmitter", ConeEmitterNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TExplosionEmitterNode, TAbstractParticleEmitterNode, "ExplosionEmitter", ExplosionEmitterNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TForcePhysicsModelNode, TAbstractParticlePhysicsModelNode, "ForcePhysicsModel",
                    ForcePhysicsModelNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TParticleSystemNode, TAbstractShapeNode, "ParticleSystem", ParticleSystemNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TPointEmitterNode, TAbstractParticleEmitterNode, "PointEmitter", PointEmitterNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TPolylineEmitterNode, TAbstractParticleEmitterNode, "PolylineEmitter", PolylineEmitterNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TSurfaceEmitterNode, TAbstractParticleEmitterNode, "SurfaceEmitter", SurfaceEmitterNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TVolumeEmitterNode, TAbstractParticleEmitterNode, "VolumeEmitter", VolumeEmitterNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TWindPhysicsModelNode, TAbstractParticlePhysicsModelNode, "WindPhysicsModel",
                    WindPhysicsModelNodeFields, UrnsX3D);

void RegisterParticleSystemNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TBoundedPhysicsModelNode::ClassInfo, &TConeEmitterNode::ClassInfo,
                                 &TExplosionEmitterNode::ClassInfo, &TForcePhysicsModelNode::ClassInfo,
                                 &TParticleSystemNode::ClassInfo, &TPointEmitterNode::ClassInfo,
                                 &TPolylineEmitterNode::ClassInfo, &TSurfaceEmitterNode::ClassInfo,
                                 &TVolumeEmitterNode::ClassInfo, &TWindPhysicsModelNode::ClassInfo});
}

TAbstractParticleEmitterNode::TAbstractParticleEmitterNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "emitter";
}

TAbstractParticlePhysicsModelNode::TAbstractParticlePhysicsModelNode(const std::string& nodeName,
                                                                     const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "physics";
}

TBoundedPhysicsModelNode::TBoundedPhysicsModelNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractParticlePhysicsModelNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "physics";
}

TConeEmitterNode::TConeEmitterNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractParticleEmitterNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "emitter";
}

TExplosionEmitterNode::TExplosionEmitterNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractParticleEmitterNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "emitter";
}

TForcePhysicsModelNode::TForcePhysicsModelNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractParticlePhysicsModelNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "physics";
}

TParticleSystemNode::TParticleSystemNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractShapeNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TPointEmitterNode::TPointEmitterNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractParticleEmitterNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "emitter";
}

TPolylineEmitterNode::TPolylineEmitterNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractParticleEmitterNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "emitter";
}

TSurfaceEmitterNode::TSurfaceEmitterNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractParticleEmitterNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "emitter";
}

TVolumeEmitterNode::TVolumeEmitterNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractParticleEmitterNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "emitter";
}

TWindPhysicsModelNode::TWindPhysicsModelNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractParticlePhysicsModelNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "physics";
}
