// The object properties dialog over a core of the test's own, offscreen: the type rules,
// the values it shows and stores, the preview controls, the advanced page and the way the
// core's properties command applies it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "dialogs/dialog_text.h"
#include "dialogs/image_box.h"
#include "dialogs/prop_advanced_form.h"
#include "dialogs/prop_form.h"
#include "dialogs/thumb_select_form.h"
#include "project/floor.h"
#include "foundation/feet_inches.h"
#include "foundation/format_settings.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

// Routes the core's properties command to the dialog, as the window's services do; the
// script edits the open dialog and closes it.
class DialogHelper : public RecordingHelper {
public:
    using RecordingHelper::RecordingHelper;
    void SetPropertiesDialogMode(bool flag) override { form->SetMode(flag ? 1 : 2); }
    void FillPropertiesDialog(bool, CPlPart* object) override { form->LoadFromPart(*object, false); }
    void ReadPropertiesIntoObject(bool, CPlPart* object, int) override { form->SaveToPart(*object, false); }
    void FillPropertiesFromSelection(bool, CPlFloor* floor, CPlPart* object) override
    {
        form->LoadFromSelection(*floor, *object);
    }
    int ReadPropertiesIntoSelection(bool, CPlFloor* floor) override
    {
        form->SaveToSelection(*floor);
        return 0;
    }
    int ShowPropertiesDialog(bool, uint8_t* recreate) override
    {
        QTimer::singleShot(0, [this] { script(); });
        const int result = form->exec();
        if (recreate != nullptr)
            *recreate = form->LibraryChanged ? 1 : 0;
        return result == 1 ? kPlDialogOk : kPlDialogCancel;
    }
    TFormProp* form = nullptr;
    std::function<void()> script;
};

class PropForm : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        CPlFormatSettings::SetOverride(CPlFormatSettings{});
        picker = std::make_unique<TFormThumbSelect>(core.get());
        advanced = std::make_unique<TFormPropAdvanced>(*picker);
        form = std::make_unique<TFormProp>(*core, *advanced, *picker);
        form->SetMode(kPlPropPlanObjects);
    }
    void TearDown() override
    {
        SetAppHelperCallback(&helper);
        form.reset();
        advanced.reset();
        picker.reset();
        CPlFormatSettings::ClearOverride();
        CoreTest::TearDown();
    }
    static CPlPart Part(EPlPartType type, double width, double depth)
    {
        CPlPart part;
        part.Type = type;
        part.Width = width;
        part.Height = depth;
        part.ZHeight = 80;
        part.Present = true;
        return part;
    }
    // The part as the dialog stores it after the edits.
    CPlPart Applied(const CPlPart& part, const std::function<void()>& edit = {})
    {
        form->LoadFromPart(part, false);
        if (edit)
            edit();
        CPlPart out = part;
        form->SaveToPart(out, false);
        return out;
    }
    std::string Saved(const char* name)
    {
        const std::string path = root / name;
        EXPECT_TRUE(core->m_project.Save(Wide(path), false));
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::unique_ptr<TFormThumbSelect> picker;
    std::unique_ptr<TFormPropAdvanced> advanced;
    std::unique_ptr<TFormProp> form;
};

struct STypeRule {
    const char* name;
    EPlPartType type;
    double width, depth;
    const char* typedWidth;  // null: the width edit is left alone
    double storedWidth, storedDepth;
};

class PropFormTypeRules : public PropForm, public ::testing::WithParamInterface<STypeRule> { };

TEST_P(PropFormTypeRules, StoreTheShapeOfTheType)
{
    const STypeRule& rule = GetParam();
    const CPlPart out = Applied(Part(rule.type, rule.width, rule.depth), [&] {
        if (rule.typedWidth != nullptr)
            form->EdWidth->setText(QString::fromLatin1(rule.typedWidth));
    });
    EXPECT_DOUBLE_EQ(out.Width, rule.storedWidth) << rule.name;
    EXPECT_DOUBLE_EQ(out.Height, rule.storedDepth) << rule.name;
}

INSTANTIATE_TEST_SUITE_P(Types, PropFormTypeRules,
                         ::testing::Values(STypeRule{"window", EPlPartType::Window, 100, 20, nullptr, 100, 10.0},
                                           STypeRule{"line", EPlPartType::Line, 100, 200, nullptr, 1.0, 200},
                                           STypeRule{"circle", EPlPartType::Circle, 50, 50, "80", 80, 80},
                                           STypeRule{"aspect", EPlPartType::Logo, 100, 50, "200", 200, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropForm, WindowShowsTheWallThicknessAndALockedRotation)
{
    Floor().WallThickness = 24;
    CPlPart window = Part(EPlPartType::Window, 100, 20);
    window.Rotation = 30;
    form->LoadFromPart(window, false);
    EXPECT_EQ(form->EdHeight->text(), QtText(FormatLength(24, 2, false)));
    EXPECT_FALSE(form->EdHeight->isEnabled());
    EXPECT_EQ(form->EdRotation->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->EdRotation->isEnabled());
    EXPECT_FALSE(form->ImgRot->isEnabled());
}

TEST_F(PropForm, LineHasNoWidthAndCircleCopiesItsWidthAtOnce)
{
    form->LoadFromPart(Part(EPlPartType::Line, 100, 200), false);
    EXPECT_TRUE(form->EdWidth->text().isEmpty());
    EXPECT_FALSE(form->EdWidth->isEnabled());
    form->LoadFromPart(Part(EPlPartType::Circle, 50, 50), false);
    form->EdWidth->setText(QStringLiteral("70"));
    EXPECT_EQ(form->EdHeight->text(), QStringLiteral("70"));
    form->LoadFromPart(Part(EPlPartType::Logo, 100, 50), false);
    form->EdWidth->setText(QStringLiteral("200"));
    EXPECT_EQ(form->EdHeight->text(), QStringLiteral("100"));
}

TEST_F(PropForm, PriceShowsHundredthsAndStoresRounded)
{
    CPlPart part = Part(EPlPartType::Rectangle, 100, 50);
    part.Price = 1250;
    form->LoadFromPart(part, false);
    EXPECT_EQ(form->EdPrice->text(), QStringLiteral("12.50"));
    EXPECT_EQ(Applied(part, [&] { form->EdPrice->setText(QStringLiteral("3.456")); }).Price, 346);
    EXPECT_EQ(Applied(part, [&] { form->EdPrice->clear(); }).Price, 1250);
    part.Price = 50;
    form->LoadFromPart(part, false);
    EXPECT_EQ(form->EdPrice->text(), QStringLiteral(".50"));
    part.Price = 0;
    form->LoadFromPart(part, false);
    EXPECT_TRUE(form->EdPrice->text().isEmpty());
}

TEST_F(PropForm, RotationIsNormalisedAndTextKeepsIt)
{
    CPlPart part = Part(EPlPartType::Rectangle, 100, 50);
    part.Rotation = 45;
    EXPECT_DOUBLE_EQ(Applied(part, [&] { form->EdRotation->setText(QStringLiteral("370")); }).Rotation, 10.0);
    EXPECT_DOUBLE_EQ(Applied(part, [&] { form->EdRotation->setText(QStringLiteral("abc")); }).Rotation, 45.0);
    form->LoadFromPart(part, false);
    form->EdRotation->setText(QStringLiteral("370"));
    form->EdRotationExit();
    EXPECT_EQ(form->EdRotation->text(), QStringLiteral("10"));
}

TEST_F(PropForm, UntickingTheLineKeepsItsColourForLater)
{
    CPlPart part = Part(EPlPartType::Rectangle, 100, 50);
    part.LineColor = 0x123456;
    const CPlPart off = Applied(part, [&] { form->ChkLine->setChecked(false); });
    EXPECT_EQ(off.LineColor, 0xEF123456u);
    form->LoadFromPart(off, false);
    EXPECT_FALSE(form->ChkLine->isChecked());
    CPlPart on = off;
    form->ChkLine->setChecked(true);
    form->SaveToPart(on, false);
    EXPECT_EQ(on.LineColor, 0x123456u);
}

TEST_F(PropForm, EmissionIsKeptInsideAByte)
{
    const CPlPart part = Part(EPlPartType::Rectangle, 100, 50);
    EXPECT_EQ(Applied(part, [&] { advanced->EdEmission->setText(QStringLiteral("300")); }).EmissiveColor, 255);
    EXPECT_EQ(Applied(part, [&] { advanced->EdEmission->setText(QStringLiteral("-4")); }).EmissiveColor, 0);
    EXPECT_EQ(Applied(part, [&] { advanced->EdEmission->setText(QStringLiteral("77")); }).EmissiveColor, 77);
}

// Typed numbers beyond the integer fields' range keep the object's values.
TEST_F(PropForm, NumbersBeyondTheIntegerFieldsKeepTheValues)
{
    CPlPart part = Part(EPlPartType::Rectangle, 100, 50);
    part.Price = 1250;
    part.EmissiveColor = 40;
    part.Lib3DImgIdx = 3;
    for (const QString& typed :
         {QStringLiteral("1e999"), QStringLiteral("-1e999"), QStringLiteral("3e9"), QStringLiteral("-2.2e9")}) {
        const CPlPart out = Applied(part, [&] {
            form->EdPrice->setText(typed);
            advanced->EdEmission->setText(typed);
            advanced->EdLib3DImgIdx->setText(typed);
        });
        EXPECT_EQ(out.Price, 1250) << typed.toStdString();
        EXPECT_EQ(out.EmissiveColor, 40) << typed.toStdString();
        EXPECT_EQ(out.Lib3DImgIdx, 3) << typed.toStdString();
    }
    // The largest price that fits is still taken.
    EXPECT_EQ(Applied(part, [&] { form->EdPrice->setText(QStringLiteral("21474836.47")); }).Price, 2147483647);
}

struct SDialCase {
    int x, y;
    bool shift;
    int angle;
};

class RotationDial : public ::testing::TestWithParam<SDialCase> { };

TEST_P(RotationDial, PointsUpAtZeroAndGrowsClockwise)
{
    const SDialCase& row = GetParam();
    EXPECT_EQ(DialAngle(row.x, row.y, 30, 30, row.shift), row.angle) << row.x << "," << row.y;
}

// 22 and 23 degrees clockwise from up, 100 pixels out from the centre (15, 15).
INSTANTIATE_TEST_SUITE_P(Pointer, RotationDial,
                         ::testing::Values(SDialCase{15, 0, false, 0}, SDialCase{30, 15, false, 90},
                                           SDialCase{0, 15, false, 270}, SDialCase{15, 30, false, 180},
                                           SDialCase{15, 15, false, 0}, SDialCase{15 + 41, 15 - 100, true, 0},
                                           SDialCase{15 + 43, 15 - 100, true, 45},
                                           SDialCase{15 + 41, 15 - 100, false, 22},
                                           SDialCase{15 + 43, 15 - 100, false, 23}));

TEST_F(PropForm, DialSetsTheRotationOnlyWhileDraggingAnUnlockedObject)
{
    form->LoadFromPart(Part(EPlPartType::Rectangle, 100, 50), false);
    form->ImgRotMouseDown(30, 15, false);
    EXPECT_EQ(form->EdRotation->text(), QStringLiteral("90"));
    form->ImgRotMouseUp();
    EXPECT_FALSE(form->DialDragging);
    form->LoadFromPart(Part(EPlPartType::Window, 100, 20), false);
    form->ImgRotMouseDown(30, 15, false);
    EXPECT_EQ(form->EdRotation->text(), QStringLiteral("0"));
}

TEST_F(PropForm, NewPictureGivesTheLengthOfItsAspect)
{
    const std::string file = root / "picture.png";
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(file)));
    CPlPart picture = Part(EPlPartType::Logo, 200, 100);
    form->LoadFromPart(picture, false);
    form->FillAppearance.texture = Wide(file);
    form->LoadPictureForTexture();
    EXPECT_DOUBLE_EQ(form->EditPart.Height, 200.0);
    EXPECT_EQ(form->EdHeight->text(), QStringLiteral("200"));
    // A file that cannot be read changes nothing.
    form->FillAppearance.texture = Wide(root / "missing.png");
    form->EditPart.Width = 300;
    form->LoadPictureForTexture();
    EXPECT_DOUBLE_EQ(form->EditPart.Height, 200.0);
    EXPECT_EQ(form->EdHeight->text(), QStringLiteral("200"));
}

TEST_F(PropForm, AdvancedPageCancelRestoresItsTexts)
{
    CPlPart part = Part(EPlPartType::Rectangle, 100, 50);
    part.WrlPrototype = u"Chair";
    part.Lib3DImgIdx = 7;
    form->LoadFromPart(part, false);
    QString before[TFormPropAdvanced::kEditCount];
    for (int i = 0; i < TFormPropAdvanced::kEditCount; ++i)
        before[i] = advanced->Edit(i)->text();
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < TFormPropAdvanced::kEditCount; ++i)
            advanced->Edit(i)->setText(QStringLiteral("changed"));
        advanced->BtnLib3DImgResetClick();
        EXPECT_TRUE(advanced->EdLib3DImg->text().isEmpty());
        EXPECT_EQ(advanced->EdLib3DImgIdx->text(), QStringLiteral("-1"));
        advanced->BtnCancel->click();
    });
    form->BtnAdvancedClick();
    for (int i = 0; i < TFormPropAdvanced::kEditCount; ++i)
        EXPECT_EQ(advanced->Edit(i)->text(), before[i]) << i;
    QTimer::singleShot(0, [&] {
        advanced->EdWrlProtoName->setText(QStringLiteral("Table"));
        advanced->BtnOK->click();
    });
    form->BtnAdvancedClick();
    EXPECT_EQ(advanced->EdWrlProtoName->text(), QStringLiteral("Table"));
}

TEST_F(PropForm, FileBelowTheBaseFolderShowsRelativeAndIsStoredResolved)
{
    const CPlStringW base = form->BaseFolder;
    ASSERT_FALSE(base.IsEmpty());
    const std::string folder = Narrow(base) + "sounds";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/clip.wav") << "RIFF";
    CPlPart part = Part(EPlPartType::Rectangle, 100, 50);
    part.SoundClip = Wide(folder + "/clip.wav");
    const CPlPart out =
        Applied(part, [&] { EXPECT_EQ(advanced->EdSoundClip->text(), QStringLiteral("sounds\\clip.wav")); });
    EXPECT_EQ(Narrow(out.SoundClip), folder + "/clip.wav");
}

TEST_F(PropForm, HidingTheExtendedRowsComposesTheLinkLabel)
{
    form->LoadFromPart(Part(EPlPartType::Rectangle, 100, 50), false);
    form->ShowExtendedInfo(true);
    const int height = form->height();
    form->ShowExtendedInfo(false);
    EXPECT_EQ(form->LbFileLink->text(), QStringLiteral("Link, ID, Price..."));
    EXPECT_LT(form->height(), height);
    EXPECT_FALSE(form->EdPrice->isVisibleTo(form.get()));
    form->ShowExtendedInfo(true);
    EXPECT_EQ(form->LbFileLink->text(), QStringLiteral("Link:"));
    EXPECT_EQ(form->height(), height);
}

class PropFormOnCore : public PropForm {
protected:
    void SetUp() override
    {
        PropForm::SetUp();
        dialogs.form = form.get();
        SetAppHelperCallback(&dialogs);
        door = AddObject(EPlPartType::Door, 100, 100, 90, 10);
        Floor().Parts[door].Caption = u"Front door";
    }
    DialogHelper dialogs{root};
    int door = -1;
};

TEST_F(PropFormOnCore, OkAppliesAsOneUndoStep)
{
    dialogs.script = [this] {
        form->EdWidth->setText(QStringLiteral("120"));
        form->EdCaption->setText(QStringLiteral("Back door"));
        form->BtnOK->click();
    };
    ASSERT_TRUE(core->ShowProperties(&Floor().Parts[door]));
    EXPECT_DOUBLE_EQ(Floor().Parts[door].Width, 120.0);
    EXPECT_EQ(Narrow(Floor().Parts[door].Caption), "Back door");
    core->Undo();
    EXPECT_DOUBLE_EQ(Floor().Parts[door].Width, 90.0);
    EXPECT_EQ(Narrow(Floor().Parts[door].Caption), "Front door");
}

TEST_F(PropFormOnCore, CancelLeavesTheProjectAsItWas)
{
    const std::string before = Saved("before.mvp");
    dialogs.script = [this] {
        form->EdWidth->setText(QStringLiteral("120"));
        form->EdCaption->setText(QStringLiteral("Back door"));
        form->BtnCancel->click();
    };
    EXPECT_FALSE(core->ShowProperties(&Floor().Parts[door]));
    EXPECT_EQ(Saved("after.mvp"), before);
}

// A number beyond what the edits take gets the message and keeps the dialog open; once
// corrected, OK applies it.
TEST_F(PropFormOnCore, ARefusedNumberKeepsTheDialogOpenWithTheMessage)
{
    const struct {
        const char* what;
        QLineEdit* TFormProp::*edit;
        const char* typed;
        const char* corrected;
    } rows[] = {
        {"width beyond a double", &TFormProp::EdWidth, "1e999", "95"},
        {"width whose hundredths cannot be kept", &TFormProp::EdWidth, "1e300", "96"},
        {"position", &TFormProp::EdPosX, "-1e999", "90"},
        {"rotation", &TFormProp::EdRotation, "1e999", "45"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        dialogs.boxes.clear();
        core->m_project.Modified = false;
        bool stayed = false;
        dialogs.script = [&] {
            QLineEdit* edit = (*form).*row.edit;
            edit->setText(QString::fromLatin1(row.typed));
            form->BtnOK->click();
            stayed = form->isVisible();
            edit->setText(QString::fromLatin1(row.corrected));
            form->BtnOK->click();
        };
        ASSERT_TRUE(core->ShowProperties(&Floor().Parts[door]));
        EXPECT_TRUE(stayed) << "the dialog closed on a refused number";
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, std::string("\"") + row.typed + "\" is not a valid number.");
        EXPECT_EQ(dialogs.boxes[0].caption, "Error");
        EXPECT_TRUE(core->m_project.IsModified()) << "the corrected entry is a change";
    }
    EXPECT_DOUBLE_EQ(Floor().Parts[door].Width, 96.0);
}

// OK without a change is no step of undo and leaves the project unchanged; text that is no
// number at all leaves the value as it was, without a word.
TEST_F(PropFormOnCore, OkWithoutAChangeLeavesTheProjectUnchanged)
{
    core->m_project.Modified = false;
    const bool undoBefore = core->m_undoManager->CanUndo();
    for (const char* typed : {"", "abc"}) {
        SCOPED_TRACE(typed);
        dialogs.script = [&] {
            if (*typed != 0)
                form->EdWidth->setText(QString::fromLatin1(typed));
            form->BtnOK->click();
        };
        ASSERT_TRUE(core->ShowProperties(&Floor().Parts[door]));
        EXPECT_FALSE(core->m_project.IsModified());
        EXPECT_EQ(core->m_undoManager->CanUndo(), undoBefore);
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_DOUBLE_EQ(Floor().Parts[door].Width, 90.0);
    }
}

// ---- Several objects at once

class PropFormSelection : public PropForm {
protected:
    // Two selected rectangles; the first is the representative.
    void SetUp() override
    {
        PropForm::SetUp();
        a = AddObject(EPlPartType::Rectangle, 100, 100, 100, 50);
        b = AddObject(EPlPartType::Rectangle, 300, 100, 100, 50);
        for (int i : {a, b})
            Floor().Parts[i].Selected = true;
    }
    CPlPart& A() { return Floor().Parts[a]; }
    CPlPart& B() { return Floor().Parts[b]; }
    void Load() { form->LoadFromSelection(Floor(), A()); }
    void Apply() { form->SaveToSelection(Floor()); }

    int a = -1, b = -1;
};

// One row of the dialog: how two objects get different values, the edit that shows
// them, its marker, a typed value and how an object's value reads.
struct SMergeRow {
    const char* name;
    std::function<void(CPlPart&, int)> set;  // value number 0 or 1
    std::function<QLineEdit*(TFormProp&, TFormPropAdvanced&)> edit;
    const char* marker;
    const char* typed;
    std::function<std::string(const CPlPart&)> value;
};

TEST_F(PropFormSelection, DifferingRowsAreMarkedKeptAndTypedForAll)
{
    const auto num = [](double v) { return std::to_string(v); };
    const SMergeRow rows[] = {
        {"caption", [](CPlPart& p, int i) { p.Caption = i ? u"B" : u"A"; },
         [](TFormProp& f, TFormPropAdvanced&) { return f.EdCaption; }, "?", "C",
         [](const CPlPart& p) { return Narrow(p.Caption); }},
        {"link", [](CPlPart& p, int i) { p.FileLink = i ? u"http://b" : u"http://a"; },
         [](TFormProp& f, TFormPropAdvanced&) { return f.EdFileLink; }, "?", "http://c",
         [](const CPlPart& p) { return Narrow(p.FileLink); }},
        {"id", [](CPlPart& p, int i) { p.CustomID = i ? u"B-2" : u"A-1"; },
         [](TFormProp& f, TFormPropAdvanced&) { return f.EdID; }, "?", "X",
         [](const CPlPart& p) { return Narrow(p.CustomID); }},
        {"width", [](CPlPart& p, int i) { p.Width = i ? 120 : 100; },
         [](TFormProp& f, TFormPropAdvanced&) { return f.EdWidth; }, "", "150",
         [num](const CPlPart& p) { return num(p.Width); }},
        {"x", [](CPlPart& p, int i) { p.PosX = i ? 300 : 100; },
         [](TFormProp& f, TFormPropAdvanced&) { return f.EdPosX; }, "", "250",
         [num](const CPlPart& p) { return num(p.PosX); }},
        {"rotation", [](CPlPart& p, int i) { p.Rotation = i ? 90 : 0; },
         [](TFormProp& f, TFormPropAdvanced&) { return f.EdRotation; }, "", "45",
         [num](const CPlPart& p) { return num(p.Rotation); }},
        {"prototype", [](CPlPart& p, int i) { p.WrlPrototype = i ? u"Chair" : u"Table"; },
         [](TFormProp&, TFormPropAdvanced& adv) { return adv.EdWrlProtoName; }, "?", "Lamp",
         [](const CPlPart& p) { return Narrow(p.WrlPrototype); }},
    };
    for (const SMergeRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.set(A(), 0);
        row.set(B(), 1);
        const std::string first = row.value(A()), second = row.value(B());
        Load();
        QLineEdit* edit = row.edit(*form, *advanced);
        EXPECT_EQ(edit->text().toStdString(), row.marker);
        Apply();
        EXPECT_EQ(row.value(A()), first);
        EXPECT_EQ(row.value(B()), second);

        Load();
        row.edit(*form, *advanced)->setText(QString::fromLatin1(row.typed));
        Apply();
        EXPECT_EQ(row.value(A()), row.value(B()));
        EXPECT_NE(row.value(A()), first);
        row.set(A(), 0);
        row.set(B(), 0);
    }
}

TEST_F(PropFormSelection, EqualNumbersAreComparedAsNumbers)
{
    A().PosY = 100.0;
    B().PosY = 100.0 + 1e-9;
    A().Width = 100.0;
    B().Width = 100.0 + 1e-9;
    Load();
    EXPECT_FALSE(form->EdPosY->text().isEmpty());
    EXPECT_FALSE(form->EdWidth->text().isEmpty());
    A().Width = 100.0;
    B().Width = 100.001;
    Load();
    EXPECT_TRUE(form->EdWidth->text().isEmpty());
}

TEST_F(PropFormSelection, DifferentLineColoursGrayTheBoxUntilAColourIsChosen)
{
    A().LineColor = 0x0000FF;
    B().LineColor = 0x00FF00;
    Load();
    EXPECT_EQ(form->ChkLine->checkState(), Qt::PartiallyChecked);
    Apply();
    EXPECT_EQ(A().LineColor, 0x0000FFu);
    EXPECT_EQ(B().LineColor, 0x00FF00u);

    helper.colorChoice = [](CPlColorDialogParams& params) { params.Color = 0x123456; };
    Load();
    form->BtnColorClick(form->ImgColor);
    EXPECT_EQ(form->ChkLine->checkState(), Qt::Checked);
    Apply();
    EXPECT_EQ(A().LineColor, 0x123456u);
    EXPECT_EQ(B().LineColor, 0x123456u);
}

TEST_F(PropFormSelection, ALabelInTheSelectionKeepsItsAlignment)
{
    const int label = AddObject(EPlPartType::Label, 50, 50, 40, 10);
    Floor().Parts[label].LineColor = 2;  // right-aligned
    Floor().Parts[label].Caption = u"Note";
    Floor().Parts[label].Selected = true;
    A().LineColor = 0x0000FF;
    B().LineColor = 0x0000FF;
    Load();
    EXPECT_EQ(form->ChkLine->checkState(), Qt::Checked);  // the label is not compared
    form->ImgColor->SetBrushColor(0x00FF00);
    Apply();
    EXPECT_EQ(A().LineColor, 0x00FF00u);
    EXPECT_EQ(B().LineColor, 0x00FF00u);
    EXPECT_EQ(Floor().Parts[label].LineColor, 2u);
    EXPECT_EQ(Narrow(Floor().Parts[label].Caption), "Note");
    EXPECT_EQ(Floor().Parts[label].Type, EPlPartType::Label);
}

TEST_F(PropFormSelection, DifferentTexturesUnderEqualFillColoursStayApart)
{
    A().AppearFill.color = 0x808080;
    B().AppearFill.color = 0x808080;
    A().AppearFill.texture = u"/tmp/a.png";
    B().AppearFill.texture = u"/tmp/b.png";
    Load();
    EXPECT_EQ(form->ChkFill->checkState(), Qt::Checked);
    EXPECT_EQ(form->ImgFill->BrushColor(), 0x808080u);
    EXPECT_EQ(Narrow(form->FillAppearance.texture), "?");
    Apply();
    EXPECT_EQ(Narrow(A().AppearFill.texture), "/tmp/a.png");
    EXPECT_EQ(Narrow(B().AppearFill.texture), "/tmp/b.png");
}

TEST_F(PropFormSelection, DifferentVariantsShowQuestionMarksAndStay)
{
    for (int i : {a, b}) {
        Floor().Parts[i].Type = EPlPartType::Door;
        Floor().Parts[i].Width = 90;
        Floor().Parts[i].Height = 10;
    }
    A().SubType = 2;
    B().SubType = 5;
    Load();
    EXPECT_EQ(form->SubTypeMark(), kPlChoiceDiffers);
    EXPECT_EQ(form->LbSubType->text(), QStringLiteral("Appearance: ?/?"));
    Apply();
    EXPECT_EQ(A().SubType, 2);
    EXPECT_EQ(B().SubType, 5);
}

TEST_F(PropFormSelection, OneOkIsOneUndoStepForAll)
{
    DialogHelper dialogs{root};
    dialogs.form = form.get();
    SetAppHelperCallback(&dialogs);
    A().Width = 100;
    B().Width = 120;
    Select({a, b});
    dialogs.script = [this] {
        EXPECT_TRUE(form->EdWidth->text().isEmpty());
        form->EdWidth->setText(QStringLiteral("150"));
        form->BtnOK->click();
    };
    ASSERT_TRUE(core->ShowProperties(&A()));
    EXPECT_DOUBLE_EQ(A().Width, 150.0);
    EXPECT_DOUBLE_EQ(B().Width, 150.0);
    core->Undo();
    EXPECT_DOUBLE_EQ(A().Width, 100.0);
    EXPECT_DOUBLE_EQ(B().Width, 120.0);
}

}  // namespace
