#include "tests/viewer/engine/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two controls side by side in a 200 × 100 container: "left" covers x 0..99, "right" 100..199.
class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        left = std::make_unique<TRecordingControl>("left", Rectangle(0, 0, 100, 100), &log);
        right = std::make_unique<TRecordingControl>("right", Rectangle(100, 0, 100, 100), &log);
        container.Controls().Add(left.get());
        container.Controls().Add(right.get());
        container.Y = 50;
    }

    std::vector<std::string> log;
    TFakeContainer container;
    std::unique_ptr<TRecordingControl> left, right;
};

TEST_F(ContainerTest, PressCapturesUntilAllButtonsAreUp)
{
    container.X = 10;
    container.Buttons = MouseButtonBit(mbLeft);
    ASSERT_TRUE(container.EventPress(InputMouseButton(mbLeft)));
    EXPECT_EQ(container.CaptureInput(), left.get());
    // The pointer leaves for the other control: moves still go to the captured one.
    container.MoveMouse(150, 10);
    container.MoveMouse(160, 10);
    EXPECT_EQ(container.Focus(), left.get());
    // A second button goes up while the first is held: capture stays.
    container.Buttons = MouseButtonBit(mbLeft);
    EXPECT_TRUE(container.EventRelease(InputMouseButton(mbRight)));
    EXPECT_EQ(container.CaptureInput(), left.get());
    container.Buttons = 0;
    EXPECT_TRUE(container.EventRelease(InputMouseButton(mbLeft)));
    EXPECT_EQ(container.CaptureInput(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"left:press", "left:move", "left:move", "left:release", "left:release"}));
    // Free again: the next move goes to the control under the pointer and the focus follows.
    container.MoveMouse(170, 10);
    EXPECT_EQ(log.back(), "right:move");
    EXPECT_EQ(container.Focus(), right.get());
}

TEST_F(ContainerTest, KeyPressesAndRefusedPressesDoNotCapture)
{
    container.X = 10;
    EXPECT_TRUE(container.EventPress(InputKey(K_A, 'a')));
    EXPECT_EQ(container.CaptureInput(), nullptr);
    left->HandlePress = false;
    EXPECT_FALSE(container.EventPress(InputMouseButton(mbLeft)));
    EXPECT_EQ(container.CaptureInput(), nullptr);
}

TEST_F(ContainerTest, ControlRemovingItselfInPressIsNotCaptured)
{
    left->RemoveSelfOnPress = true;
    container.X = 10;
    container.Buttons = MouseButtonBit(mbLeft);
    EXPECT_TRUE(container.EventPress(InputMouseButton(mbLeft)));
    EXPECT_EQ(container.CaptureInput(), nullptr);
    EXPECT_EQ(container.Controls().IndexOf(left.get()), -1);
    EXPECT_EQ(left->Container(), nullptr);
}

TEST_F(ContainerTest, ReleaseAfterCapturedControlWasHiddenGoesFrontToBack)
{
    container.X = 10;
    container.Buttons = MouseButtonBit(mbLeft);
    container.EventPress(InputMouseButton(mbLeft));
    left->SetExists(false);
    container.X = 150;
    container.Buttons = 0;
    log.clear();
    EXPECT_TRUE(container.EventRelease(InputMouseButton(mbLeft)));
    EXPECT_EQ(log, (std::vector<std::string>{"right:release"}));
}

TEST(Container, EmptyListHandlesOnlyWithItsOwnHandlers)
{
    TFakeContainer container;
    EXPECT_FALSE(container.EventPress(InputKey(K_A, 'a')));
    EXPECT_FALSE(container.EventRelease(InputKey(K_A, 'a')));
    int presses = 0;
    container.OnPress = [&presses](TUIContainer&, const TInputEvent&) { ++presses; };
    EXPECT_TRUE(container.EventPress(InputKey(K_A, 'a')));
    EXPECT_EQ(presses, 1);
    std::vector<std::int32_t> moves;
    container.OnMouseMove = [&moves](TUIContainer&, std::int32_t x, std::int32_t) { moves.push_back(x); };
    container.MoveMouse(5, 5);
    EXPECT_EQ(moves, (std::vector<std::int32_t>{5}));
}

TEST_F(ContainerTest, FocusFollowsTheMouseAndSendsTheCursorEveryTime)
{
    right->SetCursor(mcNone);
    container.X = 10;
    container.Y = 10;
    container.Cursors.clear();
    container.MoveMouse(150, 10);  // focus from the old position (left)
    EXPECT_EQ(container.Focus(), left.get());
    EXPECT_TRUE(left->Focused());
    container.MoveMouse(150, 20);
    EXPECT_EQ(container.Focus(), right.get());
    EXPECT_FALSE(left->Focused());
    EXPECT_TRUE(right->Focused());
    container.UpdateFocusAndMouseCursor();
    EXPECT_EQ(container.Cursors, (std::vector<TMouseCursor>{mcDefault, mcNone, mcNone}));
    // A hidden control gives up the focus at once.
    right->SetExists(false);
    EXPECT_EQ(container.Focus(), nullptr);
    EXPECT_EQ(container.Cursors.back(), mcDefault);
}

TEST_F(ContainerTest, DestroyedControlLeavesListFocusAndCapture)
{
    container.X = 10;
    container.Buttons = MouseButtonBit(mbLeft);
    container.EventPress(InputMouseButton(mbLeft));
    container.UpdateFocusAndMouseCursor();
    ASSERT_EQ(container.Focus(), left.get());
    left.reset();
    EXPECT_EQ(container.Controls().Count(), 1);
    EXPECT_EQ(container.Focus(), nullptr);
    EXPECT_EQ(container.CaptureInput(), nullptr);
    container.Buttons = 0;
    container.EventRelease(InputMouseButton(mbLeft));  // must not reach the freed control
}

TEST(Container, ControlsOutliveTheirContainer)
{
    TRecordingControl control("c", Rectangle(0, 0, 10, 10));
    {
        TFakeContainer container;
        container.Controls().Add(&control);
        EXPECT_EQ(control.Container(), &container);
    }
    EXPECT_EQ(control.Container(), nullptr);
}

TEST(Container, AddingToAnOpenedContainerOpensAndSizesUnlessLocked)
{
    TFakeContainer container(true);
    TRecordingControl plain("plain", Rectangle(0, 0, 10, 10));
    TRecordingControl locked("locked", Rectangle(0, 0, 10, 10));
    locked.ContextOpenCloseLock = 1;
    container.Controls().Add(&plain);
    container.Controls().Add(&locked);
    EXPECT_EQ(plain.Opens, 1);
    EXPECT_EQ(plain.Resizes, 1);
    EXPECT_EQ(locked.Opens, 0);
    EXPECT_EQ(locked.Resizes, 1);
    container.Controls().Remove(&plain);
    container.Controls().Remove(&locked);
    EXPECT_EQ(plain.Closes, 1);
    EXPECT_EQ(locked.Closes, 0);

    TFakeContainer closed(false);
    TRecordingControl later("later", Rectangle(0, 0, 10, 10));
    closed.Controls().Add(&later);
    EXPECT_EQ(later.Opens + later.Resizes, 0);
    closed.EventOpen(2);
    EXPECT_EQ(later.Opens, 1);
}

TEST(Container, VisibleChangeOfAControlAsksForARedrawOnlyWhileInTheList)
{
    TFakeContainer container;
    TRecordingControl control("c", Rectangle(0, 0, 10, 10));
    container.Controls().Add(&control);
    control.VisibleChange();
    EXPECT_EQ(container.Invalidates, 1);
    container.Controls().Remove(&control);
    control.VisibleChange();
    EXPECT_EQ(container.Invalidates, 1);
    EXPECT_FALSE(control.OnVisibleChange);
}

std::vector<std::string>& ContextEventLog()
{
    static std::vector<std::string> log;
    return log;
}
void FirstOpen()
{
    ContextEventLog().push_back("open1");
}
void SecondOpen()
{
    ContextEventLog().push_back("open2");
}
void CloseEvent()
{
    ContextEventLog().push_back("close");
}

// The close list is not run for the last window here: it also releases the
// process's OpenGL information, which the OpenGL tests of this program use.
TEST(Container, ContextEventsRunForTheFirstOpenInOrder)
{
    GLContextOpenEvents().Add(FirstOpen);
    GLContextOpenEvents().Add(SecondOpen);
    GLContextCloseEvents().Add(CloseEvent);
    TFakeContainer container(false);
    TRecordingControl control("c", Rectangle(0, 0, 1, 1));
    container.Controls().Add(&control);
    std::vector<std::string>& log = ContextEventLog();
    container.OnOpen = [&log, &control](TUIContainer&) { log.push_back("OnOpen " + std::to_string(control.Opens)); };
    container.OnOpenObject = [&log](TUIContainer&) { log.push_back("OnOpenObject"); };
    container.OnClose = [&log, &control](TUIContainer&) { log.push_back("OnClose " + std::to_string(control.Closes)); };
    container.OnCloseObject = [&log](TUIContainer&) { log.push_back("OnCloseObject"); };
    container.EventOpen(2);
    container.EventClose(2);
    container.EventOpen(1);
    GLContextOpenEvents().Remove(FirstOpen);
    GLContextOpenEvents().Remove(SecondOpen);
    GLContextCloseEvents().Remove(CloseEvent);
    EXPECT_EQ(log,
              (std::vector<std::string>{"OnOpen 1", "OnOpenObject", "OnCloseObject", "OnClose 0", "open1", "open2",
                                        "OnOpen 2", "OnOpenObject"}));
    EXPECT_EQ(control.Closes, 1);
}

TEST_F(ContainerTest, IdleReachesEveryExistingControlAndShareHandleInputFrontToBack)
{
    auto behind = std::make_unique<TRecordingControl>("behind", Rectangle(0, 0, 100, 100), &log);
    auto hidden = std::make_unique<TRecordingControl>("hidden", Rectangle(0, 0, 100, 100), &log);
    hidden->SetExists(false);
    container.Controls().Add(behind.get());
    container.Controls().Add(hidden.get());
    left->ClearsHandleInput = true;
    container.X = 10;
    container.EventIdle();
    EXPECT_EQ(left->IdleInputs, (std::vector<bool>{true}));
    EXPECT_EQ(right->IdleInputs, (std::vector<bool>{false}));  // not under the mouse
    EXPECT_EQ(behind->IdleInputs, (std::vector<bool>{false}));  // the front one used the input
    EXPECT_TRUE(hidden->IdleInputs.empty());
}

class TFakeMouse3d : public T3DConnexionDevice {
public:
    TFakeMouse3d() : T3DConnexionDevice("fake") { }
    bool Loaded() const override { return true; }
    int Polls = 0;
    void GetSensorTranslation(double& x, double& y, double& z, double& length) override
    {
        ++Polls;
        x = y = z = length = 1;
    }
};

TEST_F(ContainerTest, Mouse3dIsPolledEveryFiftiethOfASecondWithTheTimeSinceTheLastPoll)
{
    EXPECT_NE(container.Mouse3d(), nullptr);
    EXPECT_FALSE(container.Mouse3d()->Loaded());
    auto device = std::make_unique<TFakeMouse3d>();
    TFakeMouse3d* fake = device.get();
    container.SetMouse3d(std::move(device));
    container.X = 10;
    container.SecondsPassed = 0.03f;
    container.EventIdle();  // the timer starts at 0: polled at once
    EXPECT_NEAR(container.Mouse3dPollTimer, 0.02f, 1e-6);
    container.EventIdle();
    container.EventIdle();  // 0.04 - 0.03 = 0.01: not yet
    ASSERT_EQ(left->Mouse3dSeconds.size(), 2u);
    EXPECT_NEAR(left->Mouse3dSeconds[0], 0.08f, 1e-6);
    EXPECT_NEAR(left->Mouse3dSeconds[1], 0.06f, 1e-6);
    EXPECT_TRUE(right->Mouse3dSeconds.empty());
    // One long step polls once.
    container.SecondsPassed = 1;
    container.EventIdle();
    EXPECT_EQ(fake->Polls, 3);
    EXPECT_GT(container.Mouse3dPollTimer, 0);
}

TEST_F(ContainerTest, TooltipTimerKeepsWithinTheDistanceAndRestartsBeyond)
{
    left->HasTooltip = true;
    container.X = 10;
    container.Y = 10;
    container.UpdateFocusAndMouseCursor();
    container.IdleAt(0);  // anchor
    container.X = 20;  // 10 px: same anchor
    container.IdleAt(1000);
    EXPECT_FALSE(container.TooltipVisible());  // not more than the delay
    container.IdleAt(1001);
    EXPECT_TRUE(container.TooltipVisible());
    EXPECT_EQ(container.TooltipX(), 20);
    const int invalidates = container.Invalidates;
    container.X = 31;  // 11 px from the new anchor: restarts and hides
    container.IdleAt(1002);
    EXPECT_FALSE(container.TooltipVisible());
    EXPECT_EQ(container.Invalidates, invalidates + 1);
    container.IdleAt(2002);
    EXPECT_FALSE(container.TooltipVisible());
    container.IdleAt(2003);
    EXPECT_TRUE(container.TooltipVisible());
}

TEST_F(ContainerTest, TooltipNeedsAFocusThatHasOne)
{
    container.X = 10;
    container.UpdateFocusAndMouseCursor();
    container.IdleAt(0);
    container.IdleAt(5000);
    EXPECT_FALSE(container.TooltipVisible());
}

}  // namespace
