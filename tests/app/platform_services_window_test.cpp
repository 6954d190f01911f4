// The small services of the window's platform services as a user meets them: a QR-code
// object placed from the Add Object menu shows a code a QR reader reads back in the plan,
// in the properties dialog's preview and on the printed page (and, without the QR library,
// no code and no complaint); a label's date, time and user placeholders are drawn in the
// user's locale; the measuring buttons stay down while measuring.

#include <gtest/gtest.h>
#include "tests/test_time.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <pwd.h>
#include <unistd.h>

#include "app/app_helper_vcl.h"
#include "app/plan_view.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "dialogs/image_box.h"
#include "dialogs/print_form.h"
#include "dialogs/prop_form.h"
#include "dialogs/side_edit_form.h"
#include "dialogs/text_prop_form.h"
#include "objects/part_types.h"
#include "platform/qr_encode.h"
#include "project/floor.h"

namespace {

// What a QR reader reads in the picture file: the texts of the codes it finds, one a line.
std::string ReadQrCodes(const QString& picture)
{
    const QString read = apptest::ToolOutput(apptest::FindTool("zbarimg"),
                                             {QStringLiteral("--quiet"), QStringLiteral("--raw"), picture});
    return read.trimmed().toStdString();
}

class PlatformServicesWindow : public apptest::CSampleWindowTest {
protected:
    void SetUp() override
    {
        apptest::CSampleWindowTest::SetUp();
        userLocale = QLocale();
        folder =
            QString::fromStdString(apptest::NewFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override
    {
        QLocale::setDefault(userLocale);
        QTest::keyClick(window, Qt::Key_Escape);
        run->answer = 2;  // Yes: a mode left open gives its changes up
        for (int i = 0; i < 6 && core->ActiveEditor() != nullptr; ++i)
            core->LeaveSpecialEditor(true);
    }
    QWidget* Obr() { return window->PlanView()->viewport(); }
    QPoint At(double x, double y) { return apptest::PlanViewPixel(*window, x, y); }
    // The plan as the window paints it now, without the view's edges (their shade follows
    // the focus), written to the file too.
    QImage Plan(const QString& name)
    {
        window->RepaintPlan();
        const QImage& painted = window->PlanView()->BackBuffer();
        const QImage picture = painted.copy(painted.rect().adjusted(2, 2, -2, -2));
        picture.save(folder + QLatin1Char('/') + name);
        return picture;
    }
    // The last object of the type on the current floor, -1 without one.
    int LastOfType(EPlPartType type)
    {
        const std::vector<CPlPart>& parts = core->CurrentFloor().Parts;
        for (int i = static_cast<int>(parts.size()) - 1; i >= 0; --i) {
            if (parts[i].Present && parts[i].Type == type)
                return i;
        }
        return -1;
    }
    // Add Object, Basic Objects, QR Code, and a click on the plan at (x, y) fixes it there.
    int PlaceQrCode(double x, double y)
    {
        QMenu* basic = window->Menu(EPlMenu::AddObject1)->findChildren<QMenu*>().value(0);
        QAction* item = nullptr;
        for (QAction* action : basic != nullptr ? basic->actions() : QList<QAction*>())
            item = action->text() == QStringLiteral("QR Code") ? action : item;
        EXPECT_NE(item, nullptr) << "no QR Code under Add Object, Basic Objects";
        if (item == nullptr)
            return -1;
        QTest::mouseMove(Obr(), At(x, y));
        item->trigger();
        QTest::mouseMove(Obr(), At(x, y) + QPoint(1, 1));
        QTest::mouseClick(Obr(), Qt::LeftButton, Qt::NoModifier, At(x, y) + QPoint(1, 1));
        EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal) << "the QR code was not fixed by the click";
        return LastOfType(EPlPartType::QrCode);
    }
    // A double click on the object opens its properties; `inDialog` works there before OK.
    void EditProperties(int index, const std::function<void(TFormProp&)>& inDialog)
    {
        const CPlPart& part = core->CurrentFloor().Parts[index];
        const QPoint middle = At(part.PosX + part.Width / 2, part.PosY + part.Height / 2);
        bool shown = false;
        QTimer::singleShot(0, window, [&] {
            auto* dialog = dynamic_cast<TFormProp*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "the double click opened no properties dialog";
            shown = true;
            inDialog(*dialog);
            QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
        });
        // The double click runs at its release, which QTest's double click does not send.
        QTest::mouseDClick(Obr(), Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseRelease(Obr(), Qt::LeftButton, Qt::NoModifier, middle);
        EXPECT_TRUE(shown);
    }
    // The object's text typed into its properties dialog; the preview as it then shows.
    QImage TypeQrText(int index, const QString& text)
    {
        QImage preview;
        EditProperties(index, [&](TFormProp& dialog) {
            dialog.EdCaption->selectAll();
            QTest::keyClicks(dialog.EdCaption, text);
            preview = dialog.ImgPreview->grab().toImage();
        });
        return preview;
    }

    QString folder;
    QLocale userLocale;
};

constexpr const char* kQrText = "https://mirvale.example/plan?room=42";

TEST_F(PlatformServicesWindow, QrCodeReadsBackInThePlanThePreviewAndThePrint)
{
    ASSERT_FALSE(apptest::FindTool("zbarimg").isEmpty()) << "zbar-tools are part of the set-up";
    ASSERT_FALSE(apptest::FindTool("pdftoppm").isEmpty()) << "poppler-utils are part of the set-up";
    ASSERT_TRUE(platform::SystemQrEncoder().IsAvailable()) << "libqrencode4 is part of the set-up";
    const QString text = QString::fromLatin1(kQrText);
    const std::string read = kQrText;
    const int index = PlaceQrCode(700, 150);
    ASSERT_GE(index, 0);
    const QImage preview = TypeQrText(index, text);
    EXPECT_EQ(core->CurrentFloor().Parts[index].Caption, CPlStringW(text.toStdU16String()));
    core->DeselectAll(true);

    preview.save(folder + QStringLiteral("/preview.png"));
    EXPECT_EQ(ReadQrCodes(folder + QStringLiteral("/preview.png")), read) << "the preview's code";
    Plan(QStringLiteral("plan.png"));
    EXPECT_EQ(ReadQrCodes(folder + QStringLiteral("/plan.png")), read) << "the plan's code";

    TFormPrint& form = *window->PrintForm();
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setPageSize(QPageSize(QPageSize::A4));
    form.FormShow();
    form.Printer().setOutputFileName(folder + QStringLiteral("/printed.pdf"));
    ASSERT_TRUE(window->PrintFromDialog(form));
    apptest::ToolOutput(apptest::FindTool("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), folder + QStringLiteral("/printed.pdf"),
                         folder + QStringLiteral("/printed")});
    EXPECT_EQ(ReadQrCodes(folder + QStringLiteral("/printed.png")), read) << "the printed code";
    EXPECT_TRUE(run->boxes.empty());
}

TEST_F(PlatformServicesWindow, WithoutTheQrLibraryTheCodeHasNoPictureAndNoComplaint)
{
    static platform::QrEncoder missing("libmirvale-no-such-qrencode.so.4");
    auto* services = dynamic_cast<CPlAppHelperVCL*>(CurrentAppHelper());
    ASSERT_NE(services, nullptr);
    services->UseQrEncoder(missing);
    const int index = PlaceQrCode(700, 150);
    ASSERT_GE(index, 0);
    const QImage preview = TypeQrText(index, QString::fromLatin1(kQrText));
    core->DeselectAll(true);
    Plan(QStringLiteral("plan.png"));
    Plan(QStringLiteral("plan again.png"));

    EXPECT_EQ(core->CurrentFloor().Parts[index].Picture, nullptr);
    EXPECT_EQ(ReadQrCodes(folder + QStringLiteral("/plan.png")), "");
    EXPECT_TRUE(run->boxes.empty()) << "a missing library is no error of the user's";
    EXPECT_EQ(missing.LoadAttempts(), 1) << "looked for once in the run";
    services->UseQrEncoder(platform::SystemQrEncoder());
}

// The name of the account the tests run under, as the system's account database has it.
QString AccountName()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
}

TEST_F(PlatformServicesWindow, LabelShowsTheDateTimeAndUserOfItsPlaceholders)
{
    // Objects, Add Label, the text typed, OK, and a click fixes the label on the plan.
    run->now = [] { return QDateTime(QDate(2026, 3, 4), QTime(17, 5, 9)); };
    QTest::mouseMove(Obr(), At(650, 60));
    QTimer::singleShot(0, window, [] {
        auto* dialog = dynamic_cast<TFormTextProps*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "Add Label opened no label dialog";
        QTest::keyClicks(dialog->MmText, QStringLiteral("%DATE% %TIME% %USER%"));
        QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
    });
    window->Action(EPlAction::AddLabel1)->trigger();
    QTest::mouseMove(Obr(), At(650, 60) + QPoint(1, 1));
    QTest::mouseClick(Obr(), Qt::LeftButton, Qt::NoModifier, At(650, 60) + QPoint(1, 1));
    const int index = LastOfType(EPlPartType::Label);
    ASSERT_GE(index, 0);
    CPlPart& label = core->CurrentFloor().Parts[index];
    ASSERT_EQ(label.Caption, CPlStringW(u"%DATE% %TIME% %USER%"));
    core->DeselectAll(true);

    // The placeholders draw just as the texts they stand for would.
    const struct {
        const char* locale;
        const char* dateAndTime;
    } rows[] = {{"de_DE", "04.03.26 17:05"}, {"en_US", "3/4/26 5:05 PM"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(row.locale)));
        label.Caption = u"%DATE% %TIME% %USER%";
        label.InvalidateCache();
        const QImage placeholders = Plan(QStringLiteral("placeholders %1.png").arg(QLatin1String(row.locale)));
        label.Caption =
            CPlStringW((QString::fromLatin1(row.dateAndTime) + QLatin1Char(' ') + AccountName()).toStdU16String());
        label.InvalidateCache();
        const QImage texts = Plan(QStringLiteral("texts %1.png").arg(QLatin1String(row.locale)));
        label.Caption = u" ";
        label.InvalidateCache();
        const QImage blank = Plan(QStringLiteral("blank %1.png").arg(QLatin1String(row.locale)));
        EXPECT_NE(texts, blank) << "the texts draw nothing";
        EXPECT_EQ(placeholders, texts) << "the placeholders differ from their texts";
    }
}

TEST_F(PlatformServicesWindow, MeasuringButtonsStayDownWhileMeasuring)
{
    // Wide enough that every bar shows all its buttons.
    window->resize(1600, 800);
    QTest::qWait(50);
    const auto button = [this](EPlAction name) {
        for (EPlToolBar bar : {EPlToolBar::ToolBar1, EPlToolBar::ToolBarWallEdit, EPlToolBar::ToolBarSideEdit}) {
            auto* shown = qobject_cast<QToolButton*>(window->ToolBar(bar)->widgetForAction(window->Action(name)));
            if (shown != nullptr && shown->isVisible())
                return shown;
        }
        return static_cast<QToolButton*>(nullptr);
    };
    // The plan's button, pressed, then two clicks measure and let it up; pressed twice, it
    // lets measuring go.
    QToolButton* plan = button(EPlAction::ToolButtonMeas);
    ASSERT_NE(plan, nullptr);
    const size_t objects = core->CurrentFloor().Parts.size();
    QTest::mouseClick(plan, Qt::LeftButton);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeMeasureArmed);
    EXPECT_TRUE(plan->isChecked()) << "not down while measuring";
    for (const QPoint& at : {At(650, 40), At(800, 40)}) {
        QTest::mouseMove(Obr(), at);
        QTest::mouseClick(Obr(), Qt::LeftButton, Qt::NoModifier, at);
    }
    EXPECT_GT(core->CurrentFloor().Parts.size(), objects) << "nothing measured";
    EXPECT_FALSE(plan->isChecked()) << "still down after the measurement";
    QTest::mouseClick(plan, Qt::LeftButton);
    EXPECT_TRUE(plan->isChecked());
    QTest::mouseClick(plan, Qt::LeftButton);
    EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
    EXPECT_FALSE(plan->isChecked());

    // In the special editors: pressed, down; Esc lets it up.
    const auto pressAndEscape = [&](EPlAction name) {
        QToolButton* shown = button(name);
        ASSERT_NE(shown, nullptr) << "the editor does not show its measuring button";
        QTest::mouseClick(shown, Qt::LeftButton);
        EXPECT_EQ(core->m_mouseMode, kPlMouseModeMeasureArmed);
        EXPECT_TRUE(shown->isChecked()) << "not down while measuring";
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_EQ(core->m_mouseMode, kPlMouseModeNormal);
        EXPECT_FALSE(shown->isChecked()) << "still down after Esc";
    };
    {
        SCOPED_TRACE("the wall editor (F8)");
        QTest::keyClick(window, Qt::Key_F8);
        ASSERT_TRUE(window->ToolBar(EPlToolBar::ToolBarWallEdit)->isVisible()) << "F8 started no wall editor";
        pressAndEscape(EPlAction::ToolButtonWallMeas);
        run->answer = 2;  // Yes: give the unchanged walls up
        core->LeaveSpecialEditor(true);
    }
    {
        SCOPED_TRACE("the side editor (a click on an object, Ctrl+K, the bottom side)");
        const int rectangle = LastOfType(EPlPartType::Rectangle);
        ASSERT_GE(rectangle, 0);
        const CPlPart& part = core->CurrentFloor().Parts[rectangle];
        const QPoint middle = At(part.PosX + part.Width / 2, part.PosY + part.Height / 2);
        QTest::mouseMove(Obr(), middle);
        QTest::mouseClick(Obr(), Qt::LeftButton, Qt::NoModifier, middle);
        QTimer::singleShot(0, window, [this] {
            auto* chooser = static_cast<TFormSideEdit*>(window->findChild<QDialog*>(QStringLiteral("FormSideEdit")));
            ASSERT_NE(chooser, nullptr);
            QTest::mouseClick(chooser->BtnBottom, Qt::LeftButton);
        });
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(window->ToolBar(EPlToolBar::ToolBarSideEdit)->isVisible()) << "Ctrl+K started no side editor";
        // The offscreen platform leaves the focus in the closed chooser; a desktop gives it
        // back to the main window.
        if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused->window() != window)
            focused->clearFocus();
        pressAndEscape(EPlAction::ToolButtonSideMeas);
    }
}

}  // namespace
