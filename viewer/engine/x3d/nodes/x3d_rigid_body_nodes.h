// The Rigid-body physics component: the nodes load, keep and write their
// values; nothing is simulated, no input has a handler and no output is
// ever sent. The collidable nodes report no active children, so a
// CollidableShape's shape is not drawn through them.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_node_types.h"

#include <string>

class TNodesManager;

class TAbstractNBodyCollidableNode : public TAbstractChildNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TAbstractNBodyCollidableNode)
public:
    TAbstractNBodyCollidableNode(const std::string& nodeName, const std::string& baseUrl);
};

class TAbstractNBodyCollisionSpaceNode : public TAbstractNode, public IX3DBoundedObject {
    X3D_NODE_CLASS(TAbstractNBodyCollisionSpaceNode)
public:
    TAbstractNBodyCollisionSpaceNode(const std::string& nodeName, const std::string& baseUrl);
};

class TRigidBodyNode : public TAbstractNode {
    X3D_NODE_CLASS(TRigidBodyNode)
public:
    explicit TRigidBodyNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TAbstractRigidJointNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractRigidJointNode)
public:
    TAbstractRigidJointNode(const std::string& nodeName, const std::string& baseUrl);
};

class TBallJointNode : public TAbstractRigidJointNode {
    X3D_NODE_CLASS(TBallJointNode)
public:
    explicit TBallJointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TCollidableOffsetNode : public TAbstractNBodyCollidableNode {
    X3D_NODE_CLASS(TCollidableOffsetNode)
public:
    explicit TCollidableOffsetNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TCollidableShapeNode : public TAbstractNBodyCollidableNode {
    X3D_NODE_CLASS(TCollidableShapeNode)
public:
    explicit TCollidableShapeNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TCollisionCollectionNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TCollisionCollectionNode)
public:
    explicit TCollisionCollectionNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TCollisionSensorNode : public TAbstractSensorNode {
    X3D_NODE_CLASS(TCollisionSensorNode)
public:
    explicit TCollisionSensorNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TCollisionSpaceNode : public TAbstractNBodyCollisionSpaceNode {
    X3D_NODE_CLASS(TCollisionSpaceNode)
public:
    explicit TCollisionSpaceNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TContactNode : public TAbstractNode {
    X3D_NODE_CLASS(TContactNode)
public:
    explicit TContactNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TDoubleAxisHingeJointNode : public TAbstractRigidJointNode {
    X3D_NODE_CLASS(TDoubleAxisHingeJointNode)
public:
    explicit TDoubleAxisHingeJointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TMotorJointNode : public TAbstractRigidJointNode {
    X3D_NODE_CLASS(TMotorJointNode)
public:
    explicit TMotorJointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TRigidBodyCollectionNode : public TAbstractChildNode {
    X3D_NODE_CLASS(TRigidBodyCollectionNode)
public:
    explicit TRigidBodyCollectionNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TSingleAxisHingeJointNode : public TAbstractRigidJointNode {
    X3D_NODE_CLASS(TSingleAxisHingeJointNode)
public:
    explicit TSingleAxisHingeJointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TSliderJointNode : public TAbstractRigidJointNode {
    X3D_NODE_CLASS(TSliderJointNode)
public:
    explicit TSliderJointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

class TUniversalJointNode : public TAbstractRigidJointNode {
    X3D_NODE_CLASS(TUniversalJointNode)
public:
    explicit TUniversalJointNode(const std::string& nodeName = "", const std::string& baseUrl = "");
};

// BallJoint, CollidableOffset, CollidableShape, CollisionCollection,
// CollisionSensor, CollisionSpace, Contact, DoubleAxisHingeJoint, MotorJoint,
// RigidBody, RigidBodyCollection, SingleAxisHingeJoint, SliderJoint,
// UniversalJoint.
void RegisterRigidBodyPhysicsNodes(TNodesManager& manager);
