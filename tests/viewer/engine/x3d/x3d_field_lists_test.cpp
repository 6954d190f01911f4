#include "viewer/engine/x3d/fields/x3d_field_lists.h"

#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The registry read back: every registered type name in order, the class
// it gives, the class a field made from it reports, and its parent class.
TEST(X3DFieldsManager, RegistryHoldsEveryFieldClassByTypeName)
{
    struct TRow {
        const char* Type;
        const char* Class;
        const char* Parent;
    } rows[] = {
        {"SFBitMask", "TSFBitMask", "TX3DSingleField"},
        {"SFEnum", "TSFEnum", "TX3DSingleField"},
        {"SFBool", "TSFBool", "TX3DSingleField"},
        {"MFBool", "TMFBool", "TX3DSimpleMultField"},
        {"SFFloat", "TSFFloat", "TX3DSingleField"},
        {"MFFloat", "TMFFloat", "TX3DSimpleMultField"},
        {"SFImage", "TSFImage", "TX3DSingleField"},
        {"SFLong", "TSFLong", "TX3DSingleField"},
        {"MFLong", "TMFLong", "TX3DSimpleMultField"},
        {"SFInt32", "TSFInt32", "TSFLong"},
        {"MFInt32", "TMFInt32", "TMFLong"},
        {"SFMatrix3f", "TSFMatrix3f", "TX3DSingleField"},
        {"MFMatrix3f", "TMFMatrix3f", "TX3DSimpleMultField"},
        {"SFMatrix", "TSFMatrix", "TSFMatrix4f"},
        {"SFMatrix3d", "TSFMatrix3d", "TX3DSingleField"},
        {"MFMatrix3d", "TMFMatrix3d", "TX3DSimpleMultField"},
        {"SFMatrix4f", "TSFMatrix4f", "TX3DSingleField"},
        {"MFMatrix4f", "TMFMatrix4f", "TX3DSimpleMultField"},
        {"SFMatrix4d", "TSFMatrix4d", "TX3DSingleField"},
        {"MFMatrix4d", "TMFMatrix4d", "TX3DSimpleMultField"},
        {"SFRotation", "TSFRotation", "TX3DSingleField"},
        {"MFRotation", "TMFRotation", "TX3DSimpleMultField"},
        {"SFString", "TSFString", "TX3DSingleField"},
        {"MFString", "TMFString", "TX3DSimpleMultField"},
        {"SFDouble", "TSFDouble", "TX3DSingleField"},
        {"MFDouble", "TMFDouble", "TX3DSimpleMultField"},
        {"SFTime", "TSFTime", "TSFDouble"},
        {"MFTime", "TMFTime", "TMFDouble"},
        {"SFVec2f", "TSFVec2f", "TX3DSingleField"},
        {"MFVec2f", "TMFVec2f", "TX3DSimpleMultField"},
        {"SFVec3f", "TSFVec3f", "TX3DSingleField"},
        {"MFVec3f", "TMFVec3f", "TX3DSimpleMultField"},
        {"SFColor", "TSFColor", "TSFVec3f"},
        {"MFColor", "TMFColor", "TMFVec3f"},
        {"SFVec4f", "TSFVec4f", "TX3DSingleField"},
        {"MFVec4f", "TMFVec4f", "TX3DSimpleMultField"},
        {"SFVec2d", "TSFVec2d", "TX3DSingleField"},
        {"MFVec2d", "TMFVec2d", "TX3DSimpleMultField"},
        {"SFVec3d", "TSFVec3d", "TX3DSingleField"},
        {"MFVec3d", "TMFVec3d", "TX3DSimpleMultField"},
        {"SFVec4d", "TSFVec4d", "TX3DSingleField"},
        {"MFVec4d", "TMFVec4d", "TX3DSimpleMultField"},
        {"SFColorRGBA", "TSFColorRGBA", "TSFVec4f"},
        {"MFColorRGBA", "TMFColorRGBA", "TMFVec4f"},
    };
    ASSERT_EQ(std::size(rows), 44u);
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Type);
        TX3DFieldClass c = FieldsManagerInstance().X3DTypeToClass(row.Type);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->ClassName, row.Class);
        ASSERT_NE(c->Parent, nullptr);
        EXPECT_STREQ(c->Parent->ClassName, row.Parent);
        EXPECT_TRUE(c->InheritsFrom(&TX3DField::ClassInfo));

        std::unique_ptr<TX3DField> field(c->CreateUndefined(nullptr, "f", true));
        EXPECT_EQ(field->FieldClass(), c);
        EXPECT_EQ(field->X3DType(), row.Type);
        EXPECT_STREQ(field->ClassName(), row.Class);
        EXPECT_FALSE(field->EqualsDefaultValue());
        // Its events carry values of the field's class (SFMatrix shares the events of SFMatrix4f).
        EXPECT_EQ(field->EventIn()->FieldClass(), std::string(row.Type) == "SFMatrix" ? &TSFMatrix4f::ClassInfo : c);
        const bool multiple = std::string(row.Type)[0] == 'M';
        EXPECT_EQ(dynamic_cast<TX3DSimpleMultField*>(field.get()) != nullptr, multiple);
    }
}

TEST(X3DFieldsManager, LookupIsExactAndKnowsTheNodeTypes)
{
    EXPECT_EQ(FieldsManagerInstance().X3DTypeToClass("SFVec3f"), &TSFVec3f::ClassInfo);
    EXPECT_EQ(FieldsManagerInstance().X3DTypeToClass("SFNode"), &TSFNode::ClassInfo);
    EXPECT_EQ(FieldsManagerInstance().X3DTypeToClass("MFNode"), &TMFNode::ClassInfo);
    for (const char* name : {"sfvec3f", "XFAny", "sfnode", ""})
        EXPECT_EQ(FieldsManagerInstance().X3DTypeToClass(name), nullptr) << name;
    EXPECT_TRUE(TSFColor::ClassInfo.InheritsFrom(&TSFVec3f::ClassInfo));
    EXPECT_FALSE(TSFVec3f::ClassInfo.InheritsFrom(&TSFColor::ClassInfo));
    EXPECT_THROW(TX3DField::ClassInfo.CreateUndefined(nullptr, "x", false), EInternalError);
}

TEST(X3DFieldsManager, FirstRegistrationOfANameWins)
{
    const TX3DFieldClassInfo impostor = {"SFVec3f", "TImpostor",          &TX3DSingleField::ClassInfo,
                                         nullptr,   &CreatePlainX3DEvent, nullptr};
    TX3DFieldsManager manager;
    manager.RegisterClasses({&TSFVec3f::ClassInfo, &impostor, &TSFBool::ClassInfo});
    EXPECT_EQ(manager.X3DTypeToClass("SFVec3f"), &TSFVec3f::ClassInfo);
    EXPECT_EQ(manager.X3DTypeToClass("SFBool"), &TSFBool::ClassInfo);
    EXPECT_EQ(manager.X3DTypeToClass("MFBool"), nullptr);
}

TEST(X3DChangeFlags, SetsPrintTheirTextsInBitOrder)
{
    EXPECT_EQ(ChangeFlagsToStr(TX3DChanges{chGeometryNode, chCoordPoints}), "[Coordinate,Geometry]");
    EXPECT_EQ(ChangeFlagsToStr(TX3DChanges{}), "[]");
    EXPECT_EQ(ChangeFlagsToStr(TX3DChanges{chRedrawGeometry, chShadowMapSetup}), "[Visible Geometry,Shadow maps]");
    EXPECT_STREQ(X3DChangeFlagText(chOldStateNode), "VRML 1.0 State (but not affecting geometry or Coordinate)");
    EXPECT_STREQ(X3DChangeFlagText(chDragSensorSwitch), "X3DDragSensorNode.enabled");
    EXPECT_STREQ(X3DChangeFlagText(chSceneStructure), "Everything");

    TX3DChanges changes{chTransform};
    changes.Include(chCamera);
    changes.Exclude(chTransform);
    EXPECT_TRUE(changes.Contains(chCamera));
    EXPECT_FALSE(changes.Contains(chTransform));
    EXPECT_TRUE((changes + TX3DChanges{chShadowMapSetup}).Contains(chShadowMapSetup));
}

namespace {

struct TListener {
    void Receive(TX3DEvent*, const TX3DField&, const TX3DTime&) { }
};

}  // namespace

TEST(X3DEventReceiveList, HandlersAreTheSameOnlyWithTheSameObject)
{
    TListener first, second;
    TX3DEventReceiveList list;
    list.Add(MakeEventReceive<TListener, &TListener::Receive>(&first));
    EXPECT_EQ(list.IndexOf(MakeEventReceive<TListener, &TListener::Receive>(&second)), -1);
    EXPECT_EQ(list.IndexOf(MakeEventReceive<TListener, &TListener::Receive>(&first)), 0);
    EXPECT_EQ(list.Remove(MakeEventReceive<TListener, &TListener::Receive>(&second)), -1);
    EXPECT_EQ(list.Remove(MakeEventReceive<TListener, &TListener::Receive>(&first)), 0);
    EXPECT_EQ(list.Count(), 0);
}
