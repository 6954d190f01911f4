// The transport copy: the folder check, the copied files and the rewritten references,
// read back by opening the copy.

#include <filesystem>
#include <fstream>

#include "project/floor.h"
#include "project/project.h"
#include "output/transport_export.h"
#include "tests/core/core_test_support.h"

namespace mirvale_test {
namespace {

class TransportExport : public CoreTest {
protected:
    std::string File(const std::string& name, const std::string& content)
    {
        const std::string path = root / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    CPlPart& Part(int index) { return Floor().Parts[index]; }
    EPlTransportResult Export(const std::string& folder, const CPlStringW& projectPath = CPlStringW())
    {
        return ExportForTransport(core->m_project, projectPath, Wide(folder), helper);
    }
};

TEST_F(TransportExport, RefusedFoldersShowTheMessage)
{
    for (const char* folder : {"", "out*", "a?b", "a<b", "a|b", "bad\tname"}) {
        helper.boxes.clear();
        EXPECT_EQ(Export(folder), EPlTransportResult::Refused) << folder;
        ASSERT_EQ(helper.boxes.size(), 1u) << folder;
        EXPECT_EQ(helper.boxes[0].text, "Folder name contains illegal characters (/*?<>|).");
        EXPECT_EQ(helper.boxes[0].caption, "Error");
    }
}

TEST_F(TransportExport, NeverSavedProjectWithoutFilesIsProjectMvp)
{
    AddObject(EPlPartType::Rectangle, 10, 10, 50, 50);
    EXPECT_EQ(Export(root / "out/"), EPlTransportResult::Written);
    EXPECT_TRUE(std::filesystem::exists(root / "out/Project.mvp"));
    EXPECT_FALSE(std::filesystem::exists(root / "out/textures")) << "no local file, no texture folder";
    EXPECT_TRUE(helper.boxes.empty());
}

TEST_F(TransportExport, ReferencesPointAtCopiesThatTheCopyFinds)
{
    const std::string first = File("pics/a.jpg", "first picture");
    const std::string second = File("other/a.jpg", "second picture");
    const std::string sound = File("project/sounds/ring.wav", "wav");
    const int a = AddObject(EPlPartType::Rectangle, 10, 10, 50, 50);
    const int b = AddObject(EPlPartType::Rectangle, 100, 10, 50, 50);
    const int c = AddObject(EPlPartType::Rectangle, 200, 10, 50, 50);
    Part(a).AppearFill.texture = Wide(first);
    Part(b).AppearFill.texture = Wide(second);
    Part(b).FileLink = u"www.x.org";
    Part(c).AppearFill.texture = Wide(first);  // one file used twice: copied once
    Part(c).SoundClip = u"sounds/ring.wav";  // relative to the project's folder
    Part(c).OverlayTexture = Wide(root / "missing.png");
    Floor().FloorAppear.texture = Wide(second);
    const CPlStringW projectPath = Wide(root / "project/house.mvp");

    EXPECT_EQ(Export(root / "out", projectPath), EPlTransportResult::Written);

    const std::string saved = ReadBytes(root / "out/house.mvp");
    EXPECT_NE(saved.find("textures/a.jpg"), std::string::npos);
    EXPECT_NE(saved.find("textures/a_2.jpg"), std::string::npos);
    EXPECT_NE(saved.find("http://www.x.org"), std::string::npos);
    // The floor's own appearance is visited before its objects: its file keeps the name.
    EXPECT_EQ(ReadBytes(root / "out/textures/a.jpg"), "second picture");
    EXPECT_EQ(ReadBytes(root / "out/textures/a_2.jpg"), "first picture");
    EXPECT_EQ(ReadBytes(root / "out/textures/ring.wav"), "wav");

    // The open project keeps its references.
    EXPECT_EQ(Part(b).FileLink, u"www.x.org");
    EXPECT_EQ(Part(a).AppearFill.texture, Wide(first));

    CPlProject copy;
    ASSERT_TRUE(copy.Load(Wide(root / "out/house.mvp")));
    const std::vector<CPlPart>& parts = copy.Floors[0]->Parts;
    std::vector<std::string> contents;
    for (const CPlPart& part : parts)
        if (part.Present)
            contents.push_back(ReadBytes(Narrow(part.AppearFill.texture)));
    EXPECT_EQ(contents, (std::vector<std::string>{"first picture", "second picture", "first picture"}));
    EXPECT_EQ(ReadBytes(Narrow(copy.Floors[0]->FloorAppear.texture)), "second picture");
    EXPECT_EQ(copy.Floors[0]->Parts[c].OverlayTexture, Wide(root / "missing.png")) << "a missing file stays";
}

TEST_F(TransportExport, ExistingCopyIsReplacedOnlyAfterYes)
{
    const std::string picture = File("pics/a.jpg", "picture");
    AddObject(EPlPartType::Rectangle, 10, 10, 50, 50);
    Floor().Parts[0].AppearFill.texture = Wide(picture);
    File("out/Project.mvp", "old");

    helper.boxAnswers = {kPlMsgResultNo};
    EXPECT_EQ(Export(root / "out"), EPlTransportResult::Kept);
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "The page already exists in this directory.\nDo you want to overwrite it?");
    EXPECT_EQ(ReadBytes(root / "out/Project.mvp"), "old");

    helper.boxAnswers = {kPlMsgResultYes};
    EXPECT_EQ(Export(root / "out"), EPlTransportResult::Written);
    EXPECT_NE(ReadBytes(root / "out/Project.mvp"), "old");
}

TEST_F(TransportExport, ACopyThatCannotBeWrittenIsReportedAndNotCalledWritten)
{
    AddObject(EPlPartType::Rectangle, 10, 10, 50, 50);
    // A file where the folder should be: nothing can be written below it.
    File("out", "not a folder");
    EXPECT_EQ(Export(root / "out"), EPlTransportResult::Failed);
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "The project could not be written to:\n" + (root / "out/Project.mvp"));
    EXPECT_EQ(helper.boxes[0].caption, "Error");
    EXPECT_EQ(ReadBytes(root / "out"), "not a folder");
}

TEST_F(TransportExport, FilesAlreadyInPlaceAreNotCopiedOntoThemselves)
{
    // The project lives in the output folder and refers to its own texture copy.
    const std::string inPlace = File("out/textures/wood.jpg", "wood");
    AddObject(EPlPartType::Rectangle, 10, 10, 50, 50);
    Floor().Parts[0].AppearFill.texture = Wide(inPlace);
    EXPECT_EQ(Export(root / "out", Wide(root / "out/house.mvp")), EPlTransportResult::Written);
    EXPECT_EQ(ReadBytes(inPlace), "wood");
    EXPECT_NE(ReadBytes(root / "out/house.mvp").find("textures/wood.jpg"), std::string::npos);
}

}  // namespace
}  // namespace mirvale_test
