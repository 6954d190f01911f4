// The window control: wheel amounts, arrows that reach the view without
// moving the focus, held keys released on focus loss, a fresh frame read
// back, shared contexts and the engine keys of Qt's keys.
#include "tests/viewer/app/viewer_window_test_support.h"

#include "viewer/app/qt_virtual_keys.h"
#include "viewer/engine/extras/game/game_scene_manager.h"

#include <QOpenGLContext>
#include <QWheelEvent>

namespace viewertest {
namespace {

const std::string RedBox =
    "#VRML V2.0 utf8\nViewpoint { position 0 0 5 }\n"
    "Shape { appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 1 0 0 } } "
    "geometry Box { size 3 3 3 } }\n";

class WindowControl : public TViewerWindowTest {
protected:
    void Listen()
    {
        Main->Browser->Container().OnPress = [this](TUIContainer&, const TInputEvent& event) {
            Presses.push_back(event);
        };
    }
    std::vector<TInputEvent> Presses;
};

TEST_F(WindowControl, RunsOnTheGameSceneManager)
{
    Start({});
    EXPECT_NE(dynamic_cast<TGameSceneManager*>(&Main->Browser->SceneManager()), nullptr);
}

TEST_F(WindowControl, WheelDeltasArriveInNotches)
{
    Start({});
    Listen();
    for (const auto& [delta, amount] : {std::pair{120, 1.0f}, std::pair{60, 0.5f}, std::pair{-240, -2.0f}}) {
        Presses.clear();
        QWheelEvent wheel(QPointF(10, 10), Main->Browser->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Main->Browser, &wheel);
        ASSERT_EQ(Presses.size(), 1u) << delta;
        EXPECT_EQ(Presses[0].EventType, itMouseWheel);
        EXPECT_TRUE(Presses[0].MouseWheelVertical);
        EXPECT_FLOAT_EQ(Presses[0].MouseWheelScroll, amount);
    }
}

TEST_F(WindowControl, ArrowsReachTheViewAndNeverMoveTheFocus)
{
    Start({});
    Listen();
    ASSERT_TRUE(GiveInputFocus(*Main));
    Main->BrowserWidget->setFocus();
    ASSERT_TRUE(WaitFor([this] { return QApplication::focusWidget() == Main->BrowserWidget; }));
    for (const auto& [qtKey, engineKey] : {std::pair{Qt::Key_Up, K_Up}, std::pair{Qt::Key_Down, K_Down},
                                           std::pair{Qt::Key_Left, K_Left}, std::pair{Qt::Key_Right, K_Right}}) {
        Presses.clear();
        QTest::keyClick(Main->Browser, qtKey);
        QApplication::processEvents();
        ASSERT_EQ(Presses.size(), 1u);
        EXPECT_EQ(Presses[0].Key, engineKey);
        EXPECT_EQ(QApplication::focusWidget(), Main->BrowserWidget);
    }
    // The engine half lets no arrow go on to the window library, handled or not.
    for (std::uint32_t code : {37u, 38u, 39u, 40u}) {
        std::uint32_t key = code;
        Main->Browser->KeyDown(key, 0);
        EXPECT_EQ(key, 0u);
        key = code;
        Main->Browser->KeyUp(key, 0);
        EXPECT_EQ(key, 0u);
    }
}

TEST_F(WindowControl, LosingTheFocusReleasesHeldKeysAndButtons)
{
    Start({});
    QTest::keyPress(Main->Browser, Qt::Key_W);
    QTest::mousePress(Main->Browser, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(Main->Browser->Pressed.Key(K_W));
    ASSERT_NE(Main->Browser->MousePressed, 0);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(Main->Browser, &focusOut);
    EXPECT_FALSE(Main->Browser->Pressed.Key(K_W));
    EXPECT_EQ(Main->Browser->MousePressed, 0);

    // The form's deactivation does the same.
    ASSERT_TRUE(GiveInputFocus(*Main));
    QTest::keyPress(Main->Browser, Qt::Key_S);
    ASSERT_TRUE(Main->Browser->Pressed.Key(K_S));
    QWidget other;
    other.show();
    ASSERT_TRUE(GiveInputFocus(other));
    EXPECT_FALSE(Main->isActiveWindow());
    EXPECT_FALSE(Main->Browser->Pressed.Key(K_S));
}

TEST_F(WindowControl, SaveScreenDrawsAFreshFrameOfTheControlsSize)
{
    Start({WriteFile(Folder, "box.wrl", RedBox).string()});
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    const std::unique_ptr<TRGBImage> picture = Main->Browser->SaveScreen();
    ASSERT_EQ(picture->Width(), Main->Browser->Width());
    ASSERT_EQ(picture->Height(), Main->Browser->Height());
    const TVector3Byte centre = *picture->PixelPtr(picture->Width() / 2, picture->Height() / 2);
    const TVector3Byte corner = *picture->PixelPtr(1, 1);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 50);
    EXPECT_LT(corner[0], 50);
}

TEST_F(WindowControl, ASecondControlSharesTheFirstOnesContext)
{
    Start({WriteFile(Folder, "box.wrl", RedBox).string()});
    ASSERT_NE(Main->Browser->Context(), nullptr);
    const std::int32_t opened = ZidariContextCounter();
    {
        TZidariWindow second;
        second.resize(64, 48);
        second.show();
        ASSERT_TRUE(WaitFor([&] { return second.GLInitialized(); }));
        EXPECT_EQ(ZidariContextCounter(), opened + 1);
        EXPECT_EQ(second.Context()->shareContext(), Main->Browser->Context());
        EXPECT_TRUE(QOpenGLContext::areSharing(second.Context(), Main->Browser->Context()));
    }
    EXPECT_EQ(ZidariContextCounter(), opened);
    // The first one still draws.
    EXPECT_GT((*Main->Browser->SaveScreen()->PixelPtr(Main->Browser->Width() / 2, Main->Browser->Height() / 2))[0],
              200);
}

TEST(QtVirtualKeys, KeysReachTheEngineKeysThroughTheirCodes)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        TKey key;
        char character;
    };
    const std::vector<Case> cases{
        {Qt::Key_W, Qt::NoModifier, K_W, 'w'},
        {Qt::Key_W, Qt::ShiftModifier, K_W, 'W'},
        {Qt::Key_W, Qt::ControlModifier, K_W, 23},
        {Qt::Key_7, Qt::NoModifier, K_7, '7'},
        {Qt::Key_Up, Qt::NoModifier, K_Up, 0},
        {Qt::Key_PageDown, Qt::NoModifier, K_PageDown, 0},
        {Qt::Key_Home, Qt::NoModifier, K_Home, 0},
        {Qt::Key_F4, Qt::NoModifier, K_F4, 0},
        {Qt::Key_Escape, Qt::NoModifier, K_Escape, 27},
        {Qt::Key_Return, Qt::NoModifier, K_Enter, 13},
        {Qt::Key_Comma, Qt::NoModifier, K_Comma, ','},
        {Qt::Key_Period, Qt::NoModifier, K_Period, '.'},
        {Qt::Key_Space, Qt::NoModifier, K_Space, ' '},
        {Qt::Key_Shift, Qt::ShiftModifier, K_Shift, 0},
        {Qt::Key_Control, Qt::ControlModifier, K_Ctrl, 0},
        {Qt::Key_Launch0, Qt::NoModifier, K_None, 0},
        // The numeric pad, told by the keypad modifier.
        {Qt::Key_Plus, Qt::KeypadModifier, K_Numpad_Plus, '+'},
        {Qt::Key_Minus, Qt::KeypadModifier, K_Numpad_Minus, '-'},
        {Qt::Key_Asterisk, Qt::KeypadModifier, K_Numpad_Multiply, '*'},
        {Qt::Key_Slash, Qt::KeypadModifier, K_Numpad_Divide, '/'},
        {Qt::Key_0, Qt::KeypadModifier, K_Numpad_0, '0'},
        {Qt::Key_7, Qt::KeypadModifier, K_Numpad_7, '7'},
        {Qt::Key_Home, Qt::KeypadModifier, K_Home, 0},
        {Qt::Key_Clear, Qt::KeypadModifier, K_Numpad_Begin, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, K_Enter, 13},
        {Qt::Key_Minus, Qt::NoModifier, K_Minus, '-'},
    };
    for (const Case& c : cases) {
        TKey key = K_None;
        char character = 0;
        ConvertKey(QtKeyToVirtualKey(c.qtKey, c.modifiers), QtModifiersToShift(c.modifiers), key, character);
        EXPECT_EQ(key, c.key) << c.qtKey;
        EXPECT_EQ(character, c.character) << c.qtKey;
    }
}

}  // namespace
}  // namespace viewertest
