#include "dialogs/side_edit_form.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "foundation/localize.h"
#include "foundation/program_folders.h"

namespace {

QToolButton* SideButton(TFormSideEdit& form, int side)
{
    QToolButton* const buttons[4] = {form.BtnTop, form.BtnLeft, form.BtnBottom, form.BtnRight};
    return buttons[side];
}

// Shows the dialog modally and runs the action once it is up.
int ShowAndDo(TFormSideEdit& form, int currentSide, std::function<void()> action)
{
    form.CurrentSide = currentSide;
    QTimer::singleShot(0, &form, std::move(action));
    return form.ShowModal();
}

TEST(SideEditForm, TheSideBeingEditedCannotBeChosenAgain)
{
    TFormSideEdit form;
    for (int current = -1; current < 4; ++current) {
        bool enabled[4] = {};
        const int result = ShowAndDo(form, current, [&] {
            for (int side = 0; side < 4; ++side)
                enabled[side] = SideButton(form, side)->isEnabled();
            form.BtnCancel->click();
        });
        EXPECT_EQ(result, kPlSideEditCancel);
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(enabled[side], side != current) << "current " << current << ", button " << side;
    }
}

TEST(SideEditForm, EachButtonChoosesItsSide)
{
    TFormSideEdit form;
    for (int side = 0; side < 4; ++side) {
        const int current = side == 2 ? -1 : 2;
        const int result = ShowAndDo(form, current, [&] { QTest::mouseClick(SideButton(form, side), Qt::LeftButton); });
        EXPECT_EQ(result, kPlSideEditOk) << side;
        EXPECT_EQ(form.ChosenSide, side);
    }
}

TEST(SideEditForm, CancellingKeepsTheEarlierChoice)
{
    TFormSideEdit form;
    EXPECT_EQ(form.ChosenSide, 0);
    EXPECT_EQ(form.CurrentSide, -1);
    EXPECT_EQ(ShowAndDo(form, -1, [&] { form.BtnRight->click(); }), kPlSideEditOk);
    EXPECT_EQ(ShowAndDo(form, 3, [&] { QTest::keyClick(&form, Qt::Key_Escape); }), kPlSideEditCancel);
    EXPECT_EQ(form.ChosenSide, 3);
    EXPECT_EQ(ShowAndDo(form, 3, [&] { form.BtnCancel->click(); }), kPlSideEditCancel);
    EXPECT_EQ(form.ChosenSide, 3);
}

TEST(SideEditForm, ButtonsStandInACrossWithTheirOwnGlyphs)
{
    TFormSideEdit form;
    EXPECT_EQ(form.size(), QSize(264, 179));
    EXPECT_EQ(form.BtnTop->geometry(), QRect(64, 16, 41, 41));
    EXPECT_EQ(form.BtnLeft->geometry(), QRect(16, 64, 41, 41));
    EXPECT_EQ(form.BtnBottom->geometry(), QRect(64, 112, 41, 41));
    EXPECT_EQ(form.BtnRight->geometry(), QRect(112, 64, 41, 41));
    QImage normal[4];
    for (int side = 0; side < 4; ++side) {
        const QIcon icon = SideButton(form, side)->icon();
        normal[side] = icon.pixmap(32, 32, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(32, 32, QIcon::Disabled).toImage();
        EXPECT_FALSE(normal[side].isNull()) << side;
        EXPECT_NE(normal[side], disabled) << "a grey image for the disabled button " << side;
    }
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(normal[a], normal[b]) << a << " and " << b;
    }
}

TEST(SideEditForm, HelpAsksForItsTopic)
{
    TFormSideEdit form;
    form.BtnHelp->click();  // no help system: nothing happens
    int asked = -1;
    form.HelpRequested = [&](int context) { asked = context; };
    form.BtnHelp->click();
    EXPECT_EQ(asked, 13);
}

TEST(SideEditForm, TheShippedEnglishTextsAreTheDialogsOwn)
{
    CPlLocalize texts;
    ASSERT_TRUE(texts.Init(GetProgramFolder() + u"Language"));
    unsigned english = 0;
    while (english < texts.Catalogue().size()
           && !texts.Catalogue()[english].Path.ExtractFileName().EqualsNoCase(u"mva_en.lng"))
        ++english;
    ASSERT_LT(english, texts.Catalogue().size());
    texts.SetLanguage(english);
    TFormSideEdit form;
    const struct {
        int item;
        QString own;
    } rows[] = {{103, form.windowTitle()},
                {2, form.BtnCancel->text()},
                {4, form.BtnHelp->text()},
                {99, QStringLiteral("Side Editor")},
                {100, QStringLiteral("Only objects with rotation 0, 90, 180 or 270 deg are allowed.")},
                {101, QStringLiteral("Select the objects you want to edit first.")}};
    for (const auto& row : rows) {
        const CPlStringW found = texts.GetMessageText(row.item, u"");
        EXPECT_EQ(QString::fromStdU16String(found), row.own) << row.item;
    }
}

}  // namespace
