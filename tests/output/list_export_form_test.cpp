#include "output/list_export_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "foundation/options.h"

namespace {

TEST(ListExportForm, OptionStringSelectsButtonsAndCustomEditsAndIsStoredOnExport)
{
    TFormListExport form;
    form.ApplyOptionsText("010001~ by ~\t~3~;~");
    EXPECT_TRUE(form.RbSizeSepCustom->isChecked());
    EXPECT_EQ(form.EdSizeSepCustom->text(), QStringLiteral(" by "));
    EXPECT_TRUE(form.RbPosSepTab->isChecked());
    EXPECT_TRUE(form.RbColSepCustom->isChecked());
    EXPECT_TRUE(form.ChkColHeadings->isChecked());
    EXPECT_TRUE(form.ChkRotation->isChecked());
    EXPECT_FALSE(form.ChkSizeAll->isChecked());
    EXPECT_EQ(std::string(form.BuildOptionsText().CStr()), "010001~ by ~\t~3~;~");

    // Typing a separator chooses its custom button.
    form.RbPosSepComma->click();
    QTest::keyClicks(form.EdPosSepCustom, QStringLiteral("|"));
    EXPECT_TRUE(form.RbPosSepCustom->isChecked());
    form.BtnExportClick();
    EXPECT_EQ(std::string(CPlOptions::GetInstance()->ListExportOptions.CStr()), "010001~ by ~|~3~;~");
    CPlOptions::GetInstance()->ListExportOptions = "111111~x~, ~";
}

TEST(ListExportForm, SelectAllBoxesFollowAndSetTheirGroup)
{
    TFormListExport form;
    form.ApplyOptionsText("111111~x~, ~");
    EXPECT_TRUE(form.ChkSizeAll->isChecked());
    form.ChkSizeL->click();
    EXPECT_FALSE(form.ChkSizeAll->isChecked());
    form.ChkSizeAll->click();
    EXPECT_TRUE(form.ChkSizeL->isChecked());
    form.ChkPosAll->click();
    EXPECT_FALSE(form.ChkPosX->isChecked() || form.ChkPosY->isChecked() || form.ChkPosZ->isChecked());
    EXPECT_EQ(std::string(form.BuildOptionsText().CStr()), "111000~x~, ~0~\t~");
    // A text too short to hold the boxes changes nothing.
    form.ApplyOptionsText("00000");
    EXPECT_TRUE(form.ChkSizeW->isChecked());
}

}  // namespace
