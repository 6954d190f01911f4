// The label properties dialog offscreen: what it shows of a label, what it stores, several
// labels at once, the dial, the font scaling and the measuring in the bundled test font
// (which stands for "Tahoma").

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

#include "dialogs/image_box.h"
#include "dialogs/text_prop_form.h"
#include "foundation/format_settings.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

// The bundled font, registered once, answering for "Tahoma".
QString TestFontFamily()
{
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(MIRVALE_TEST_DATA_DIR "/fonts/DejaVuSansMono.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        const QString name = families.isEmpty() ? QString() : families.front();
        QFont::insertSubstitution(QStringLiteral("Tahoma"), name);
        return name;
    }();
    return family;
}

class TextProps : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlFormatSettings::SetOverride(CPlFormatSettings{});
        ASSERT_FALSE(TestFontFamily().isEmpty());
        form = std::make_unique<TFormTextProps>(*core);
    }
    void TearDown() override
    {
        form.reset();
        CPlFormatSettings::ClearOverride();
        CoreTest::TearDown();
    }
    // A present, selected label of the current floor.
    int AddLabel(const char16_t* text, double x, uint32_t alignment = 0)
    {
        const int index = AddObject(EPlPartType::Label, x, 50, 0, 0);
        CPlPart& label = Floor().Parts[index];
        label.Caption = text;
        label.LineColor = alignment;
        label.TextColor = 0;
        label.AppearFill.color = 0xEFFFFFFF;
        label.Selected = true;
        return index;
    }
    CPlPart& Label(int index) { return Floor().Parts[index]; }

    std::unique_ptr<TFormTextProps> form;
};

TEST_F(TextProps, ANewLabelShowsBlackTextAndNoBackground)
{
    const int label = AddLabel(u"Hall", 10);
    form->LoadFromPart(Label(label));
    EXPECT_EQ(form->ChkTextColor->checkState(), Qt::Checked);
    EXPECT_EQ(form->ImgTextColor->BrushColor(), 0u);
    EXPECT_EQ(form->ChkFill->checkState(), Qt::Unchecked);
    EXPECT_EQ(form->ImgFill->BrushColor(), 0xFFFFFFu);
    EXPECT_EQ(form->CbAlign->currentIndex(), 0);
    EXPECT_TRUE(form->FontChanged);  // no font of its own: it takes the dialog's

    form->ApplyToPart(Label(label), false);
    EXPECT_EQ(Label(label).AppearFill.color, 0xEFFFFFFFu);
    EXPECT_EQ(Label(label).TextColor, 0u);
    ASSERT_TRUE(Label(label).Font);
}

TEST_F(TextProps, AnOffTextColourKeepsItsLowBitsThroughTheDialog)
{
    const int label = AddLabel(u"Hall", 10);
    Label(label).TextColor = 0xEF123456;
    form->LoadFromPart(Label(label));
    EXPECT_EQ(form->ChkTextColor->checkState(), Qt::Unchecked);
    EXPECT_EQ(form->ImgTextColor->BrushColor(), 0x123456u);
    form->ApplyToPart(Label(label), false);
    EXPECT_EQ(Label(label).TextColor, 0xEF123456u);
}

TEST_F(TextProps, SeveralLabelsKeepWhatDiffersUnlessTyped)
{
    const int first = AddLabel(u"A", 10, 0);
    const int second = AddLabel(u"B", 20, 2);
    form->LoadFromSelection(Floor());
    EXPECT_EQ(form->MmText->toPlainText(), QStringLiteral("?"));
    EXPECT_TRUE(form->EdPosX->text().isEmpty());
    EXPECT_FALSE(form->EdPosY->text().isEmpty());
    EXPECT_EQ(form->CbAlign->currentIndex(), -1);
    form->EdPosY->setText(QStringLiteral("75"));
    form->ApplyToSelection(Floor());
    EXPECT_EQ(Narrow(Label(first).Caption), "A");
    EXPECT_EQ(Narrow(Label(second).Caption), "B");
    EXPECT_DOUBLE_EQ(Label(first).PosX, 10.0);
    EXPECT_DOUBLE_EQ(Label(second).PosX, 20.0);
    EXPECT_DOUBLE_EQ(Label(first).PosY, 75.0);
    EXPECT_DOUBLE_EQ(Label(second).PosY, 75.0);
    EXPECT_EQ(Label(first).LineColor, 0u);
    EXPECT_EQ(Label(second).LineColor, 2u);

    form->LoadFromSelection(Floor());
    form->MmText->setPlainText(QStringLiteral("C"));
    form->ApplyToSelection(Floor());
    EXPECT_EQ(Narrow(Label(first).Caption), "C");
    EXPECT_EQ(Narrow(Label(second).Caption), "C");
}

TEST_F(TextProps, OneLabelStoresAQuestionMarkAsText)
{
    const int label = AddLabel(u"A", 10);
    form->LoadFromPart(Label(label));
    form->MmText->setPlainText(QStringLiteral("?"));
    form->ApplyToPart(Label(label), false);
    EXPECT_EQ(Narrow(Label(label).Caption), "?");
}

TEST_F(TextProps, SeveralLabelsKeepTheirFontsUntilOneIsPicked)
{
    const int first = AddLabel(u"Wide text", 10);
    const int second = AddLabel(u"Wide text", 20);
    Label(first).Font = std::make_unique<CPlFont>();
    Label(first).Font->Size = 20;
    Label(second).Font = std::make_unique<CPlFont>();
    Label(second).Font->Size = 8;
    form->LoadFromSelection(Floor());
    EXPECT_FALSE(form->FontChanged);
    form->ApplyToSelection(Floor());
    EXPECT_DOUBLE_EQ(Label(first).Font->Size, 20.0);
    EXPECT_DOUBLE_EQ(Label(second).Font->Size, 8.0);
    // Each is measured in its own font.
    EXPECT_GT(Label(first).Width, Label(second).Width * 2);

    form->LoadFromSelection(Floor());
    form->chooseFont = [](QFont& font, uint32_t&) {
        font.setPointSize(12);
        return true;
    };
    form->BtnFontClick();
    form->ApplyToSelection(Floor());
    EXPECT_DOUBLE_EQ(Label(first).Font->Size, 12.0);
    EXPECT_DOUBLE_EQ(Label(second).Font->Size, 12.0);
    EXPECT_DOUBLE_EQ(Label(first).Width, Label(second).Width);
}

TEST_F(TextProps, FontSizesScaleWithTheBaseZoom)
{
    core->m_project.BaseZoom = 2.0;
    const int label = AddLabel(u"Zoomed", 10);
    Label(label).Font = std::make_unique<CPlFont>();
    Label(label).Font->Size = 6;
    form->LoadFromPart(Label(label));
    EXPECT_EQ(form->MmText->font().pointSize(), 12);
    EXPECT_FALSE(form->FontChanged);
    uint32_t offered = 1;
    form->chooseFont = [&offered](QFont& font, uint32_t& colour) {
        offered = colour;
        font.setPointSize(15);
        colour = 0x0000FF;
        return true;
    };
    form->BtnFontClick();
    EXPECT_EQ(offered, 0u);
    EXPECT_EQ(form->ImgTextColor->BrushColor(), 0x0000FFu);
    form->ApplyToPart(Label(label), false);
    EXPECT_DOUBLE_EQ(Label(label).Font->Size, 7.5);
    EXPECT_EQ(Label(label).TextColor, 0x0000FFu);
}

TEST_F(TextProps, ASizeOfZeroAndAZeroZoomAreGuarded)
{
    core->m_project.BaseZoom = 0.0;
    const int label = AddLabel(u"Tiny", 10);
    Label(label).Font = std::make_unique<CPlFont>();
    Label(label).Font->Size = 0;
    form->LoadFromPart(Label(label));
    EXPECT_GE(form->MmText->font().pointSize(), 1);
    form->ApplyToPart(Label(label), false);
    EXPECT_TRUE(std::isfinite(Label(label).Width));
    EXPECT_GT(Label(label).Width, 0.0);
}

TEST_F(TextProps, MeasuringGivesTheTextBoxOverTheBaseZoom)
{
    core->m_project.BaseZoom = 2.0;
    const int label = AddLabel(u"Room 12\r\nKitchen", 10, 1);
    Label(label).Font = std::make_unique<CPlFont>();
    Label(label).Font->Face = u"Tahoma";
    Label(label).Font->Size = 9;
    form->MeasureLabel(Label(label));
    QFont font(TestFontFamily());
    font.setPointSize(18);
    const QRect box = QFontMetrics(font).boundingRect(QRect(), Qt::AlignHCenter | Qt::AlignVCenter,
                                                      QStringLiteral("Room 12\nKitchen"));
    EXPECT_DOUBLE_EQ(Label(label).Width, box.width() / 2.0);
    EXPECT_DOUBLE_EQ(Label(label).Height, box.height() / 2.0);

    Label(label).Caption.clear();
    Label(label).Width = 5;
    form->MeasureLabel(Label(label));
    EXPECT_DOUBLE_EQ(Label(label).Width, 5.0);
}

TEST_F(TextProps, DialSnapsWithShift)
{
    struct Row {
        int x, y;
        bool shift;
        const char* angle;
    };
    // The dial is 30 x 30: its centre is (15, 15).
    const Row rows[] = {
        {15, 15, false, "0"},  {15, 2, false, "0"},  {28, 15, true, "90"},
        {15, 28, true, "180"}, {2, 15, true, "270"}, {20, 2, true, "0"},  // about 21 degrees
        {28, 3, true, "45"},  // about 47 degrees
        {2, 2, true, "315"},  // -45 degrees
        {28, 2, false, "45"},
    };
    for (const Row& row : rows) {
        form->ImgRotMouseMove(row.x, row.y, true, row.shift);
        EXPECT_EQ(form->EdRotation->text().toStdString(), row.angle) << row.x << "," << row.y;
    }
    form->EdRotation->setText(QStringLiteral("12"));
    form->ImgRotMouseMove(28, 15, false, false);  // no button: nothing
    EXPECT_EQ(form->EdRotation->text(), QStringLiteral("12"));
}

TEST_F(TextProps, UnreadableNumbersKeepThePosition)
{
    const int label = AddLabel(u"A", 10);
    Label(label).Rotation = 30;
    form->LoadFromPart(Label(label));
    form->EdPosX->setText(QStringLiteral("abc"));
    form->EdRotation->clear();
    form->ApplyToPart(Label(label), false);
    EXPECT_DOUBLE_EQ(Label(label).PosX, 10.0);
    EXPECT_DOUBLE_EQ(Label(label).Rotation, 30.0);
}

TEST_F(TextProps, CancelStillStoresTheChosenFont)
{
    form->chooseFont = [](QFont& font, uint32_t&) {
        font.setPointSize(21);
        return true;
    };
    form->BtnFontClick();
    form->reject();
    CPlFont stored;
    stored.FromText(CPlOptions::GetInstance()->LabelFont);
    EXPECT_DOUBLE_EQ(stored.Size, 21.0);
}

}  // namespace
