// The label properties dialog as the main window runs it, on a label the mouse placed at
// a fraction of a unit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "app/main_window.h"
#include "core/application_core.h"
#include "dialogs/text_prop_form.h"
#include "objects/part_types.h"
#include "project/floor.h"
#include "tests/app/app_test_support.h"

namespace {

class LabelPropertiesWindow : public apptest::CObjectWindowTest {
protected:
    void SetUp() override
    {
        CObjectWindowTest::SetUp();
        AddObject(EPlPartType::Label, -6.25850340136054, 120.333333333333).Caption = u"Hall";
    }
    // Opens the label's dialog, lets `inDialog` work in it, then OK.
    bool Edit(const std::function<void(TFormTextProps&)>& inDialog)
    {
        QTimer::singleShot(0, [inDialog] {
            auto* dialog = dynamic_cast<TFormTextProps*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            inDialog(*dialog);
            dialog->BtnOK->click();
        });
        return core->ShowProperties(&Part());
    }
};

// The position shows to the hundredths the plan keeps; OK without a change leaves the
// label where it was, a typed position moves it.
TEST_F(LabelPropertiesWindow, ThePositionShowsRoundedAndStaysUnlessTyped)
{
    QString x, y;
    ASSERT_TRUE(Edit([&](TFormTextProps& dialog) {
        x = dialog.EdPosX->text();
        y = dialog.EdPosY->text();
    }));
    EXPECT_EQ(x, QStringLiteral("-6.26"));
    EXPECT_EQ(y, QStringLiteral("120.33"));
    EXPECT_EQ(Part().PosX, -6.25850340136054);
    EXPECT_EQ(Part().PosY, 120.333333333333);
    ASSERT_TRUE(Edit([](TFormTextProps& dialog) { dialog.EdPosX->setText(QStringLiteral("-6.5")); }));
    EXPECT_EQ(Part().PosX, -6.5);
    EXPECT_EQ(Part().PosY, 120.333333333333);
}

}  // namespace
