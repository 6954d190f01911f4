// Scenes that stand where the editor's export should: random bytes, an export
// cut short, an export whose prototype library is gone. The viewer's window
// says what is wrong, shows what it could read and runs on.
#include "tests/end_to_end/sample_export.h"
#include "tests/viewer/app/viewer_window_test_support.h"
#include "viewer/app/viewer_console.h"
#include "viewer/engine/extras/script/script_x3d.h"
#include "viewer/engine/view/zidari_scene.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pixels of the window's frame that differ from the frame's most frequent colour.
double ShareOfPictureNotBackground(TZidariWindow& browser)
{
    std::unique_ptr<TRGBImage> picture = browser.SaveScreen();
    std::map<std::uint32_t, std::uint32_t> colours;
    const std::uint32_t all = picture->Width() * picture->Height();
    const auto* pixels = static_cast<const std::uint8_t*>(picture->RawPixels());
    for (std::uint32_t i = 0; i < all; ++i)
        ++colours[std::uint32_t(pixels[3 * i]) << 16 | std::uint32_t(pixels[3 * i + 1]) << 8 | pixels[3 * i + 2]];
    std::uint32_t most = 0;
    for (const auto& [colour, count] : colours)
        most = std::max(most, count);
    return all == 0 ? 0.0 : double(all - most) / all;
}

class HostileScenes : public viewertest::TViewerWindowTest {
protected:
    void SetUp() override
    {
        viewertest::TViewerWindowTest::SetUp();
        if (IsSkipped())
            return;
        // As the program does: the doors' Script nodes run RedeveZudaro programs.
        RegisterCasScriptX3DLanguage();
        // The library is a copy of the shipped one, so that a case can take it away.
        std::filesystem::copy_file(end_to_end::ShippedLibraryPath(), Folder / "library_cs.wrl");
        ASSERT_TRUE(end_to_end::ExportSampleWithOwnCore((Folder / "export.wrl").string(),
                                                        "file://" + (Folder / "library_cs.wrl").string()));
        Export = ReadFile(Folder / "export.wrl");
        ASSERT_GT(Export.size(), 10000u);
    }
    std::string ConsoleText() const { return Main->Console->Memo1->toPlainText().toStdString(); }

    std::string Export;
};

TEST_F(HostileScenes, TheWholeExportLoadsWithoutAMessageAndShowsTheHouse)
{
    Start({(Folder / "export.wrl").string()});
    EXPECT_TRUE(Errors.empty());
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    EXPECT_FALSE(Main->Console->WarningLogged) << ConsoleText();
    EXPECT_GT(ShareOfPictureNotBackground(*Main->Browser), 0.2);
}

TEST_F(HostileScenes, EachOpensWithAClearMessageShowsWhatCouldBeReadAndTheWindowRunsOn)
{
    std::mt19937 random(64);
    std::string noise(64 * 1024, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    struct Case {
        std::string why, content;
        bool removeLibrary;
        // The box's message (random bytes), else the console's warning, holds it.
        std::string message;
        bool sceneShown;
    };
    const std::vector<Case> cases{
        {"random bytes", noise, false, "unrecognized signature", false},
        {"the export cut in the middle", Export.substr(0, Export.size() / 2), false, "will skip the rest", true},
        {"the export without its library file", Export, true,
         "Unable to open file \"" + (Folder / "library_cs.wrl").string() + "\": No such file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.removeLibrary)
            std::filesystem::remove(Folder / "library_cs.wrl");
        const std::filesystem::path path = viewertest::WriteFile(Folder, "scene.wrl", c.content);
        Errors.clear();
        Start({path.string()});
        EXPECT_TRUE(Main->isVisible());
        if (!c.sceneShown) {
            ASSERT_EQ(Errors.size(), 1u);
            EXPECT_NE(Errors.front().find(c.message), std::string::npos) << Errors.front();
            EXPECT_EQ(Main->Browser->MainScene(), nullptr);
        } else {
            EXPECT_TRUE(Errors.empty()) << Errors.front();
            ASSERT_NE(Main->Browser->MainScene(), nullptr);
            EXPECT_TRUE(Main->Console->WarningLogged);
            EXPECT_NE(ConsoleText().find(c.message), std::string::npos) << ConsoleText();
            EXPECT_TRUE(Main->Console->isVisible()) << "the console shows the load's warnings";
            EXPECT_GT(ShareOfPictureNotBackground(*Main->Browser), 0.05) << "what could be read is drawn";
            EXPECT_FALSE(Main->Viewpoints.empty());
        }
        // The window runs on: the whole export, library back in place, loads over it.
        if (c.removeLibrary)
            std::filesystem::copy_file(end_to_end::ShippedLibraryPath(), Folder / "library_cs.wrl");
        viewertest::WriteFile(Folder, "scene.wrl", Export);
        Main->BtnReload->click();
        ASSERT_NE(Main->Browser->MainScene(), nullptr);
        EXPECT_FALSE(Main->Console->WarningLogged) << ConsoleText();
        EXPECT_GT(ShareOfPictureNotBackground(*Main->Browser), 0.2);
    }
}

}  // namespace
