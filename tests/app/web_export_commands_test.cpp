// The web page dialog and its page folder, the transport dialog, the 3D setup window and
// the in-window 3D view, on a started main window.

#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>

#include "app/explore_3d_setup_form.h"
#include "app/export_html_form.h"
#include "app/export_transport_form.h"
#include "app/view_3d_form.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "dialogs/image_box.h"
#include "drawing/qt_text.h"
#include "project/floor.h"
#include "foundation/app_helper.h"

namespace {

class WebExportCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(settings, {}, true);
        window = run->window.get();
        ASSERT_TRUE(window->OpenProjectFile(apptest::SampleProject(), true));
        folder = apptest::NewFolder("web");
    }
    CPlOptions& Options() { return *CPlOptions::GetInstance(); }
    std::vector<CPlStringW> BoxTexts() const
    {
        std::vector<CPlStringW> texts;
        for (const apptest::SBox& box : run->boxes)
            texts.push_back(box.text);
        return texts;
    }

    CPlOptions settings = apptest::UsualSettings();
    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    std::string folder;
};

TEST_F(WebExportCommands, StoredSettingsShowInTheDialog)
{
    Options().ExportHTMLOptions =
        u"My house~~1~640~480~~0~1~600~450~~Georgia~2~#102030~#000000~#0000FF~#0000FF~#FF0000~/tmp/web~";
    TFormExportHTML* form = window->ExportHTMLForm();
    form->FormShow();
    EXPECT_EQ(form->EdTitle->text(), QStringLiteral("My house"));
    EXPECT_EQ(form->Ed2DWidth->text(), QStringLiteral("640"));
    EXPECT_EQ(form->Ed2DHeight->text(), QStringLiteral("480"));
    EXPECT_TRUE(form->ChkInclude2D->isChecked());
    EXPECT_FALSE(form->ChkInclude3D->isChecked());
    EXPECT_FALSE(form->Ed3DWidth->isEnabled()) << "the 3D controls follow their check box";
    EXPECT_EQ(form->CbFont->currentText(), QStringLiteral("Georgia"));
    EXPECT_EQ(form->CbFontSize->currentText(), QStringLiteral("Large"));
    EXPECT_EQ(form->ImgColors[0]->BrushColor(), 0x302010u);
    EXPECT_EQ(form->EdOutputFolder->text(), QStringLiteral("/tmp/web"));

    // Nine characters are ignored: every control shows its default.
    Options().ExportHTMLOptions = u"a~b~0~1~2";
    form->FormShow();
    EXPECT_EQ(form->EdTitle->text(), QString());
    EXPECT_TRUE(form->ChkInclude3D->isChecked());
    EXPECT_EQ(form->Cb3DWarning->currentIndex(), 1);
    EXPECT_EQ(form->CbFont->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(form->CbFontSize->currentText(), QStringLiteral("Medium"));
    EXPECT_EQ(form->EdColors[4]->text(), QStringLiteral("#FF0000"));
    EXPECT_EQ(form->Cb3DWarning->count(), 2) << "an English interface offers two warnings";
}

// Both export dialogs first propose "Mirval Export" in the program's folder of the
// user's documents, a path without an empty step.
TEST_F(WebExportCommands, BothExportDialogsProposeAFolderInTheUsersDocuments)
{
    const QString documents = QtText(CurrentAppHelper()->GetDocumentsFolder());
    ASSERT_TRUE(documents.endsWith(QStringLiteral("/Mirvale/")));
    Options().ExportHTMLOptions.Clear();
    TFormExportHTML* page = window->ExportHTMLForm();
    page->FormShow();
    const struct {
        const char* what;
        QString folder;
    } rows[] = {
        {"web page", page->EdOutputFolder->text()},
        {"collect for output", window->ExportTransportForm()->EdOutputFolder->text()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.folder, documents + QStringLiteral("Mirval Export"));
        EXPECT_FALSE(row.folder.contains(QStringLiteral("//"))) << row.folder.toStdString();
    }
}

TEST_F(WebExportCommands, ColourEditsAndSwatchesKeepInStep)
{
    TFormExportHTML* form = window->ExportHTMLForm();
    form->FormShow();
    QLineEdit* edit = form->EdColors[1];
    edit->setText(QStringLiteral("#1234567"));
    EXPECT_EQ(form->ImgColors[1]->BrushColor(), 0x563412u);
    edit->setText(QStringLiteral("#12345"));
    EXPECT_EQ(form->ImgColors[1]->BrushColor(), 0x563412u) << "six characters leave the swatch";
    edit->clear();
    EXPECT_EQ(form->ImgColors[1]->BrushColor(), 0x563412u);
    EXPECT_TRUE(form->BuildSettingsText().find(u"~Arial~1~#FFFFFF~~#0000FF~") != std::u16string::npos)
        << "the empty text is stored";
}

TEST_F(WebExportCommands, PictureSizeKeepsThePlanAspect)
{
    TFormExportHTML* form = window->ExportHTMLForm();
    form->FormShow();
    const double ratio = form->AspectRatio;
    ASSERT_GT(ratio, 0.0);
    form->Ed2DWidth->setText(QStringLiteral("300"));
    form->Ed2DWidthChange();
    EXPECT_EQ(form->Ed2DHeight->text().toInt(), static_cast<int>(300 / ratio + 0.5));
    const QString height = form->Ed2DHeight->text();
    form->Ed2DWidth->setText(QStringLiteral("-4"));
    form->Ed2DWidthChange();
    EXPECT_EQ(form->Ed2DHeight->text(), height) << "0 or less leaves the height";
    form->Ed2DHeight->setText(QStringLiteral("100"));
    form->Ed2DHeightChange();
    EXPECT_EQ(form->Ed2DWidth->text().toInt(), static_cast<int>(100 * ratio + 0.5));
}

TEST_F(WebExportCommands, OkChecksTheFolderAndStoresTheSettings)
{
    TFormExportHTML* form = window->ExportHTMLForm();
    form->FormShow();
    for (const char* bad : {"", "out*", "a|b"}) {
        run->boxes.clear();
        form->EdOutputFolder->setText(QString::fromUtf8(bad));
        EXPECT_FALSE(form->BtnOKClick()) << bad;
        EXPECT_EQ(BoxTexts(), std::vector<CPlStringW>{u"Folder name contains illegal characters (/*?<>|)."}) << bad;
    }
    std::ofstream(folder + "/index.html") << "old";
    form->EdOutputFolder->setText(QString::fromStdString(folder));
    form->EdTitle->setText(QStringLiteral("Kept"));
    run->boxes.clear();
    run->answer = kPlMsgResultNo;
    EXPECT_FALSE(form->BtnOKClick());
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].caption, u"Warning");
    run->answer = kPlMsgResultYes;
    EXPECT_TRUE(form->BtnOKClick());
    EXPECT_EQ(Options().ExportHTMLOptions.Left(6), u"Kept~~");
}

// Writes the page of the sample project with its picture and scene.
class WebPageFolder : public WebExportCommands {
protected:
    void Generate()
    {
        TFormExportHTML* form = window->ExportHTMLForm();
        form->FormShow();
        form->EdOutputFolder->setText(QString::fromStdString(folder));
        form->Ed2DWidth->setText(QStringLiteral("5000"));
        result = form->GeneratePage(false);
        page = apptest::ReadAll(folder + "/index.html");
        const QRegularExpression img(QStringLiteral("<IMG SRC=\"Image2D.png\" BORDER=0 WIDTH=(\\d+) HEIGHT=(\\d+)>"));
        const QRegularExpressionMatch match = img.match(QString::fromStdString(page));
        ASSERT_TRUE(match.hasMatch());
        imgWidth = match.captured(1).toInt();
        imgHeight = match.captured(2).toInt();
    }
    SPlWebExportResult result;
    std::string page;
    int imgWidth = 0;
    int imgHeight = 0;
};

TEST_F(WebPageFolder, FilesOfThePageAndThePictureSize)
{
    Generate();
    EXPECT_TRUE(result.pageWritten);
    EXPECT_TRUE(run->boxes.empty()) << "nothing failed";
    const QImage picture(QString::fromStdString(folder + "/Image2D.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), imgWidth) << "the real size, not the 5000 asked for";
    EXPECT_EQ(picture.height(), imgHeight);
    EXPECT_LT(imgWidth, 5000);
    EXPECT_NE(apptest::ReadAll(folder + "/Image3D.wrl").find("library.wrl"), std::string::npos);
    EXPECT_FALSE(apptest::ReadAll(folder + "/library.wrl").empty());
    EXPECT_EQ(page.substr(0, 8), "<HTML>\r\n");
}

TEST_F(WebPageFolder, HeadlessChromiumDecodesThePictureAtItsSize)
{
    if (!std::filesystem::exists("/usr/bin/chromium"))
        GTEST_SKIP() << "/usr/bin/chromium is absent (the set-up installs the chromium package)";
    Generate();
    // A probe beside the page loads the same picture and reports what it decoded.
    std::ofstream(folder + "/probe.html")
        << "<html><body><img id=p src=\"Image2D.png\" onload=\"document.body.setAttribute('data-size', "
           "this.naturalWidth + 'x' + this.naturalHeight)\"></body></html>";
    QProcess chromium;
    chromium.start(QStringLiteral("/usr/bin/chromium"),
                   {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                    QStringLiteral("--user-data-dir=") + QString::fromStdString(apptest::NewFolder("chromium")),
                    QStringLiteral("--virtual-time-budget=5000"), QStringLiteral("--dump-dom"),
                    QStringLiteral("file://") + QString::fromStdString(folder + "/probe.html")});
    ASSERT_TRUE(chromium.waitForFinished(testtime::Scaled(60000)));
    const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
    EXPECT_TRUE(dom.contains(QStringLiteral("data-size=\"%1x%2\"").arg(imgWidth).arg(imgHeight))) << dom.toStdString();
}

TEST_F(WebExportCommands, TransportDialogRefusesAndCopies)
{
    TFormExportTransport* form = window->ExportTransportForm();
    form->EdOutputFolder->setText(QStringLiteral("*"));
    EXPECT_FALSE(form->BtnOKClick());
    EXPECT_EQ(BoxTexts(), std::vector<CPlStringW>{u"Folder name contains illegal characters (/*?<>|)."});
    form->EdOutputFolder->setText(QString::fromStdString(folder + "/copy"));
    EXPECT_TRUE(form->BtnOKClick());
    const CPlStringW name = window->Core().m_projectFileName.ExtractFileName();
    CPlProject copy;
    ASSERT_TRUE(copy.Load(CPlStringW(QString::fromStdString(folder + "/copy/").toStdU16String()) + name));
    EXPECT_EQ(copy.GetFloorCount(), window->Core().m_project.GetFloorCount());
}

TEST_F(WebExportCommands, SetupWithoutViewersOffersTwoTargets)
{
    Options().Open3DViewMode = 5;
    TForm3DSetup* form = window->Explore3DSetupForm();
    form->hasAssociatedProgram = [](const CPlStringW&) { return false; };
    form->FormShow();
    EXPECT_FALSE(form->Detection().inWindow) << "no in-window control on this desktop";
    ASSERT_EQ(form->CbOpenTarget->count(), 2);
    EXPECT_EQ(form->CbOpenTarget->currentIndex(), 1) << "a stored 5 selects the last";
    form->CbOpenTarget->setCurrentIndex(1);
    form->EdAvatarHeight->setText(QStringLiteral("0.5"));
    form->EdZoom->setText(QStringLiteral("80.9"));
    form->FormHide();
    EXPECT_EQ(Options().Open3DViewMode, kPl3DTargetBrowser) << "the target, not the row";
    EXPECT_DOUBLE_EQ(Options().Opt3DAvatarHeight, 1.0);
    EXPECT_EQ(Options().Opt3DZoom, 80);
}

TEST_F(WebExportCommands, SetupListsViewpointsAndFollowsTheViewpointsMode)
{
    CPlAppCore& core = window->Core();
    core.m_project.Floors.resize(1);
    core.m_project.CurrentFloor = 0;
    core.m_project.Viewpoints.Viewpoints = {CPlViewpoint::FromName(u""), CPlViewpoint::FromName(u"Kitchen")};
    TForm3DSetup* form = window->Explore3DSetupForm();
    form->hasAssociatedProgram = [](const CPlStringW&) { return false; };
    window->Show3DSetup(true);
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("RightDockPanel"));
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(IsDockedRight(form));
    ASSERT_EQ(form->LsCoords->count(), 2);
    EXPECT_EQ(form->LsCoords->item(0)->text(), QStringLiteral("Viewpoint 1 (Start)"));
    EXPECT_EQ(form->LsCoords->item(1)->text(), QStringLiteral("Kitchen"));

    core.m_project.Floors.push_back(std::make_unique<CPlFloor>());
    core.m_project.Viewpoints.Viewpoints[1].Floor = 1;
    form->RefreshViewpointList(-2);
    EXPECT_EQ(form->LsCoords->item(1)->text(), QStringLiteral("2 - Kitchen"));

    // Removing without a selection and moving the first up change nothing.
    form->LsCoords->setCurrentRow(-1);
    form->BtnItemRemoveClick();
    form->LsCoords->setCurrentRow(0);
    form->BtnItemUpClick();
    EXPECT_EQ(core.m_project.Viewpoints.Viewpoints[1].Caption, u"Kitchen");
    form->BtnItemDownClick();
    EXPECT_EQ(core.m_project.Viewpoints.Viewpoints[0].Caption, u"Kitchen");
    EXPECT_EQ(form->LsCoords->currentRow(), 1);

    // Cancelling the naming dialog adds nothing.
    window->runDialog = [](QDialog*) { return 0; };
    form->BtnItemAddClick();
    EXPECT_EQ(core.m_project.Viewpoints.Viewpoints.size(), 2u);

    form->EdZoom->setText(QStringLiteral("75"));
    window->Show3DSetup(false);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(IsDockedRight(form));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Options().Opt3DZoom, 75) << "hiding stores the options";
}

class View3DWindow : public WebExportCommands {
protected:
    void SetUp() override
    {
        settings.View3DFormSize = "10~20~100~300~";
        settings.View3DFormOptions = "0~1~";
        WebExportCommands::SetUp();
    }
};

TEST_F(View3DWindow, PlacedFromTheSettingsWithoutAControl)
{
    TForm3DView* view = window->View3DForm();
    EXPECT_EQ(view->geometry(), QRect(10, 20, 174, 300));
    EXPECT_TRUE(view->StartMaximised);
    EXPECT_FALSE(view->IsAvailable());
    EXPECT_TRUE(view->CreationTried());
    view->LoadScene(u"/tmp/none.wrl");
    EXPECT_FALSE(view->HasControl());
    view->Localize();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("3D @ Mirvale - "));
}

}  // namespace
