// The Particle systems component: the nodes load, keep and write their
// values; nothing emits, moves or draws particles, no input has a handler
// and no output is ever sent.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_node_types.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

#include <string>

class TNodesManager;

class TAbstractParticleEmitterNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractParticleEmitterNode)
public:
    TAbstractParticleEmitterNode(const std::string& nodeName, const std::string& baseUrl);
};

class TAbstractParticlePhysicsModelNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractParticlePhysicsModelNode)
public:
    TAbstractParticlePhysicsModelNode(const std::string& nodeName, const std::string& baseUrl);
};

class TBoundedPhysicsModelNode : public TAbstractParticlePhysicsModelNode {
    X3D_NODE_CLASS(TBoundedPhysicsModelNode)
public:
    explicit TBoundedPhysicsModelNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TConeEmitterNode : public TAbstractParticleEmitterNode {
    X3D_NODE_CLASS(TConeEmitterNode)
public:
    explicit TConeEmitterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TExplosionEmitterNode : public TAbstractParticleEmitterNode {
    X3D_NODE_CLASS(TExplosionEmitterNode)
public:
    explicit TExplosionEmitterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TForcePhysicsModelNode : public TAbstractParticlePhysicsModelNode {
    X3D_NODE_CLASS(TForcePhysicsModelNode)
public:
    explicit TForcePhysicsModelNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TParticleSystemNode : public TAbstractShapeNode {
    X3D_NODE_CLASS(TParticleSystemNode)
public:
    explicit TParticleSystemNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TPointEmitterNode : public TAbstractParticleEmitterNode {
    X3D_NODE_CLASS(TPointEmitterNode)
public:
    explicit TPointEmitterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TPolylineEmitterNode : public TAbstractParticleEmitterNode {
    X3D_NODE_CLASS(TPolylineEmitterNode)
public:
    explicit TPolylineEmitterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TSurfaceEmitterNode : public TAbstractParticleEmitterNode {
    X3D_NODE_CLASS(TSurfaceEmitterNode)
public:
    explicit TSurfaceEmitterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TVolumeEmitterNode : public TAbstractParticleEmitterNode {
    X3D_NODE_CLASS(TVolumeEmitterNode)
public:
    explicit TVolumeEmitterNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TWindPhysicsModelNode : public TAbstractParticlePhysicsModelNode {
    X3D_NODE_CLASS(TWindPhysicsModelNode)
public:
    explicit TWindPhysicsModelNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// BoundedPhysicsModel, ConeEmitter, ExplosionEmitter, ForcePhysicsModel,
// ParticleSystem, PointEmitter, PolylineEmitter, SurfaceEmitter, VolumeEmitter,
// WindPhysicsModel.
void RegisterParticleSystemNodes(TNodesManager& manager);
