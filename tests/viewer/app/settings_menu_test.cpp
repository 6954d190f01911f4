// The viewer's settings menu, screenshots and small windows.
#include "tests/viewer/app/viewer_window_test_support.h"

#include "viewer/app/image_file_names.h"
#include "viewer/app/viewer_console.h"
#include "viewer/app/viewer_dialogs.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/cameras/walk_camera.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include <fstream>
#include <iterator>

namespace viewertest {
namespace {

const std::string RedBox = "#VRML V2.0 utf8\n"
                           "Viewpoint { position 0 0 5 description \"Front\" }\n"
                           "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } "
                           "geometry Box { } }\n";

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(ScreenshotNames, ATypedImageExtensionDecidesElseTheChosenFileType)
{
    struct Case {
        std::string name;
        int filter;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"capture.png", 1, "capture.png"},  // typed while the type is JPEG
        {"house.JPG", 2, "house.JPG"},  // in any case
        {"house.png", 3, "house.png"},
        {"house.bmp", 1, "house.bmp"},
        {"house", 2, "house.png"},
        {"house", 1, "house.jpg"},
        {"house.notes", 1, "house.jpg"},  // no image format: the file type's
        {"house.tar.gz", 0, "house.tar.bmp"},  // from the last dot on
        {"/home/me/plans.v2/house", 1, "/home/me/plans.v2/house.jpg"},  // a folder's dot is no extension
        {"/home/me/plans.v2/house.jpeg", 2, "/home/me/plans.v2/house.jpeg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameWithImageExtension(c.name, c.filter), c.expected) << c.name;
}

TEST(ScreenshotNames, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryOne)
{
    const std::filesystem::path folder = NewFolder("screenshot_save");
    TRGBImage image(4, 3);
    image.Clear({10, 20, 30, 255});
    struct Case {
        std::string name;
        bool saved;
    };
    for (const Case& c : std::vector<Case>{{"shot.png", true}, {"shot.bmp", true}, {"shot.nosuchformat", false}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path target = WriteFile(folder, c.name, "old picture");
        std::string error;
        EXPECT_EQ(SaveImageBeside(image, target.string(), error), c.saved);
        EXPECT_EQ(error.empty(), c.saved);
        if (c.saved) {
            const std::unique_ptr<TZidariImage> back = LoadImage(target.string());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->Width(), 4u);
        } else {
            EXPECT_EQ(FileBytes(target), "old picture");
        }
    }
    // A target that cannot be replaced (a folder stands there): the picture goes nowhere.
    std::filesystem::create_directories(folder / "taken.png" / "inside");
    std::string error;
    EXPECT_FALSE(SaveImageBeside(image, (folder / "taken.png").string(), error));
    EXPECT_FALSE(error.empty());
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 4u);
}

using SettingsMenu = TViewerWindowTest;

TEST_F(SettingsMenu, EntriesInTheirOrderAndWhatTheyChange)
{
    Start({WriteFile(Folder, "box.wrl", RedBox).string()});
    std::vector<QString> captions;
    for (QAction* action : Main->PopupSettings->actions())
        captions.push_back(action->isSeparator() ? "-" : action->text());
    const std::vector<QString> expected{"Pause Movie at Viewpoints",
                                        "-",
                                        "Draw Soft Shadows (O)",
                                        "Anti-Aliasing",
                                        "Walking Effect",
                                        "Game-like navigation (G)",
                                        "-",
                                        "Save CPU",
                                        "Show Log",
                                        "OpenGL Information"};
    EXPECT_EQ(captions, expected);

    EXPECT_TRUE(Main->MenuPauseMovieViewpoints->isChecked());
    Main->MenuPauseMovieViewpoints->trigger();
    EXPECT_FALSE(Main->Settings.MoviePauses);

    EXPECT_FALSE(Main->MenuLimitFPS->isChecked());
    Main->MenuLimitFPS->trigger();
    EXPECT_TRUE(Main->Settings.LimitFPS);
    EXPECT_EQ(LimitFPS, 100.0f);
    Main->MenuLimitFPS->trigger();
    EXPECT_EQ(LimitFPS, 0.0f);

    Main->MenuWalkEffect->trigger();
    EXPECT_FALSE(Main->Settings.WalkEffect);
    EXPECT_EQ(Main->WalkCamera()->HeadBobbing, 0.0f);

    Main->MenuShowLog->trigger();
    EXPECT_TRUE(Main->Console->isVisible());

    // Saved with the window, and the console goes with it.
    Main->close();
    EXPECT_FALSE(Main->Console->isVisible());
    TViewerSettings saved;
    ReadViewerSettings(Store(), saved);
    EXPECT_FALSE(saved.MoviePauses);
    EXPECT_FALSE(saved.LimitFPS);
    EXPECT_FALSE(saved.WalkEffect);
}

TEST_F(SettingsMenu, SoftShadowsOnlyWhereAmbientOcclusionRuns)
{
    bool available = false;
    std::vector<bool> switched;
    BeforeShow = [&](TMain& main) {
        main.AmbientOcclusionAvailable = [&] { return available; };
        main.SetAmbientOcclusion = [&](bool on) { switched.push_back(on); };
    };
    Start({WriteFile(Folder, "box.wrl", RedBox).string()});
    // The first showing hands the user's choice to the scene manager.
    EXPECT_EQ(switched, std::vector<bool>{true});
    switched.clear();
    EXPECT_FALSE(Main->MenuSoftShadows->isEnabled());
    EXPECT_FALSE(Main->MenuSoftShadows->isChecked());
    QTest::keyClick(Main->Browser, Qt::Key_O);
    EXPECT_TRUE(switched.empty());
    EXPECT_TRUE(Main->Settings.SoftShadows) << "the user's choice stays";
    EXPECT_TRUE(Main->MenuAntiAliasing->isEnabled());

    available = true;
    Main->UpdateRenderMenus();
    EXPECT_TRUE(Main->MenuSoftShadows->isChecked());
    QTest::keyClick(Main->Browser, Qt::Key_O);
    Main->MenuSoftShadows->trigger();
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Main->MenuSoftShadows->isChecked());
}

TEST_F(SettingsMenu, TogglingAntiAliasingKeepsSceneCameraAndViewpoints)
{
    Start({WriteFile(Folder, "box.wrl", RedBox).string()});
    TZidariScene* scene = Main->Browser->MainScene();
    Main->Browser->Camera()->SetView({1, 2, 3}, {0, 0, -1}, {0, 1, 0}, false);
    for (int samples : {1, 4}) {
        Main->MenuAntiAliasing->trigger();
        EXPECT_EQ(Main->Browser->MultiSampling(), samples);
        EXPECT_EQ(Main->Settings.AntiAliasing, samples == 4);
        EXPECT_EQ(Main->MenuAntiAliasing->isChecked(), samples == 4);
        EXPECT_EQ(Main->Browser->MainScene(), scene);
        EXPECT_EQ(Main->Viewpoints.size(), 1u);
        EXPECT_TRUE(Near(CameraPosition(), {1, 2, 3}, 1e-4f));
        EXPECT_TRUE(Main->BrowserWidget->isVisible());
        EXPECT_FALSE(Main->ImgWaiter->isVisible());
    }
}

TEST_F(SettingsMenu, TheScreenshotIsTheViewAtThePress)
{
    Start({WriteFile(Folder, "box.wrl", RedBox).string()});
    const std::filesystem::path expected = Folder / "expected.png";
    SaveImage(*Main->Browser->SaveScreen(), expected.string());
    int asked = 0;
    Main->AskImageFile = [&](std::string& name, int& filterIndex) {
        ++asked;
        // While the dialog is open the view changes: the box is no longer in it.
        Main->Browser->Camera()->SetView({0, 0, 50}, {0, 0, 1}, {0, 1, 0}, false);
        Main->Browser->Paint();
        name = (Folder / "house").string();
        filterIndex = 2;
        return true;
    };
    Main->BtnCapture->click();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(std::filesystem::exists(Folder / "house.png"));
    EXPECT_EQ(FileBytes(Folder / "house.png"), FileBytes(expected));
    const std::filesystem::path later = Folder / "later.png";
    SaveImage(*Main->Browser->SaveScreen(), later.string());
    EXPECT_NE(FileBytes(later), FileBytes(expected)) << "the view did change meanwhile";

    // Cancelled: nothing is written.
    Main->AskImageFile = [&](std::string&, int&) { return false; };
    Main->BtnCapture->click();
    EXPECT_FALSE(std::filesystem::exists(Folder / "house.jpg"));
    EXPECT_TRUE(Errors.empty());
}

// The real dialogs: both open in one folder, and a name typed with another image type's
// extension is saved as that type.
TEST_F(SettingsMenu, TheSaveDialogsOpenInOneFolderAndTheTypedExtensionDecides)
{
    Start({WriteFile(Folder, "box.wrl", RedBox).string()});
    const QString firstFolder = QDir(FirstSaveFolder()).absolutePath();
    EXPECT_EQ(QDir(Main->SaveMovieDialog->directory()).absolutePath(), firstFolder);
    QString openedIn, typeShown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog of the toolkit's own";
        openedIn = dialog->directory().absolutePath();
        typeShown = dialog->selectedNameFilter();
        dialog->setDirectory(QString::fromStdString(Folder.string()));
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, "capture.png");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Main->BtnCapture->click();
    EXPECT_EQ(openedIn, firstFolder);
    EXPECT_EQ(typeShown, "JPEG (*.jpg)");
    EXPECT_FALSE(std::filesystem::exists(Folder / "capture.jpg"));
    ASSERT_TRUE(std::filesystem::exists(Folder / "capture.png"));
    EXPECT_EQ(FileBytes(Folder / "capture.png").substr(0, 4), "\x89PNG");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(SettingsMenu, HelpAndOpenGLInformationAreModalWindows)
{
    Start({WriteFile(Folder, "box.wrl", RedBox).string()});
    std::vector<std::pair<QString, QString>> shown;  // title, text
    Main->RunModal = [&](QDialog& dialog) {
        QString text;
        if (auto* info = dynamic_cast<TOpenGLInformation*>(&dialog))
            text = info->MemoInfo->toPlainText();
        if (auto* help = dynamic_cast<TFormHelp*>(&dialog))
            text = QString::number(help->Image1->pixmap().width());
        shown.emplace_back(dialog.windowTitle(), text);
        return 0;
    };
    Main->MenuOpenGLInfo->trigger();
    QTest::keyClick(Main->Browser, Qt::Key_F1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, QStringLiteral("OpenGL Information"));
    EXPECT_TRUE(shown[0].second.startsWith(QStringLiteral("OpenGL information (detected by ")))
        << shown[0].second.toStdString();
    EXPECT_TRUE(shown[0].second.contains(QStringLiteral("Version string: ")));
    EXPECT_EQ(shown[1].first, QStringLiteral("Help"));
    EXPECT_EQ(shown[1].second, QStringLiteral("650"));
}

// The information window is centred on the main window, but never starts
// off the screen when the main window stands at an edge of it.
TEST_F(SettingsMenu, TheOpenGLInformationWindowStaysOnTheScreen)
{
    Start({WriteFile(Folder, "box.wrl", RedBox).string()});
    const QRect area = Main->screen()->availableGeometry();
    QRect shown;
    Main->RunModal = [&](QDialog& dialog) {
        shown = dialog.geometry();
        return 0;
    };
    const QSize main = Main->size();
    const struct {
        const char* Where;
        QPoint At;
        bool Centred;
    } cases[] = {
        {"in the middle of the screen", area.center() - QPoint(main.width() / 2, main.height() / 2), true},
        {"at the left and top edges", area.topLeft(), false},
        {"at the right and bottom edges", area.bottomRight() - QPoint(main.width() - 1, main.height() - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Where);
        Main->move(c.At);
        ASSERT_TRUE(WaitFor([&] { return Main->geometry().topLeft() == c.At; }));
        shown = {};
        Main->MenuOpenGLInfo->trigger();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.size(), QSize(677, 417));
        EXPECT_TRUE(area.contains(shown))
            << shown.x() << "," << shown.y() << " of " << area.width() << "x" << area.height();
        if (c.Centred) {
            EXPECT_EQ(shown.center(), Main->geometry().center());
        }
    }
}

}  // namespace
}  // namespace viewertest
