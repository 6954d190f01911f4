// The prototype declarations of a scene: one per library number and one per prototype
// file of an object's own, each once per scene.

#include "tests/objects/objects_test_support.h"
#include "tests/objects/vrml_test_support.h"

namespace mirvale_test {
namespace {

class VrmlPrototypeTest : public PartTest {
protected:
    std::string Declare(std::vector<CPlPart>& parts, const CPlStringW& folder = CPlStringW())
    {
        MemoryStream out;
        for (const CPlPart& part : parts)
            part.DeclareVrmlPrototypes(out.File(), u"lib/library.wrl#", folder, state);
        return out.Text();
    }
    std::string Name(const CPlPart& part, const CPlStringW& folder = CPlStringW())
    {
        MemoryStream out;
        return part.VrmlPrototypeName(out.File(), u"lib/library.wrl#", folder, state);
    }
    CPlPart Imported(const std::string& file, const char16_t* prototype)
    {
        CPlPart part = ScenePart(EPlPartType::Imported, 0, 0, 100, 100, 100);
        part.WrlProto = Wide(file);
        part.WrlPrototype = prototype;
        part.WrlProtoStd = true;
        return part;
    }

    CPlVrmlWriterState state;
    ScratchFolder scratch;
};

TEST_F(VrmlPrototypeTest, OneLibraryNumberIsDeclaredOncePerScene)
{
    CPlPart chair = ScenePart(EPlPartType::Library, 0, 0, 50, 50, 90);
    chair.LibObjID = 25;
    std::vector<CPlPart> parts(10, chair);
    EXPECT_EQ(Declare(parts),
              "EXTERNPROTO LibraryObject25 [field SFNode appearance] \"lib/library.wrl#LibraryObject25\"\r\n");
    EXPECT_EQ(Name(chair), "LibraryObject25");
    state.ResetVrmlWriterState();
    EXPECT_EQ(CountOf(Declare(parts), "EXTERNPROTO"), 1u);
}

TEST_F(VrmlPrototypeTest, ObjectsWithoutLibraryPrototypeDeclareNothing)
{
    CPlPart rectangle = ScenePart(EPlPartType::Rectangle, 0, 0, 50, 50, 90);
    CPlPart beyond = ScenePart(EPlPartType::Library, 0, 0, 50, 50, 90);
    beyond.LibObjID = 1200;
    CPlPart door = ScenePart(EPlPartType::Door, 0, 0, 80, 10, 200);
    CPlPart sliding = ScenePart(EPlPartType::Library, 0, 0, 80, 10, 200);
    sliding.LibObjID = 195;
    CPlPart label = ScenePart(EPlPartType::Label, 0, 0, 80, 10, 200);
    label.LibObjID = 30;
    std::vector<CPlPart> parts{rectangle, beyond, door, sliding, label};
    EXPECT_EQ(Declare(parts), "");
    EXPECT_EQ(Name(rectangle), "Rectangle");
    EXPECT_EQ(Name(beyond), "LibraryObject1200");
}

TEST_F(VrmlPrototypeTest, ComplexObjectDeclaresForItsMembers)
{
    CPlPart group = ScenePart(EPlPartType::Complex, 0, 0, 100, 100, 100);
    CPlPart member = ScenePart(EPlPartType::Library, 0, 0, 500, 500, 500);
    member.LibObjID = 40;
    group.SubParts = {member, member};
    group.SubParts[1].LibObjID = 41;
    std::vector<CPlPart> parts{group};
    const std::string text = Declare(parts);
    EXPECT_EQ(CountOf(text, "EXTERNPROTO"), 2u);
    EXPECT_NE(text.find("LibraryObject41 "), std::string::npos);
}

TEST_F(VrmlPrototypeTest, FrontOfItsOwnAndPlainPrototypesDeclareTheirFields)
{
    CPlPart fronted = ScenePart(EPlPartType::Library, 0, 0, 50, 50, 90);
    fronted.LibObjID = 21;
    CPlPart own = Imported("/models/lamp.wrl", u"");
    own.WrlProtoStd = false;
    std::vector<CPlPart> parts{fronted, own};
    EXPECT_EQ(Declare(parts),
              "EXTERNPROTO LibraryObject21 [field SFNode appearance field SFNode appearanceFront] "
              "\"lib/library.wrl#LibraryObject21\"\r\n"
              "EXTERNPROTO Imported1 [] \"file:///models/lamp.wrl\"\r\n");
}

TEST_F(VrmlPrototypeTest, OwnPrototypesAreNumberedPerFileAndName)
{
    std::vector<CPlPart> parts{Imported("/models/set.wrl", u"Chair"), Imported("/models/set.wrl", u"Table"),
                               Imported("/models/set.wrl", u"Chair")};
    EXPECT_EQ(Declare(parts),
              "EXTERNPROTO Imported1 [field SFNode appearance] \"file:///models/set.wrl#Chair\"\r\n"
              "EXTERNPROTO Imported2 [field SFNode appearance] \"file:///models/set.wrl#Table\"\r\n");
    EXPECT_EQ(Name(parts[2]), "Imported1");
    EXPECT_EQ(Name(parts[1]), "Imported2");
}

TEST_F(VrmlPrototypeTest, CraftedNamesAndPathsCannotAddNodes)
{
    std::vector<CPlPart> parts{Imported("/models/a\"] Shape {}\\.wrl", u"Chair"),
                               Imported("/models/b.wrl", u"X\" ] Transform {")};
    EXPECT_EQ(Declare(parts),
              "EXTERNPROTO Imported1 [field SFNode appearance] \"file:///models/a\\\"] Shape {}\\\\.wrl#Chair\"\r\n"
              "EXTERNPROTO Imported2 [field SFNode appearance] \"file:///models/b.wrl\"\r\n");
}

TEST_F(VrmlPrototypeTest, OwnPrototypeFileIsCopiedIntoTheExportFolderUnderADistinctName)
{
    ASSERT_TRUE(scratch.Ok());
    std::filesystem::create_directories(scratch / "one");
    std::filesystem::create_directories(scratch / "two");
    std::filesystem::create_directories(scratch / "textures");
    const std::string first = scratch.Write("one/lamp.wrl", "#VRML V2.0 utf8 one");
    const std::string second = scratch.Write("two/lamp.wrl", "#VRML V2.0 utf8 two");
    std::vector<CPlPart> parts{Imported(first, u"Lamp"), Imported(second, u""), Imported(scratch / "none.wrl", u"")};
    EXPECT_EQ(Declare(parts, Wide(scratch / "textures")),
              "EXTERNPROTO Imported1 [field SFNode appearance] \"textures/lamp.wrl#Lamp\"\r\n"
              "EXTERNPROTO Imported2 [field SFNode appearance] \"textures/lamp_2.wrl\"\r\n"
              "EXTERNPROTO Imported3 [field SFNode appearance] \"file://"
                  + (scratch / "none.wrl") + "\"\r\n");
    EXPECT_EQ(ReadBytes(scratch / "textures/lamp.wrl"), "#VRML V2.0 utf8 one");
    EXPECT_EQ(ReadBytes(scratch / "textures/lamp_2.wrl"), "#VRML V2.0 utf8 two");
}

}  // namespace
}  // namespace mirvale_test
