// The main window's command line, its settings in the user's key, loading
// files that cannot be read and reloading.
#include "tests/viewer/app/viewer_window_test_support.h"

#include "tests/platform/irregular_entries.h"

#include "tests/viewer/engine/scene/raising_geometry.h"
#include "viewer/app/viewer_console.h"
#include "viewer/engine/extras/script/script_x3d.h"

#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

#include <zlib.h>

namespace viewertest {
namespace {

const std::string GoodScene = "#VRML V2.0 utf8\n"
                              "Viewpoint { position 0 1 10 description \"One\" }\n"
                              "Viewpoint { position 3 1 10 description \"Two\" }\n"
                              "Shape { geometry Box { } }\n";

TEST(ViewerCommandLine, ParametersAndWindowHandles)
{
    struct Case {
        std::vector<std::string> parameters;
        std::string scene;
        std::uint64_t editor;
        std::string language;
        bool stdViewsAtEnd;
    };
    const std::vector<Case> cases{
        {{}, "", 0, "", true},
        {{"a.wrl"}, "a.wrl", 0, "", true},
        {{"a.wrl", "0x0001A2B3"}, "a.wrl", 0, "", true},  // two: the handle is not read yet
        {{"a.wrl", "0x0001A2B3", "de.lng"}, "a.wrl", 0x1A2B3, "de.lng", false},
        {{"a.wrl", "abc", "de.lng", "1"}, "a.wrl", 0, "de.lng", true},
        {{"a.wrl", "4242", "de.lng", "0"}, "a.wrl", 4242, "de.lng", false},
        {{"a.wrl", "0x", "de.lng", "-3"}, "a.wrl", 0, "de.lng", false},
        {{"a.wrl", "12ab", "de.lng", "x"}, "a.wrl", 0, "de.lng", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.parameters));
        const TViewerCommandLine line = ParseViewerCommandLine(c.parameters);
        EXPECT_EQ(line.SceneURL, c.scene);
        EXPECT_EQ(line.EditorWindow, c.editor);
        EXPECT_EQ(line.LanguageFile, c.language);
        EXPECT_EQ(line.StdViewsAtEnd, c.stdViewsAtEnd);
    }
}

TEST(ViewerSettings, WindowFittedIntoTheWorkAreaHoldingItsCentre)
{
    const std::vector<TWindowRect> screens{{0, 0, 1024, 740}, {1024, 0, 800, 600}};
    struct Case {
        TWindowRect saved;
        TWindowRect fitted;
    };
    const std::vector<Case> cases{
        {{10, 20, 600, 400}, {10, 20, 600, 400}},  // inside: unchanged
        {{-50, -40, 3000, 2000}, {0, 0, 1024, 740}},  // larger than the screen: cut and moved inside
        {{900, 500, 300, 400}, {724, 340, 300, 400}},  // past the right and bottom edges
        {{1200, 100, 700, 700}, {1124, 0, 700, 600}},  // centre on the second screen: its work area
        {{5000, 5000, 200, 200}, {824, 540, 200, 200}},  // centre on none: the first
        // The ends of the 32-bit range that a key store may hold.
        {{2147483647, 2147483647, 2147483647, 2147483647}, {0, 0, 1024, 740}},
        {{-2147483647 - 1, -2147483647 - 1, 100, 100}, {0, 0, 100, 100}},
        {{100, 100, -2147483647 - 1, -5}, {100, 100, 0, 0}},
    };
    for (const Case& c : cases) {
        const TWindowRect fitted = FitToWorkArea(c.saved, screens);
        EXPECT_EQ(fitted, c.fitted) << fitted.Left << "," << fitted.Top << " " << fitted.Width << "x" << fitted.Height;
    }
}

TEST(ViewerSettings, ReadingStopsAtTheFirstMissingValue)
{
    const std::filesystem::path folder = NewFolder("settings_read");
    const platform::KeyStore store(folder.string(), {});
    using platform::KeyValue;
    // Without "WndMaximized" nothing is read, though the options are stored.
    ASSERT_TRUE(store.WriteValues(
        ViewerSettingsKey,
        {KeyValue::Number("WndLeft", 5), KeyValue::Number("RenderSoftShadows", 0), KeyValue::Number("WalkEffect", 0)}));
    TViewerSettings settings;
    ReadViewerSettings(store, settings);
    EXPECT_FALSE(settings.WindowRead);
    EXPECT_EQ(settings.Window, TWindowRect{});
    EXPECT_TRUE(settings.SoftShadows);
    EXPECT_TRUE(settings.WalkEffect);

    // A text where a number belongs ends the reading there as well.
    ASSERT_TRUE(store.WriteValues(ViewerSettingsKey,
                                  {KeyValue::Number("WndMaximized", 1), KeyValue::Number("WndTop", 6),
                                   KeyValue::Number("WndWidth", 700), KeyValue::Number("WndHeight", 500),
                                   KeyValue::Number("MoviePausesInViewpoints", 0),
                                   KeyValue::String("RenderAntiAliasing", "0"), KeyValue::Number("LimitFPS", 1)}));
    settings = TViewerSettings();
    ReadViewerSettings(store, settings);
    EXPECT_TRUE(settings.WindowRead);
    EXPECT_TRUE(settings.Maximized);
    EXPECT_EQ(settings.Window, (TWindowRect{5, 6, 700, 500}));
    EXPECT_FALSE(settings.MoviePauses);
    EXPECT_FALSE(settings.SoftShadows);
    EXPECT_TRUE(settings.AntiAliasing);
    EXPECT_FALSE(settings.LimitFPS);

    // A size that reads as below zero is read as it is (the window's placing
    // skips it) and the options after it still count.
    ASSERT_TRUE(
        store.WriteValues(ViewerSettingsKey,
                          {KeyValue::Number("WndMaximized", 0), KeyValue::Number("WndLeft", 7),
                           KeyValue::Number("WndTop", 8), KeyValue::Number("WndWidth", 0xFFFFFFFFu),
                           KeyValue::Number("WndHeight", 500), KeyValue::Number("MoviePausesInViewpoints", 0)}));
    settings = TViewerSettings();
    ReadViewerSettings(store, settings);
    EXPECT_TRUE(settings.WindowRead);
    EXPECT_EQ(settings.Window, (TWindowRect{7, 8, -1, 500}));
    EXPECT_FALSE(settings.MoviePauses);
}

using MainWindowSettings = TViewerWindowTest;

TEST_F(MainWindowSettings, SavedRectangleLargerThanTheScreenIsCutAndMovedInside)
{
    using platform::KeyValue;
    ASSERT_TRUE(Store().WriteValues(
        ViewerSettingsKey,
        {KeyValue::Number("WndMaximized", 0), KeyValue::Number("WndLeft", static_cast<std::uint32_t>(-300)),
         KeyValue::Number("WndTop", 50), KeyValue::Number("WndWidth", 5000), KeyValue::Number("WndHeight", 4000),
         KeyValue::Number("MoviePausesInViewpoints", 1), KeyValue::Number("RenderSoftShadows", 0),
         KeyValue::Number("RenderAntiAliasing", 0), KeyValue::Number("LimitFPS", 1),
         KeyValue::Number("WalkEffect", 0)}));
    Start({});
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(Main->width(), area.width());
    EXPECT_LE(Main->height(), area.height());
    EXPECT_GE(Main->x(), area.x());
    EXPECT_FALSE(Main->Settings.SoftShadows);
    EXPECT_EQ(Main->Browser->MultiSampling(), 1);
    EXPECT_FALSE(Main->Settings.WalkEffect);
}

// A stored negative size leaves the window where it opens; the options stored after it still apply.
TEST_F(MainWindowSettings, ANegativeSizeSkipsThePlacingButTheOptionsAreRead)
{
    using platform::KeyValue;
    for (const auto& [width, height] : {std::pair{-1, 500}, std::pair{700, -20}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ASSERT_TRUE(Store().WriteValues(
            ViewerSettingsKey,
            {KeyValue::Number("WndMaximized", 0), KeyValue::Number("WndLeft", 40), KeyValue::Number("WndTop", 30),
             KeyValue::Number("WndWidth", static_cast<std::uint32_t>(width)),
             KeyValue::Number("WndHeight", static_cast<std::uint32_t>(height)),
             KeyValue::Number("MoviePausesInViewpoints", 1), KeyValue::Number("RenderSoftShadows", 0),
             KeyValue::Number("RenderAntiAliasing", 0), KeyValue::Number("LimitFPS", 1),
             KeyValue::Number("WalkEffect", 0)}));
        Start({});
        EXPECT_EQ(Main->size(), QSize(604, 584)) << "the design size";
        EXPECT_FALSE(Main->Settings.SoftShadows);
        EXPECT_EQ(Main->Browser->MultiSampling(), 1);
        EXPECT_FALSE(Main->Settings.WalkEffect);
        EXPECT_TRUE(Main->MenuLimitFPS->isChecked());
        Main.reset();
    }
}

TEST_F(MainWindowSettings, WithoutWndMaximizedEveryDefaultStays)
{
    using platform::KeyValue;
    ASSERT_TRUE(Store().WriteValues(ViewerSettingsKey,
                                    {KeyValue::Number("WndLeft", 1), KeyValue::Number("RenderAntiAliasing", 0)}));
    Start({});
    EXPECT_TRUE(Main->Settings.AntiAliasing);
    EXPECT_EQ(Main->Browser->MultiSampling(), 4);
    EXPECT_TRUE(Main->Settings.WalkEffect);
    EXPECT_FALSE(Main->Settings.LimitFPS);
    EXPECT_EQ(Main->size(), QSize(604, 584));
}

TEST_F(MainWindowSettings, ClosingMaximisedKeepsTheLastNormalRectangle)
{
    using platform::KeyValue;
    ASSERT_TRUE(Store().WriteValues(ViewerSettingsKey,
                                    {KeyValue::Number("WndMaximized", 0), KeyValue::Number("WndLeft", 40),
                                     KeyValue::Number("WndTop", 30), KeyValue::Number("WndWidth", 640),
                                     KeyValue::Number("WndHeight", 480)}));
    Start({});
    Main->showMaximized();
    QApplication::processEvents();
    Main->close();
    std::vector<platform::KeyValue> values;
    ASSERT_TRUE(Store().ReadKey(ViewerSettingsKey, false, values));
    std::map<std::string, std::uint32_t> stored;
    for (const auto& value : values)
        stored[value.name] = value.number;
    EXPECT_EQ(stored["WndMaximized"], 1u);
    EXPECT_EQ(stored["WndLeft"], 40u);
    EXPECT_EQ(stored["WndWidth"], 640u);
    EXPECT_EQ(stored["WndHeight"], 480u);
    EXPECT_EQ(stored["WalkEffect"], 1u);
    EXPECT_EQ(stored["RenderAntiAliasing"], 1u);
}

std::string Gzipped(const std::string& text)
{
    std::string out(compressBound(static_cast<uLong>(text.size())) + 32, '\0');
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

using BottomPanel = TViewerWindowTest;

// Every caption whole in its button and no button over another, inside the form.
void ExpectCaptionsWhole(TMain& main)
{
    const QList<QToolButton*> children = main.PanelBottom->findChildren<QToolButton*>();
    std::vector<QToolButton*> buttons(children.begin(), children.end());
    ASSERT_EQ(buttons.size(), 12u);
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QToolButton& button = *buttons[i];
        SCOPED_TRACE(button.text().toStdString());
        // The caption and the style's frame on both sides.
        const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
        EXPECT_GE(button.width(), button.fontMetrics().horizontalAdvance(button.text()) + 2 * frame + 2);
        EXPECT_GE(button.x(), 0);
        EXPECT_LE(button.x() + button.width(), main.width());
        if (i > 0) {
            EXPECT_GE(button.x(), buttons[i - 1]->x() + buttons[i - 1]->width()) << "overlaps the one before";
        }
    }
}

TEST_F(BottomPanel, EveryButtonIsAsWideAsItsCaptionAtAnyWidthAndFont)
{
    Start({});
    for (const int width : {600, 604, 1200}) {
        SCOPED_TRACE(width);
        Main->resize(width, Main->height());
        ASSERT_TRUE(WaitFor([&] { return Main->width() == width; }));
        ExpectCaptionsWhole(*Main);
    }
    // A larger font widens the buttons and, where the row needs it, the form.
    QFont font = Main->font();
    font.setPixelSize(18);
    Main->setFont(font);
    Main->resize(Main->minimumWidth(), Main->height());
    ASSERT_TRUE(WaitFor([&] { return Main->width() == Main->minimumWidth(); }));
    EXPECT_GT(Main->minimumWidth(), 600);
    ExpectCaptionsWhole(*Main);
}

using BadFiles = TViewerWindowTest;

TEST_F(BadFiles, TheMessageShowsTheWindowRunsOnAndRefreshThenLoadsAGoodFile)
{
    const std::string truncated = Gzipped(GoodScene).substr(0, 20);
    struct Case {
        std::string why, name, content;
        bool write;
    };
    const std::vector<Case> cases{
        {"missing", "missing.wrl", "", false},
        {"empty", "empty.wrl", "", true},
        {"garbage", "garbage.wrl", "\x01\x02 this is no scene \xff", true},
        {"truncated gzip", "truncated.wrl.gz", truncated, true},
        {"binary X3D", "model.x3db", "X3D binary", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::filesystem::path path = Folder / c.name;
        if (c.write)
            WriteFile(Folder, c.name, c.content);
        Errors.clear();
        Start({path.string()});
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_FALSE(Errors.front().empty());
        EXPECT_EQ(Main->Browser->MainScene(), nullptr);
        EXPECT_TRUE(Main->Viewpoints.empty());
        EXPECT_FALSE(Main->BtnViewpointNext->isEnabled());
        EXPECT_TRUE(Main->isVisible());

        // The good file now stands where the bad one was.
        WriteFile(Folder, c.name, c.name == "truncated.wrl.gz" ? Gzipped(GoodScene) : GoodScene);
        if (c.name == "model.x3db")
            continue;  // no reader takes that name, good content or not
        Main->BtnReload->click();
        EXPECT_EQ(Errors.size(), 1u);
        ASSERT_NE(Main->Browser->MainScene(), nullptr);
        EXPECT_EQ(Main->Viewpoints.size(), 2u);
        EXPECT_TRUE(Main->BrowserWidget->isVisible());
        EXPECT_FALSE(Main->ImgWaiter->isVisible());
        std::filesystem::remove(path);
    }
}

TEST_F(BadFiles, AParseErrorInTheFifthStatementKeepsTheFourBefore)
{
    // The fifth statement's translation lacks a number: the reader warns and
    // keeps what it read, so the load succeeds with four viewpoints.
    const std::string text = "#VRML V2.0 utf8\n"
                             "Viewpoint { description \"A\" }\nViewpoint { description \"B\" }\n"
                             "Viewpoint { description \"C\" }\nViewpoint { description \"D\" }\n"
                             "Transform { translation 1 2 }\nViewpoint { description \"E\" }\n";
    Start({WriteFile(Folder, "parse-error.wrl", text).string()});
    EXPECT_TRUE(Errors.empty());
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    EXPECT_EQ(Main->Browser->MainScene()->RootNode()->FdChildren->Count(), 4);
    ASSERT_EQ(Main->Viewpoints.size(), 4u);
    EXPECT_EQ(Main->Viewpoints.back().Name, "D");
}

TEST_F(BadFiles, AShapeWhoseGeometryRaisesIsLeftOutTheRestShowsAndTheConsoleNamesIt)
{
    RegisterRaisingGeometry();
    // The red box on the left, the broken shape on the right.
    const std::string text =
        "#VRML V2.0 utf8\nViewpoint { position 0 0 8 }\n"
        "Transform { translation -2 0 0 children Shape { appearance Appearance { material "
        "Material { diffuseColor 0 0 0 emissiveColor 1 0 0 } } geometry Box { size 2 2 2 } } }\n"
        "Transform { translation 2 0 0 children Shape { geometry DEF Broken RaisingGeometry { } } }\n";
    Start({WriteFile(Folder, "broken-shape.wrl", text).string()});
    EXPECT_TRUE(Errors.empty());
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    Step(2);
    EXPECT_TRUE(Main->isVisible());
    const std::unique_ptr<TRGBImage> picture = Main->Browser->SaveScreen();
    const std::uint32_t w = picture->Width(), h = picture->Height();
    // The box is drawn left of the middle, nothing where the broken shape stands.
    const TVector3Byte box = *picture->PixelPtr(w / 2 - w / 6, h / 2);
    const TVector3Byte broken = *picture->PixelPtr(w / 2 + w / 6, h / 2);
    EXPECT_GT(box[0], 200);
    EXPECT_LT(box[1], 50);
    EXPECT_LT(broken[0], 50);
    const std::string console = Main->Console->Text();
    EXPECT_NE(console.find("Shape of RaisingGeometry(Broken) left out: broken geometry"), std::string::npos) << console;
    EXPECT_TRUE(Main->Console->WarningLogged);
    EXPECT_TRUE(Main->Console->isVisible());
}

// A VRML 1.0 LOD without children: the load warns of it and the window keeps
// running, its first frames drawing the Cube after it (the walks of the
// graph after the load met the same error once more and ended the program).
TEST_F(BadFiles, AVrml1LodWithoutChildrenIsAWarningAndTheCubeAfterItShows)
{
    Start({std::string(MIRVALE_TEST_DATA_DIR) + "/view/edges/vrml1_lod_without_children.wrl"});
    EXPECT_TRUE(Errors.empty());
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    Step(5);
    ASSERT_TRUE(Main->isVisible());
    const std::unique_ptr<TRGBImage> picture = Main->Browser->SaveScreen();
    const TVector3Byte cube = *picture->PixelPtr(picture->Width() / 2, picture->Height() / 2);
    const TVector3Byte corner = *picture->PixelPtr(0, 0);
    EXPECT_GT(cube[0], 100);
    EXPECT_EQ(cube[0], cube[2]) << "the Cube's grey";
    EXPECT_LT(corner[0], 50);
    const std::string console = Main->Console->Text();
    EXPECT_NE(console.find("LOD node must have at least one child"), std::string::npos) << console;
}

// A scene file, or a file a scene names, that is a pipe kept the window
// black and the program waiting for good; folders, link loops and devices
// are no files to read either.
TEST_F(BadFiles, EntriesThatAreNoRegularFilesAreRefusedAndTheWindowRunsOn)
{
    std::filesystem::create_directory(Folder / "entries");
    // Named as scenes, so that the reader is chosen and opens them, and as pictures.
    mirvale_test::IrregularEntries scenes((Folder / "entries").string(), ".wrl");
    mirvale_test::IrregularEntries entries((Folder / "entries").string());
    for (const mirvale_test::SIrregularEntry& entry : scenes.All()) {
        SCOPED_TRACE(entry.kind);
        Errors.clear();
        Start({entry.path});
        ASSERT_EQ(Errors.size(), 1u);
        // Refused on opening or, for the device, by its name already.
        EXPECT_NE(Errors.front().find(entry.path), std::string::npos) << Errors.front();
        EXPECT_EQ(Main->Browser->MainScene(), nullptr);
        EXPECT_TRUE(Main->isVisible());
    }

    Errors.clear();
    const std::string text =
        "#VRML V2.0 utf8\nViewpoint { position 0 0 8 }\n"
        "Shape { appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 1 0 0 "
        "} texture ImageTexture { url \""
        + entries.Pipe() + "\" } } geometry Box { size 2 2 2 } }\n";
    Start({WriteFile(Folder, "pipe-texture.wrl", text).string()});
    EXPECT_TRUE(Errors.empty());
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    Step(2);
    const std::unique_ptr<TRGBImage> picture = Main->Browser->SaveScreen();
    const TVector3Byte box = *picture->PixelPtr(picture->Width() / 2, picture->Height() / 2);
    EXPECT_GT(box[0], 200);
    const std::string console = Main->Console->Text();
    EXPECT_NE(console.find("Unable to open file \"" + entries.Pipe() + "\": Not a regular file"), std::string::npos)
        << console;
    EXPECT_FALSE(scenes.PipeWasOpened());
    EXPECT_FALSE(entries.PipeWasOpened());
}

TEST_F(BadFiles, AFailedReloadKeepsTheSceneTheCameraAndTheList)
{
    const std::filesystem::path path = WriteFile(Folder, "scene.wrl", GoodScene);
    Start({path.string()});
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    TZidariScene* scene = Main->Browser->MainScene();
    Main->Browser->Camera()->SetView({2, 3, 4}, {0, 0, -1}, {0, 1, 0}, false);
    WriteFile(Folder, "scene.wrl", "this is no scene");
    Main->BtnReload->click();
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Main->Browser->MainScene(), scene);
    EXPECT_EQ(Main->Viewpoints.size(), 2u);
    EXPECT_EQ(Main->ViewpointEntries().size(), 2u);
    const TVector3Single position = Main->Browser->Camera()->GetPosition();
    EXPECT_FLOAT_EQ(position[0], 2);
    EXPECT_FLOAT_EQ(position[2], 4);
    EXPECT_TRUE(Main->BrowserWidget->isVisible());
}

TEST_F(BadFiles, RefreshKeepsTheViewOfTheNewScene)
{
    const std::filesystem::path path = WriteFile(Folder, "scene.wrl", GoodScene);
    Start({path.string()});
    Main->Browser->Camera()->SetView({2, 3, 4}, {1, 0, 0}, {0, 1, 0}, false);
    WriteFile(Folder, "scene.wrl", GoodScene + "Viewpoint { position 9 9 9 description \"Three\" }\n");
    QTest::keyClick(Main->Browser, Qt::Key_F5);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Main->Viewpoints.size(), 3u);
    const TVector3Single position = Main->Browser->Camera()->GetPosition();
    EXPECT_FLOAT_EQ(position[0], 2);
    EXPECT_FLOAT_EQ(position[1], 3);
}

using StartUp = TViewerWindowTest;

TEST_F(StartUp, WithoutParametersNothingLoadsAndNoWaitingPictureShows)
{
    Start({});
    EXPECT_FALSE(Main->StartTimer->isActive());
    EXPECT_EQ(Main->Browser->MainScene(), nullptr);
    EXPECT_FALSE(Main->ImgWaiter->isVisible());
    EXPECT_TRUE(Main->BrowserWidget->isVisible());
    EXPECT_EQ(Main->windowTitle(), QStringLiteral("3D Viewer - Mirvale"));
}

// The window cuts quadrics into 16 slices and 16 stacks and box faces whole:
// a plain Sphere, Cone and Cylinder get as many triangles as under a
// triangulation node that asks for that.
TEST_F(StartUp, PrimitivesAreCutAsATriangulationOf16By16Asks)
{
    std::string scene = "#VRML V2.0 utf8\n";
    for (const char* geometry : {"Sphere", "Cone", "Cylinder", "Box"})
        scene += std::string("Shape { geometry ") + geometry + " { } }\nGroup { children [ TovelTriangulation { "
            + "quadricSlices 16 quadricStacks 16 rectDivisions 0 } Shape { geometry " + geometry + " { } } ] }\n";
    Start({WriteFile(Folder, "primitives.wrl", scene).string()});
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    std::vector<std::pair<std::string, int>> counts;
    Main->Browser->MainScene()->ShapeTree().VisitShapes(
        [&](TShape* shape) {
            int triangles = 0;
            shape->LocalTriangulate(true,
                                    [&](TShape*, const TTriangle3Single&, const TTriangle3Single&,
                                        const TTriangle4Single&, const TFaceIndex&) { ++triangles; });
            counts.emplace_back(shape->SourceGeometry()->NodeTypeName(), triangles);
        },
        false, false, false);
    ASSERT_EQ(counts.size(), 8u);
    for (std::size_t i = 0; i < counts.size(); i += 2) {
        SCOPED_TRACE(counts[i].first);
        EXPECT_GT(counts[i].second, 0);
        EXPECT_EQ(counts[i].second, counts[i + 1].second);
    }
}

// A grid with one normal a cell (the right one of the scene, the right-hand
// column tilted) gives that normal to both triangles of each cell, in the
// triangles collisions and picking are built of, in either encoding, and the
// legal grids are no warning.
TEST_F(StartUp, GridTrianglesTakeTheNormalOfTheirCell)
{
    for (const char* file : {"elevationgrid_per_cell.wrl", "elevationgrid_per_cell.x3dv"}) {
        SCOPED_TRACE(file);
        Start({std::string(MIRVALE_TEST_DATA_DIR) + "/view/drawn/" + file});
        ASSERT_NE(Main->Browser->MainScene(), nullptr);
        int triangles = 0;
        Main->Browser->MainScene()->ShapeTree().VisitShapes(
            [&](TShape* shape) {
                auto* grid = dynamic_cast<TElevationGridNode*>(shape->SourceGeometry());
                ASSERT_NE(grid, nullptr);
                if (grid->FdNormalPerVertex->Value())
                    return;
                const TVector3SingleList& normals =
                    dynamic_cast<TNormalNode&>(*grid->FdNormal->Value()).FdVector->Items();
                shape->LocalTriangulate(false,
                                        [&](TShape*, const TTriangle3Single& position, const TTriangle3Single& normal,
                                            const TTriangle4Single&, const TFaceIndex&) {
                                            const TVector3Single middle =
                                                (position[0] + position[1] + position[2]) / 3.0f;
                                            const auto cell = static_cast<std::int32_t>(middle[2]) * 2
                                                + static_cast<std::int32_t>(middle[0]);
                                            for (int corner = 0; corner < 3; ++corner)
                                                EXPECT_TRUE(VectorsEqualEpsilon(normal[corner], normals[cell], 1e-5f))
                                                    << "cell " << cell << ": " << VectorToRawStr(normal[corner]);
                                            ++triangles;
                                        });
            },
            false, false, false);
        EXPECT_EQ(triangles, 8);
        EXPECT_FALSE(Main->Console->WarningLogged) << Main->Console->Text();
    }
}

// The sizes of the frames drawn, as the engine's controls see their container.
class TDrawnSizes : public TUIControl {
public:
    TDrawnSizes() : TUIControl(nullptr) { }
    void BeforeDraw() override { Sizes.emplace_back(int(Container()->Width()), int(Container()->Height())); }
    std::vector<QSize> Sizes;
};

// The waiting picture takes the view's place while a scene loads; the
// first frame of the scene is drawn at the size of the whole view, also
// when loading it takes long (a frame of a large scene may take a second,
// and one drawn at the size the view had beside the picture stays).
TEST_F(StartUp, TheFirstFrameOfALoadedSceneHasTheWholeView)
{
    Start({});
    TDrawnSizes drawn;
    Main->Browser->Container().Controls().Add(&drawn);
    const auto scene = WriteFile(NewFolder("first_frame"), "scene.wrl", GoodScene);
    ASSERT_TRUE(Main->LoadScene(scene.string(), true));
    // Nothing has been handled since: the view already has its place.
    const QSize place(Main->width(), Main->height() - Main->PanelBottom->height());
    EXPECT_EQ(Main->BrowserWidget->size(), place);
    ASSERT_TRUE(WaitFor([&] { return !drawn.Sizes.empty(); }));
    const qreal ratio = Main->Browser->devicePixelRatio();
    EXPECT_EQ(drawn.Sizes.front(), QSize(qRound(place.width() * ratio), qRound(place.height() * ratio)));
    Main->Browser->Container().Controls().Remove(&drawn);
}

using Scripts = TViewerWindowTest;

// A scene's script tells the user which keys walk forward, as the window's
// shortcuts have them.
TEST_F(Scripts, AScriptReadsHowTheWalkingShortcutIsTriggered)
{
    const std::string text = "#VRML V2.0 utf8\n"
                             "DEF S Script { field SFString said \"\" field SFString unknown \"\" url "
                             "\"redevezudaro:function initialize(time) said := shortcut('move_forward'); "
                             "unknown := shortcut('fly_to_the_moon')\" }\n"
                             "Shape { geometry Box { } }\n";
    // As the program does before it makes its window.
    RegisterCasScriptX3DLanguage();
    Start({WriteFile(Folder, "shortcut.wrl", text).string()});
    EXPECT_TRUE(Errors.empty());
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    Step(1);
    RegisterScriptLanguage(nullptr);
    TX3DNode* script = Main->Browser->MainScene()->RootNode()->FindNode(&TScriptNode::ClassInfo, "S", false);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(static_cast<TSFString*>(script->FindField("said"))->Value(), "key \"W\" or \"Up\"");
    EXPECT_EQ(static_cast<TSFString*>(script->FindField("unknown"))->Value(),
              "(shortcut name \"fly_to_the_moon\" undefined)")
        << Main->Console->Text();
}

}  // namespace
}  // namespace viewertest
