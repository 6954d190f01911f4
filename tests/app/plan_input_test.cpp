#include "app/plan_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/special_editor.h"
#include "project/floor.h"

namespace {

TEST(PlanInput, KeysReachTheCoreAsProgramKeyCodes)
{
    const struct {
        int qtKey;
        int programKey;
    } rows[] = {
        {Qt::Key_Left, 4096},   {Qt::Key_Right, 4097},   {Qt::Key_Up, 4098},     {Qt::Key_Down, 4099},
        {Qt::Key_Escape, 4100}, {Qt::Key_Return, 4101},  {Qt::Key_Enter, 4101},  {Qt::Key_Delete, 4102},
        {Qt::Key_Shift, 4103},  {Qt::Key_Control, 4104}, {Qt::Key_PageUp, 4105}, {Qt::Key_PageDown, 4106},
        {Qt::Key_F1, 112},      {Qt::Key_F7, 118},       {Qt::Key_F12, 123},     {Qt::Key_A, 'A'},
        {Qt::Key_M, 'M'},       {Qt::Key_0, '0'},        {Qt::Key_Space, 32},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VirtualKeyToProgramKey(QtKeyToVirtualKey(row.qtKey)), row.programKey) << row.qtKey;
}

TEST(PlanInput, ButtonsAndModifiersInTheProgramsBits)
{
    EXPECT_EQ(QtButtonToProgramButton(Qt::LeftButton), 1);
    EXPECT_EQ(QtButtonToProgramButton(Qt::RightButton), 2);
    EXPECT_EQ(QtButtonToProgramButton(Qt::MiddleButton), 4);
    EXPECT_EQ(ShiftStateToModifiers(Qt::NoModifier), 0);
    EXPECT_EQ(ShiftStateToModifiers(Qt::ShiftModifier), 1);
    EXPECT_EQ(ShiftStateToModifiers(Qt::ControlModifier | Qt::AltModifier), 6);
    // The keypad flag is no modifier of the program.
    EXPECT_EQ(ShiftStateToModifiers(Qt::ShiftModifier | Qt::KeypadModifier), 1);
}

// A mode that records the input the core hands it and takes all of it.
class CRecordingMode : public IPlSpecialEditor {
public:
    using IPlSpecialEditor::IPlSpecialEditor;
    bool OnMouseDown(int button, int, double x, double) override { return Log('D', button, x); }
    bool OnMouseUp(int button, int, double x, double) override { return Log('U', button, x); }
    bool OnDoubleClick(double x, double) override { return Log('C', 0, x); }
    bool OnMouseMove(int, double, double) override { return true; }
    int GetCursorKind(int, double, double) override { return 2; }
    bool Log(char kind, int button, double x)
    {
        events.push_back(kind);
        buttons.push_back(button);
        positions.push_back(x);
        return true;
    }
    std::vector<char> events;
    std::vector<int> buttons;
    std::vector<double> positions;
};

class PlanInputWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        core = &run->window->Core();
        core->m_currentPart = -1;
        core->m_mouseMode = kPlMouseModeNormal;
    }
    void TearDown() override
    {
        if (core->ActiveEditor() == &mode)
            core->SetActiveEditor(nullptr);
    }
    QWidget* Obr() { return run->window->PlanView()->viewport(); }

    std::unique_ptr<apptest::CStartedWindow> run;
    CPlAppCore* core = nullptr;
    CRecordingMode mode{*CPlAppCore::Instance()};
};

TEST_F(PlanInputWindow, DoubleClickReachesTheCoreAsPressReleaseDoubleClick)
{
    core->SetActiveEditor(&mode);
    // What the window system sends for a double click: press, release, double click,
    // release (QTest's double click sends the double click without its release). The
    // double click reaches the core at that release.
    QTest::mouseClick(Obr(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    QTest::mouseDClick(Obr(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(mode.events, (std::vector<char>{'D', 'U'})) << "the double click ran with its button down";
    QTest::mouseRelease(Obr(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    ASSERT_EQ(mode.events, (std::vector<char>{'D', 'U', 'C'}));
    EXPECT_EQ(mode.buttons[0], 1);
    EXPECT_EQ(mode.buttons[1], 1);
    // Positions arrive in paint-box pixels: the viewport point plus the scroll position
    // minus the centring offset.
    const CPlPlanView& view = *run->window->PlanView();
    EXPECT_DOUBLE_EQ(mode.positions[0], 40.0 + view.ScrollX() - view.PlanOffsetX());
    EXPECT_DOUBLE_EQ(mode.positions[2], mode.positions[0]);

    mode.events.clear();
    QTest::mouseClick(Obr(), Qt::RightButton, Qt::NoModifier, QPoint(50, 30));
    EXPECT_EQ(mode.events, (std::vector<char>{'D', 'U'}));
    EXPECT_EQ(mode.buttons.back(), 2);
}

TEST_F(PlanInputWindow, TypedCharactersZoomAndStartTheDimensionTool)
{
    TForm1& window = *run->window;
    window.activateWindow();
    const double base = core->m_project.BaseZoom;

    core->m_lineTool = true;
    window.FormKeyPress(u'M');
    EXPECT_TRUE(core->m_lineTool) << "capital M does nothing";
    QTest::keyClick(&window, Qt::Key_M);
    EXPECT_FALSE(core->m_lineTool) << "m starts the dimension line tool";

    window.FormKeyPress(u'/');
    EXPECT_DOUBLE_EQ(core->m_zoom, base);
    window.FormKeyPress(u'+');
    EXPECT_GT(core->m_zoom, base);
    window.FormKeyPress(u'/');
    window.FormKeyPress(u'-');
    EXPECT_LT(core->m_zoom, base);
    window.FormKeyPress(u'/');
    window.FormKeyPress(u'*');
    EXPECT_LE(core->m_zoom, base) << "best fit enlarges no further than 100 %";
}

TEST_F(PlanInputWindow, ArrowKeysNudgeTheCurrentObjectAsOneUndoStep)
{
    TForm1& window = *run->window;
    CPlFloor& floor = core->CurrentFloor();
    int index = 0;
    floor.AddPart(&index, true);
    CPlPart& part = floor.Parts[index];
    part.Type = EPlPartType::Rectangle;
    part.PosX = 100.0;
    part.PosY = 100.0;
    part.Width = 50.0;
    part.Height = 40.0;
    part.Present = true;
    core->SelectOnly(index, false);
    const int before = core->m_undoManager->GetSnapshotCount();

    window.FormKeyDown(39, 0, false);  // right
    window.FormKeyDown(39, kPlShiftBit, false);
    window.FormKeyDown(40, 0, false);  // down
    EXPECT_DOUBLE_EQ(floor.Parts[index].PosX, 106.0);
    EXPECT_DOUBLE_EQ(floor.Parts[index].PosY, 101.0);
    EXPECT_EQ(core->m_undoManager->GetSnapshotCount(), before + 1);

    // Nothing current: the keys do nothing.
    core->DeselectAll(false);
    core->m_currentPart = -1;
    window.FormKeyDown(37, 0, false);
    EXPECT_DOUBLE_EQ(floor.Parts[index].PosX, 106.0);
}

}  // namespace
