// The main window's settings commands: the options round trip with its effects on the
// library and the plan, and the language question of the start timer.

#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QAbstractButton>
#include <QDockWidget>
#include <QImage>

#include "app/attachment_view.h"
#include "app/plan_view.h"
#include "app/wall_properties_form.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "dialogs/image_box.h"
#include "dialogs/lang_form.h"
#include "dialogs/options_form.h"
#include "drawing/qt_text.h"
#include "foundation/options_keys.h"
#include "output/parts_list_form.h"
#include "project/floor.h"
#include "objects/part_types.h"

namespace {

QRgb Rgb(uint32_t colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

bool HasPixel(const QImage& image, QRgb wanted)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF))
                return true;
    return false;
}

class SettingsCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
    }
    void TearDown() override { window->runDialog = nullptr; }

    CPlPart& LibraryObject(EPlPartType type, uint32_t fill, int lineEnds)
    {
        CPlPart& part = core->m_userLibrary.Parts.emplace_back();
        part.Present = true;
        part.Type = type;
        part.LineColor = static_cast<uint32_t>(CPlOptions::GetInstance()->DefLineColor);
        part.AppearFill.color = fill;
        part.LineEnds = static_cast<int16_t>(lineEnds);
        return part;
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
};

TEST_F(SettingsCommands, OptionsRecolourLibraryDefaultsAndRepaintThePlan)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    const uint32_t oldFill = static_cast<uint32_t>(options.DefFillColor);
    core->m_userLibrary.Parts.clear();
    LibraryObject(EPlPartType::Rectangle, oldFill, 0);
    LibraryObject(EPlPartType::Rectangle, 0x123456, 0);
    LibraryObject(EPlPartType::MeasLine, 0x123456, options.DefMeasLineEnds);

    // An object of the plan whose colour changed behind the back buffer.
    CPlFloor& floor = core->CurrentFloor();
    int index = 0;
    floor.AddPart(&index, true);
    CPlPart& placed = floor.Parts[index];
    placed.Type = EPlPartType::Rectangle;
    placed.PosX = 100;
    placed.PosY = 100;
    placed.Width = 120;
    placed.Height = 80;
    placed.Present = true;
    placed.AppearFill.color = 0x80C080;
    window->RepaintPlan();
    ASSERT_TRUE(HasPixel(window->PlanView()->BackBuffer(), Rgb(0x80C080)));
    placed.AppearFill.color = 0x3050F0;
    placed.InvalidateCache();

    const uint32_t newFill = 0x40A0E0;
    window->runDialog = [&](QDialog* dialog) {
        auto* form = dynamic_cast<TFormOptions*>(dialog);
        EXPECT_NE(form, nullptr);
        if (form == nullptr)
            return 2;
        form->FormShow();
        form->ImgFill->SetBrushColor(newFill);
        form->CbLineEnds->setCurrentIndex((options.DefMeasLineEnds + 1) % 5);
        form->BtnOKClick();
        return 1;
    };
    const int oldEnds = options.DefMeasLineEnds;
    EXPECT_EQ(window->Options1Click(), 1);
    EXPECT_EQ(static_cast<uint32_t>(options.DefFillColor), newFill);
    const auto& parts = core->m_userLibrary.Parts;
    EXPECT_EQ(parts[0].AppearFill.color, newFill) << "carried the old default";
    EXPECT_EQ(parts[1].AppearFill.color, 0x123456u) << "its own colour";
    EXPECT_EQ(parts[2].LineEnds, (oldEnds + 1) % 5);
    EXPECT_TRUE(HasPixel(window->PlanView()->BackBuffer(), Rgb(0x3050F0))) << "the plan was drawn again";

    // Cancel applies nothing.
    window->runDialog = [](QDialog*) { return 2; };
    options.DefFillColor = 0x777777;
    EXPECT_EQ(window->Options1Click(), 2);
    EXPECT_EQ(parts[0].AppearFill.color, newFill);
}

TEST(SettingsStart, TheStartTimerAsksForLanguageOrCountry)
{
    const struct {
        const char* name;
        int language;
        const char16_t* country;
        bool asked;
        bool prompt;
    } rows[] = {
        {"first start", 1, u"US", true, false},
        {"no country yet", 0x409, u"", true, true},
        {"both chosen", 0x409, u"US", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPlOptions settings = apptest::UsualSettings();
        settings.Language = row.language;
        settings.Country = row.country;
        auto run = apptest::StartWindow(settings, {}, false);
        int asked = 0;
        bool prompt = false;
        run->window->runDialog = [&](QDialog* dialog) {
            if (auto* form = dynamic_cast<TFormLang*>(dialog)) {
                ++asked;
                prompt = form->CountryPrompt;
            }
            return 2;
        };
        run->window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->window->StartUpFinished(); }, testtime::Scaled(3000)));
        EXPECT_EQ(asked, row.asked ? 1 : 0);
        EXPECT_EQ(prompt, row.prompt);
        run->window->runDialog = nullptr;
    }
}

TEST(SettingsStart, LocaleNamesGiveTheLanguageFilesIdentifiers)
{
    const struct {
        const char* locale;
        int id;
    } rows[] = {{"en_US", 0x409}, {"de_DE.UTF-8", 0x407}, {"cs_CZ", 0x405}, {"en_GB", 0x809}, {"C", 0}, {"xx_YY", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(UserDefaultLanguageId(QString::fromLatin1(row.locale)), row.id) << row.locale;
}

// The settings the user changes by moving or widening a window or by choosing files: each
// is read at start and, after the user's change, written at the close with the new value.
// The keys are taken from the settings table, whose rows say how each is stored.
TEST(SettingsAtClose, WhatTheUserChangedIsReadAtStartAndWrittenAtTheClose)
{
    const auto keyRow = [](const char* key) -> const SPlOptionKey& {
        for (const SPlOptionKey& row : OptionKeyTable())
            if (std::string(row.Key) == key)
                return row;
        ADD_FAILURE() << key << " is no setting";
        return OptionKeyTable().front();
    };
    const SPlOptionKey& dockWidth = keyRow("RightDockWidth");
    const SPlOptionKey& calcX = keyRow("FeetConvX");
    const SPlOptionKey& calcY = keyRow("FeetConvY");
    const SPlOptionKey& folder = keyRow("LastOpenFolder");

    const std::string start = apptest::NewFolder("start folder");
    const std::string pictures = apptest::NewFolder("pictures");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString picture = QString::fromStdString(pictures + "/photo.jpg");
    ASSERT_TRUE(image.save(picture, "JPG"));
    CPlOptions settings = apptest::UsualSettings();
    settings.*dockWidth.Number = 420;
    settings.ShowPartListing = true;
    settings.PartListingDocked = true;
    settings.*folder.Text = PlText(QString::fromStdString(start + "/"));
    settings.UseIntegratedCalc = false;
    auto run = apptest::StartWindow(settings, {}, true);
    TForm1& window = *run->window;

    // The objects list is docked at the stored width; the user widens it by 90 pixels.
    ASSERT_TRUE(window.RightDockPanel->isVisible());
    EXPECT_EQ(window.RightDockPanel->width(), 420);
    window.resizeDocks({window.RightDockPanel}, {510}, Qt::Horizontal);
    QApplication::processEvents();
    const int widened = window.RightDockPanel->width();
    EXPECT_GT(widened, 420);

    // The attachments' file dialog opens in the stored folder, and the user picks a picture
    // of another one.
    window.Core().ExecuteCommand(kPlCmdAttachments);
    QString openedIn;
    window.chooseAttachmentFiles = [&](const QString&, const QString& in) {
        openedIn = in;
        return QStringList{picture};
    };
    window.Action(EPlAction::ToolButtonAttachAdd)->trigger();
    EXPECT_EQ(openedIn.toStdString(), start + "/");
    window.Core().LeaveSpecialEditor(false);

    // The calculator button of the wall dialog shows the user's tool, which the user moves.
    QDialog* dialog = window.WallPropertiesForm();
    dialog->show();
    QApplication::processEvents();
    auto* calculator = dialog->findChild<QAbstractButton*>(QStringLiteral("BtnCalc"));
    ASSERT_NE(calculator, nullptr);
    calculator->click();
    QApplication::processEvents();
    QWidget* tool = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible() && (shown->objectName() == "FormCalc" || shown->objectName() == "FormFeetConv"))
            tool = shown;
    ASSERT_NE(tool, nullptr) << "the button showed no tool";
    tool->move(260, 180);
    const QPoint moved = tool->pos();
    dialog->hide();

    // The close ends the process-wide core: it runs in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            window.close();
            CPlOptions stored;
            stored.Load();
            if (stored.*dockWidth.Number != widened)
                _exit(2);
            if (stored.*calcX.Number != moved.x() || stored.*calcY.Number != moved.y())
                _exit(3);
            if (stored.*folder.Text != PlText(QString::fromStdString(pictures + "/")))
                _exit(4);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
