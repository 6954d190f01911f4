// Walking by keys with the idle stepped by 0.1 s, mouse look and its
// crosshair, the viewpoint list and its popup, examine mode's front view.
#include "tests/viewer/app/viewer_window_test_support.h"
#include "tests/viewer/engine/x3d/x3d_nested_scenes.h"

#include "viewer/engine/cameras/universal_camera.h"
#include "viewer/engine/ui/controls_2d.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

#include <cmath>

namespace viewertest {
namespace {

const std::string Floor =
    "Shape { geometry IndexedFaceSet { coord Coordinate { point [-50 0 -50, 50 0 -50, 50 0 50, -50 0 50] } "
    "coordIndex [0 3 2 1 -1] } }\n";
const std::string WalkScene = "#VRML V2.0 utf8\nNavigationInfo { type \"WALK\" speed 2 }\n"
                              "Viewpoint { position 0 1.6 10 description \"Start\" }\n"
    + Floor;

TVector3Single Normalized(const TVector3Single& v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

float Horizontal(const TVector3Single& from, const TVector3Single& to)
{
    return std::hypot(to[0] - from[0], to[2] - from[2]);
}

class Walking : public TViewerWindowTest,
                public ::testing::WithParamInterface<std::pair<Qt::KeyboardModifiers, float>> { };

TEST_P(Walking, UpHeldForOneSecondMovesBySpeedAlongTheHorizontalDirection)
{
    const auto [modifiers, distance] = GetParam();
    Start({WriteFile(Folder, "walk.wrl", WalkScene).string()});
    ASSERT_TRUE(Errors.empty()) << Errors.front();
    // The camera settles on the floor first.
    Step(10);
    const TVector3Single before = CameraPosition();
    const TVector3Single direction = CameraDirection();
    if (modifiers & Qt::ShiftModifier)
        QTest::keyPress(Main->Browser, Qt::Key_Shift, Qt::ShiftModifier);
    if (modifiers & Qt::ControlModifier)
        QTest::keyPress(Main->Browser, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(Main->Browser, Qt::Key_Up, modifiers);
    Step(10);
    QTest::keyRelease(Main->Browser, Qt::Key_Up, modifiers);
    const TVector3Single after = CameraPosition();
    EXPECT_NEAR(Horizontal(before, after), distance, 0.05f);
    if (distance > 0) {
        // Along the camera's own horizontal direction (here towards -z).
        EXPECT_LT(after[2], before[2]);
        EXPECT_NEAR(after[0] - before[0], direction[0] * distance, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modifiers, Walking,
                         ::testing::Values(std::make_pair(Qt::KeyboardModifiers(Qt::NoModifier), 2.0f),
                                           std::make_pair(Qt::KeyboardModifiers(Qt::ShiftModifier), 4.0f),
                                           std::make_pair(Qt::KeyboardModifiers(Qt::ControlModifier), 0.0f)));

using WalkSpeed = TViewerWindowTest;

TEST_F(WalkSpeed, NumpadPlusHeldForASecondWalksTenTimesFaster)
{
    Start({WriteFile(Folder, "walk.wrl", WalkScene).string()});
    ASSERT_TRUE(Errors.empty()) << Errors.front();
    Step(10);
    QTest::keyPress(Main->Browser, Qt::Key_Plus, Qt::KeypadModifier);
    Step(10);
    QTest::keyRelease(Main->Browser, Qt::Key_Plus, Qt::KeypadModifier);
    const TVector3Single before = CameraPosition();
    QTest::keyPress(Main->Browser, Qt::Key_Up);
    Step(1);
    QTest::keyRelease(Main->Browser, Qt::Key_Up);
    // Speed 2 made ten times faster, for one step of 0.1 s.
    EXPECT_NEAR(Horizontal(before, CameraPosition()), 2.0f, 0.1f);
}

using MouseLook = TViewerWindowTest;

TEST_F(MouseLook, GHidesThePointerAndCentresTheCrosshairEscRemovesIt)
{
    Start({WriteFile(Folder, "walk.wrl", WalkScene).string()});
    QTest::keyClick(Main->Browser, Qt::Key_G);
    ASSERT_NE(Main->CrosshairControl, nullptr);
    EXPECT_EQ(Main->Browser->Container().Controls().IndexOf(Main->CrosshairControl), 0);
    ASSERT_NE(Main->CrosshairControl->Image(), nullptr);
    EXPECT_EQ(Main->CrosshairControl->Image()->Width(), 16u);
    EXPECT_EQ(Main->CrosshairControl->Left(), (static_cast<std::int32_t>(Main->Browser->Width()) - 16) / 2);
    EXPECT_EQ(Main->CrosshairControl->Bottom(), (static_cast<std::int32_t>(Main->Browser->Height()) - 16) / 2);
    // The user moves the real pointer a little, twice: each move puts it back at the
    // centre, under the crosshair, through a move of the X server's own; the second,
    // starting there, turns the view. The pointer stays hidden all the while.
    const QPoint centre(static_cast<int>(Main->Browser->Width() / 2), static_cast<int>(Main->Browser->Height() / 2));
    const TVector3Single before = CameraDirection();
    for (const QPoint step : {QPoint(3, 2), QPoint(-2, 3)}) {
        QCursor::setPos(Main->Browser->mapToGlobal(centre + step));
        ASSERT_TRUE(TakeInServerEvents(*Main->Browser));
        // The centring that move asked for comes after the first mark.
        ASSERT_TRUE(TakeInServerEvents(*Main->Browser));
        EXPECT_EQ(QPoint(Main->Browser->MouseX, Main->Browser->MouseY), centre);
        EXPECT_EQ(Main->Browser->cursor().shape(), Qt::BlankCursor);
    }
    EXPECT_FALSE(Near(CameraDirection(), before, 1e-4f)) << "the move from the centre turns the view";

    QTest::keyClick(Main->Browser, Qt::Key_Escape);
    EXPECT_EQ(Main->CrosshairControl, nullptr);
    Main->Browser->MouseMove(0, 30, 30);
    EXPECT_NE(Main->Browser->cursor().shape(), Qt::BlankCursor);
    // Esc with mouse look off changes nothing.
    QTest::keyClick(Main->Browser, Qt::Key_Escape);
    EXPECT_EQ(Main->CrosshairControl, nullptr);
}

// The crosshair's pixels, to tell the plain picture from the active one.
std::string CrosshairPixels(TMain& main)
{
    const TEncodedImage& image = *main.CrosshairControl->Image();
    const auto* bytes = static_cast<const char*>(image.RawPixels());
    return std::string(bytes, bytes + std::size_t(image.Width()) * image.Height() * 4);
}

class CrosshairOverSensors : public TViewerWindowTest, public ::testing::WithParamInterface<bool> { };

TEST_P(CrosshairOverSensors, TheCrosshairTurnsActiveOnlyOverAnEnabledSensor)
{
    const bool enabled = GetParam();
    // A small box off to the right of the start view, away from the view's centre.
    const std::string scene = WalkScene + "Group { children [ TouchSensor { enabled " + (enabled ? "TRUE" : "FALSE")
        + " } Transform { translation 5 1.6 0 children Shape { geometry Box { size 1 1 1 } } } ] }\n";
    Start({WriteFile(Folder, "sensor.wrl", scene).string()});
    ASSERT_TRUE(Errors.empty()) << Errors.front();
    QTest::keyClick(Main->Browser, Qt::Key_G);
    ASSERT_NE(Main->CrosshairControl, nullptr);
    const std::string plain = CrosshairPixels(*Main);
    // The camera turns to the box; the pointer at the centre is over it.
    TVector3Single position, direction, up;
    Main->Browser->Camera()->GetView(position, direction, up);
    Main->Browser->Camera()->SetView(position, Normalized({5 - position[0], 0, -position[2]}), {0, 1, 0}, false);
    Step(1);
    const auto centreX = static_cast<std::int32_t>(Main->Browser->Width() / 2);
    const auto centreY = static_cast<std::int32_t>(Main->Browser->Height() / 2);
    Main->Browser->MouseMove(0, centreX, centreY);
    Step(1);
    ASSERT_NE(Main->Browser->MainScene()->SensorsUnderPointer(), nullptr) << "the pointer is over the box";
    if (enabled) {
        EXPECT_NE(CrosshairPixels(*Main), plain);
    } else {
        EXPECT_EQ(CrosshairPixels(*Main), plain) << "a disabled sensor leaves the crosshair plain";
    }
}

INSTANTIATE_TEST_SUITE_P(Enabled, CrosshairOverSensors, ::testing::Bool());

using DeepNesting = TViewerWindowTest;

// In every kind of nesting the readers count and both encodings, a box with
// a TouchSensor beside it at the bottom of a scene nested as deep as they
// allow is read, drawn and picked in the window: the pointer over it is over
// the sensor. The window frees the scene when it closes.
TEST_F(DeepNesting, ABoxAsDeepAsTheReadersAllowIsPickedInTheWindow)
{
    using namespace x3d_nested_scenes;
    for (TX3DNestingKind kind : AllX3DNestingKinds)
        for (TX3DEncoding encoding : {TX3DEncoding::xeClassic, TX3DEncoding::xeXml}) {
            SCOPED_TRACE(X3DNodeNestingMessage(kind) + (encoding == TX3DEncoding::xeXml ? " in XML" : ""));
            // A group holding the sensor and the box: four levels.
            const std::string touchable = encoding == TX3DEncoding::xeXml
                ? "<Group><TouchSensor/>" + Box(encoding, "1 0 0") + "</Group>"
                : "Group { children [ TouchSensor {} " + Box(encoding, "1 0 0") + " ] }";
            const std::string scene = NestedScene(kind, encoding, MaxX3DNodeNesting - 4, touchable);
            Start({WriteFile(Folder, SceneFileName(encoding), scene).string()});
            ASSERT_TRUE(Errors.empty()) << Errors.front();
            Step(1);
            Main->Browser->MouseMove(0, static_cast<std::int32_t>(Main->Browser->Width() / 2),
                                     static_cast<std::int32_t>(Main->Browser->Height() / 2));
            Step(1);
            EXPECT_NE(Main->Browser->MainScene()->SensorsUnderPointer(), nullptr) << "the pointer is over the box";
            Main.reset();
            QApplication::processEvents();
        }
}

std::string ThreeViewpoints(const std::string& extra = "")
{
    return "#VRML V2.0 utf8\nNavigationInfo { type \"WALK\" transitionType \"TELEPORT\" }\n"
           "Viewpoint { position 0 1 10 description \"First\" }\n"
           "Viewpoint { position 5 1 10 description \"Second\" }\n"
           "Viewpoint { position -5 1 10 description \"Third\" }\n"
        + extra + Floor;
}

const std::string FiveStandardViews =
    "Viewpoint { position 0 5 20 description \"Front View\" }\n"
    "Viewpoint { position 0 5 -20 description \"Back View\" }\n"
    "Viewpoint { position 20 5 0 description \"Right View\" }\n"
    "Viewpoint { position -20 5 0 description \"Left View\" }\n"
    "Viewpoint { position 0 30 0 orientation 1 0 0 -1.57 description \"Top View\" }\n";

using Viewpoints = TViewerWindowTest;

TEST_F(Viewpoints, NextAtTheLastBindsTheFirstPreviousAtTheFirstTheLastAPopupPickItsNode)
{
    Start({WriteFile(Folder, "three.wrl", ThreeViewpoints()).string()});
    ASSERT_EQ(Main->Viewpoints.size(), 3u);
    TZidariScene* scene = Main->Browser->MainScene();
    const auto bound = [scene] { return scene->ViewpointStack()->TopNode(); };
    EXPECT_EQ(bound(), Main->Viewpoints[0].Node);
    EXPECT_TRUE(Main->BtnViewpointNext->isEnabled());

    // Previous at the first goes to the last.
    QTest::keyClick(Main->Browser, Qt::Key_F3);
    EXPECT_EQ(Main->CurrentViewpoint, 2);
    EXPECT_EQ(bound(), Main->Viewpoints[2].Node);
    EXPECT_NEAR(CameraPosition()[0], -5, 1e-3);
    EXPECT_TRUE(Main->ViewpointEntries()[2]->isChecked());
    EXPECT_FALSE(Main->ViewpointEntries()[0]->isChecked());
    // Next at the last goes to the first.
    QTest::keyClick(Main->Browser, Qt::Key_F4);
    EXPECT_EQ(Main->CurrentViewpoint, 0);
    EXPECT_EQ(bound(), Main->Viewpoints[0].Node);
    EXPECT_NEAR(CameraPosition()[0], 0, 1e-3);

    // A pick in the popup binds that entry's node.
    const std::vector<QAction*> entries = Main->ViewpointEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Second"));
    entries[1]->trigger();
    EXPECT_EQ(Main->CurrentViewpoint, 1);
    EXPECT_EQ(bound(), Main->Viewpoints[1].Node);
    EXPECT_NEAR(CameraPosition()[0], 5, 1e-3);
}

TEST_F(Viewpoints, AddedViewpointGoesBeforeTheFiveStandardViewsOrToTheEnd)
{
    struct Case {
        std::vector<std::string> parameters;  // after the scene
        std::string extra;
        std::size_t index;
    };
    const std::vector<Case> cases{
        {{}, FiveStandardViews, 3},  // one parameter keeps the standard views at the end
        {{"0", "none.lng", "0"}, FiveStandardViews, 8},  // the editor said there are none
        {{}, "", 3},  // fewer than five: the index is negative, so the end
    };
    for (const Case& c : cases) {
        std::vector<std::string> parameters{WriteFile(Folder, "views.wrl", ThreeViewpoints(c.extra)).string()};
        parameters.insert(parameters.end(), c.parameters.begin(), c.parameters.end());
        Errors.clear();
        Start(parameters);
        Main->Browser->Camera()->SetView({1, 2, 3}, {0, 0, -1}, {0, 1, 0}, false);
        ViewpointName = "Mine";
        Main->MenuViewpointAdd->trigger();
        ASSERT_GT(Main->Viewpoints.size(), c.index);
        EXPECT_EQ(Main->Viewpoints[c.index].Name, "Mine");
        EXPECT_EQ(Main->Viewpoints[c.index].Node, nullptr);
        EXPECT_TRUE(Near(Main->Viewpoints[c.index].Position, {1, 2, 3}, 1e-4f));
        EXPECT_EQ(Main->Viewpoints[c.index].NavigationType, ntWalk);
        EXPECT_EQ(Main->CurrentViewpoint, static_cast<std::int32_t>(c.index));
        const std::vector<QAction*> entries = Main->ViewpointEntries();
        ASSERT_EQ(entries.size(), Main->Viewpoints.size());
        EXPECT_EQ(entries[c.index]->text(), QStringLiteral("Mine"));
        EXPECT_TRUE(entries[c.index]->isChecked());
        // The camera stays.
        EXPECT_TRUE(Near(CameraPosition(), {1, 2, 3}, 1e-4f));
    }
}

TEST_F(Viewpoints, ACancelledNameAddsNothing)
{
    Start({WriteFile(Folder, "three.wrl", ThreeViewpoints()).string()});
    NameConfirmed = false;
    Main->MenuViewpointAdd->trigger();
    EXPECT_EQ(Main->Viewpoints.size(), 3u);
    EXPECT_EQ(Main->ViewpointEntries().size(), 3u);
}

TEST_F(Viewpoints, WithoutViewpointsTheirButtonsAndTheMovieAreDisabled)
{
    Start({WriteFile(Folder, "none.wrl", "#VRML V2.0 utf8\n" + Floor).string()});
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    EXPECT_TRUE(Main->Viewpoints.empty());
    for (QToolButton* button :
         {Main->BtnViewpointPrev, Main->BtnViewpointNext, Main->BtnViewpointVisitAll, Main->BtnDoMovie})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(Main->BtnViewpointSelect->isEnabled());
    EXPECT_TRUE(Main->ViewpointEntries().empty());
    // Nothing moves on next and previous.
    const TVector3Single before = CameraPosition();
    QTest::keyClick(Main->Browser, Qt::Key_F4);
    QTest::keyClick(Main->Browser, Qt::Key_F3);
    EXPECT_TRUE(Near(CameraPosition(), before, 1e-5f));
}

using Examine = TViewerWindowTest;

TEST_F(Examine, WithoutFrontViewFliesToTheBoxFrontInHalfASecondAndWalkFliesBack)
{
    Start({WriteFile(Folder, "three.wrl", ThreeViewpoints()).string()});
    Step(3);
    TVector3Single walkPosition, walkDirection, walkUp;
    Main->Browser->Camera()->GetView(walkPosition, walkDirection, walkUp);
    const TBox3D box = Main->Browser->MainScene()->BoundingBox();

    Main->BtnNavExamine->click();
    auto* camera = dynamic_cast<TUniversalCamera*>(Main->Browser->Camera());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetNavigationType(), ntTurntable);
    EXPECT_TRUE(Main->BtnNavExamine->isChecked());
    Step(3);  // 0.3 s: still on the way
    const TVector3Single target{(box[0][0] + box[1][0]) / 2, box[1][1] + 1.23f, box[1][2] - 9.2f};
    EXPECT_FALSE(Near(CameraPosition(), target, 1e-2f));
    Step(3);
    TVector3Single position, direction, up;
    camera->GetView(position, direction, up);
    EXPECT_TRUE(Near(position, target, 1e-3f));
    // The camera keeps its vectors of unit length.
    EXPECT_TRUE(Near(direction, Normalized({0, -0.84f, -0.54f}), 1e-3f));
    EXPECT_TRUE(Near(up, Normalized({0, 0.54f, -0.84f}), 1e-3f));

    Main->BtnNavWalk->click();
    EXPECT_EQ(camera->GetNavigationType(), ntWalk);
    Step(6);
    camera->GetView(position, direction, up);
    EXPECT_TRUE(Near(position, walkPosition, 1e-2f));
    EXPECT_TRUE(Near(direction, walkDirection, 1e-3f));
}

TEST_F(Examine, GoesToTheLastViewpointNamedFrontView)
{
    const std::string twoFronts = "Viewpoint { position 1 5 20 description \"Front View\" }\n"
                                  "Viewpoint { position 2 5 20 description \"Front View\" }\n";
    Start({WriteFile(Folder, "fronts.wrl", ThreeViewpoints(twoFronts)).string()});
    Main->BtnNavExamine->click();
    EXPECT_EQ(Main->CurrentViewpoint, 4);
    EXPECT_EQ(Main->Browser->MainScene()->ViewpointStack()->TopNode(), Main->Viewpoints[4].Node);
    // The node's binding moves the camera, and the examine mode stays.
    EXPECT_NEAR(CameraPosition()[0], 2, 1e-3);
    EXPECT_EQ(dynamic_cast<TUniversalCamera*>(Main->Browser->Camera())->GetNavigationType(), ntTurntable);
}

}  // namespace
}  // namespace viewertest
