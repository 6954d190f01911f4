#include "viewer/engine/x3d/nodes/x3d_rigid_body_nodes.h"

#include "viewer/engine/x3d/fields/x3d_field_rows.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

namespace {

constexpr TX3DNodeClass RigidBodyGeometryClasses[] = {&TAbstractNBodyCollidableNode::ClassInfo};
constexpr TX3DNodeClass RigidBodyMassDensityModelClasses[] = {&TSphereNode::ClassInfo, &TBoxNode::ClassInfo,
                                                              &TConeNode::ClassInfo};
constexpr TX3DNodeClass AbstractRigidJointBody1Classes[] = {&TRigidBodyNode::ClassInfo};
constexpr TX3DNodeClass AbstractRigidJointBody2Classes[] = {&TRigidBodyNode::ClassInfo};
constexpr TX3DNodeClass CollidableOffsetCollidableClasses[] = {&TAbstractNBodyCollidableNode::ClassInfo};
constexpr TX3DNodeClass CollidableShapeShapeClasses[] = {&TShapeNode::ClassInfo};
constexpr TX3DNodeClass CollisionCollectionCollidablesClasses[] = {&TAbstractNBodyCollisionSpaceNode::ClassInfo,
                                                                   &TAbstractNBodyCollidableNode::ClassInfo};
constexpr TX3DNodeClass CollisionSensorColliderClasses[] = {&TCollisionCollectionNode::ClassInfo};
constexpr TX3DNodeClass CollisionSpaceCollidablesClasses[] = {&TAbstractNBodyCollisionSpaceNode::ClassInfo,
                                                              &TAbstractNBodyCollidableNode::ClassInfo};
constexpr TX3DNodeClass ContactBody1Classes[] = {&TRigidBodyNode::ClassInfo};
constexpr TX3DNodeClass ContactBody2Classes[] = {&TRigidBodyNode::ClassInfo};
constexpr TX3DNodeClass ContactGeometry1Classes[] = {&TAbstractNBodyCollidableNode::ClassInfo};
constexpr TX3DNodeClass ContactGeometry2Classes[] = {&TAbstractNBodyCollidableNode::ClassInfo};
constexpr TX3DNodeClass RigidBodyCollectionBodiesClasses[] = {&TRigidBodyNode::ClassInfo};
constexpr TX3DNodeClass RigidBodyCollectionJointsClasses[] = {&TAbstractRigidJointNode::ClassInfo};
constexpr TX3DNodeClass RigidBodyCollectionColliderClasses[] = {&TCollisionCollectionNode::ClassInfo};

constexpr TX3DFieldDescriptor AbstractNBodyCollidableNodeFields[] = {
    Row("enabled", &TSFBool::ClassInfo, "TRUE"),           Row("rotation", &TSFRotation::ClassInfo, "0 0 1 0"),
    Row("translation", &TSFVec3f::ClassInfo, "0 0 0"),     InitRow("bboxCenter", &TSFVec3f::ClassInfo, "0 0 0"),
    InitRow("bboxSize", &TSFVec3f::ClassInfo, "-1 -1 -1"),
};

constexpr TX3DFieldDescriptor AbstractNBodyCollisionSpaceNodeFields[] = {
    Row("enabled", &TSFBool::ClassInfo, "TRUE"),
    InitRow("bboxCenter", &TSFVec3f::ClassInfo, "0 0 0"),
    InitRow("bboxSize", &TSFVec3f::ClassInfo, "-1 -1 -1"),
};

constexpr TX3DFieldDescriptor RigidBodyNodeFields[] = {
    Row("angularDampingFactor", &TSFFloat::ClassInfo, "0.001"),
    Row("angularVelocity", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("autoDamp", &TSFBool::ClassInfo, "FALSE"),
    Row("autoDisable", &TSFBool::ClassInfo, "FALSE"),
    Row("centerOfMass", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("disableAngularSpeed", &TSFFloat::ClassInfo, "0"),
    Row("disableLinearSpeed", &TSFFloat::ClassInfo, "0"),
    Row("disableTime", &TSFFloat::ClassInfo, "0"),
    Row("enabled", &TSFBool::ClassInfo, "TRUE"),
    Row("finiteRotationAxis", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("fixed", &TSFBool::ClassInfo, "FALSE"),
    Row("forces", &TMFVec3f::ClassInfo),
    NodeRow("geometry", &TMFNode::ClassInfo, RigidBodyGeometryClasses),
    Row("inertia", &TSFMatrix3f::ClassInfo, "1 0 0 0 1 0 0 0 1"),
    Row("linearDampingFactor", &TSFFloat::ClassInfo, "0.001"),
    Row("linearVelocity", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("mass", &TSFFloat::ClassInfo, "1"),
    NodeRow("massDensityModel", &TSFNode::ClassInfo, RigidBodyMassDensityModelClasses),
    Row("orientation", &TSFRotation::ClassInfo, "0 0 1 0"),
    Row("position", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("torques", &TMFVec3f::ClassInfo),
    Row("useFiniteRotation", &TSFBool::ClassInfo, "FALSE"),
    Row("useGlobalGravity", &TSFBool::ClassInfo, "TRUE"),
};

constexpr TX3DFieldDescriptor AbstractRigidJointNodeFields[] = {
    NodeRow("body1", &TSFNode::ClassInfo, AbstractRigidJointBody1Classes),
    NodeRow("body2", &TSFNode::ClassInfo, AbstractRigidJointBody2Classes),
    Row("forceOutput", &TMFString::ClassInfo, "[\"NONE\"]"),
};

constexpr TX3DFieldDescriptor BallJointNodeFields[] = {
    Row("anchorPoint", &TSFVec3f::ClassInfo, "0 0 0"),
    OutRow("body1AnchorPoint", &TSFVec3f::ClassInfo),
    OutRow("body2AnchorPoint", &TSFVec3f::ClassInfo),
};

constexpr TX3DFieldDescriptor CollidableOffsetNodeFields[] = {
    NodeRow("collidable", &TSFNode::ClassInfo, CollidableOffsetCollidableClasses, atInitializeOnly),
};

constexpr TX3DFieldDescriptor CollidableShapeNodeFields[] = {
    NodeRow("shape", &TSFNode::ClassInfo, CollidableShapeShapeClasses, atInitializeOnly),
};

constexpr TX3DFieldDescriptor CollisionCollectionNodeFields[] = {
    Row("appliedParameters", &TMFString::ClassInfo, "[\"BOUNCE\"]"),
    Row("bounce", &TSFFloat::ClassInfo, "0"),
    NodeRow("collidables", &TMFNode::ClassInfo, CollisionCollectionCollidablesClasses),
    Row("enabled", &TSFBool::ClassInfo, "TRUE"),
    Row("frictionCoefficients", &TSFVec2f::ClassInfo, "0 0"),
    Row("minBounceSpeed", &TSFFloat::ClassInfo, "0.1"),
    Row("slipFactors", &TSFVec2f::ClassInfo, "0 0"),
    Row("softnessConstantForceMix", &TSFFloat::ClassInfo, "0.0001"),
    Row("softnessErrorCorrection", &TSFFloat::ClassInfo, "0.8"),
    Row("surfaceSpeed", &TSFVec2f::ClassInfo, "0 0"),
};

constexpr TX3DFieldDescriptor CollisionSensorNodeFields[] = {
    NodeRow("collider", &TSFNode::ClassInfo, CollisionSensorColliderClasses),
    OutRow("intersections", &TMFNode::ClassInfo),
    OutRow("contacts", &TMFNode::ClassInfo),
};

constexpr TX3DFieldDescriptor CollisionSpaceNodeFields[] = {
    NodeRow("collidables", &TMFNode::ClassInfo, CollisionSpaceCollidablesClasses),
    Row("useGeometry", &TSFBool::ClassInfo, "FALSE"),
};

constexpr TX3DFieldDescriptor ContactNodeFields[] = {
    Row("appliedParameters", &TMFString::ClassInfo, "[\"BOUNCE\"]"),
    NodeRow("body1", &TSFNode::ClassInfo, ContactBody1Classes),
    NodeRow("body2", &TSFNode::ClassInfo, ContactBody2Classes),
    Row("bounce", &TSFFloat::ClassInfo, "0"),
    Row("contactNormal", &TSFVec3f::ClassInfo, "0 1 0"),
    Row("depth", &TSFFloat::ClassInfo, "0"),
    Row("frictionCoefficients", &TSFVec2f::ClassInfo, "0 0"),
    Row("frictionDirection", &TSFVec3f::ClassInfo, "0 1 0"),
    NodeRow("geometry1", &TSFNode::ClassInfo, ContactGeometry1Classes),
    NodeRow("geometry2", &TSFNode::ClassInfo, ContactGeometry2Classes),
    Row("minbounceSpeed", &TSFFloat::ClassInfo, "0"),
    Row("position", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("slipCoefficients", &TSFVec2f::ClassInfo, "0 0"),
    Row("softnessConstantForceMix", &TSFFloat::ClassInfo, "0.0001"),
    Row("softnessErrorCorrection", &TSFFloat::ClassInfo, "0.8"),
    Row("surfaceSpeed", &TSFVec2f::ClassInfo, "0 0"),
};

constexpr TX3DFieldDescriptor DoubleAxisHingeJointNodeFields[] = {
    Row("anchorPoint", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("axis1", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("axis2", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("desiredAngularVelocity1", &TSFFloat::ClassInfo, "0"),
    Row("desiredAngularVelocity2", &TSFFloat::ClassInfo, "0"),
    Row("maxAngle1", &TSFFloat::ClassInfo, "3.1415927"),
    Row("maxTorque1", &TSFFloat::ClassInfo, "0"),
    Row("maxTorque2", &TSFFloat::ClassInfo, "0"),
    Row("minAngle1", &TSFFloat::ClassInfo, "-3.1415927"),
    Row("stopBounce1", &TSFFloat::ClassInfo, "0"),
    Row("stopConstantForceMix1", &TSFFloat::ClassInfo, "0.001"),
    Row("stopErrorCorrection1", &TSFFloat::ClassInfo, "0.8"),
    Row("suspensionErrorCorrection", &TSFFloat::ClassInfo, "0.8"),
    Row("suspensionForce", &TSFFloat::ClassInfo, "0"),
    OutRow("body1AnchorPoint", &TSFVec3f::ClassInfo),
    OutRow("body1Axis", &TSFVec3f::ClassInfo),
    OutRow("body2AnchorPoint", &TSFVec3f::ClassInfo),
    OutRow("body2Axis", &TSFVec3f::ClassInfo),
    OutRow("hinge1Angle", &TSFFloat::ClassInfo),
    OutRow("hinge1AngleRate", &TSFFloat::ClassInfo),
    OutRow("hinge2Angle", &TSFFloat::ClassInfo),
    OutRow("hinge2AngleRate", &TSFFloat::ClassInfo),
};

constexpr TX3DFieldDescriptor MotorJointNodeFields[] = {
    Row("axis1Angle", &TSFFloat::ClassInfo, "0"),      Row("axis1Torque", &TSFFloat::ClassInfo, "0"),
    Row("axis2Angle", &TSFFloat::ClassInfo, "0"),      Row("axis2Torque", &TSFFloat::ClassInfo, "0"),
    Row("axis3Angle", &TSFFloat::ClassInfo, "0"),      Row("axis3Torque", &TSFFloat::ClassInfo, "0"),
    Row("enabledAxes", &TSFInt32::ClassInfo, "1"),     Row("motor1Axis", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("motor2Axis", &TSFVec3f::ClassInfo, "0 0 0"),  Row("motor3Axis", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("stop1Bounce", &TSFFloat::ClassInfo, "0"),     Row("stop1ErrorCorrection", &TSFFloat::ClassInfo, "0.8"),
    Row("stop2Bounce", &TSFFloat::ClassInfo, "0"),     Row("stop2ErrorCorrection", &TSFFloat::ClassInfo, "0.8"),
    Row("stop3Bounce", &TSFFloat::ClassInfo, "0"),     Row("stop3ErrorCorrection", &TSFFloat::ClassInfo, "0.8"),
    OutRow("motor1Angle", &TSFFloat::ClassInfo),       OutRow("motor1AngleRate", &TSFFloat::ClassInfo),
    OutRow("motor2Angle", &TSFFloat::ClassInfo),       OutRow("motor2AngleRate", &TSFFloat::ClassInfo),
    OutRow("motor3Angle", &TSFFloat::ClassInfo),       OutRow("motor3AngleRate", &TSFFloat::ClassInfo),
    InitRow("autoCalc", &TSFBool::ClassInfo, "FALSE"),
};

constexpr TX3DFieldDescriptor RigidBodyCollectionNodeFields[] = {
    InRow("set_contacts", &TMFNode::ClassInfo),
    Row("autoDisable", &TSFBool::ClassInfo, "FALSE"),
    NodeRow("bodies", &TMFNode::ClassInfo, RigidBodyCollectionBodiesClasses),
    Row("constantForceMix", &TSFFloat::ClassInfo, "0.0001"),
    Row("contactSurfaceThickness", &TSFFloat::ClassInfo, "0"),
    Row("disableAngularSpeed", &TSFFloat::ClassInfo, "0"),
    Row("disableLinearSpeed", &TSFFloat::ClassInfo, "0"),
    Row("disableTime", &TSFFloat::ClassInfo, "0"),
    Row("enabled", &TSFBool::ClassInfo, "TRUE"),
    Row("errorCorrection", &TSFFloat::ClassInfo, "0.8"),
    Row("gravity", &TSFVec3f::ClassInfo, "0 -9.8 0"),
    Row("iterations", &TSFInt32::ClassInfo, "10"),
    NodeRow("joints", &TMFNode::ClassInfo, RigidBodyCollectionJointsClasses),
    Row("maxCorrectionSpeed", &TSFFloat::ClassInfo, "-1"),
    Row("preferAccuracy", &TSFBool::ClassInfo, "FALSE"),
    NodeRow("collider", &TSFNode::ClassInfo, RigidBodyCollectionColliderClasses, atInitializeOnly),
};

constexpr TX3DFieldDescriptor SingleAxisHingeJointNodeFields[] = {
    Row("anchorPoint", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("axis", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("maxAngle", &TSFFloat::ClassInfo, "3.1415927"),
    Row("minAngle", &TSFFloat::ClassInfo, "-3.1415927"),
    Row("stopBounce", &TSFFloat::ClassInfo, "0"),
    Row("stopErrorCorrection", &TSFFloat::ClassInfo, "0.8"),
    OutRow("angle", &TSFFloat::ClassInfo),
    OutRow("angleRate", &TSFFloat::ClassInfo),
    OutRow("body1AnchorPoint", &TSFVec3f::ClassInfo),
    OutRow("body2AnchorPoint", &TSFVec3f::ClassInfo),
};

constexpr TX3DFieldDescriptor SliderJointNodeFields[] = {
    Row("axis", &TSFVec3f::ClassInfo, "0 1 0"),      Row("maxSeparation", &TSFFloat::ClassInfo, "1"),
    Row("minSeparation", &TSFFloat::ClassInfo, "0"), Row("sliderForce", &TSFFloat::ClassInfo, "0"),
    Row("stopBounce", &TSFFloat::ClassInfo, "0"),    Row("stopErrorCorrection", &TSFFloat::ClassInfo, "1"),
    OutRow("separation", &TSFFloat::ClassInfo),      OutRow("separationRate", &TSFFloat::ClassInfo),
};

constexpr TX3DFieldDescriptor UniversalJointNodeFields[] = {
    Row("anchorPoint", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("axis1", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("axis2", &TSFVec3f::ClassInfo, "0 0 0"),
    Row("stopBounce1", &TSFFloat::ClassInfo, "0"),
    Row("stop1ErrorCorrection", &TSFFloat::ClassInfo, "0.8"),
    Row("stop2Bounce", &TSFFloat::ClassInfo, "0"),
    Row("stop2ErrorCorrection", &TSFFloat::ClassInfo, "0.8"),
    OutRow("body1AnchorPoint", &TSFVec3f::ClassInfo),
    OutRow("body1Axis", &TSFVec3f::ClassInfo),
    OutRow("body2AnchorPoint", &TSFVec3f::ClassInfo),
    OutRow("body2Axis", &TSFVec3f::ClassInfo),
};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractNBodyCollidableNode, TAbstractChildNode, .Fields = AbstractNBodyCollidableNodeFields);
X3D_ABSTRACT_CLASS(TAbstractNBodyCollisionSpaceNode, TAbstractNode, .Fields = AbstractNBodyCollisionSpaceNodeFields);
X3D_COMPONENT_CLASS(TRigidBodyNode, TAbstractNode, "RigidBody", RigidBodyNodeFields, UrnsX3D);
X3D_ABSTRACT_CLASS(TAbstractRigidJointNode, TAbstractNode, .Fields = AbstractRigidJointNodeFields);
X3D_COMPONENT_CLASS(TBallJointNode, TAbstractRigidJointNode, "BallJoint", BallJointNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TCollidableOffsetNode, TAbstractNBodyCollidableNode, "CollidableOffset", CollidableOffsetNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TCollidableShapeNode, TAbstractNBodyCollidableNode, "CollidableShape", CollidableShapeNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TCollisionCollectionNode, TAbstractChildNode, "CollisionCollection", CollisionCollectionNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TCollisionSensorNode, TAbstractSensorNode, "CollisionSensor", CollisionSensorNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TCollisionSpaceNode, TAbstractNBodyCollisionSpaceNode, "CollisionSpace", CollisionSpaceNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TContactNode, TAbstractNode, "Contact", ContactNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TDoubleAxisHingeJointNode, TAbstractRigidJointNode, "DoubleAxisHingeJoint",
                    DoubleAxisHingeJointNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TMotorJointNode, TAbstractRigidJointNode, "MotorJoint", MotorJointNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TRigidBodyCollectionNode, TAbstractChildNode, "RigidBodyCollection", RigidBodyCollectionNodeFields,
                    UrnsX3D);
X3D_COMPONENT_CLASS(TSingleAxisHingeJointNode, TAbstractRigidJointNode, "SingleAxisHingeJoint",
                    SingleAxisHingeJointNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TSliderJointNode, TAbstractRigidJointNode, "SliderJoint", SliderJointNodeFields, UrnsX3D);
X3D_COMPONENT_CLASS(TUniversalJointNode, TAbstractRigidJointNode, "UniversalJoint", UniversalJointNodeFields, UrnsX3D);

void RegisterRigidBodyPhysicsNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses(
        {&TBallJointNode::ClassInfo, &TCollidableOffsetNode::ClassInfo, &TCollidableShapeNode::ClassInfo,
         &TCollisionCollectionNode::ClassInfo, &TCollisionSensorNode::ClassInfo, &TCollisionSpaceNode::ClassInfo,
         &TContactNode::ClassInfo, &TDoubleAxisHingeJointNode::ClassInfo, &TMotorJointNode::ClassInfo,
         &TRigidBodyNode::ClassInfo, &TRigidBodyCollectionNode::ClassInfo, &TSingleAxisHingeJointNode::ClassInfo,
         &TSliderJointNode::ClassInfo, &TUniversalJointNode::ClassInfo});
}

TAbstractNBodyCollidableNode::TAbstractNBodyCollidableNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TAbstractNBodyCollisionSpaceNode::TAbstractNBodyCollisionSpaceNode(const std::string& nodeName,
                                                                   const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
}

TRigidBodyNode::TRigidBodyNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "bodies";
}

TAbstractRigidJointNode::TAbstractRigidJointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "joints";
}

TBallJointNode::TBallJointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractRigidJointNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "joints";
}

TCollidableOffsetNode::TCollidableOffsetNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNBodyCollidableNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TCollidableShapeNode::TCollidableShapeNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNBodyCollidableNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TCollisionCollectionNode::TCollisionCollectionNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TCollisionSensorNode::TCollisionSensorNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractSensorNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TCollisionSpaceNode::TCollisionSpaceNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNBodyCollisionSpaceNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TContactNode::TContactNode(const std::string& nodeName, const std::string& baseUrl) : TAbstractNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TDoubleAxisHingeJointNode::TDoubleAxisHingeJointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractRigidJointNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "joints";
}

TMotorJointNode::TMotorJointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractRigidJointNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "joints";
}

TRigidBodyCollectionNode::TRigidBodyCollectionNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractChildNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "children";
}

TSingleAxisHingeJointNode::TSingleAxisHingeJointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractRigidJointNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "joints";
}

TSliderJointNode::TSliderJointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractRigidJointNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "joints";
}

TUniversalJointNode::TUniversalJointNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractRigidJointNode(nodeName, baseUrl)
{
    CreateStoredFields(ClassInfo);
    DefaultContainerField = "joints";
}
