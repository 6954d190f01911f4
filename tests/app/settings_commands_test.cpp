// The main window's settings commands: the options round trip with its effects on the
// library and the plan, and the language question of the start timer.

#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>

#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "dialogs/image_box.h"
#include "dialogs/lang_form.h"
#include "dialogs/options_form.h"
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

}  // namespace
