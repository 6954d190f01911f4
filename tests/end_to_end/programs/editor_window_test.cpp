// The plan editor's main window on an X server of the test's own, in this process so that
// the test knows where its controls are, and driven through the server's input-test
// extension as a user drives it: doors and windows dragged from the library panel onto
// the walls of a plain room, New after a project of two floors (the floor strip, the
// Floor menu and the library panel's home view), the dialogs the window places itself,
// the undo buttons of a window just started, and the wall properties from a wall's
// context menu.

#include <gtest/gtest.h>
#include "tests/test_time.h"

#include "app_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPolygon>
#include <QPolygonF>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "app/align_dock.h"
#include "app/align_form.h"
#include "app/app_helper_vcl.h"
#include "app/library_panel.h"
#include "app/new_room_form.h"
#include "app/new_project_wizard.h"
#include "app/plan_view.h"
#include "app/window_autosize.h"
#include "output/list_export_form.h"
#include "output/parts_list_form.h"
#include "dialogs/room_form.h"
#include "core/command_table.h"
#include "foundation/enum_members.h"
#include "app/wall_hole_form.h"
#include "app/wall_properties_form.h"
#include "drawing/program_cursors.h"
#include "foundation/code_page.h"
#include "foundation/compress_ini.h"
#include "foundation/log_file.h"
#include "project/floor.h"
#include "walls/wall.h"
#include "dialogs/calculator_form.h"
#include "dialogs/color_select_form.h"
#include "dialogs/coord_form.h"
#include "libraries/number_fields.h"
#include "dialogs/group_color_form.h"
#include "dialogs/image_box.h"
#include "dialogs/options_form.h"
#include "dialogs/prop_form.h"
#include "dialogs/rename_form.h"
#include "dialogs/side_edit_form.h"
#include "dialogs/room_mng_form.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "dialogs/lang_form.h"
#include "foundation/localize.h"
#include "walls/hole_in_floor.h"
#include "dialogs/layers_form.h"
#include "dialogs/wrapping_tool_bar.h"
#include "app/explore_3d_setup_form.h"
#include "dialogs/print_form.h"
#include "dialogs/transform_form.h"
#include "drawing/button_pictures.h"
#include "dialogs/text_prop_form.h"
#include "core/application_core.h"
#include "core/side_editor_mode.h"
#include "core/viewpoints_editor_mode.h"
#include "objects/part_types.h"
#include "objects/wall_snapping.h"
#include "project/project.h"
#include "libraries/listing_import.h"
#include "libraries/texture_library.h"
#include "libraries/texture_library_form.h"
#include "drawing/library_pages.h"
#include "listing_dialog.h"
#include "program_session.h"

namespace {

// X key symbols beyond the session's own.
constexpr unsigned long kKeyEscape = 0xFF1B;
constexpr unsigned long kKeyN = 'n';
constexpr unsigned long kKeyS = 's';
constexpr unsigned long kKeyF8 = 0xFFC5;
constexpr unsigned long kKeyKeypadPlus = 0xFFAB;
constexpr unsigned long kKeyKeypadMultiply = 0xFFAA;
constexpr unsigned long kKeyF7 = 0xFFC4;
constexpr unsigned long kKeyShift = 0xFFE1;

// A plain room of 500 × 300 cm, its walls 10 cm thick beside their lines, on the left of
// their directions: the top wall (y from -10 to 0) first, then the right (x 500 to 510),
// the bottom (y 290 to 300) and the left one (x 0 to 10).
constexpr const char* kPlainRoom = "\xEF\xBB\xBF\n"
                                   "[Room]\nFileVersion=720\nEncoding=utf-8\nWidth=500\nHeight=300\n"
                                   "GridColor=0xE0E0E0\nGridSize=50\nGridLineStyle=0\nUnit=cm\n"
                                   "SpaceAround=60|60|60|60\nCurrentFloor=0\n\n"
                                   "[Floor]\nWallsColor=0x808080\nWallsContour=0xEF404040\nWallThickness=10\n"
                                   "WallZHeight=265\nFloorThickness=30\nPrintArea=0|0|0|0|0\n\n"
                                   "[RoomWalls]\nCount=4\n"
                                   "Wall00=0|0|500|0|0|10|265|265|-1|-1|0|0|\n"
                                   "Wall01=500|0|500|300|0|10|265|265|-1|-1|0|0|\n"
                                   "Wall02=0|300|500|300|0|10|265|265|-1|-1|0|0|\n"
                                   "Wall03=0|0|0|300|0|10|265|265|-1|-1|0|0|\n\n"
                                   "[FloorPlanDef]\nRoom1=Room|0xFFFFFF|0xFFFFFF|0|0|500|0|0||\n\n"
                                   "[ViewLayers]\nCount=1\nActive=0\nVisibility3D=1\nLayer00=1|\n\n"
                                   "[EndFloor]\n";

// One X server and one widget application for the whole run, made by the first test that
// needs them; none when no server can be started.
struct SDisplay {
    e2e::TXSession x;
    QApplication* application = nullptr;
    std::string reason;
};

SDisplay& Display()
{
    static SDisplay* display = [] {
        auto* made = new SDisplay;
        if (!made->x.Start(1280, 1024, made->reason))
            return made;
        ::setenv("DISPLAY", made->x.DisplayName().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        static int argc = 1;
        static char name[] = "editor_window_test";
        static char* argv[] = {name, nullptr};
        made->application = new QApplication(argc, argv);
        // The test's waits let the window take what the server sends it.
        e2e::SetPauseWork([](int milliseconds) { QTest::qWait(milliseconds); });
        return made;
    }();
    return *display;
}

// The screen point of a widget's point.
QPoint OnScreen(const QWidget& widget, QPoint at)
{
    return widget.mapToGlobal(at);
}

// What a patch of pixels looks like: its mean colour and how far its grey levels spread.
struct SPatchLook {
    double red = 0, green = 0, blue = 0;
    double spread = 0;  // standard deviation of the grey level
    int pixels = 0;
};

template <class Taken> SPatchLook LookOf(const QImage& image, Taken taken)
{
    double red = 0, green = 0, blue = 0, grey = 0, greySquares = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!taken(x, y))
                continue;
            const QRgb c = image.pixel(x, y);
            red += qRed(c);
            green += qGreen(c);
            blue += qBlue(c);
            grey += qGray(c);
            greySquares += double(qGray(c)) * qGray(c);
            ++n;
        }
    SPatchLook look;
    look.pixels = n;
    if (n > 0) {
        look.red = red / n;
        look.green = green / n;
        look.blue = blue / n;
        look.spread = std::sqrt(std::max(0.0, greySquares / n - (grey / n) * (grey / n)));
    }
    return look;
}

std::ostream& operator<<(std::ostream& out, const SPatchLook& look)
{
    return out << "rgb " << look.red << " " << look.green << " " << look.blue << ", spread " << look.spread << ", "
               << look.pixels << " pixels";
}

const std::string kTexturesFolder = MIRVALE_TEST_DATA_DIR "/../../data/textures/";

// A shipped texture's own pixels.
SPatchLook TextureLook(const std::string& file)
{
    const QImage texture = QImage(QString::fromStdString(kTexturesFolder + file)).convertToFormat(QImage::Format_RGB32);
    return LookOf(texture, [](int, int) { return true; });
}

// A texture shows on a surface when the surface has the texture's colour and keeps a good
// part of its grain; a plain fill has one colour and no grain.
::testing::AssertionResult ShowsTexture(const SPatchLook& surface, const SPatchLook& texture)
{
    if (surface.pixels < 400)
        return ::testing::AssertionFailure() << "too few pixels to judge: " << surface;
    const double distance = std::max({std::fabs(surface.red - texture.red), std::fabs(surface.green - texture.green),
                                      std::fabs(surface.blue - texture.blue)});
    if (distance < 25 && surface.spread > texture.spread * 0.3)
        return ::testing::AssertionSuccess() << surface;
    return ::testing::AssertionFailure() << surface << "; the texture: " << texture;
}

// How the floor looks on a printed page: the walls, the grid and the texts are grey or
// black, so the box of the pixels of clear colour is the floor; its inner part is judged.
SPatchLook PrintedFloorLook(const QImage& page)
{
    QRect box;
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            if (std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 24) {
                box |= QRect(x, y, 1, 1);
                ++coloured;
            }
        }
    if (coloured < 400)
        return SPatchLook{0, 0, 0, 0, coloured};
    const QRect inner = box.adjusted(box.width() / 6, box.height() / 6, -box.width() / 6, -box.height() / 6);
    return LookOf(page, [&](int x, int y) { return inner.contains(x, y); });
}

// The plain room with its floor given an appearance, as Rooms Tuning stores it.
std::string PlainRoomWithFloor(const std::string& appearance)
{
    std::string text = kPlainRoom;
    const std::string room = "Room1=Room|0xFFFFFF|0xFFFFFF|0|0|500|0|0||\n";
    text.replace(text.find(room), room.size(), room + "FloorAppear1=" + appearance + "\n");
    return text;
}

// Light oak as the texture library gives it: one picture a metre wide.
const std::string kOakFloor = kTexturesFolder
    + "tex_oak_light.jpg||0|0|0|0|-1|100|0|0|0|0|0|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xEFDEDEDE|1|0|0|";

// Notes the receiver and place of every mouse press while it lives.
class TPressRecorder : public QObject {
public:
    explicit TPressRecorder(std::string& presses) : m_presses(presses) { qApp->installEventFilter(this); }
    ~TPressRecorder() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            m_presses += " " + std::string(watched->metaObject()->className()) + " "
                + watched->objectName().toStdString() + " at (" + std::to_string(static_cast<int>(at.x())) + ", "
                + std::to_string(static_cast<int>(at.y())) + ")";
        }
        return false;
    }

private:
    std::string& m_presses;
};

// Closes every modal or popup window soon after it shows, telling the handler of each.
class TModalCloser {
public:
    explicit TModalCloser(std::function<void()> closed)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [closed = std::move(closed)] {
            QWidget* shown = QApplication::activeModalWidget();
            if (shown == nullptr)
                shown = QApplication::activePopupWidget();
            if (shown == nullptr)
                return;
            closed();
            if (auto* dialog = qobject_cast<QDialog*>(shown))
                dialog->reject();
            else
                shown->close();
        });
        m_timer.start(200);
    }

private:
    QTimer m_timer;
};

// Calls the handler when a widget inside the watched one is painted.
class TPaintWatcher : public QObject {
public:
    TPaintWatcher(QWidget& watched, std::function<void()> handler) : m_watched(watched), m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }
    ~TPaintWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget != nullptr
            && (widget == &m_watched || m_watched.isAncestorOf(widget)))
            m_handler();
        return false;
    }

private:
    QWidget& m_watched;
    std::function<void()> m_handler;
};

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Display().application == nullptr)
            GTEST_SKIP() << Display().reason;
        work = apptest::NewFolder("editor_window");
    }
    void TearDown() override
    {
        if (run && run->window)
            pictures.emplace_back("last", run->window->grab().toImage());
        Close();
        if (HasFailure() || std::getenv("MIRVALE_KEEP_PICTURES") != nullptr) {
            // A folder of the test's own: the next test starts its work folder afresh.
            const std::string kept = apptest::NewFolder(
                std::string("pictures-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
            for (const auto& [name, picture] : pictures)
                picture.save(QString::fromStdString(kept + "/" + name + ".png"));
            std::cerr << "--- pictures in " << kept << "\n";
        }
    }
    void Close()
    {
        if (run && run->window) {
            run->window->runDialog = nullptr;
            // A mode left open ends, its changes given up, so that the next window starts
            // in the plan as a program does.
            run->answer = 2;  // Yes
            for (int i = 0; i < 6 && Core().ActiveEditor() != nullptr; ++i)
                Core().LeaveSpecialEditor(true);
        }
        run.reset();
        QTest::qWait(50);
    }
    // The window on the project, shown and given the focus, as after a start from the desktop.
    void Start(const std::string& project, bool wizard = false)
    {
        CPlOptions settings = apptest::UsualSettings();
        settings.NewProjectsWithWizard = wizard;
        Start(settings, {QString::fromStdString(project)});
    }
    // The same on the settings an earlier run left behind, with those arguments.
    void Start(const CPlOptions& settings, const QStringList& arguments)
    {
        run = apptest::StartWindow(settings, arguments, true);
        TForm1& window = *run->window;
        window.move(0, 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testtime::Scaled(5000)));
        x().Focus(e2e::SWindowInfo{window.winId(), 0, 0, window.width(), window.height()});
        QTest::qWait(300);
    }
    e2e::TXSession& x() { return Display().x; }
    TForm1& Window() { return *run->window; }
    CPlAppCore& Core() { return Window().Core(); }
    // The screen point of a point of the plan, in centimetres.
    QPoint PlanPointOnScreen(double x, double y)
    {
        CPlPlanView& plan = *Window().PlanView();
        const QPointF origin = plan.PaintBoxPos(QPointF(0, 0));
        const QPointF paint(x * Core().m_zoom + Core().m_originPx[0], y * Core().m_zoom + Core().m_originPx[1]);
        return OnScreen(*plan.viewport(), (paint - origin).toPoint());
    }
    // A command of a menu of the menu bar, clicked as a user clicks it.
    // "2. Edit Walls" of the home panel: the wall editor opens.
    void EditWalls()
    {
        const QLabel* editWalls = Window().LibraryPanel()->BuildLinks[1];
        const QPoint link = OnScreen(*editWalls, QPoint(editWalls->width() / 2, editWalls->height() / 2));
        x().Click(link.x(), link.y());
        ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() != nullptr; }, testtime::ReactionMs))
            << "no wall editor";
        QTest::qWait(300);
    }
    // A click in the middle of the widget.
    void ClickOn(const QWidget& widget)
    {
        const QPoint at = OnScreen(widget, widget.rect().center());
        x().Click(at.x(), at.y());
    }
    // The widget's window is exposed, and the server itself shows it: clicks reach it.
    // The toolkit's word alone is not enough: a dialog shown again soon after it closed
    // was seen exposed for the toolkit while the server had not mapped it yet.
    bool Shown(const QWidget& widget)
    {
        const QWindow* window = widget.windowHandle();
        return window != nullptr && window->isExposed() && x().Viewable(widget.winId());
    }
    // Waits until the window's place and size have stayed the same for a while: a dialog
    // may still be laid out and placed after it shows, and a click between its press and
    // release then misses the button it pressed.
    // The server's showing counts too; its changes are noted in `settling`.
    void Settle(const QWidget& widget)
    {
        QRect last = widget.frameGeometry();
        QPoint lastOrigin = widget.mapToGlobal(QPoint(0, 0));
        bool lastShown = x().Viewable(widget.winId());
        settling = lastShown ? "viewable" : "unmapped";
        for (int steady = 0, round = 0; steady < 3 && round < testtime::Scaled(50); ++round) {
            QTest::qWait(100);
            const QRect now = widget.frameGeometry();
            const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
            const bool shown = x().Viewable(widget.winId());
            if (shown != lastShown) {
                // Appended piece by piece: GCC 12 takes the joined temporaries for an overflow.
                settling.append(", ").append(shown ? "viewable" : "unmapped").append(" after ");
                settling.append(std::to_string(round)).append(" polls");
            }
            steady = shown && now == last && origin == lastOrigin ? steady + 1 : 0;
            last = now;
            lastOrigin = origin;
            lastShown = shown;
        }
    }
    std::string settling;
    void Choose(EPlMenu menuName, EPlAction commandName) { Choose(menuName, Window().Action(commandName)); }
    void Choose(EPlMenu menuName, QAction* command)
    {
        QMenuBar* bar = Window().menuBar();
        QMenu* menu = Window().Menu(menuName);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(command, nullptr);
        const QPoint title = OnScreen(*bar, bar->actionGeometry(menu->menuAction()).center());
        x().Click(title.x(), title.y());
        // Clicks reach the menu once the server shows it, not when the toolkit has asked it to.
        ASSERT_TRUE(e2e::WaitUntil([&] { return menu->isVisible() && Shown(*menu); }, testtime::ReactionMs));
        QTest::qWait(200);
        const QPoint item = OnScreen(*menu, menu->actionGeometry(command).center());
        x().Click(item.x(), item.y());
        QTest::qWait(200);
    }
    // The tool button of the command, on whichever bar shows it.
    QWidget* Button(EPlAction name)
    {
        for (EPlToolBar bar : AllToolBars())
            if (QWidget* button = Window().ToolBar(bar)->widgetForAction(Window().Action(name)))
                if (button->isVisible())
                    return button;
        return nullptr;
    }
    void Press(EPlAction name)
    {
        QWidget* button = Button(name);
        ASSERT_NE(button, nullptr) << ActionName(name) << " does not show";
        const QPoint at = OnScreen(*button, button->rect().center());
        x().Click(at.x(), at.y());
        QTest::qWait(200);
    }
    // The plan as the window shows it now, without the view's edges (their shade follows
    // the focus).
    QImage Plan()
    {
        QTest::qWait(200);
        QWidget& view = *Window().PlanView()->viewport();
        return view.grab(view.rect().adjusted(2, 2, -2, -2)).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The pixels of a picture of Plan() at least 6 pixels inside the room's floor polygon.
    std::function<bool(int, int)> InRoomFloor(const CPlFloorRegion& room)
    {
        const QPoint corner = Window().PlanView()->viewport()->mapToGlobal(QPoint(2, 2));
        QPolygonF polygon;
        for (const CPlDPoint& p : room.floorPolygon.Points)
            polygon << QPointF(PlanPointOnScreen(p.x, p.y) - corner);
        return [polygon](int x, int y) {
            auto in = [&](int px, int py) { return polygon.containsPoint(QPointF(px, py), Qt::OddEvenFill); };
            constexpr int m = 6;
            return in(x - m, y) && in(x + m, y) && in(x, y - m) && in(x, y + m);
        };
    }
    SPatchLook RoomFloorLook(const QImage& plan, const CPlFloorRegion& room) { return LookOf(plan, InRoomFloor(room)); }
    // Project -> Print to a PDF file through the print dialog; the first page as pdftoppm
    // renders it, null when nothing was printed.
    QImage PrintedPage(const std::string& name)
    {
        const std::string pdf = work + "/" + name + ".pdf";
        // What the dialog saw, for the message when nothing is printed.
        struct {
            bool opened = false, pressed = false, clicked = false;
            int result = -1;
            QString file;
            QPoint atPress, atRelease;  // the button's corner on the screen
            std::string clickedAt, presses;
        } seen;
        // Where the presses of the steps went.
        TPressRecorder recorder(seen.presses);
        const std::size_t boxes = run->boxes.size();
        QObject listening;
        WhenModal<TFormPrint>([&](TFormPrint& dialog) {
            seen.opened = true;
            QObject::connect(dialog.BtnOK, &QAbstractButton::pressed, &listening, [&, form = &dialog] {
                seen.pressed = true;
                seen.atPress = form->BtnOK->mapToGlobal(QPoint(0, 0));
            });
            QObject::connect(dialog.BtnOK, &QAbstractButton::released, &listening,
                             [&, form = &dialog] { seen.atRelease = form->BtnOK->mapToGlobal(QPoint(0, 0)); });
            QObject::connect(dialog.BtnOK, &QAbstractButton::clicked, &listening, [&] { seen.clicked = true; });
            QObject::connect(&dialog, &QDialog::finished, &listening, [&, form = &dialog](int result) {
                seen.result = result;
                seen.file = form->EdPdfFile->text();
            });
            dialog.CbPrinter->setCurrentIndex(dialog.CbPrinter->count() - 1);  // "PDF file"
            dialog.EdPdfFile->setText(QString::fromStdString(pdf));
            pictures.emplace_back(name + " dialog", QGuiApplication::primaryScreen()->grabWindow(0).toImage());
            const QPoint ok = OnScreen(*dialog.BtnOK, dialog.BtnOK->rect().center());
            const QWidget* under = QApplication::widgetAt(ok);
            seen.clickedAt = "(" + std::to_string(ok.x()) + ", " + std::to_string(ok.y()) + ") over "
                + (under != nullptr ? under->objectName().toStdString() : std::string("nothing")) + ", dialog at "
                + std::to_string(dialog.frameGeometry().x()) + ", " + std::to_string(dialog.frameGeometry().y());
            x().Click(ok.x(), ok.y());
        });
        Choose(EPlMenu::Project1, EPlAction::Print1);
        if (!e2e::WaitUntil(
                [&] { return QFileInfo(QString::fromStdString(pdf)).size() > 0 && !QApplication::activeModalWidget(); },
                testtime::FileWriteMs)) {
            const QWidget* modal = QApplication::activeModalWidget();
            std::string told;
            for (std::size_t i = boxes; i < run->boxes.size(); ++i)
                told += " \"" + WideToUtf8(run->boxes[i].text) + "\"";
            ADD_FAILURE() << "the PDF has " << QFileInfo(QString::fromStdString(pdf)).size() << " bytes; "
                          << (modal != nullptr ? modal->metaObject()->className() + std::string(" \"")
                                      + modal->windowTitle().toStdString() + "\" is open"
                                               : std::string("no dialog is open"))
                          << "; the dialog " << (seen.opened ? "opened" : "never opened") << ", OK "
                          << (seen.pressed ? "pressed" : "not pressed") << ", "
                          << (seen.clicked ? "clicked" : "not clicked") << ", result " << seen.result << ", file \""
                          << seen.file.toStdString() << "\", the button at (" << seen.atPress.x() << ", "
                          << seen.atPress.y() << ") when pressed, (" << seen.atRelease.x() << ", " << seen.atRelease.y()
                          << ") when released, clicked at " << seen.clickedAt << ", presses:" << seen.presses
                          << ", the dialog " << modalStacking << " before it was raised (" << settling
                          << "); boxes:" << (told.empty() ? " none" : told);
            return QImage();
        }
        const QString prefix = QString::fromStdString(work + "/" + name);
        QProcess render;
        render.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                     {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), QString::fromStdString(pdf), prefix});
        render.waitForFinished(testtime::Scaled(30000));
        const QImage page = QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        pictures.emplace_back(name, page);
        return page;
    }
    // The share of the pixels in which two pictures of the plan differ.
    static double Differing(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return 1.0;
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return differing / static_cast<double>(a.width() * a.height());
    }
    // Closes the dialog after that many milliseconds (scaled) unless this showing of it has
    // ended by then. The window keeps its forms between showings, so a close left over from
    // an earlier showing must not end the next one before the test has clicked in it.
    static void CloseThisShowingLater(QDialog* dialog, int milliseconds)
    {
        // Steps that clicked OK may have ended the showing already: nothing is left to close,
        // and a timer armed now would close the next one.
        if (!dialog->isVisible())
            return;
        auto* closer = new QTimer(dialog);
        closer->setSingleShot(true);
        QObject::connect(closer, &QTimer::timeout, dialog, &QDialog::reject);
        // Stopped at once: its deletion waits for an outer event loop, which a test that
        // goes on waiting inside its own may not reach before the next showing.
        QObject::connect(dialog, &QDialog::finished, closer, [closer] {
            closer->stop();
            closer->deleteLater();
        });
        closer->start(testtime::Scaled(milliseconds));
    }
    // Runs the steps inside the modal dialog of that class once it shows (they run in its
    // own loop); what is left open afterwards is closed, so that the test goes on.
    // How the server showed the last dialog of WhenModal before it was raised.
    std::string modalStacking;
    template <class T> void WhenModal(std::function<void(T&)> steps)
    {
        auto* poll = new QTimer(&Window());
        poll->setInterval(100);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, steps] {
            auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible() || !Shown(*dialog))
                return;
            poll->stop();
            poll->deleteLater();
            QTest::qWait(300);
            Settle(*dialog);
            // No window manager keeps the dialog above the window it belongs to: it is
            // raised and given the focus as one would.
            modalStacking = x().Stacking(dialog->winId());
            if (modalStacking != "mapped, 1st from the top")
                std::cerr << "the dialog was " << modalStacking << " before it was raised (" << settling << ")\n";
            x().Focus(e2e::SWindowInfo{dialog->winId(), dialog->x(), dialog->y(), dialog->width(), dialog->height()});
            steps(*dialog);
            CloseThisShowingLater(dialog, 3000);
        });
        poll->start();
    }
    // The present parts of a type on the current floor.
    int PartsOfType(EPlPartType type)
    {
        int n = 0;
        for (const CPlPart& part : Core().CurrentFloor().Parts)
            n += part.Present && part.Type == type ? 1 : 0;
        return n;
    }
    // A present object of the current floor, its centre at the plan point.
    CPlPart& AddPart(EPlPartType type, double x, double y, double width, double height, int& index)
    {
        CPlPart& part = *Core().CurrentFloor().AddPart(&index, true);
        part.Type = type;
        part.Present = true;
        part.PosX = x;
        part.PosY = y;
        part.Width = width;
        part.Height = height;
        return part;
    }
    int PresentParts()
    {
        int n = 0;
        for (const CPlPart& part : Core().CurrentFloor().Parts)
            n += part.Present ? 1 : 0;
        return n;
    }
    // The same on the current floor of a saved file; -1 when it does not open.
    static int PresentPartsSavedIn(const CPlStringW& path)
    {
        CPlProject saved;
        if (!saved.Load(path))
            return -1;
        int n = 0;
        for (const CPlPart& part : saved.GetCurrentFloor()->Parts)
            n += part.Present ? 1 : 0;
        saved.DeleteTempFolder();
        return n;
    }
    // Opens the sample copied into the run's folder.
    std::string StartOnSample()
    {
        const std::string project = work + "/sample.mvp";
        apptest::CopyFile(apptest::SampleProject(), project);
        Start(project);
        // The core outlives the windows of the run: no tool of an earlier test is left armed.
        Core().m_mouseMode = kPlMouseModeNormal;
        return project;
    }

    // The home view's link of that library.
    QLabel* LibraryLink(const QString& caption)
    {
        for (QLabel* label : Window().LibraryPanel()->findChildren<QLabel*>())
            if (label->isVisible() && label->text().trimmed() == caption)
                return label;
        return nullptr;
    }

    std::string work;
    std::unique_ptr<apptest::CStartedWindow> run;
    // The window as the test saw it, written beside the run's files when a check failed
    // (or always, with MIRVALE_KEEP_PICTURES set).
    std::vector<std::pair<std::string, QImage>> pictures;
};

// ---- Doors and windows from the library panel

// The saved part of that type and the wall it is seated in.
struct SSeated {
    bool found = false;
    bool linked = false;
    SPlSnapWall wall;
    SPlWallOpening opening;
};

SSeated SeatedPart(const std::string& path, EPlPartType type)
{
    SSeated seated;
    CPlProject saved;
    if (!saved.Load(CPlStringW(QString::fromStdString(path).toStdU16String())))
        return seated;
    saved.RelinkWalls();
    CPlFloor& floor = *saved.GetCurrentFloor();
    for (const CPlPart& part : floor.Parts) {
        if (!part.Present || part.Type != type)
            continue;
        seated.found = true;
        const int32_t index = part.WallLink == -1 ? -1 : (part.WallLink & 0xFFFF);
        seated.linked = index >= 0 && floor.RoomWalls.GetSnapWall(index, seated.wall);
        if (seated.linked)
            seated.opening = part.GetWallOpening(floor.RoomWalls, index, false);
    }
    return seated;
}

TEST_F(EditorWindow, DoorsAndWindowsDroppedFromTheLibraryPanelSitInTheWallUnderThePointer)
{
    // Each kind onto each wall, the pointer in the middle of the wall's thickness and off
    // the middle of its length, in a window started afresh on the plain room.
    const struct {
        const char* what;
        EPlPartType type;
        double x, y;  // the pointer's point of the plan at the release
        bool vertical;  // the wall runs down
        double offset;  // the pointer's distance along the wall from its start
    } drops[] = {
        {"door onto the left wall", EPlPartType::Door, 5, 120, true, 120},
        {"door onto the right wall", EPlPartType::Door, 505, 200, true, 200},
        {"door onto the top wall", EPlPartType::Door, 380, -5, false, 380},
        {"door onto the bottom wall", EPlPartType::Door, 250, 295, false, 250},
        {"window onto the left wall", EPlPartType::Window, 5, 160, true, 160},
        {"window onto the right wall", EPlPartType::Window, 505, 150, true, 150},
        {"window onto the top wall", EPlPartType::Window, 330, -5, false, 330},
        {"window onto the bottom wall", EPlPartType::Window, 150, 295, false, 150},
    };
    int n = 0;
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        const std::string project = work + "/plain" + std::to_string(++n) + ".mvp";
        std::ofstream(project, std::ios::binary) << kPlainRoom;
        Start(project);
        CPlLibraryPanel& panel = *Window().LibraryPanel();
        QLabel* link = LibraryLink(QStringLiteral("Doors and Windows"));
        ASSERT_NE(link, nullptr);
        const QPoint linkAt = OnScreen(*link, QPoint(link->width() * 2 / 3, link->height() / 2));
        x().Click(linkAt.x(), linkAt.y());
        QListWidget* view = panel.LibView;
        ASSERT_TRUE(e2e::WaitUntil([&] { return view->isVisible() && view->count() > 1; }, 5000));
        // The first door (the first item) or the first window of the listing.
        int row = -1;
        for (int i = 0; i < view->count() && row < 0; ++i) {
            const CPlPart& entry = Core().m_userLibrary.Parts[view->item(i)->data(Qt::UserRole).toInt()];
            if (entry.Type == drop.type)
                row = i;
        }
        ASSERT_GE(row, 0);
        if (drop.type == EPlPartType::Door) {
            EXPECT_EQ(row, 0) << "the first item of Doors and Windows is a door";
        }
        const QPoint from = OnScreen(*view->viewport(), view->visualItemRect(view->item(row)).center());
        const QPoint to = PlanPointOnScreen(drop.x, drop.y);
        x().Drag(from.x(), from.y(), to.x(), to.y(), 24);
        ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_mouseMode == kPlMouseModeNormal; }, 5000));
        pictures.emplace_back(std::string("drop") + std::to_string(n), Window().grab().toImage());

        // Saved (Ctrl+S) and read back: the part in the wall under the pointer, its
        // opening across the pointer's point along the wall.
        x().Chord(e2e::KeyControl, kKeyS);
        ASSERT_TRUE(e2e::WaitUntil([&] { return !Core().m_project.IsModified(); }, testtime::FileWriteMs))
            << "not saved";
        const SSeated seated = SeatedPart(project, drop.type);
        ASSERT_TRUE(seated.found) << "nothing was dropped";
        ASSERT_TRUE(seated.linked) << "in no wall";
        double nearSide = 1e9, farSide = -1e9;
        for (const CPlDPoint& corner : seated.wall.corners) {
            nearSide = std::min(nearSide, drop.vertical ? corner.x : corner.y);
            farSide = std::max(farSide, drop.vertical ? corner.x : corner.y);
        }
        const double across = drop.vertical ? drop.x : drop.y;
        EXPECT_TRUE(nearSide <= across && across <= farSide && farSide - nearSide <= 10.01)
            << "seated in another wall, from " << nearSide << " to " << farSide << " across";
        // Held by its middle: the middle of the opening where the pointer let go (within a
        // pixel of the pointer and the plan's rounding to whole units).
        const double slack = 1.0 + 1.0 / Core().m_zoom;
        EXPECT_NEAR((seated.opening.start + seated.opening.end) / 2, drop.offset, slack)
            << "the opening spans " << seated.opening.start << " to " << seated.opening.end;
        Close();
    }
}

// A picture object of the user's library dropped onto the plan without a picture: the
// offered "Select Image..." opens the texture library on its decorations, and the picture
// clicked there, taken with OK, is the object's.
TEST_F(EditorWindow, APictureDroppedFromTheLibraryTakesTheDecorationChosenForIt)
{
    StartOnSample();
    CPlPart& frame = Core().m_userLibrary.Parts.emplace_back();
    frame.Present = true;
    frame.Type = EPlPartType::Logo;
    frame.Caption = u"Frame";
    frame.Width = 80.0;
    frame.Height = 5.0;
    frame.LibObjID = 5000;
    frame.LibraryPageTypes = 1u << kPlLibraryPageTables;
    QLabel* link = LibraryLink(QStringLiteral("Tables"));
    ASSERT_NE(link, nullptr);
    const QPoint linkAt = OnScreen(*link, QPoint(link->width() * 2 / 3, link->height() / 2));
    x().Click(linkAt.x(), linkAt.y());
    QListWidget* view = Window().LibraryPanel()->LibView;
    ASSERT_TRUE(e2e::WaitUntil([&] { return view->isVisible() && view->count() > 0; }, testtime::ReactionMs));
    int row = -1;
    for (int i = 0; i < view->count() && row < 0; ++i)
        if (Core().m_userLibrary.Parts[view->item(i)->data(Qt::UserRole).toInt()].Type == EPlPartType::Logo)
            row = i;
    ASSERT_GE(row, 0);

    // The offer and the dialog run in loops of their own: their steps wait for them.
    QMenu* offer = Window().GenericPopup();
    bool offered = false;
    auto* poll = new QTimer(&Window());
    poll->setInterval(100);
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        if (!offer->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        offered = true;
        QTest::qWait(300);
        pictures.emplace_back("offer", Window().grab().toImage());
        const QPoint item = OnScreen(*offer, offer->actionGeometry(offer->actions().front()).center());
        x().Click(item.x(), item.y());
    });
    poll->start();
    CPlStringW page;
    WhenModal<TFormTextureLibrary>([&](TFormTextureLibrary& library) {
        if (const CPlTextureLibPage* shown = library.GetCurrentPage())
            page = shown->Name;
        pictures.emplace_back("texture_library", library.grab().toImage());
        const CPlIntRect cell = library.GetCellRect(0);
        const QPoint first = OnScreen(*library.findChild<QWidget*>(QStringLiteral("ImgThumbs")),
                                      QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        x().Click(first.x(), first.y());
        QTest::qWait(200);
        const QPoint ok = OnScreen(*library.BtnOK, library.BtnOK->rect().center());
        x().Click(ok.x(), ok.y());
    });
    const size_t before = Core().CurrentFloor().Parts.size();
    const QPoint from = OnScreen(*view->viewport(), view->visualItemRect(view->item(row)).center());
    const QPoint to = PlanPointOnScreen(250, 150);
    x().Drag(from.x(), from.y(), to.x(), to.y(), 24);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_mouseMode == kPlMouseModeNormal && !offer->isVisible(); },
                               testtime::ReactionMs));
    EXPECT_TRUE(offered) << "no offer after the drop";
    EXPECT_TRUE(page == u"Decorations");
    const std::vector<CPlPart>& parts = Core().CurrentFloor().Parts;
    ASSERT_GT(parts.size(), before);
    const CPlPart& placed = parts.back();
    ASSERT_EQ(placed.Type, EPlPartType::Logo);
    EXPECT_TRUE(placed.AppearFill.texture.ends_with(u"pic_sunset.jpg"))
        << QString::fromStdU16String(placed.AppearFill.texture).toStdString();
    EXPECT_NE(placed.GetPicture(), nullptr);
    pictures.emplace_back("picture_placed", Window().grab().toImage());
}

// The Tables page of the library as a user's runs of the program in a row show it, each
// run on the settings the one before leaves behind: the first opens the page from the home
// view, the next ones start on it. Every run shows the same captions, drawn alike. Opening
// a project while the page shows renews its captions with every item's size; choosing the
// page again lists sizes only for variants of one object, as at first.
TEST_F(EditorWindow, LibraryCaptionsAreTheSameFromOneRunToTheNext)
{
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    const CPlStringW projectPath(QString::fromStdString(project).toStdU16String());
    struct SRun {
        QStringList captions;
        QImage picture;
    };
    std::vector<SRun> runs;
    CPlOptions settings = apptest::UsualSettings();
    const auto shown = [&](QListWidget* view, const std::string& name) {
        // The pointer off the panel and the keyboard focus in the plan, so that no item shows
        // as hovered or focused.
        QCursor::setPos(OnScreen(*Window().PlanView()->viewport(), Window().PlanView()->viewport()->rect().center()));
        Window().PlanView()->setFocus();
        QTest::qWait(300);
        SRun run;
        for (int i = 0; i < view->count(); ++i)
            run.captions << view->item(i)->text();
        run.picture = view->viewport()->grab().toImage();
        pictures.emplace_back(name, run.picture);
        return run;
    };
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        Start(settings, {QString::fromStdString(project)});
        CPlLibraryPanel& panel = *Window().LibraryPanel();
        QListWidget* view = panel.LibView;
        if (n == 0) {
            QLabel* link = LibraryLink(QStringLiteral("Tables"));
            ASSERT_NE(link, nullptr);
            const QPoint linkAt = OnScreen(*link, QPoint(link->width() / 3, link->height() / 2));
            x().Click(linkAt.x(), linkAt.y());
        }
        ASSERT_TRUE(e2e::WaitUntil([&] { return view->isVisible() && view->count() > 1; }, testtime::ReactionMs))
            << "the page is not shown";
        ASSERT_EQ(panel.LbHomeLibSelect->text(), QStringLiteral("Tables"));
        runs.push_back(shown(view, "tables" + std::to_string(n)));
        if (n == 1) {
            Choose(EPlMenu::Project1, Window().RecentItem(0));
            ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_projectFileName == projectPath; }, testtime::ReactionMs))
                << "the recent project is not open";
            const SRun renewed = shown(view, "tables_renewed");
            for (const QString& caption : renewed.captions)
                EXPECT_TRUE(caption.contains(QStringLiteral("; "))) << caption.toStdString();
            panel.CbLibName->setCurrentIndex(panel.CbLibName->findText(QStringLiteral("Tables")));
            panel.CbLibNameChange();
            EXPECT_EQ(shown(view, "tables_chosen_again").captions, runs[0].captions);
        }
        // What the program keeps for its next start.
        settings = *CPlOptions::GetInstance();
        Close();
    }
    ASSERT_TRUE(runs[0].captions.contains(QStringLiteral("Oval table"))) << runs[0].captions.join(u'|').toStdString();
    for (std::size_t n = 1; n < runs.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(runs[n].captions.join(u'|').toStdString(), runs[0].captions.join(u'|').toStdString());
        EXPECT_TRUE(runs[n].picture == runs[0].picture) << "the page is drawn otherwise";
    }
}

// ---- New after a project of two floors

// The floor strip, the Floor menu and the library panel's home view after New (Ctrl+N)
// from the two-floor sample.
class NewAfterTwoFloors : public EditorWindow {
protected:
    void SetUp() override
    {
        EditorWindow::SetUp();
        if (IsSkipped())
            return;
        const std::string project = work + "/sample.mvp";
        apptest::CopyFile(apptest::SampleProject(), project);
        Start(project);
        ASSERT_EQ(Core().m_project.GetFloorCount(), 2);
        // What New must replace: an object's colour in the home panel, local coordinates
        // on, the objects list and the layers window showing the sample's.
        Core().ShowSelectionInfo(1, 0);
        Core().m_project.UserCoord = true;
        Window().Action(EPlAction::ToolButtonCoord)->setChecked(true);
        Window().ShowObjectListing1Click();
        Window().ShowLayersWindow(true);
        QTest::qWait(300);
        listedBefore = Window().PartsListForm()->PartView->topLevelItemCount();
        layersBefore = Window().LayersForm()->LvLayers->count();
        pictures.emplace_back("sample", Window().grab().toImage());
        // Without the wizard New asks for the new project's properties.
        WhenModal<TFormRoom>([&](TFormRoom& dialog) {
            askedProperties = true;
            dialog.reject();
        });
        x().Chord(e2e::KeyControl, kKeyN);
        ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_project.GetFloorCount() == 1 && askedProperties; },
                                   testtime::ReactionMs))
            << "no New";
        QTest::qWait(300);
        pictures.emplace_back("new", Window().grab().toImage());
    }
    bool askedProperties = false;
    int listedBefore = 0;
    int layersBefore = 0;
    QAction* Command(const char* name) { return Window().findChild<QAction*>(QString::fromLatin1(name)); }
};

TEST_F(NewAfterTwoFloors, TheFloorStripAndTheFloorMenuShowTheNewProjectsOneFloor)
{
    const CPlLibraryPanel& panel = *Window().LibraryPanel();
    EXPECT_FALSE(panel.LbHomeFloor->isVisible()) << "the floor strip still shows";
    EXPECT_FALSE(panel.LbHomeFloor1->isVisible());
    for (const QLabel* label : panel.FloorLabels)
        EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
    const QMenu* floors = Window().Menu(EPlMenu::Floor1);
    ASSERT_NE(floors, nullptr);
    EXPECT_FALSE(floors->menuAction()->isVisible()) << "the Floor menu of one floor";
    for (const char* name : {"GoUpOneFloor1", "GoDownOneFloor1", "SwapwithHigherFloor1", "SwapwithLowerFloor1"}) {
        ASSERT_NE(Command(name), nullptr) << name;
        EXPECT_FALSE(Command(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Command("AddNewFloor1")->isVisible());
    EXPECT_TRUE(Command("AddNewFloor1")->isEnabled());
}

TEST_F(NewAfterTwoFloors, TheListTheLayersTheColourPickerAndLocalCoordinatesShowTheNewProject)
{
    int present = 0;
    for (const CPlPart& part : Core().CurrentFloor().Parts)
        present += part.Present ? 1 : 0;
    ASSERT_NE(listedBefore, present) << "the sample's list looks like the new project's";
    EXPECT_EQ(Window().PartsListForm()->PartView->topLevelItemCount(), present) << "the objects list";
    ASSERT_NE(layersBefore, Core().CurrentFloor().ViewLayers.GetCount());
    EXPECT_EQ(Window().LayersForm()->LvLayers->count(), Core().CurrentFloor().ViewLayers.GetCount())
        << "the layers window";
    EXPECT_EQ(Core().m_editInfoKind, 0) << "the home panel still edits an object of the sample";
    EXPECT_FALSE(Core().m_project.UserCoord);
    EXPECT_FALSE(Window().Action(EPlAction::ToolButtonCoord)->isChecked()) << "Local Coordinates";
}

TEST_F(NewAfterTwoFloors, NoControlOfTheLibraryPanelsHomeViewLiesOverAnotherAfterALibraryPage)
{
    const CPlLibraryPanel& panel = *Window().LibraryPanel();
    // A page of the library opened and left by its back button.
    {
        QLabel* link = LibraryLink(QStringLiteral("Doors and Windows"));
        ASSERT_NE(link, nullptr);
        const QPoint linkAt = OnScreen(*link, QPoint(link->width() * 2 / 3, link->height() / 2));
        x().Click(linkAt.x(), linkAt.y());
        ASSERT_TRUE(e2e::WaitUntil([&] { return panel.LibView->isVisible(); }, 5000));
        const QPoint back = OnScreen(*panel.ImgLibHomeObjBackBtn, panel.ImgLibHomeObjBackBtn->rect().center());
        x().Click(back.x(), back.y());
        ASSERT_TRUE(e2e::WaitUntil([&] { return !panel.LibView->isVisible(); }, 5000));
        QTest::qWait(200);
        pictures.emplace_back("home", Window().grab().toImage());
    }
    ASSERT_TRUE(panel.EdLibSearch->isVisible());
    // The visible controls the home view lays out one under the other.
    std::vector<const QWidget*> controls;
    for (const QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && (qobject_cast<const QLabel*>(child) != nullptr || child == panel.EdLibSearch)
            && child != panel.LbHomeFloor && child->geometry().bottom() < panel.LbHomeEdit->y()
            && child->objectName() != QStringLiteral("LibHomeBkgImage"))
            controls.push_back(child);
    ASSERT_GT(controls.size(), 3u);
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " \""
                << controls[i]->property("text").toString().toStdString() << "\" over "
                << controls[j]->objectName().toStdString() << " \""
                << controls[j]->property("text").toString().toStdString() << "\"";
}

// ---- Dialogs and tool buttons of the main window

// The dialogs the window places itself, each opened as a user opens it: inside the
// window's client area, not over its menu bar.
TEST_F(EditorWindow, DialogsThatTheWindowPlacesStayWithinItsClientArea)
{
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    Start(project, true);
    const struct {
        const char* what;
        std::function<void()> open;
        std::function<bool(QDialog*)> isIt;
    } dialogs[] = {
        {"New Room of the new project wizard", [&] { x().Chord(e2e::KeyControl, kKeyN); },
         [](QDialog* dialog) { return dynamic_cast<TFormNewRoom*>(dialog) != nullptr; }},
        {"Local Coordinates", [&] { Choose(EPlMenu::View1, EPlAction::LocalCoordinates1); },
         [](QDialog* dialog) { return dynamic_cast<TFormCoord*>(dialog) != nullptr; }},
    };
    for (const auto& row : dialogs) {
        SCOPED_TRACE(row.what);
        std::optional<QRect> placed;
        // The dialogs run modally as for a user; the test takes its steps inside them.
        Window().runDialog = [&](QDialog* dialog) {
            QTimer::singleShot(0, dialog, [&, dialog] {
                if (!QTest::qWaitForWindowExposed(dialog, testtime::Scaled(5000)))
                    return;
                QTest::qWait(300);
                x().Focus(
                    e2e::SWindowInfo{dialog->winId(), dialog->x(), dialog->y(), dialog->width(), dialog->height()});
                if (auto* wizard = dynamic_cast<TWizNewProject*>(dialog)) {
                    // One room (the default) and Next.
                    const QPoint next = OnScreen(*wizard->BtnNext, wizard->BtnNext->rect().center());
                    x().Click(next.x(), next.y());
                } else if (row.isIt(dialog)) {
                    placed = dialog->frameGeometry();
                    pictures.emplace_back(row.what, QGuiApplication::primaryScreen()->grabWindow(0).toImage());
                    x().Key(kKeyEscape);
                }
                // Whatever is left open is closed, so that the test goes on.
                CloseThisShowingLater(dialog, 3000);
            });
            return dialog->exec();
        };
        row.open();
        ASSERT_TRUE(e2e::WaitUntil([&] { return placed.has_value(); }, 15000)) << "the dialog did not open";
        Window().runDialog = nullptr;
        QTest::qWait(500);
        // The client area: below the menu bar, inside the window.
        const QWidget* bar = Window().menuBar();
        const int clientTop = OnScreen(*bar, QPoint(0, bar->height())).y();
        const QRect window = Window().geometry();
        EXPECT_GE(placed->top(), clientTop) << "over the menu bar";
        EXPECT_GE(placed->left(), window.left());
        EXPECT_LE(placed->right(), window.right());
        if (placed->height() <= window.bottom() - clientTop) {
            EXPECT_LE(placed->bottom(), window.bottom());
        }
    }
}

// Every number field of every form of the window's own list, as a user fills it: a click
// into the field, "-1e999" typed on the keyboard of the X server, Tab out of it, a click
// on the form's OK (or its group's button). Whether the form takes its fields on each
// key, on leaving them or on OK, the refused number reaches nothing: the form stays with
// the message, the field keeps what was typed, and the project is as it was.
TEST_F(EditorWindow, ARefusedNumberTypedIntoAnyFieldNeverReachesTheProject)
{
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    Start(project);
    TForm1& window = Window();
    // A form that closed after all must not wait in a modal dialog of its own.
    window.runDialog = [](QDialog*) { return int(QDialog::Rejected); };
    const auto projectText = [&] {
        CPlProject copy;
        Core().m_project.CopyTo(copy);
        const std::string path = work + "/project_now.mvp";
        EXPECT_TRUE(copy.Save(Utf8ToWide(CPlStringA(path.c_str())), false));
        copy.DeleteTempFolder();
        return apptest::ReadAll(path);
    };
    const std::string before = projectText();
    const QString typed = QStringLiteral("-1e999");
    int fields = 0;
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        auto* form = qobject_cast<QDialog*>(entry.make(window));
        if (form == nullptr)
            continue;  // a panel beside the plan
        SCOPED_TRACE(entry.name);
        form->show();
        if (!QTest::qWaitForWindowExposed(form, testtime::Scaled(5000)))
            continue;  // a form that shows within another one
        apptest::ForEachFormState(*form, [&](int, int) {
            // Each state of the form where it settled (a form may place itself anew when
            // it changes), taking the keyboard as the window a user clicked.
            Settle(*form);
            x().Focus(e2e::SWindowInfo{form->winId(), form->x(), form->y(), form->width(), form->height()});
            for (QLineEdit* field : apptest::OfferedEdits(*form)) {
                const EPlNumberField kind = NumberFieldOf(*field);
                if (kind != EPlNumberField::Length && kind != EPlNumberField::Number)
                    continue;
                const std::string name = field->objectName().toStdString();
                QAbstractButton* ok = apptest::AcceptingButton(*form, *field);
                ASSERT_NE(ok, nullptr) << "no button takes " << name;
                const QString shown = field->text();
                const QPoint into = OnScreen(*field, field->rect().center());
                x().ClickQuickly(into.x(), into.y());
                if (!QTest::qWaitFor([&] { return field->hasFocus(); }, testtime::Scaled(testtime::ReactionMs))) {
                    ADD_FAILURE() << "no focus in " << name;
                    pictures.emplace_back(entry.name + ("-" + name),
                                          QGuiApplication::primaryScreen()->grabWindow(0).toImage());
                    continue;
                }
                // What the field shows goes with Backspace and Delete, then the number and Tab.
                const std::string erase = std::string(shown.size(), '\b') + std::string(shown.size(), '\x7f');
                x().TypeQuickly(erase + "-1e999\t");
                EXPECT_TRUE(QTest::qWaitFor([&] { return !field->hasFocus(); }, testtime::Scaled(testtime::ReactionMs)))
                    << "Tab did not leave " << name;
                EXPECT_EQ(field->text(), typed) << name << " rewritten on leaving it";
                run->boxes.clear();
                const QPoint button = OnScreen(*ok, ok->rect().center());
                x().ClickQuickly(button.x(), button.y());
                EXPECT_TRUE(QTest::qWaitFor([&] { return !run->boxes.empty() || !form->isVisible(); },
                                            testtime::Scaled(testtime::ReactionMs)));
                EXPECT_TRUE(form->isVisible()) << entry.name << " closed on " << name;
                ASSERT_EQ(run->boxes.size(), 1u) << name;
                EXPECT_EQ(run->boxes[0].text, CPlStringW(u"\"-1e999\" is not a valid number.")) << name;
                ++fields;
                // What the field showed goes back for the next one.
                field->setText(shown);
                if (!form->isVisible())
                    form->show();
            }
        });
        form->hide();
        QApplication::processEvents();
    }
    EXPECT_GT(fields, 20);
    EXPECT_TRUE(projectText() == before) << "a refused number reached the project";
}

// The title the server shows is the window's caption alone, also once it changes: the
// toolkit adds no program name to a caption that begins with it.
TEST_F(EditorWindow, TheTitleIsTheCaptionAlone)
{
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    Start(project);
    const e2e::SWindowInfo window{Window().winId(), 0, 0, Window().width(), Window().height()};
    EXPECT_EQ(x().ShownTitle(window), "Mirvale - [" + project + "]");
    const QPoint table = PlanPointOnScreen(610, 310);
    x().Click(table.x(), table.y());
    x().Key(0xFFFF);  // Delete
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_project.IsModified(); }, 3000)) << "nothing deleted";
    QTest::qWait(200);
    EXPECT_EQ(x().ShownTitle(window), "Mirvale - [" + project + "*]");
}

// The New Room step of a new project shows its room in the plan: the home panel's Edit
// section no longer describes the object selected in the project before.
TEST_F(EditorWindow, TheNewRoomStepShowsNoEditSectionOfThePreviousProject)
{
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    Start(project, true);
    const CPlLibraryPanel& panel = *Window().LibraryPanel();
    const QPoint table = PlanPointOnScreen(610, 310);
    x().Click(table.x(), table.y());
    ASSERT_TRUE(e2e::WaitUntil([&] { return panel.ImgHomeEditPicker->isVisible(); }, testtime::ReactionMs))
        << "the table's fill not shown";
    pictures.emplace_back("table", Window().grab().toImage());
    std::optional<bool> editShown;
    Window().runDialog = [&](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [&, dialog] {
            if (!QTest::qWaitForWindowExposed(dialog, testtime::Scaled(5000)))
                return;
            QTest::qWait(300);
            if (auto* wizard = dynamic_cast<TWizNewProject*>(dialog)) {
                // One room (the default) and Next.
                x().Focus(
                    e2e::SWindowInfo{dialog->winId(), dialog->x(), dialog->y(), dialog->width(), dialog->height()});
                const QPoint next = OnScreen(*wizard->BtnNext, wizard->BtnNext->rect().center());
                x().Click(next.x(), next.y());
            } else if (dynamic_cast<TFormNewRoom*>(dialog) != nullptr) {
                editShown = panel.ImgHomeEditPicker->isVisible() || panel.LbHomeEditCaption->isVisible();
                pictures.emplace_back("new room", QGuiApplication::primaryScreen()->grabWindow(0).toImage());
            }
            CloseThisShowingLater(dialog, 1000);
        });
        return dialog->exec();
    };
    x().Chord(e2e::KeyControl, kKeyN);
    ASSERT_TRUE(e2e::WaitUntil([&] { return editShown.has_value(); }, 15000)) << "no New Room step";
    EXPECT_FALSE(*editShown) << "the Edit section still shows the previous project's table";
    Window().runDialog = nullptr;
    QTest::qWait(1500);
}

// The wall editor's own Undo and Redo buttons follow its own undo list from the start.
TEST_F(EditorWindow, TheWallEditorsUndoButtonsFollowItsUndoList)
{
    const std::string project = work + "/plain.mvp";
    std::ofstream(project, std::ios::binary) << kPlainRoom;
    Start(project);
    const auto enabled = [&](const char* name) {
        const QAction* action = Window().findChild<QAction*>(QString::fromLatin1(name));
        return action != nullptr && action->isEnabled();
    };
    ASSERT_NO_FATAL_FAILURE(EditWalls());
    pictures.emplace_back("walls", Window().grab().toImage());
    EXPECT_FALSE(enabled("ToolButtonWallUndo")) << "Undo before any edit";
    EXPECT_FALSE(enabled("ToolButtonWallRedo")) << "Redo before any edit";
    // The top wall dragged up: something to undo.
    const QPoint wall = PlanPointOnScreen(250, -5);
    const QPoint up = PlanPointOnScreen(250, -45);
    x().Drag(wall.x(), wall.y(), up.x(), up.y(), 12);
    EXPECT_TRUE(e2e::WaitUntil([&] { return enabled("ToolButtonWallUndo"); }, 3000)) << "nothing to undo";
    EXPECT_FALSE(enabled("ToolButtonWallRedo"));
    pictures.emplace_back("moved", Window().grab().toImage());
}

// Wall Properties from a wall's context menu in the wall editor: the user starts in the
// start point with the calculator button in its edit, types a start height, gives the end
// the same height, asks for help at the dialog's topic and takes OK, which the wall keeps.
TEST_F(EditorWindow, WallPropertiesGiveTheEndTheStartHeightHelpAndApplyIt)
{
    const std::string project = work + "/plain.mvp";
    std::ofstream(project, std::ios::binary) << kPlainRoom;
    Start(project);
    std::vector<std::string> helped;
    Window().startProcess = [&](const std::vector<CPlStringW>& arguments) {
        helped.push_back(WideToUtf8(arguments.back()));
        return true;
    };
    Window().associatedProgram = [](const CPlStringW&, const std::string& url, const std::string&) {
        return std::vector<std::string>{"/opt/browser", url};
    };
    ASSERT_NO_FATAL_FAILURE(EditWalls());

    struct {
        bool shown = false, done = false;
        QWidget* focused = nullptr;
        bool calcInEdit = false;
        QString endHeight;
        std::vector<std::string> help;
    } seen;
    Window().runDialog = [&](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [&, dialog] {
            auto* form = dynamic_cast<TFormWallProp*>(dialog);
            if (form == nullptr || !QTest::qWaitForWindowExposed(dialog, testtime::Scaled(5000)))
                return;
            seen.shown = true;
            x().Focus(e2e::SWindowInfo{dialog->winId(), dialog->x(), dialog->y(), dialog->width(), dialog->height()});
            QTest::qWait(300);
            pictures.emplace_back("wall properties", QGuiApplication::primaryScreen()->grabWindow(0).toImage());
            seen.focused = QApplication::focusWidget();
            const auto* calc = form->findChild<QAbstractButton*>(QStringLiteral("BtnCalc"));
            seen.calcInEdit = calc != nullptr && calc->isVisible() && calc->parentWidget() == form->EdFromX;
            ClickOn(*form->EdFromZHeight);
            x().Chord(e2e::KeyControl, 'a');
            x().Type("280");
            ClickOn(*form->BtnSameHeight);
            seen.endHeight = form->EdToZHeight->text();
            ClickOn(*form->BtnHelp);
            seen.help = helped;
            ClickOn(*form->BtnOK);
            seen.done = true;
            CloseThisShowingLater(dialog, 3000);
        });
        return dialog->exec();
    };
    // The top wall's context menu: the pointer on the wall, inside its thickness, and its
    // right button there; then Wall Properties clicked in the menu.
    const QPoint wall = PlanPointOnScreen(250, -5);
    x().Click(wall.x(), wall.y());
    QMenu* popup = Window().Menu(EPlMenu::WallEditorPopup);
    ASSERT_NE(popup, nullptr);
    QTimer::singleShot(0, popup, [&, popup] {
        if (!e2e::WaitUntil([&] { return popup->isVisible(); }, testtime::ReactionMs))
            return;
        QTest::qWait(200);
        QAction* item = Window().Action(EPlAction::WallEditProperties1);
        const QPoint at = OnScreen(*popup, popup->actionGeometry(item).center());
        x().Click(at.x(), at.y());
    });
    QWidget* plan = Window().PlanView()->viewport();
    QTest::mouseClick(plan, Qt::RightButton, Qt::NoModifier, plan->mapFromGlobal(wall));
    ASSERT_TRUE(e2e::WaitUntil([&] { return seen.done && QApplication::activeModalWidget() == nullptr; },
                               2 * testtime::ReactionMs))
        << (seen.shown ? "the steps did not end" : "the wall properties did not open");
    Window().runDialog = nullptr;
    auto* form = Window().WallPropertiesForm();
    EXPECT_EQ(seen.focused, form->EdFromX);
    EXPECT_TRUE(seen.calcInEdit) << "no calculator button in the start point's edit";
    EXPECT_EQ(seen.endHeight, QStringLiteral("280"));
    ASSERT_EQ(seen.help.size(), 1u);
    EXPECT_EQ(seen.help[0], "file://" + WideToUtf8(Core().m_programFolder) + "Mirval.html#EditWallsDlg");
    bool found = false;
    for (const CPlWall& top : Core().CurrentFloor().RoomWalls.walls)
        if (top.start.y == 0 && top.end.y == 0) {
            found = true;
            EXPECT_EQ(top.startHeight, 280);
            EXPECT_EQ(top.endHeight, 280);
        }
    EXPECT_TRUE(found) << "no wall along the top";
}

// A dialog opened by a double click takes the user's first click: the double click used to
// run it while its button was still down, and the toolkit took that click for the release.
TEST_F(EditorWindow, TheDialogOfADoubleClickTakesTheFirstClick)
{
    const std::string project = work + "/plain.mvp";
    std::ofstream(project, std::ios::binary) << kPlainRoom;
    Start(project);
    ASSERT_NO_FATAL_FAILURE(EditWalls());
    bool done = false;
    Window().runDialog = [&](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [&, dialog] {
            auto* form = dynamic_cast<TFormWallProp*>(dialog);
            if (form == nullptr || !QTest::qWaitForWindowExposed(dialog, testtime::Scaled(5000)))
                return;
            QTest::qWait(300);
            ClickOn(*form->EdFromZHeight);
            x().Chord(e2e::KeyControl, 'a');
            x().Type("280");
            pictures.emplace_back("height typed", QGuiApplication::primaryScreen()->grabWindow(0).toImage());
            ClickOn(*form->BtnOK);
            done = true;
            CloseThisShowingLater(dialog, 3000);
        });
        return dialog->exec();
    };
    const QPoint wall = PlanPointOnScreen(250, -5);
    x().DoubleClick(wall.x(), wall.y());
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return done && QApplication::activeModalWidget() == nullptr; }, 2 * testtime::ReactionMs))
        << "the wall properties did not open";
    Window().runDialog = nullptr;
    bool found = false;
    for (const CPlWall& top : Core().CurrentFloor().RoomWalls.walls)
        if (top.start.y == 0 && top.end.y == 0) {
            found = true;
            EXPECT_EQ(top.startHeight, 280) << "the first click did not reach the start height";
            EXPECT_EQ(top.start.x, 0) << "the typing went into the start point";
        }
    EXPECT_TRUE(found) << "no wall along the top";
}

TEST_F(EditorWindow, UndoAndRedoButtonsFollowTheUndoState)
{
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    Start(project);
    QToolBar* bar = Window().ToolBar(EPlToolBar::ToolBar1);
    ASSERT_NE(bar, nullptr);
    const auto button = [&](const char* name) {
        return bar->widgetForAction(Window().findChild<QAction*>(QString::fromLatin1(name)));
    };
    ASSERT_NE(button("ToolButtonUndo"), nullptr);
    ASSERT_NE(button("ToolButtonRedo"), nullptr);
    pictures.emplace_back("started", Window().grab().toImage());
    EXPECT_FALSE(button("ToolButtonUndo")->isEnabled()) << "Undo with nothing to undo";
    EXPECT_FALSE(button("ToolButtonRedo")->isEnabled()) << "Redo with nothing to redo";

    // The table clicked and deleted: something to undo; undone: something to redo.
    const QPoint table = PlanPointOnScreen(610, 310);
    x().Click(table.x(), table.y());
    x().Key(0xFFFF);  // Delete
    EXPECT_TRUE(e2e::WaitUntil([&] { return button("ToolButtonUndo")->isEnabled(); }, 3000)) << "nothing to undo";
    EXPECT_FALSE(button("ToolButtonRedo")->isEnabled());
    x().Chord(e2e::KeyControl, 'z');
    EXPECT_TRUE(e2e::WaitUntil([&] { return button("ToolButtonRedo")->isEnabled(); }, 3000)) << "nothing to redo";
    EXPECT_FALSE(button("ToolButtonUndo")->isEnabled());
}

// ---- The commands of the menus and tool bars, used as a user uses them

// The tool bars show pictures on a bare X server, the disabled ones greyed.
TEST_F(EditorWindow, ToolButtonsShowPicturesThatGreyWhenDisabled)
{
    StartOnSample();
    QWidget* undo = Button(EPlAction::ToolButtonUndo);
    ASSERT_NE(undo, nullptr);
    ASSERT_FALSE(undo->isEnabled());
    const QImage disabled = undo->grab().toImage();
    pictures.emplace_back("tool bar", Window().ToolBar(EPlToolBar::ToolBar1)->grab().toImage());
    for (EPlAction name : {EPlAction::ToolButtonNew, EPlAction::ToolButtonOpen, EPlAction::ToolButtonMeas,
                           EPlAction::ToolButton3DDirect}) {
        QWidget* button = Button(name);
        ASSERT_NE(button, nullptr) << ActionName(name);
        const QImage picture = button->grab().toImage();
        // A button without a picture is one colour but for its frame.
        QColor first = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        int other = 0;
        for (int y = picture.height() / 4; y < picture.height() * 3 / 4; ++y)
            for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x)
                other += picture.pixelColor(x, y) != first ? 1 : 0;
        EXPECT_GT(other, picture.width() * picture.height() / 32) << ActionName(name) << " shows no picture";
    }
    // Something to undo: the same button in colour.
    Choose(EPlMenu::Objects1, EPlAction::RemoveAllObjects1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return undo->isEnabled(); }, 3000));
    QTest::qWait(200);
    EXPECT_GT(Differing(undo->grab().toImage().convertToFormat(QImage::Format_RGB32),
                        disabled.convertToFormat(QImage::Format_RGB32)),
              0.05)
        << "the enabled Undo looks as the disabled one";
}

TEST_F(EditorWindow, ShowGridTakesTheGridAwayAndBringsItBack)
{
    StartOnSample();
    ASSERT_TRUE(CPlOptions::GetInstance()->ShowGrid);
    const QImage with = Plan();
    Choose(EPlMenu::View1, EPlAction::ShowGrid1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !CPlOptions::GetInstance()->ShowGrid; }, 3000)) << "not switched";
    const QImage without = Plan();
    pictures.emplace_back("grid on", with);
    pictures.emplace_back("grid off", without);
    EXPECT_FALSE(Window().Action(EPlAction::ShowGrid1)->isChecked());
    EXPECT_FALSE(Window().Action(EPlAction::ShowGridLabels1)->isEnabled());
    EXPECT_GT(Differing(with, without), 0.01) << "the grid is still drawn";
    Choose(EPlMenu::View1, EPlAction::ShowGrid1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return CPlOptions::GetInstance()->ShowGrid; }, 3000));
    EXPECT_TRUE(Window().Action(EPlAction::ShowGrid1)->isChecked());
    const QImage back = Plan();
    pictures.emplace_back("grid back", back);
    EXPECT_LT(Differing(with, back), 0.001) << "the grid did not come back as it was";
}

TEST_F(EditorWindow, DrawFloorTexturesSwitchesTheRoomsFloorsInThePlan)
{
    // The sample with a tiled brick floor in its kitchen.
    std::string text = apptest::ReadAll(MIRVALE_TEST_DATA_DIR "/../../data/projects/sample.mvp");
    const std::string plain = "FloorAppear1=||0|0|0|0|-1|0|0|";
    const std::size_t at = text.find(plain);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, plain.size(),
                 "FloorAppear1=" MIRVALE_TEST_DATA_DIR "/../../data/textures/tex_bricks.jpg||0|1|0|0|-1|100|100|");
    const std::string project = work + "/bricks.mvp";
    std::ofstream(project, std::ios::binary) << text;
    Start(project);
    const bool drawn = CPlOptions::GetInstance()->DrawFloorTextures;
    const QImage before = Plan();
    Choose(EPlMenu::View1, EPlAction::DrawFloorTextures1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return CPlOptions::GetInstance()->DrawFloorTextures != drawn; }, 3000));
    const QImage after = Plan();
    pictures.emplace_back("textures switched", after);
    EXPECT_EQ(Window().Action(EPlAction::DrawFloorTextures1)->isChecked(), !drawn);
    EXPECT_GT(Differing(before, after), 0.01) << "the floors look the same";
    Choose(EPlMenu::View1, EPlAction::DrawFloorTextures1);
    EXPECT_LT(Differing(before, Plan()), 0.001);
}

TEST_F(EditorWindow, TexturedFloorsShowTheirPicturesInThePlanWithAntiAliasing)
{
    const std::string plain = "0|0|0|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xFFFFFF|0xEFDEDEDE|";
    struct Case {
        const char* name;
        const char* file;
        std::string appearance;  // the floor appearance's fields after the texture's name
        bool antiAliasing;
        bool textured;  // the texture's pixels show
    };
    const Case cases[] = {
        {"oak from the texture library", "tex_oak_light.jpg", "||0|0|0|0|-1|100|0|0|" + plain + "1|0|0|", true, true},
        {"a texture given no size", "tex_walnut.jpg", "||0|0|0|0|-1|0|0|0|" + plain + "0|0|0|", true, true},
        {"tiled bricks", "tex_bricks.jpg", "||0|1|0|0|-1|100|100|0|" + plain + "0|0|0|", true, true},
        // The aliased back end has no texture brushes: its fills are plain, as ever.
        {"oak drawn aliased", "tex_oak_light.jpg", "||0|0|0|0|-1|100|0|0|" + plain + "1|0|0|", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = work + "/floor.mvp";
        std::ofstream(project, std::ios::binary) << PlainRoomWithFloor(kTexturesFolder + c.file + c.appearance);
        CPlOptions settings = apptest::UsualSettings();
        settings.AntiAliasing = c.antiAliasing;
        Start(settings, {QString::fromStdString(project)});
        ASSERT_TRUE(CPlOptions::GetInstance()->DrawFloorTextures);
        ASSERT_EQ(Core().m_floorPlan->rooms.size(), 1u);
        const QImage plan = Plan();
        pictures.emplace_back(c.name, plan);
        const auto inFloor = InRoomFloor(Core().m_floorPlan->rooms[0]);
        const SPatchLook floor = LookOf(plan, inFloor);
        if (c.textured) {
            EXPECT_TRUE(ShowsTexture(floor, TextureLook(c.file)));
            // The grid (0xE0E0E0) lies beneath, covered by the texture.
            const auto gridLine = [&](int x, int y) { return inFloor(x, y) && plan.pixel(x, y) == 0xFFE0E0E0; };
            EXPECT_EQ(LookOf(plan, gridLine).pixels, 0) << "grid lines over the texture";
        } else {
            EXPECT_GT(std::min({floor.red, floor.green, floor.blue}), 235.0) << floor << ": not the plain white floor";
            EXPECT_FALSE(ShowsTexture(floor, TextureLook(c.file)));
        }
        Close();
    }
}

TEST_F(EditorWindow, DrawFloorTexturesDecidesWhetherThePrintedFloorIsWood)
{
    const std::string project = work + "/oak.mvp";
    std::ofstream(project, std::ios::binary) << PlainRoomWithFloor(kOakFloor);
    Start(project);
    ASSERT_TRUE(CPlOptions::GetInstance()->DrawFloorTextures);
    ASSERT_TRUE(CPlOptions::GetInstance()->AntiAliasing);
    const SPatchLook oak = TextureLook("tex_oak_light.jpg");
    EXPECT_TRUE(ShowsTexture(RoomFloorLook(Plan(), Core().m_floorPlan->rooms[0]), oak)) << "in the plan";
    const QImage wood = PrintedPage("wood");
    ASSERT_FALSE(wood.isNull()) << "nothing printed";
    EXPECT_TRUE(ShowsTexture(PrintedFloorLook(wood), oak)) << "on paper";

    Choose(EPlMenu::View1, EPlAction::DrawFloorTextures1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !CPlOptions::GetInstance()->DrawFloorTextures; }, testtime::ReactionMs));
    const QImage plan = Plan();
    pictures.emplace_back("textures off", plan);
    EXPECT_FALSE(ShowsTexture(RoomFloorLook(plan, Core().m_floorPlan->rooms[0]), oak)) << "in the plan";
    const QImage plainPage = PrintedPage("plain");
    ASSERT_FALSE(plainPage.isNull()) << "nothing printed";
    EXPECT_LT(PrintedFloorLook(plainPage).pixels, 400) << "coloured pixels on paper";
    Choose(EPlMenu::View1, EPlAction::DrawFloorTextures1);
    EXPECT_TRUE(e2e::WaitUntil([&] { return CPlOptions::GetInstance()->DrawFloorTextures; }, testtime::ReactionMs));
}

TEST_F(EditorWindow, AddLabelAddsTheTypedLabel)
{
    StartOnSample();
    const int labels = PartsOfType(EPlPartType::Label);
    bool typed = false;
    WhenModal<TFormTextProps>([&](TFormTextProps& dialog) {
        pictures.emplace_back("label dialog", dialog.grab().toImage());
        const QPoint text = OnScreen(*dialog.MmText, dialog.MmText->rect().center());
        x().Click(text.x(), text.y());
        x().Type("kitchen");
        QTest::qWait(200);
        typed = dialog.MmText->toPlainText() == QStringLiteral("kitchen");
        const QPoint ok = OnScreen(*dialog.BtnOK, dialog.BtnOK->rect().center());
        x().Click(ok.x(), ok.y());
    });
    Choose(EPlMenu::Objects1, EPlAction::AddLabel1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return PartsOfType(EPlPartType::Label) == labels + 1; }, testtime::ReactionMs))
        << "no label added";
    EXPECT_TRUE(typed);
    bool found = false;
    for (const CPlPart& part : Core().CurrentFloor().Parts)
        found = found || (part.Present && part.Type == EPlPartType::Label && part.Caption == CPlStringW(u"kitchen"));
    EXPECT_TRUE(found) << "the label does not carry the typed text";
    pictures.emplace_back("label added", Window().grab().toImage());
}

// The Help buttons of the label and print dialogs open the help page at their topics, as
// the user clicks them; the dialog stays open for the user to go on.
TEST_F(EditorWindow, HelpButtonsOfTheLabelAndPrintDialogsOpenTheirTopics)
{
    StartOnSample();
    std::vector<std::string> opened;
    Window().associatedProgram = [](const CPlStringW&, const std::string& url, const std::string&) {
        return std::vector<std::string>{"/opt/browser", url};
    };
    Window().startProcess = [&](const std::vector<CPlStringW>& arguments) {
        opened.push_back(arguments.size() == 2 ? WideToUtf8(arguments[1]) : std::string("(not the browser)"));
        return true;
    };
    const std::string page = "file://" + WideToUtf8(Core().m_programFolder) + "Mirval.html";
    // Clicks the dialog's Help, then Cancel once the page was asked for.
    const auto helpThenCancel = [&](QDialog& dialog, QPushButton* help, QPushButton* cancel, const char* name) {
        ASSERT_TRUE(help->isVisible()) << name << ": no Help button shows";
        const QPoint at = OnScreen(*help, help->rect().center());
        x().Click(at.x(), at.y());
        EXPECT_TRUE(e2e::WaitUntil([&] { return !opened.empty(); }, testtime::ReactionMs)) << name << ": no help";
        EXPECT_TRUE(dialog.isVisible()) << name << " closed on Help";
        pictures.emplace_back(name, dialog.grab().toImage());
        const QPoint back = OnScreen(*cancel, cancel->rect().center());
        x().Click(back.x(), back.y());
    };
    // Each dialog as the menu opens it, with the topic its Help opens.
    const struct {
        EPlMenu menu;
        EPlAction command;
        std::function<void()> arm;
        std::string anchor;
    } dialogs[] = {
        {EPlMenu::Objects1, EPlAction::AddLabel1,
         [&] {
             WhenModal<TFormTextProps>([&](TFormTextProps& dialog) {
                 helpThenCancel(dialog, dialog.BtnHelp, dialog.BtnCancel, "label dialog");
             });
         },
         "#LabelPropertiesDlg"},
        {EPlMenu::Project1, EPlAction::Print1,
         [&] {
             WhenModal<TFormPrint>(
                 [&](TFormPrint& dialog) { helpThenCancel(dialog, dialog.BtnHelp, dialog.BtnCancel, "print dialog"); });
         },
         "#PrintDlg"},
    };
    const int labels = PartsOfType(EPlPartType::Label);
    for (const auto& dialog : dialogs) {
        opened.clear();
        dialog.arm();
        Choose(dialog.menu, dialog.command);
        ASSERT_TRUE(e2e::WaitUntil([&] { return !opened.empty() && !QApplication::activeModalWidget(); },
                                   testtime::ReactionMs));
        EXPECT_EQ(opened, std::vector<std::string>{page + dialog.anchor});
    }
    EXPECT_EQ(PartsOfType(EPlPartType::Label), labels) << "Cancel after Help still added the label";
}

TEST_F(EditorWindow, NewMeasurementFromTheToolBarAndFromTheMKey)
{
    StartOnSample();
    const int lines = PartsOfType(EPlPartType::MeasLine);
    // Armed by the button, then drawn from one click to the next.
    Press(EPlAction::ToolButtonMeas);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_mouseMode == kPlMouseModeMeasureArmed; }, 3000)) << "not armed";
    // Over the plan the pointer is the program's measuring crosshair.
    const QPoint over = PlanPointOnScreen(200, 150);
    x().Point(over.x(), over.y());
    const QImage cross = ProgramCursor(EPlProgramCursor::Cross).pixmap().toImage();
    EXPECT_TRUE(e2e::WaitUntil([&] { return Window().PlanView()->viewport()->cursor().pixmap().toImage() == cross; },
                               testtime::ReactionMs))
        << "the plan shows no measuring crosshair";
    for (const QPoint& at : {PlanPointOnScreen(50, 40), PlanPointOnScreen(350, 40)}) {
        x().Click(at.x(), at.y());
        QTest::qWait(200);
    }
    ASSERT_TRUE(e2e::WaitUntil([&] { return PartsOfType(EPlPartType::MeasLine) == lines + 1; }, 3000))
        << "no line drawn";
    pictures.emplace_back("measured by the button", Window().grab().toImage());

    x().Key('m');
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_mouseMode == kPlMouseModeMeasureArmed; }, 3000))
        << "M arms nothing";
    for (const QPoint& at : {PlanPointOnScreen(50, 120), PlanPointOnScreen(50, 280)}) {
        x().Click(at.x(), at.y());
        QTest::qWait(200);
    }
    EXPECT_TRUE(e2e::WaitUntil([&] { return PartsOfType(EPlPartType::MeasLine) == lines + 2; }, 3000));
}

TEST_F(EditorWindow, RemoveAllObjectsAndUndoBringsThemBack)
{
    StartOnSample();
    const int parts = PresentParts();
    ASSERT_GT(parts, 0);
    Choose(EPlMenu::Objects1, EPlAction::RemoveAllObjects1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return PresentParts() == 0; }, 3000)) << "nothing removed";
    pictures.emplace_back("removed", Window().grab().toImage());
    Press(EPlAction::ToolButtonUndo);
    EXPECT_TRUE(e2e::WaitUntil([&] { return PresentParts() == parts; }, 3000))
        << "undo brought back " << PresentParts();
}

TEST_F(EditorWindow, NewOpenSaveAndPrintFromTheToolBar)
{
    const std::string project = StartOnSample();
    ASSERT_EQ(Core().m_project.GetFloorCount(), 2);
    // New: the sample is unchanged, so no question; one floor, no file yet. The project's
    // properties come up for the new project and are taken as they are.
    WhenModal<TFormRoom>([&](TFormRoom& dialog) { dialog.reject(); });
    Press(EPlAction::ToolButtonNew);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_project.GetFloorCount() == 1; }, 5000)) << "no New";
    EXPECT_TRUE(Core().m_projectFileName.IsEmpty());
    EXPECT_TRUE(run->boxes.empty());

    // Open: the file dialog answers with the sample.
    const CPlStringW path(QString::fromStdString(project).toStdU16String());
    run->chosen = path;
    Press(EPlAction::ToolButtonOpen);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_projectFileName == path; }, 5000)) << "not opened";
    EXPECT_EQ(Core().m_project.GetFloorCount(), 2);
    EXPECT_FALSE(Window().Action(EPlAction::ToolButtonSave)->isEnabled()) << "nothing to save";

    // Save: enabled by a change, and the change is written.
    Choose(EPlMenu::Objects1, EPlAction::RemoveAllObjects1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Window().Action(EPlAction::ToolButtonSave)->isEnabled(); }, 3000));
    Press(EPlAction::ToolButtonSave);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !Core().m_project.IsModified(); }, testtime::FileWriteMs)) << "not saved";
    EXPECT_EQ(PresentPartsSavedIn(path), 0) << "the file does not have the change";

    // Print: the print dialog opens.
    bool printDialog = false;
    WhenModal<TFormPrint>([&](TFormPrint& dialog) {
        printDialog = true;
        pictures.emplace_back("print dialog", dialog.grab().toImage());
        dialog.reject();
    });
    Press(EPlAction::ToolButtonPrint);
    EXPECT_TRUE(e2e::WaitUntil([&] { return printDialog; }, 8000)) << "no print dialog";
}

// Ctrl+S on a project whose file is read-only: the failure is told, and the Save As dialog
// follows it, so the changes go into the file chosen there; the read-only file stays.
TEST_F(EditorWindow, CtrlSOnAReadOnlyProjectTellsAndOffersSaveAs)
{
    const std::string project = StartOnSample();
    std::filesystem::permissions(project,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                     | std::filesystem::perms::others_read);
    const std::string before = apptest::ReadAll(project);
    Choose(EPlMenu::Objects1, EPlAction::RemoveAllObjects1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_project.IsModified(); }, testtime::ReactionMs))
        << "nothing changed";
    const std::string copy = work + "/saved elsewhere.mvp";
    const CPlStringW copyPath(QString::fromStdString(copy).toStdU16String());
    run->chosen = copyPath;
    run->boxes.clear();
    x().Chord(e2e::KeyControl, kKeyS);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !Core().m_project.IsModified(); }, testtime::FileWriteMs)) << "not saved";
    pictures.emplace_back("saved as", Window().grab().toImage());
    ASSERT_EQ(run->boxes.size(), 1u);
    EXPECT_EQ(run->boxes[0].text, CPlStringW(u"Saving of project failed. Try selecting another file or folder."));
    EXPECT_EQ(run->boxes[0].caption, CPlStringW(u"Error"));
    EXPECT_EQ(Core().m_projectFileName, copyPath);
    EXPECT_TRUE(Window().windowTitle().contains(QStringLiteral("saved elsewhere.mvp")))
        << Window().windowTitle().toStdString();
    EXPECT_EQ(apptest::ReadAll(project), before) << "the read-only file was written";
    EXPECT_EQ(PresentPartsSavedIn(copyPath), 0) << "the saved file does not have the change";
}

TEST_F(EditorWindow, ZoomButtonsOfTheWallEditor)
{
    StartOnSample();
    x().Key(0xFFC5);  // F8
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() != nullptr; }, testtime::ReactionMs))
        << "no wall editor";
    ASSERT_TRUE(e2e::WaitUntil([&] { return Button(EPlAction::ToolButtonWallZoomIn) != nullptr; }, 3000));
    pictures.emplace_back("wall editor", Window().grab().toImage());
    Press(EPlAction::ToolButtonWallZoomFit);
    const double fitted = Core().m_zoom;
    Press(EPlAction::ToolButtonWallZoomIn);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_zoom > fitted * 1.05; }, 3000)) << "not zoomed in";
    const double in = Core().m_zoom;
    Press(EPlAction::ToolButtonWallZoomOut);
    EXPECT_TRUE(e2e::WaitUntil([&] { return Core().m_zoom < in * 0.95; }, 3000)) << "not zoomed out";
    Press(EPlAction::ToolButtonWallZoomIn);
    Press(EPlAction::ToolButtonWallZoomIn);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_zoom > fitted * 1.05; }, 3000));
    pictures.emplace_back("wall editor zoomed in", Window().grab().toImage());
    Press(EPlAction::ToolButtonWallZoomFit);
    EXPECT_TRUE(e2e::WaitUntil([&] { return std::abs(Core().m_zoom - fitted) < fitted * 0.01; }, 3000))
        << "best fit gave " << Core().m_zoom << " after " << fitted;
    pictures.emplace_back("wall editor fitted", Window().grab().toImage());
    Press(EPlAction::ToolButtonWallCancel);
    EXPECT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() == nullptr; }, 3000));
}

// ---- A long listing imported through the menu

// 200,000 rows through Library > Import Object Listing: the progress window comes up and the
// window goes on being painted under it (the window's clock runs fast, so the progress shows
// however fast the machine is); the time from the menu to the end of the import is the
// test's figure.
TEST_F(EditorWindow, LongListingImportShowsItsProgressAndKeepsTheWindowPainted)
{
    constexpr int kRows = 200000;
    const std::string project = work + "/room.mvp";
    std::ofstream(project, std::ios::binary) << kPlainRoom;
    const std::string listing = work + "/listing.csv";
    {
        std::ofstream out(listing, std::ios::binary);
        for (int i = 0; i < kRows; ++i)
            out << "Chair " << i << ";" << 40 + i % 30 << ";45;" << (i % 500) * 60 << ";" << (i / 500) * 60 << "\r\n";
    }
    uint32_t now = 1000;
    int sightings = 0;
    std::optional<e2e::SPicture> underProgress;
    auto* helper = static_cast<CPlAppHelperVCL*>(nullptr);
    run = apptest::StartWindowPrepared(
        apptest::UsualSettings(), {QString::fromStdString(project)}, true, [&](apptest::CStartedWindow& record) {
            record.answer = kPlMsgResultOk;
            record.clock = [&] {
                now += 100;
                // A picture raises the window first; the second shows what it painted since.
                if (helper != nullptr && helper->ProgressWindow() != nullptr && (++sightings == 10 || sightings == 40))
                    underProgress =
                        x().Picture(e2e::SWindowInfo{Window().winId(), 0, 0, Window().width(), Window().height()});
                return now;
            };
        });
    TForm1& window = Window();
    window.move(0, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    QTest::qWait(300);
    helper = dynamic_cast<CPlAppHelperVCL*>(CurrentAppHelper());
    ASSERT_NE(helper, nullptr);

    TFormImportListing& form = window.ImportListingForm();
    QTimer::singleShot(0, &form, [&] {
        apptest::FillListingDialog(form, CPlStringW(QString::fromStdString(listing).toStdU16String()),
                                   {kPlListCaption, kPlListWidth, kPlListLength, kPlListPosX, kPlListPosY});
        form.accept();
    });
    const auto start = std::chrono::steady_clock::now();
    window.Action(EPlAction::ImportObjectListing1)->trigger();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ figure   ] " << kRows << " listing rows imported in the window in " << seconds << " s\n";
    RecordProperty("listing_import_seconds", std::to_string(seconds));

    ASSERT_FALSE(run->boxes.empty());
    EXPECT_EQ(run->boxes.back().text, u"Number of imported objects: 200000");
    EXPECT_EQ(Core().CurrentFloor().PartCount, kRows);
    EXPECT_GE(sightings, 40) << "no progress window while the rows were read";
    ASSERT_TRUE(underProgress.has_value());
    pictures.emplace_back("under_progress",
                          QImage(reinterpret_cast<const uchar*>(underProgress->Pixels.data()), underProgress->Width,
                                 underProgress->Height, QImage::Format_RGB32)
                              .copy());
    EXPECT_LT(underProgress->LargestColourShare(), e2e::BlankShare) << "the window was not painted";
    EXPECT_EQ(helper->ProgressWindow(), nullptr) << "the progress stayed after the import";
}

// ---- What the dialogs draw, hint and take from the keys

// The pixels of the picture within the box that pass the test.
int PixelsWhere(const QImage& picture, const QRect& box, const std::function<bool(QRgb)>& passes)
{
    int n = 0;
    const QRect inside = box & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += passes(picture.pixel(x, y)) ? 1 : 0;
    return n;
}

bool Near(QRgb pixel, int red, int green, int blue, int tolerance = 40)
{
    return std::abs(qRed(pixel) - red) <= tolerance && std::abs(qGreen(pixel) - green) <= tolerance
        && std::abs(qBlue(pixel) - blue) <= tolerance;
}

// A run that keeps a log, on the sample with new projects through the wizard: Options ->
// the Line swatch gives a colour chooser cut off at its closed tiles, whose favourite
// shows its name where the pointer rests; the wizard shows the program's icon; the rooms
// manager saves its side view under a bare name as a bitmap; and the viewpoint dialog
// writes its line into the log when it is made.
TEST_F(EditorWindow, DialogsOfTheSampleShowTheirPartsAndHints)
{
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    CPlOptions settings = apptest::UsualSettings();
    settings.NewProjectsWithWizard = true;
    Start(settings, {QStringLiteral("-log"), QString::fromStdString(project)});

    // The colour chooser of a colour alone.
    std::optional<QRect> chooser;
    int tilesLeft = -1;
    bool tilesOn = true, hinted = false;
    QString hint;
    WhenModal<TFormOptions>([&](TFormOptions& options) {
        WhenModal<TFormColorSelect>([&](TFormColorSelect& form) {
            chooser = form.rect();
            tilesLeft = form.GroupTiling->x();
            tilesOn = form.GroupTiling->isEnabled();
            pictures.emplace_back("line colour chooser", form.grab().toImage());
            WhenModal<TFormRename>([&](TFormRename&) {
                x().Type("oak");
                x().Key(e2e::KeyReturn);
            });
            ClickOn(*form.BtnFavColorAdd);
            if (!e2e::WaitUntil(
                    [&] { return form.Favorites.Count() > 0 && QApplication::activeModalWidget() == &form; },
                    testtime::ReactionMs))
                ADD_FAILURE() << "no favourite added";
            const QPoint cell = OnScreen(*form.ImgFavorite, QPoint(10, 10));
            x().MoveTo(cell.x(), cell.y());
            hinted = e2e::WaitUntil([] { return QToolTip::isVisible() && QToolTip::text() == QStringLiteral("oak"); },
                                    testtime::ReactionMs);
            hint = QToolTip::text();
            pictures.emplace_back("favourite hint", QGuiApplication::primaryScreen()->grabWindow(0).toImage());
            ClickOn(*form.BtnCancel);
        });
        ClickOn(*options.ImgColor);
        ClickOn(*options.BtnCancel);
    });
    Choose(EPlMenu::Configure1, EPlAction::Options1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return chooser && QApplication::activeModalWidget() == nullptr; },
                               2 * testtime::ReactionMs))
        << "the chooser did not open from the Line swatch";
    EXPECT_FALSE(tilesOn);
    EXPECT_EQ(chooser->width(), tilesLeft) << "the form goes on over its closed tiles";
    EXPECT_TRUE(hinted) << "the hint over the favourite reads \"" << hint.toStdString() << "\"";

    // The wizard's icon.
    std::optional<QImage> icon;
    bool iconShown = false;
    WhenModal<TWizNewProject>([&](TWizNewProject& wizard) {
        iconShown = wizard.ImgIcon->isVisible() && wizard.rect().contains(wizard.ImgIcon->geometry());
        icon = wizard.ImgIcon->grab().toImage();
        pictures.emplace_back("wizard", wizard.grab().toImage());
        ClickOn(*wizard.BtnCancel);
    });
    Choose(EPlMenu::Project1, EPlAction::ProjectNew1);
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return icon && QApplication::activeModalWidget() == nullptr; }, 2 * testtime::ReactionMs))
        << "no wizard";
    EXPECT_TRUE(iconShown);
    // The plan editor's icon is blue round a white plan.
    EXPECT_GT(PixelsWhere(*icon, icon->rect(), [](QRgb c) { return Near(c, 0x2f, 0x6d, 0xb5); }), 300);

    // The side view saved under a bare name.
    CPlOptions::GetInstance()->LastOpenFolder = CPlStringW(QString::fromStdString(work).toStdU16String());
    const std::string bitmap = work + "/side.bmp";
    bool saved = false;
    WhenModal<TFormRoomMng>([&](TFormRoomMng& rooms) {
        WhenModal<QFileDialog>([&](QFileDialog&) {
            x().Type("side");
            x().Key(e2e::KeyReturn);
        });
        pictures.emplace_back("rooms", rooms.grab().toImage());
        ClickOn(*rooms.BtnSideViewSave);
        saved =
            e2e::WaitUntil([&] { return QFileInfo(QString::fromStdString(bitmap)).size() > 0; }, testtime::FileWriteMs);
        ClickOn(*rooms.BtnCancel);
    });
    x().Key(kKeyF7);
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return saved || QApplication::activeModalWidget() == nullptr; }, testtime::FileWriteMs));
    ASSERT_TRUE(saved) << "no " << bitmap;
    EXPECT_EQ(apptest::ReadAll(bitmap).substr(0, 2), "BM");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(work + "/side"))) << "saved without its extension";

    Window().ViewpointPropForm();
    CloseLogFile();
    const std::string log =
        apptest::ReadAll(QString::fromStdU16String(GetUserDataFolder() + kPlLogFileName).toStdString());
    EXPECT_NE(log.find("TFormViewpointProp\r\n"), std::string::npos);
}

// The plain room's dialogs: "Select in the drawing" of Local Coordinates follows the
// pointer with the snap marker on the plan, and the calculator opened from its edit takes
// Shift+8 as 8 and draws its frames; Select Image of a picture object starts at its
// picture; the Delete key removes an object of the user library's list; the Complex
// Object dialog shows its choices closed; the floor opening dialog says why it refuses.
TEST_F(EditorWindow, DialogsOfThePlainRoomFollowTheUserAndSayWhy)
{
    const std::string project = work + "/plain.mvp";
    std::ofstream(project, std::ios::binary) << kPlainRoom;
    Start(project);
    QWidget& plan = *Window().PlanView()->viewport();
    // Pixels of the green snap marker round a plan point.
    const auto markerPixels = [&](double px, double py) {
        const QImage shown = plan.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = plan.mapFromGlobal(PlanPointOnScreen(px, py));
        return PixelsWhere(shown, QRect(at - QPoint(7, 7), QSize(15, 15)),
                           [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 80 && qBlue(c) < 80; });
    };
    struct SPicked {
        QString x, y;
        int marker = -1;
    } nearWall, inRoom;
    QString afterEscape, typed;
    QImage calculator;
    QRect display, button;
    WhenModal<TFormCoord>([&](TFormCoord& form) {
        const QString before = form.EdPosX->text();
        ClickOn(*form.BtnClickObr);
        const auto pick = [&](QPoint at, const QString& wantedX, const QString& wantedY, SPicked& seen) {
            x().MoveTo(at.x(), at.y());
            e2e::WaitUntil([&] { return form.EdPosX->text() == wantedX && form.EdPosY->text() == wantedY; },
                           testtime::ReactionMs);
            QTest::qWait(100);
            seen = {form.EdPosX->text(), form.EdPosY->text(), markerPixels(250, 0)};
        };
        // 8 pixels inside the room from the middle of the top wall's line: caught by it.
        pick(PlanPointOnScreen(250, 0) + QPoint(0, 8), QStringLiteral("250"), QStringLiteral("0"), nearWall);
        pictures.emplace_back("picking near the wall", Window().grab().toImage());
        pick(PlanPointOnScreen(250, 150), QStringLiteral("250"), QStringLiteral("150"), inRoom);
        x().Key(kKeyEscape);
        QTest::qWait(200);
        afterEscape = form.EdPosX->text() == before ? QStringLiteral("restored") : form.EdPosX->text();

        WhenModal<TFormCalc>([&](TFormCalc& calc) {
            x().Chord(kKeyShift, '8');
            e2e::WaitUntil([&] { return calc.ImgDisplay->text() == QStringLiteral("8"); }, testtime::ReactionMs);
            typed = calc.ImgDisplay->text();
            calculator = calc.grab().toImage().convertToFormat(QImage::Format_RGB32);
            display = calc.ImgDisplay->geometry();
            button = calc.BtnYard->geometry();
            pictures.emplace_back("calculator", calculator);
            x().Key(kKeyEscape);
        });
        ClickOn(*form.EdPosX);
        x().Key('c');
        QTest::qWait(200);
        x().Key(kKeyEscape);
    });
    Choose(EPlMenu::View1, EPlAction::LocalCoordinates1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !calculator.isNull() && QApplication::activeModalWidget() == nullptr; },
                               2 * testtime::ReactionMs))
        << "the calculator did not open from the origin's edit";
    EXPECT_EQ(nearWall.x + u' ' + nearWall.y, QStringLiteral("250 0")) << "the edits did not follow the pointer";
    EXPECT_GE(nearWall.marker, 9) << "no green marker where the wall caught the point";
    EXPECT_EQ(inRoom.x + u' ' + inRoom.y, QStringLiteral("250 150"));
    EXPECT_EQ(inRoom.marker, 0) << "the marker stayed away from the wall";
    EXPECT_EQ(afterEscape, QStringLiteral("restored"));
    EXPECT_EQ(typed, QStringLiteral("8")) << "Shift+8";
    // Grey frames: the display's and one round each flat button, 1 pixel outside it.
    const QRgb face = calculator.pixel(button.left() - 4, button.center().y());
    const auto grey = [&](QPoint at) {
        const QRgb c = calculator.pixel(at);
        return c != face && std::abs(qRed(c) - qGreen(c)) < 12 && std::abs(qGreen(c) - qBlue(c)) < 12 && qGray(c) > 60;
    };
    EXPECT_TRUE(grey(QPoint(button.left() - 1, button.center().y()))) << "no frame round the speed button";
    EXPECT_TRUE(grey(QPoint(button.center().x(), button.bottom() + 1)));
    EXPECT_TRUE(grey(QPoint(display.left(), display.center().y()))) << "the display's frame is not grey";
    // The text's rightmost pixel 3 pixels or a little more (the digit's own margin) before
    // the right edge.
    int right = -1;
    for (int px = display.left() + 1; px < display.right(); ++px)
        for (int py = display.top() + 1; py < display.bottom(); ++py)
            if (qGray(calculator.pixel(px, py)) < 128)
                right = std::max(right, px);
    EXPECT_LE(right, display.right() - 3);
    EXPECT_GE(right, display.right() - 6);

    // Select Image of a picture object starts at its picture.
    const std::string folder = work + "/pictures";
    std::filesystem::create_directories(folder);
    const std::string picture = folder + "/oak.jpg";
    std::filesystem::copy_file(kTexturesFolder + "tex_oak_light.jpg", picture);
    int index = 0;
    CPlPart& logo = AddPart(EPlPartType::Logo, 250, 150, 100, 100, index);
    logo.AppearFill.texture = CPlStringW(QString::fromStdString(picture).toStdU16String());
    Window().RepaintPlan();
    QString startFolder, startFile;
    WhenModal<TFormProp>([&](TFormProp& properties) {
        WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            startFolder = dialog.directory().canonicalPath();
            startFile = dialog.selectedFiles().value(0);
            x().Key(kKeyEscape);
        });
        ClickOn(*properties.BtnSelectImage);
        ClickOn(*properties.BtnCancel);
    });
    const QPoint logoAt = PlanPointOnScreen(250, 150);
    x().DoubleClick(logoAt.x(), logoAt.y());
    ASSERT_TRUE(e2e::WaitUntil([&] { return !startFolder.isEmpty() && QApplication::activeModalWidget() == nullptr; },
                               2 * testtime::ReactionMs))
        << "no image dialog from the picture's properties";
    EXPECT_EQ(startFolder, QFileInfo(QString::fromStdString(folder)).canonicalFilePath());
    EXPECT_EQ(QFileInfo(startFile).fileName(), QStringLiteral("oak.jpg"));
    Core().CurrentFloor().Parts[index].Present = false;

    // The Delete key in the user library's list.
    for (const char16_t* caption : {u"Shelf", u"Stool"}) {
        CPlPart& part = Core().m_userLibrary.Parts.emplace_back();
        part.Present = true;
        part.Type = EPlPartType::Rectangle;
        part.Caption = caption;
        part.Width = part.Height = 40;
        part.LibraryPageTypes = ~0u;
    }
    int listed = -1, left = -1;
    WhenModal<TFormProp>([&](TFormProp& library) {
        listed = library.CatList->topLevelItemCount();
        if (listed < 1)
            return;
        QTreeWidgetItem* first = library.CatList->topLevelItem(0);
        const QPoint at = OnScreen(*library.CatList->viewport(), library.CatList->visualItemRect(first).center());
        x().Click(at.x(), at.y());
        x().Key(0xFFFF);  // Delete
        QTest::qWait(200);
        left = library.CatList->topLevelItemCount();
        ClickOn(*library.BtnCancel);
    });
    Choose(EPlMenu::Objects1, EPlAction::BrowseUserLibrary1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return left >= 0 && QApplication::activeModalWidget() == nullptr; },
                               2 * testtime::ReactionMs))
        << "the user library showed " << listed << " objects";
    EXPECT_EQ(left, listed - 1);

    // Two objects of different lines and fills, grouped.
    for (const auto& [x, line, fill] :
         {std::tuple(150.0, 0x0000FFu, 0xFF0000u), std::tuple(350.0, 0x00C000u, 0x00FFFFu)}) {
        CPlPart& part = AddPart(EPlPartType::Rectangle, x, 150, 60, 40, index);
        part.LineColor = line;
        part.TextColor = 0;
        part.AppearFill.color = fill;
    }
    Window().RepaintPlan();
    struct SBoxLook {
        bool enabled = true;
        int chosen = 0;  // pixels of the chosen entry's colour
    };
    std::optional<SBoxLook> lineBox, fillBox, captionBox;
    WhenModal<TFormGroupColor>([&](TFormGroupColor& group) {
        pictures.emplace_back("complex object", group.grab().toImage());
        const auto look = [](QComboBox* box, const std::function<bool(QRgb)>& chosen) {
            const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            return SBoxLook{box->isEnabled(), PixelsWhere(shown, shown.rect(), chosen)};
        };
        lineBox = look(group.CbLineColor, [](QRgb c) { return Near(c, 255, 0, 0) || Near(c, 0, 0xC0, 0); });
        fillBox = look(group.CbFillColor, [](QRgb c) { return Near(c, 0, 0, 255) || Near(c, 255, 255, 0); });
        captionBox = look(group.CbTextColor, [](QRgb c) { return Near(c, 0, 0, 0, 30); });
        ClickOn(*group.findChild<QPushButton*>(QStringLiteral("BtnOK")));
    });
    Choose(EPlMenu::Edit1, EPlAction::SelectAll1);
    Press(EPlAction::ToolButtonGroup);
    ASSERT_TRUE(e2e::WaitUntil([&] { return captionBox && QApplication::activeModalWidget() == nullptr; },
                               2 * testtime::ReactionMs))
        << "no Complex Object dialog";
    EXPECT_GT(lineBox->chosen, 200) << "the closed line colour box shows no colour";
    EXPECT_GT(fillBox->chosen, 200) << "the closed fill box shows no fill";
    EXPECT_FALSE(captionBox->enabled) << "one caption colour: nothing to choose";
    EXPECT_GT(captionBox->chosen, 200) << "the disabled box of one colour shows nothing";

    // The floor opening dialog refuses a width that does not read, and says why.
    CPlHoleInFloor hole;
    hole.kind = kPlHoleEllipse;
    hole.position = CPlDPoint(250, 230);
    hole.width = 80;
    hole.depth = 40;
    Core().CurrentFloor().RoomWalls.holes.push_back(hole);
    ASSERT_NO_FATAL_FAILURE(EditWalls());
    const std::size_t boxes = run->boxes.size();
    bool stayed = false, refocused = false;
    QSize dial;
    WhenModal<TFormWallHoleProp>([&](TFormWallHoleProp& form) {
        dial = form.ImgRot->size();
        ClickOn(*form.EdWidth);
        x().Chord(e2e::KeyControl, 'a');
        x().Type("wide");
        ClickOn(*form.BtnOK);
        QTest::qWait(200);
        pictures.emplace_back("floor opening refused", form.grab().toImage());
        stayed = form.isVisible();
        refocused = QApplication::focusWidget() == form.EdWidth;
        x().Key(kKeyEscape);
    });
    // A double click inside it (its position is its corner), left of the handle of its
    // rotation in the middle.
    const QPoint holeAt = PlanPointOnScreen(270, 250);
    x().DoubleClick(holeAt.x(), holeAt.y());
    ASSERT_TRUE(e2e::WaitUntil([&] { return !dial.isEmpty() && QApplication::activeModalWidget() == nullptr; },
                               2 * testtime::ReactionMs))
        << "no floor opening dialog";
    EXPECT_TRUE(stayed) << "OK took a width that does not read";
    EXPECT_TRUE(refocused);
    ASSERT_GT(run->boxes.size(), boxes) << "refused without a word";
    EXPECT_TRUE(run->boxes.back().text.starts_with(u"You must enter")) << WideToUtf8(run->boxes.back().text);
    EXPECT_EQ(dial, QSize(30, 30));
    EXPECT_EQ(Core().CurrentFloor().RoomWalls.holes.back().width, 80);
}

// Every form the window makes, its placements stored by a run on a monitor that is gone,
// lies on the screen there is.
TEST_F(EditorWindow, EveryFormOfAStoredPlacementOffTheScreensComesOnTheScreen)
{
    const std::string project = work + "/plain.mvp";
    std::ofstream(project, std::ios::binary) << kPlainRoom;
    CPlOptions settings = apptest::UsualSettings();
    settings.TextureLibOptions = "3000|2500|900|600|0|";
    settings.LayerFormOptions = "0~3000~2500~312~160~";
    settings.View3DFormSize = "3000~2500~722~479~";
    settings.FeetConvX = 3000;
    settings.FeetConvY = 2500;
    Start(settings, {QString::fromStdString(project)});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    int windows = 0;
    for (const TForm1::SPlWindowForm& row : TForm1::Forms()) {
        QWidget* form = row.make(Window());
        if (form == nullptr || !form->isWindow())
            continue;
        ++windows;
        EXPECT_TRUE(screen.contains(form->geometry())) << row.name << " at " << form->x() << ", " << form->y();
    }
    EXPECT_GT(windows, 10);
}

// ---- Commands while a mode runs

// The menu opens from the menu bar through menus whose titles are all enabled and shown,
// or it is a popup of its own (the plan's context menus) whose title is.
bool MenuReachable(const QMenu& menu)
{
    const QAction* title = menu.menuAction();
    if (!title->isEnabled() || !title->isVisible())
        return false;
    bool held = false;
    for (QObject* holder : title->associatedObjects()) {
        if (holder == &menu)
            continue;
        held = true;
        if (qobject_cast<QMenuBar*>(holder) != nullptr)
            return true;
        if (auto* outer = qobject_cast<QMenu*>(holder); outer != nullptr && MenuReachable(*outer))
            return true;
    }
    return !held;
}

// The current floor as the floor strip of the home panel marks it: the opaque label.
int StripFloor(const CPlLibraryPanel& panel)
{
    if (panel.LbHomeFloor1->autoFillBackground())
        return 0;
    for (std::size_t i = 0; i < panel.FloorLabels.size(); ++i)
        if (panel.FloorLabels[i]->autoFillBackground())
            return static_cast<int>(i) + 1;
    return -1;
}

// F8 on the sample of two floors: the Floor menu offers going up and down but no change
// of the floors, whose restore point the editor pairs with the project's floors; after
// Go Up One Floor and Discard the strip and the menu show the ground floor again.
TEST_F(EditorWindow, TheWallEditorsFloorMenuChangesNoFloorAndShowsTheFloorItLeavesOn)
{
    StartOnSample();
    ASSERT_EQ(Core().m_project.GetFloorCount(), 2);
    const auto enabled = [&](EPlAction name) { return Window().Action(name)->isEnabled(); };
    x().Key(kKeyF8);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() != nullptr; }, testtime::ReactionMs));
    for (EPlAction change : {EPlAction::AddNewFloor2, EPlAction::RemoveFloor1, EPlAction::SwapwithHigherFloor1})
        EXPECT_FALSE(enabled(change)) << ActionName(change) << " while walls are edited";
    EXPECT_TRUE(enabled(EPlAction::GoUpOneFloor1));
    Choose(EPlMenu::Floor1, EPlAction::GoUpOneFloor1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_project.CurrentFloor == 1; }, testtime::ReactionMs));
    EXPECT_EQ(StripFloor(*Window().LibraryPanel()), 1);
    Press(EPlAction::ToolButtonWallCancel);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() == nullptr; }, testtime::ReactionMs));
    pictures.emplace_back("discarded", Window().grab().toImage());
    ASSERT_EQ(Core().m_project.CurrentFloor, 0);
    EXPECT_EQ(StripFloor(*Window().LibraryPanel()), 0) << "the strip after Discard";
    EXPECT_FALSE(enabled(EPlAction::GoDownOneFloor1));
    EXPECT_TRUE(enabled(EPlAction::GoUpOneFloor1));
    EXPECT_TRUE(enabled(EPlAction::SwapwithHigherFloor1));
    EXPECT_FALSE(enabled(EPlAction::SwapwithLowerFloor1));
}

// Every command of the command table in every editing mode: one the window offers through
// no control (each control that carries it is disabled, hidden or in a menu that is) does
// nothing when it reaches the core all the same: the project, its floors and the mode stay,
// no dialog opens and no message shows.
TEST_F(EditorWindow, ACommandTheWindowOffersInNoModeControlDoesNothingThere)
{
    StartOnSample();
    int dialogs = 0;
    Window().runDialog = [&](QDialog*) {
        ++dialogs;
        return 0;
    };
    run->answer = 2;  // Yes: a mode given up ends without a question left open
    // A window shown by other means than the window's own dialog runner counts too, and
    // is closed so that the walk goes on.
    TModalCloser closer([&] { ++dialogs; });
    // Editing from the side needs a selection before any mode runs.
    QAction* fromSide = Window().Action(EPlAction::EditSelectionfromSide1);
    Core().DeselectAll(true);
    EXPECT_FALSE(fromSide->isEnabled()) << "Edit Selection from Side with nothing selected";
    Core().SelectAll();
    EXPECT_TRUE(fromSide->isEnabled());
    const auto offered = [](QAction* action) {
        if (!action->isEnabled() || !action->isVisible())
            return false;
        for (QObject* place : action->associatedObjects()) {
            if (auto* bar = qobject_cast<QToolBar*>(place); bar != nullptr && bar->isVisible())
                return true;
            if (auto* menu = qobject_cast<QMenu*>(place); menu != nullptr && MenuReachable(*menu))
                return true;
        }
        return false;
    };
    const auto projectText = [&] {
        CPlProject& project = Core().m_project;
        const bool modified = project.Modified;
        const std::string file = work + "/state.mvp";
        EXPECT_TRUE(project.Save(CPlStringW(QString::fromStdString(file).toStdU16String()), false));
        project.Modified = modified;
        return apptest::ReadAll(file);
    };
    int polygon = 0;
    const auto enter = [&](EPlEditorKind mode) {
        CPlAppCore& core = Core();
        switch (mode) {
        case EPlEditorKind::Side: core.SelectAll(); return core.SetSideEditorMode(true, false, 0) == 1;
        case EPlEditorKind::Walls:
            x().Key(kKeyF8);
            return e2e::WaitUntil([&] { return core.ActiveEditor() != nullptr; }, testtime::ReactionMs);
        case EPlEditorKind::Polygon: {
            core.CurrentFloor().AddPart(&polygon, true);
            CPlPart& part = core.CurrentFloor().Parts[polygon];
            part.Type = EPlPartType::Polygon;
            part.Width = part.Height = 100;
            part.Present = true;
            return core.SetPolygonEditorMode(true, false, polygon, nullptr) == 1;
        }
        case EPlEditorKind::PageLayout: return core.SetPageLayoutEditorMode(true, false, CPlStringW(), {}) == 1;
        case EPlEditorKind::Attachment: return core.SetAttachmentEditorMode(true, false) == 1;
        case EPlEditorKind::Viewpoints: return core.SetViewpointsEditorMode(true, false) == 1;
        case EPlEditorKind::Count: break;
        }
        return false;
    };
    for (int m = 0; m < static_cast<int>(EnumCount<EPlEditorKind>()); ++m) {
        const auto mode = static_cast<EPlEditorKind>(m);
        ASSERT_TRUE(enter(mode)) << "mode " << m;
        QTest::qWait(100);
        IPlSpecialEditor* editor = Core().ActiveEditor();
        ASSERT_NE(editor, nullptr);
        const std::string before = projectText();
        for (const SPlCommandEntry& entry : CommandEntries()) {
            std::vector<QAction*> carriers;
            for (EPlAction name : AllActions())
                if (QAction* action = Window().Action(name); action != nullptr && action->data().toInt() == entry.id)
                    carriers.push_back(action);
            if (carriers.empty() || std::any_of(carriers.begin(), carriers.end(), offered))
                continue;
            const int floor = Core().m_project.CurrentFloor;
            const std::size_t boxes = run->boxes.size();
            const int opened = dialogs;
            Core().ExecuteCommand(entry.id);
            QCoreApplication::processEvents();
            const QString what = QStringLiteral("command %1 \"%2\" in mode %3")
                                     .arg(entry.id)
                                     .arg(QString::fromStdU16String(entry.english))
                                     .arg(m);
            ASSERT_EQ(Core().ActiveEditor(), editor) << what.toStdString();
            EXPECT_EQ(Core().m_project.CurrentFloor, floor) << what.toStdString();
            EXPECT_TRUE(projectText() == before) << what.toStdString() << " changed the project";
            EXPECT_EQ(dialogs, opened) << what.toStdString();
            EXPECT_EQ(run->boxes.size(), boxes) << what.toStdString();
        }
        Core().LeaveSpecialEditor(true);
        QTest::qWait(100);
        ASSERT_EQ(Core().ActiveEditor(), nullptr) << "mode " << m;
    }
}

// ---- Buttons that show their windows, and the pointer on Undo and Redo

// The Library button and Objects > Listing... stay down exactly while the library panel
// and the objects list show, pressed and chosen as a user does.
TEST_F(EditorWindow, TheLibraryButtonAndTheListingItemAreDownWhileTheirWindowsShow)
{
    StartOnSample();
    const struct {
        EPlAction control;
        const QWidget* shows;
        std::function<void()> use;
    } rows[] = {
        {EPlAction::ToolButtonLib, Window().LibraryPanel(), [&] { Press(EPlAction::ToolButtonLib); }},
        {EPlAction::ObjectListing1, Window().PartsListForm(),
         [&] { Choose(EPlMenu::Objects1, EPlAction::ObjectListing1); }},
    };
    for (const auto& row : rows) {
        QAction* control = Window().Action(row.control);
        ASSERT_TRUE(control->isCheckable()) << ActionName(row.control);
        for (int use = 0; use < 2; ++use) {
            const bool shown = row.shows->isVisible();
            EXPECT_EQ(control->isChecked(), shown) << ActionName(row.control) << " before use " << use;
            row.use();
            ASSERT_TRUE(e2e::WaitUntil([&] { return row.shows->isVisible() != shown; }, testtime::ReactionMs));
            EXPECT_EQ(control->isChecked(), !shown) << ActionName(row.control) << " after use " << use;
        }
    }
}

// Undo and Redo of every tool bar that carries them leave the pointer where it was on the
// button, also when the window moves meanwhile.
TEST_F(EditorWindow, UndoAndRedoOfEveryBarKeepThePointerOnTheButton)
{
    StartOnSample();
    // The print dialog that follows the page layout is taken as cancelled.
    Window().runDialog = [](QDialog*) { return 0; };
    TModalCloser closer([] {});
    // The mode that shows each bar.
    const std::map<EPlToolBar, std::optional<EPlEditorKind>> modeOf = {
        {EPlToolBar::ToolBar1, std::nullopt},
        {EPlToolBar::ToolBarWallEdit, EPlEditorKind::Walls},
        {EPlToolBar::ToolBarSideEdit, EPlEditorKind::Side},
        {EPlToolBar::ToolBarPageLayout, EPlEditorKind::PageLayout},
    };
    for (EPlToolBar barName : AllToolBars()) {
        QToolBar* bar = Window().ToolBar(barName);
        std::vector<QAction*> buttons;
        for (QAction* action : bar->actions())
            if (action->data().toInt() == kPlCmdUndo || action->data().toInt() == kPlCmdRedo)
                buttons.push_back(action);
        if (buttons.empty())
            continue;
        ASSERT_EQ(modeOf.count(barName), 1u) << "a bar of no mode carries Undo";
        const std::optional<EPlEditorKind> mode = modeOf.at(barName);
        if (mode == EPlEditorKind::Walls) {
            x().Key(kKeyF8);
        } else if (mode == EPlEditorKind::Side) {
            Core().SelectAll();
            ASSERT_EQ(Core().SetSideEditorMode(true, false, 0), 1);
        } else if (mode == EPlEditorKind::PageLayout) {
            ASSERT_EQ(Core().SetPageLayoutEditorMode(true, false, CPlStringW(), {}), 1);
        }
        ASSERT_TRUE(e2e::WaitUntil([&] { return bar->isVisible(); }, testtime::ReactionMs))
            << bar->objectName().toStdString();
        QTest::qWait(300);  // the bar shown just now is laid out
        // Something to undo.
        Core().RecordUndo(true);
        Window().UpdateUndoCommands();
        for (QAction* button : buttons) {
            const std::string what = bar->objectName().toStdString() + " " + button->objectName().toStdString();
            QWidget* shown = bar->widgetForAction(button);
            ASSERT_NE(shown, nullptr) << what;
            ASSERT_TRUE(button->isEnabled()) << what;
            // The window moves while the command runs (when the button's state follows the
            // undo list), as a best fit may move it.
            // The window moves while the command runs (as a best fit may move it): once the
            // button is pressed, at the first change of the bar's undo buttons or repaint of
            // the status bar, which every undo step brings.
            bool released = false;
            bool moved = false;
            QObject moving;
            QObject::connect(static_cast<QAbstractButton*>(shown), &QAbstractButton::pressed, &moving,
                             [&] { released = true; });
            const auto move = [&] {
                if (released && !moved) {
                    moved = true;
                    Window().move(Window().x() + 40, Window().y() + 30);
                }
            };
            TPaintWatcher watcher(*Window().statusBar(), move);
            for (QAction* follower : buttons)
                QObject::connect(follower, &QAction::changed, &moving, move);
            const QPoint onButton(shown->width() / 2 + 3, shown->height() / 2 - 2);
            const QPoint at = OnScreen(*shown, onButton);
            x().Click(at.x(), at.y());
            if (!e2e::WaitUntil([&] { return moved; }, testtime::ReactionMs)) {
                pictures.emplace_back("screen", QGuiApplication::primaryScreen()->grabWindow(0).toImage());
                QWidget* under = QApplication::widgetAt(at);
                FAIL() << what << (released ? " pressed" : " never pressed") << " at " << at.x() << "," << at.y()
                       << " over "
                       << (under ? under->objectName().toStdString() + " " + under->metaObject()->className()
                                 : std::string("nothing"));
            }
            QTest::qWait(200);
            EXPECT_EQ(shown->mapFromGlobal(QCursor::pos()), onButton) << what;
            Window().move(0, 0);
            QTest::qWait(200);
        }
        if (mode.has_value()) {
            run->answer = 2;  // Yes: the edits are given up
            Core().LeaveSpecialEditor(true);
            QTest::qWait(200);
        }
    }
}

// The plan clicked, another window active for a while, this one active again: "+" typed
// then zooms the plan in and writes nothing into the library's search box.
TEST_F(EditorWindow, KeysTypedAfterComingBackToTheWindowGoToThePlan)
{
    StartOnSample();
    const QPoint plan = OnScreen(*Window().PlanView()->viewport(), QPoint(8, 8));
    x().Click(plan.x(), plan.y());
    QTest::qWait(300);
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.setGeometry(Window().width() + 20, 40, 200, 120);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, testtime::Scaled(5000)));
    x().Focus(e2e::SWindowInfo{other.winId(), other.x(), other.y(), other.width(), other.height()});
    ASSERT_TRUE(e2e::WaitUntil([&] { return other.isActiveWindow(); }, testtime::ReactionMs));
    x().Focus(e2e::SWindowInfo{Window().winId(), 0, 0, Window().width(), Window().height()});
    ASSERT_TRUE(e2e::WaitUntil([&] { return Window().isActiveWindow(); }, testtime::ReactionMs));
    QTest::qWait(300);
    const double zoom = Core().m_zoom;
    x().Key(kKeyKeypadPlus);
    EXPECT_TRUE(e2e::WaitUntil([&] { return Core().m_zoom > zoom; }, testtime::ReactionMs)) << "the zoom stayed";
    EXPECT_EQ(Window().LibraryPanel()->EdLibSearch->text().toStdString(), "");
}

// With Autosize on (as in a fresh settings store) the sample opens in a window that shows
// the whole plan without scroll bars; made small by hand, Best Fit (*) grows it again
// rather than shrinking the plan.
TEST_F(EditorWindow, TheWindowTakesTheSizeOfItsPlan)
{
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    CPlOptions settings = apptest::UsualSettings();
    settings.Autosize = CPlOptions().Autosize;
    ASSERT_TRUE(settings.Autosize) << "a fresh settings store sizes the window";
    Start(settings, {QString::fromStdString(project)});
    CPlPlanView& plan = *Window().PlanView();
    const auto wholePlanShows = [&] {
        return !plan.horizontalScrollBar()->isVisible() && !plan.verticalScrollBar()->isVisible()
            && plan.PlanPixelWidth() <= plan.viewport()->width() && plan.PlanPixelHeight() <= plan.viewport()->height();
    };
    EXPECT_TRUE(e2e::WaitUntil(wholePlanShows, testtime::ReactionMs))
        << "a window of " << Window().width() << " x " << Window().height() << " for a plan of "
        << plan.PlanPixelWidth() << " x " << plan.PlanPixelHeight();
    const double opened = Core().m_zoom;
    Window().resize(kPlMainFormMinWidth, kPlMainFormMinHeight);
    QTest::qWait(300);
    x().Key(kKeyKeypadMultiply);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Window().width() > kPlMainFormMinWidth; }, testtime::ReactionMs))
        << "Best Fit kept the window at " << Window().width() << " x " << Window().height();
    EXPECT_TRUE(e2e::WaitUntil(wholePlanShows, testtime::ReactionMs));
    EXPECT_DOUBLE_EQ(Core().m_zoom, opened);
}

}  // namespace

// ---- What a package save takes in

namespace {

CPlStringW W(const std::string& text)
{
    return CPlStringW(QString::fromStdString(text).toStdU16String());
}

// The names of a package's entries, in order.
std::vector<std::string> PackageEntryNames(const std::string& bytes)
{
    std::vector<std::string> names;
    for (std::size_t at = bytes.find("[File]\r\nName="); at != std::string::npos;
         at = bytes.find("[File]\r\nName=", at + 1)) {
        const std::size_t start = at + 13;
        names.push_back(bytes.substr(start, bytes.find('\r', start) - start));
    }
    return names;
}

// A package made elsewhere, holding nothing but its project text.
std::string PackageOfText(const std::string& text)
{
    return "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n[File]\r\nName=project.mvp\r\n"
           "DataSize="
        + std::to_string(text.size()) + "\r\n" + text + "\r\n\r\n";
}

}  // namespace

// A shared project may name any file of the receiver's machine. Saved as a package from
// Save As, a plain project carries its pictures, even from outside its folder, but never a
// file that holds no picture; a project unpacked from a package carries nothing from
// outside its working folder. Each refused reference is written back as it was stored and
// logged.
TEST_F(EditorWindow, SaveAsPackageTakesInOnlyPicturesAndNothingFromOutsideAReceivedPackage)
{
    const std::string outside = work + "/outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(work + "/plain");
    const std::string secret = outside + "/secret.jpg";
    std::ofstream(secret, std::ios::binary) << "PASSWORD-OF-THE-USER\n";
    const std::string picture = outside + "/oak.png";
    QImage oak(8, 8, QImage::Format_RGB32);
    oak.fill(QColor(120, 80, 40));
    ASSERT_TRUE(oak.save(QString::fromStdString(picture)));
    // By absolute path, and by ".." climbing from any folder to the root and down again.
    std::string climb;
    for (int i = 0; i < 24; ++i)
        climb += "../";
    const std::vector<std::string> references{secret, climb + secret.substr(1), picture, climb + picture.substr(1)};
    std::string text = kPlainRoom;
    std::string parts;
    for (std::size_t i = 0; i < references.size(); ++i)
        parts += "[Part" + std::to_string(i + 1) + "]\nType=Rectangle\nPosX=" + std::to_string(80 + 100 * i)
            + "\nPosY=100\nWidth=60\nHeight=60\nTexture=" + references[i] + "\n\n";
    text.insert(text.find("[EndFloor]"), parts);
    const std::string plain = work + "/plain/plain.mvp";
    std::ofstream(plain, std::ios::binary) << text;
    const std::string received = work + "/received.mvp";
    std::ofstream(received, std::ios::binary) << PackageOfText(text);
    const std::string log = work + "/mverrlog.txt";
    OpenLogFile(W(log));

    // The stored names of the textures in the saved package's project text.
    const auto savedTextures = [&](const std::string& package) {
        const std::string folder = work + "/unpacked-" + std::filesystem::path(package).stem().string();
        std::filesystem::create_directories(folder);
        CPlCompressIniReader unpacked;
        EXPECT_TRUE(unpacked.Extract(W(package), W(folder + "/")));
        const std::string saved = apptest::ReadAll(WideToUtf8(unpacked.GetProjectTextPath()));
        std::vector<std::string> names;
        // The texture is the first field of the object's appearance.
        const std::string key = "\nAppearFill=";
        for (std::size_t at = saved.find(key); at != std::string::npos; at = saved.find(key, at + 1)) {
            const std::size_t start = at + key.size();
            names.push_back(saved.substr(start, saved.find_first_of("|\r\n", start) - start));
        }
        return names;
    };
    const auto saveAs = [&](const std::string& package) {
        run->chosen = W(package);
        Choose(EPlMenu::Project1, EPlAction::ProjectSaveAs1);
        EXPECT_TRUE(e2e::WaitUntil([&] { return Core().m_projectFileName == W(package); }, testtime::FileWriteMs))
            << "not saved as " << package;
        return apptest::ReadAll(package);
    };

    Start(plain);
    ASSERT_EQ(PresentParts(), 4);
    // An object pasted from another project's copy names a file that no reader checked.
    const std::string pasted = outside + "/pasted.png";
    std::ofstream(pasted, std::ios::binary) << "PASSWORD-PASTED\n";
    QApplication::clipboard()->setText(QString::fromStdString(
        "[Mirvale Clipboard]\r\n\r\n[Room]\r\nUnit=cm\r\n\r\n[Part1]\r\nType=Rectangle\r\nPosX=250\r\n"
        "PosY=200\r\nWidth=60\r\nHeight=60\r\nTexture="
        + pasted + "\r\n"));
    // Into the plan, not into the search field that holds the focus at start.
    const QPoint empty = PlanPointOnScreen(450, 250);
    x().Click(empty.x(), empty.y());
    QTest::qWait(200);
    Choose(EPlMenu::Edit1, EPlAction::Paste1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return PresentParts() == 5; }, testtime::ReactionMs)) << "nothing pasted";
    const std::string fromPlain = saveAs(work + "/from-plain.mvp");
    EXPECT_EQ(fromPlain.find("PASSWORD"), std::string::npos);
    EXPECT_EQ(PackageEntryNames(fromPlain), (std::vector<std::string>{"oak.png", "project.mvp"}));
    const std::vector<std::string> plainNames = savedTextures(work + "/from-plain.mvp");
    EXPECT_EQ(plainNames, (std::vector<std::string>{references[0], references[1], "oak.png", "oak.png", pasted}));

    run->chosen = W(received);
    Press(EPlAction::ToolButtonOpen);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_projectFileName == W(received); }, testtime::FileWriteMs));
    ASSERT_EQ(PresentParts(), 4);
    const std::string fromReceived = saveAs(work + "/resent.mvp");
    CloseLogFile();
    EXPECT_EQ(fromReceived.find("PASSWORD"), std::string::npos);
    EXPECT_EQ(PackageEntryNames(fromReceived), (std::vector<std::string>{"project.mvp"}));
    EXPECT_EQ(savedTextures(work + "/resent.mvp"), references);
    const std::string lines = apptest::ReadAll(log);
    for (const char* reason : {"Load - Referenced file refused (not a picture)", "outside the package",
                               "Save - Referenced file refused (not a picture)"})
        EXPECT_NE(lines.find(reason), std::string::npos) << reason << " is not logged:\n" << lines;
}

// A pasted object follows the pointer until a click puts it down. Another project opened
// meanwhile replaces the one it was pasted into: its objects stay where its file puts them,
// and the first click on one selects it.
TEST_F(EditorWindow, AnotherProjectOpenedWhileAPastedObjectFollowsThePointerStartsWithNoneHeld)
{
    const std::string empty = work + "/empty.mvp";
    std::ofstream(empty, std::ios::binary) << kPlainRoom;
    std::string text = kPlainRoom;
    text.insert(text.find("[EndFloor]"),
                "[Part1]\nType=Rectangle\nPosX=60\nPosY=60\nWidth=80\nHeight=80\n\n"
                "[Part2]\nType=Rectangle\nPosX=300\nPosY=150\nWidth=80\nHeight=80\n\n");
    const std::string other = work + "/other.mvp";
    std::ofstream(other, std::ios::binary) << text;

    Start(empty);
    QApplication::clipboard()->setText(
        QStringLiteral("[Mirvale Clipboard]\r\n\r\n[Room]\r\nUnit=cm\r\n\r\n[Part1]\r\nType=Rectangle\r\n"
                       "PosX=200\r\nPosY=100\r\nWidth=60\r\nHeight=60\r\n"));
    const QPoint inPlan = PlanPointOnScreen(250, 200);
    x().Click(inPlan.x(), inPlan.y());
    QTest::qWait(200);
    Choose(EPlMenu::Edit1, EPlAction::Paste1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return PresentParts() == 1; }, testtime::ReactionMs)) << "nothing pasted";
    ASSERT_EQ(Core().m_mouseMode, kPlMouseModePlacing) << "the pasted object does not follow the pointer";

    run->chosen = W(other);
    Press(EPlAction::ToolButtonOpen);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_projectFileName == W(other); }, testtime::FileWriteMs));
    ASSERT_EQ(PresentParts(), 2);
    const QPoint second = PlanPointOnScreen(340, 190);
    x().Click(second.x(), second.y());
    EXPECT_TRUE(e2e::WaitUntil([&] { return Core().CurrentFloor().Parts.at(1).Selected; }, testtime::ReactionMs))
        << "the click did not select the object under it";
    // Where the file put them.
    const std::vector<std::pair<double, double>> corners{{60, 60}, {300, 150}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const CPlPart& part = Core().CurrentFloor().Parts.at(i);
        EXPECT_EQ(std::pair(part.PosX, part.PosY), corners[i]) << "object " << i + 1 << " moved";
    }
    EXPECT_FALSE(Core().m_project.IsModified());
}

// ---- Names typed into dialogs, and what marks the project modified

namespace {

// The texts of one field of every item of the list.
template <class List, class Item> std::vector<CPlStringW> NamesOf(const List& list, CPlStringW Item::*field)
{
    std::vector<CPlStringW> names;
    for (const Item& item : list)
        names.push_back(item.*field);
    return names;
}

// A plain room with a local coordinate origin in use.
std::string RoomWithLocalOrigin()
{
    std::string text = kPlainRoom;
    text.insert(text.find("Unit=cm\n") + 8, "UserCoord=1\n");
    text.insert(text.find("[EndFloor]"), "[LocalCoords]\nCoord0=Door|100|50|0\nSelected=0\n\n");
    return text;
}

}  // namespace

class EditorWindowRecords : public EditorWindow {
protected:
    // The window on the project, its left panel as wide as the docked layers window needs
    // to show every button of its tool bar.
    void StartWide(const std::string& project)
    {
        CPlOptions settings = apptest::UsualSettings();
        settings.LeftDockWidth = 460;
        Start(settings, {QString::fromStdString(project)});
    }
    // A click on the row of the list.
    void ClickRow(QListWidget& list, int row)
    {
        ASSERT_NE(list.item(row), nullptr);
        const QPoint at = OnScreen(*list.viewport(), list.visualItemRect(list.item(row)).center());
        x().Click(at.x(), at.y());
        QTest::qWait(200);
    }
    // A click on the box of a check box: the box takes clicks only on its square and text.
    void ClickCheckBox(QCheckBox& box)
    {
        const bool was = box.isChecked();
        const QPoint at = OnScreen(box, QPoint(8, box.height() / 2));
        x().Click(at.x(), at.y());
        EXPECT_TRUE(e2e::WaitUntil([&] { return box.isChecked() != was; }, testtime::ReactionMs))
            << box.text().toStdString() << " did not change";
    }
    // The tool button of the action; one the bar keeps in its overflow is clicked in the
    // menu of the bar's extension button, as a user reaches it.
    // The layers window's bar wraps, so every button of it is in reach.
    void ClickTool(CPlWrappingToolBar& bar, QAction* action)
    {
        for (QToolButton* button : bar.findChildren<QToolButton*>()) {
            if (button->defaultAction() == action) {
                ClickOn(*button);
                return;
            }
        }
        ADD_FAILURE() << action->text().toStdString() << " has no button on the bar";
    }
    void ClickTool(QToolBar& bar, QAction* action)
    {
        QWidget* shown = bar.widgetForAction(action);
        if (shown != nullptr && !shown->isVisible()) {
            auto* more = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            ASSERT_NE(more, nullptr);
            // The menu runs its own loop from the press: it is clicked from a timer there.
            bool clicked = false;
            auto* poll = new QTimer(&Window());
            poll->setInterval(100);
            QObject::connect(poll, &QTimer::timeout, poll, [this, poll, action, &clicked] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr || !Shown(*menu) || menu->actionGeometry(action).isEmpty())
                    return;
                poll->stop();
                poll->deleteLater();
                QTest::qWait(200);
                const QPoint at = OnScreen(*menu, menu->actionGeometry(action).center());
                x().Click(at.x(), at.y());
                clicked = true;
            });
            poll->start();
            ClickOn(*more);
            ASSERT_TRUE(e2e::WaitUntil([&] { return clicked; }, testtime::ReactionMs))
                << action->text().toStdString() << " is in no menu of the tool bar";
            QTest::qWait(200);
            return;
        }
        QWidget* button = bar.widgetForAction(action);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << action->text().toStdString() << " is not shown";
        ClickOn(*button);
        QTest::qWait(200);
    }
    // The text of the focused field replaced by the typed one, as a user retypes it.
    void Retype(const std::string& text)
    {
        x().Chord(e2e::KeyControl, 'a');
        x().Type(text);
        QTest::qWait(100);
    }
    // Retyped, then Return.
    void Confirm(const std::string& text)
    {
        Retype(text);
        x().Key(e2e::KeyReturn);
        QTest::qWait(200);
    }
    bool NoDialog() { return QApplication::activeModalWidget() == nullptr; }
    void ShowLayers()
    {
        TFormLayers& layers = *Window().LayersForm();
        if (!layers.isVisible())
            Choose(EPlMenu::View1, EPlAction::LayersWindow1);
        // Floating or docked in the window's left panel.
        ASSERT_TRUE(
            e2e::WaitUntil([&] { return layers.isVisible() && Shown(*layers.window()); }, testtime::ReactionMs));
        QWidget& top = *layers.window();
        x().Focus(e2e::SWindowInfo{top.winId(), top.x(), top.y(), top.width(), top.height()});
        QTest::qWait(200);
    }
    // Explore in 3D from the tool bar: the viewpoints mode with its set-up panel.
    TForm3DSetup& EnterViewpoints()
    {
        Press(EPlAction::ToolButton3D);
        EXPECT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() == Core().m_viewpointsEditor.get(); },
                                   testtime::ReactionMs));
        TForm3DSetup& setup = *Window().Explore3DSetupForm();
        EXPECT_TRUE(e2e::WaitUntil([&] { return setup.isVisible() && Shown(*setup.window()); }, testtime::ReactionMs));
        QTest::qWait(200);
        return setup;
    }
    // The mode's accept button keeps what it changed.
    void LeaveViewpoints()
    {
        Press(EPlAction::ToolButtonPageLayoutAccept);
        EXPECT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() == nullptr; }, testtime::ReactionMs));
    }
};

// Each name or caption the user types that the file keeps as a field of a "|"-separated
// record, typed through its dialog: after Save As and Open it reads back as typed, a "|",
// a "%" and an escape-like "%7C" of its own included. The table holds every dialog that
// types such a field of the project file.
TEST_F(EditorWindowRecords, NamesTypedInTheirDialogsReadBackAsTypedAfterSaveAndOpen)
{
    const std::string project = work + "/names.mvp";
    std::ofstream(project, std::ios::binary) << RoomWithLocalOrigin();
    StartWide(project);
    // Short, as every key costs time: a "|", a "%" and what reads like an escape.
    const std::string typed = "Q|%7C";
    // The first text of the list that begins as the typed name does.
    const auto found = [&](const std::vector<CPlStringW>& texts) {
        for (const CPlStringW& text : texts)
            if (const std::string name = WideToUtf8(text); name.rfind("Q|", 0) == 0 || name == "Q")
                return name;
        return std::string("(none)");
    };
    struct SRow {
        const char* field;
        std::function<void()> type;
        std::function<std::vector<CPlStringW>(CPlProject&)> names;
    };
    const std::vector<SRow> rows{
        {"room name in Rooms Tuning",
         [&] {
             bool typedIn = false;
             WhenModal<TFormRoomMng>([&](TFormRoomMng& form) {
                 ClickRow(*form.LsRooms, 0);
                 ClickOn(*form.EdName);
                 Retype(typed);
                 ClickOn(*form.BtnOK);
                 typedIn = true;
             });
             ClickOn(*Window().LibraryPanel()->BuildLinks[2]);
             EXPECT_TRUE(e2e::WaitUntil([&] { return typedIn && NoDialog(); }, testtime::ReactionMs));
         },
         [](CPlProject& p) {
             return NamesOf(p.GetFloor(0)->FloorPlanDef.Items, &CPlFloorPlanDef::CFloorPlanItem::Name);
         }},
        {"layer name in the layers window",
         [&] {
             ShowLayers();
             TFormLayers& layers = *Window().LayersForm();
             ClickRow(*layers.LvLayers, 0);
             ClickTool(*layers.ToolBar1, layers.BtnRename);
             Confirm(typed);
         },
         [](CPlProject& p) {
             std::vector<CPlStringW> names;
             for (int i = 0; i < p.GetFloor(0)->ViewLayers.GetCount(); ++i)
                 names.push_back(p.GetFloor(0)->ViewLayers.GetLayerName(i));
             return names;
         }},
        {"local coordinate origin added in Local Coordinates",
         [&] {
             bool named = false, closed = false;
             WhenModal<QInputDialog>([&](QInputDialog&) {
                 Confirm(typed);
                 named = true;
             });
             WhenModal<TFormCoord>([&](TFormCoord& form) {
                 ClickTool(*form.ToolBar1, form.BtnItemAdd);
                 EXPECT_TRUE(e2e::WaitUntil([&] { return named; }, testtime::ReactionMs));
                 QTest::qWait(300);
                 ClickOn(*form.BtnOK);
                 closed = true;
             });
             Choose(EPlMenu::View1, EPlAction::LocalCoordinates1);
             EXPECT_TRUE(e2e::WaitUntil([&] { return closed && NoDialog(); }, testtime::ReactionMs));
         },
         [](CPlProject& p) {
             return NamesOf(p.GetFloor(0)->LocalCoords.Origins, &CPlLocalCoordsSet::CLocalCoord::Name);
         }},
        {"viewpoint added in Explore in 3D",
         [&] {
             TForm3DSetup& setup = EnterViewpoints();
             bool named = false;
             WhenModal<TFormRename>([&](TFormRename&) {
                 Confirm(typed);
                 named = true;
             });
             ClickOn(*setup.BtnItemAdd);
             EXPECT_TRUE(e2e::WaitUntil([&] { return named && NoDialog(); }, testtime::ReactionMs));
             LeaveViewpoints();
         },
         [](CPlProject& p) { return NamesOf(p.Viewpoints.Viewpoints, &CPlViewpoint::Caption); }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.field);
        row.type();
        EXPECT_EQ(found(row.names(Core().m_project)), typed) << row.field << ": not taken as typed";
        pictures.emplace_back(row.field, Window().grab().toImage());
    }

    const std::string saved = work + "/names-saved.mvp";
    run->chosen = W(saved);
    Choose(EPlMenu::Project1, EPlAction::ProjectSaveAs1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_projectFileName == W(saved); }, testtime::FileWriteMs));
    run->chosen = W(project);
    Press(EPlAction::ToolButtonOpen);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_projectFileName == W(project); }, testtime::FileWriteMs));
    run->chosen = W(saved);
    Press(EPlAction::ToolButtonOpen);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().m_projectFileName == W(saved); }, testtime::FileWriteMs));
    for (const SRow& row : rows)
        EXPECT_EQ(found(row.names(Core().m_project)), typed) << row.field << ": read back otherwise";
}

// A user action that changes what the file stores marks the project modified, so that
// Exit asks before the change is lost; the actions that take no undo step are the ones
// that forget it. Each row must change the stored text, or it proves nothing.
TEST_F(EditorWindowRecords, EveryActionThatChangesWhatTheFileStoresMarksTheProjectModified)
{
    const std::string project = work + "/stored.mvp";
    std::ofstream(project, std::ios::binary) << RoomWithLocalOrigin();
    StartWide(project);
    const std::string probe = work + "/probe.mvp";
    // The text a save would write now; saving clears the modified mark.
    const auto stored = [&] {
        EXPECT_TRUE(Core().m_project.Save(W(probe), false));
        return apptest::ReadAll(probe);
    };
    struct SRow {
        const char* action;
        std::function<void()> act;
    };
    const std::vector<SRow> rows{
        {"Show Invisible Layers in 3D in the layers window",
         [&] {
             ShowLayers();
             TFormLayers& layers = *Window().LayersForm();
             ClickTool(*layers.ToolBar1, layers.Btn3DAll);
         }},
        {"Local Coordinates turned off from the tool bar", [&] { Press(EPlAction::ToolButtonCoord); }},
        {"All floors in the Explore in 3D panel",
         [&] {
             TForm3DSetup& setup = EnterViewpoints();
             ClickCheckBox(*setup.ChkAllFloors);
             LeaveViewpoints();
         }},
        {"Include standard views in the Explore in 3D panel",
         [&] {
             TForm3DSetup& setup = EnterViewpoints();
             ClickCheckBox(*setup.CkhIncludeStdViews);
             LeaveViewpoints();
         }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.action);
        const std::string before = stored();
        ASSERT_FALSE(Core().m_project.IsModified());
        row.act();
        const bool modified = Core().m_project.IsModified();
        EXPECT_NE(stored(), before) << row.action << " changed nothing the file stores";
        EXPECT_TRUE(modified) << row.action << " left the project unmodified";
    }
}

// ---- A project in inches, and the side views, as the started window shows them

namespace {

constexpr unsigned long kKeyTab = 0xFF09;
constexpr unsigned long kKeyK = 'k';
constexpr unsigned long kKeyQ = 'q';

const std::string kEditorData = MIRVALE_TEST_DATA_DIR "/editor/";

class EditorWindowOnItsOwnProject : public EditorWindowRecords {
protected:
    // The data file copied into the run's folder and opened at start, as from the desktop.
    std::string StartOnCopyOf(const std::string& name)
    {
        const std::string project = work + "/" + name;
        apptest::CopyFile(W(kEditorData + name), project);
        Start(project);
        return project;
    }
    // The field clicked, its text retyped and Tab pressed, as a user enters a value.
    void TypeAndTab(QLineEdit& field, const std::string& text)
    {
        ClickOn(field);
        ASSERT_TRUE(e2e::WaitUntil([&] { return field.hasFocus(); }, testtime::ReactionMs));
        Retype(text);
        x().Key(kKeyTab);
        EXPECT_TRUE(e2e::WaitUntil([&] { return !field.hasFocus(); }, testtime::ReactionMs));
    }
    // The left text of the status bar, as the window gives it to the bar at each paint.
    std::string StatusText()
    {
        CPlStringW left, right;
        EXPECT_TRUE(Window().ComposeStatusTexts(left, right));
        return WideToUtf8(left);
    }
    // The box of the object's side rectangle in a picture of Plan(), from its corners.
    QRect BoxInPlan(const CPlPart& part)
    {
        const double turn = part.Rotation * M_PI / 180;
        const double c = std::cos(turn), s = std::sin(turn);
        const QPoint corner = Window().PlanView()->viewport()->mapToGlobal(QPoint(2, 2));
        QPolygon screen;
        for (const auto& [along, across] : {std::pair(0.0, 0.0), {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
            const double x = part.PosX + along * part.Width * c - across * part.Height * s;
            const double y = part.PosY + along * part.Width * s + across * part.Height * c;
            screen << PlanPointOnScreen(x, y) - corner;
        }
        return screen.boundingRect();
    }
};

// A length shown in feet and inches has no decimal point.
bool ShowsFeetAndInches(const QString& text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('.'));
}

}  // namespace

// ---- Leaving the wall editor

namespace {

// The first line in which two texts part, as "was / is now"; empty when they agree.
std::string FirstDifference(const std::string& was, const std::string& now)
{
    std::istringstream a(was), b(now);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return std::string();
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + ": \"" + (moreA ? lineA : "(end)") + "\" is now \""
                + (moreB ? lineB : "(end)") + "\"";
    }
}

}  // namespace

// A project in inches is shown and read in feet and inches from the start: the status
// bar's summary, every length field of Project Properties, and the lengths typed there as
// a user types them, which then reach the file and come back at the next start.
TEST_F(EditorWindowOnItsOwnProject, AnInchProjectShowsAndReadsFeetAndInchesEverywhere)
{
    const std::string project = StartOnCopyOf("inch_project.mvp");
    ASSERT_EQ(Core().m_project.UnitIndex, kPlUnitInch);
    EXPECT_EQ(StatusText().rfind("Project: 5' 6\u00BD\" x 2' 0\"", 0), 0u) << StatusText();

    // The width as the user types it, and the floor a little thinner.
    const std::vector<std::pair<QLineEdit * TFormRoom::*, std::string>> typed{
        {&TFormRoom::EdWidth, "5' 6 1/2"},
        {&TFormRoom::EdFloorThickness, "1' 2 1/4"},
    };
    bool accepted = false;
    WhenModal<TFormRoom>([&](TFormRoom& form) {
        for (QLineEdit* field : apptest::OfferedEdits(form)) {
            if (NumberFieldOf(*field) == EPlNumberField::Length) {
                EXPECT_TRUE(ShowsFeetAndInches(field->text()))
                    << field->objectName().toStdString() << " shows " << field->text().toStdString();
            }
        }
        for (const auto& [member, text] : typed) {
            TypeAndTab(*(form.*member), text);
        }
        pictures.emplace_back("typed", form.grab().toImage());
        ClickOn(*form.BtnOK);
        accepted = true;
    });
    x().Chord(e2e::KeyControl, kKeyQ);
    ASSERT_TRUE(e2e::WaitUntil([&] { return accepted && NoDialog(); }, testtime::ReactionMs));
    for (const apptest::SBox& box : run->boxes)
        ADD_FAILURE() << "told: " << WideToUtf8(box.text);
    EXPECT_DOUBLE_EQ(Core().m_project.Width, 66.5);
    EXPECT_DOUBLE_EQ(Core().CurrentFloor().FloorThickness, 14.25);

    Press(EPlAction::ToolButtonSave);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !Core().m_project.IsModified(); }, testtime::FileWriteMs)) << "not saved";

    // The next start reads the saved file.
    Close();
    Start(project);
    EXPECT_EQ(StatusText().rfind("Project: 5' 6\u00BD\" x 2' 0\"", 0), 0u) << StatusText();
    EXPECT_DOUBLE_EQ(Core().m_project.Width, 66.5);
    EXPECT_DOUBLE_EQ(Core().CurrentFloor().FloorThickness, 14.25);
}

// A length typed in Project Properties of an inch project as a plan writes it, Tab, OK and
// saved: the file holds the length meant. The hyphen after the foot mark parts feet from
// inches; a minus at the start is the sign of the whole length.
TEST_F(EditorWindowOnItsOwnProject, FeetAndInchesWithAHyphenAreSavedAsTheLengthWritten)
{
    const std::string project = StartOnCopyOf("inch_project.mvp");
    ASSERT_EQ(Core().m_project.UnitIndex, kPlUnitInch);
    // The length as the saved file holds it.
    using TSavedLength = double (*)(const CPlProject&);
    const TSavedLength floorThickness = [](const CPlProject& p) { return p.GetFloor(0)->FloorThickness; };
    const TSavedLength groundPosZ = [](const CPlProject& p) { return p.GroundPosZ; };
    const auto saved = [&](TSavedLength length) {
        CPlProject file;
        if (!file.Load(W(project)))
            return std::nan("");
        const double value = length(file);
        file.DeleteTempFolder();
        return value;
    };
    const struct {
        QLineEdit* TFormRoom::*field;
        const char* typed;
        TSavedLength saved;
        double length;
    } rows[] = {
        {&TFormRoom::EdFloorThickness, "5'-6\"", floorThickness, 66},
        {&TFormRoom::EdFloorThickness, "1'-2 3/4\"", floorThickness, 14.75},
        {&TFormRoom::EdFloorThickness, "5' 6 1/2", floorThickness, 66.5},
        {&TFormRoom::EdGroundPosZ, "-2' 3", groundPosZ, -27},
        {&TFormRoom::EdGroundPosZ, "-1'-2 3/4\"", groundPosZ, -14.75},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        bool accepted = false;
        WhenModal<TFormRoom>([&](TFormRoom& form) {
            TypeAndTab(*(form.*row.field), row.typed);
            ClickOn(*form.BtnOK);
            accepted = true;
        });
        x().Chord(e2e::KeyControl, kKeyQ);
        ASSERT_TRUE(e2e::WaitUntil([&] { return accepted && NoDialog(); }, testtime::ReactionMs));
        for (const apptest::SBox& box : run->boxes)
            ADD_FAILURE() << "told: " << WideToUtf8(box.text);
        run->boxes.clear();
        Press(EPlAction::ToolButtonSave);
        ASSERT_TRUE(e2e::WaitUntil([&] { return !Core().m_project.IsModified(); }, testtime::FileWriteMs))
            << "not saved";
        EXPECT_DOUBLE_EQ(saved(row.saved), row.length);
    }
}

// F8 opens the wall editor from the plan in a project of one floor, whose Floor menu does
// not show, as in a project of two floors.
TEST_F(EditorWindowOnItsOwnProject, F8OnThePlanOpensTheWallEditorWhateverTheFloors)
{
    const struct {
        const char* project;
        int floors;
    } rows[] = {{"one_floor.mvp", 1}, {nullptr, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.project != nullptr ? row.project : "the sample");
        row.project != nullptr ? StartOnCopyOf(row.project) : StartOnSample();
        ASSERT_EQ(Core().m_project.GetFloorCount(), row.floors);
        // A click on the plan beside the walls, where no object is.
        const QPoint empty = OnScreen(*Window().PlanView()->viewport(), QPoint(12, 12));
        x().Click(empty.x(), empty.y());
        QTest::qWait(200);
        ASSERT_EQ(Core().ActiveEditor(), nullptr);
        x().Key(kKeyF8);
        EXPECT_TRUE(e2e::WaitUntil(
            [&] {
                return Core().ActiveEditor() != nullptr && Window().ToolBar(EPlToolBar::ToolBarWallEdit)->isVisible();
            },
            testtime::ReactionMs))
            << "F8 started no wall editor";
        pictures.emplace_back(std::string("floors ") + std::to_string(row.floors), Window().grab().toImage());
        Close();
    }
}

// Object 20, a two-door cabinet, seen from its front in the side view that Ctrl+K opens
// shows its doors' joint down its middle, as the window built its side symbols at start.
TEST_F(EditorWindowOnItsOwnProject, TheSideViewOfACabinetFromCtrlKShowsItsDoorsJoint)
{
    StartOnCopyOf("side_view_object20.mvp");
    const CPlPart& planned = Core().CurrentFloor().Parts.at(0);
    ASSERT_EQ(planned.LibObjID, 20);
    const QPoint middle = PlanPointOnScreen(planned.PosX + planned.Width / 2, planned.PosY + planned.Height / 2);
    x().Click(middle.x(), middle.y());
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().CurrentFloor().Parts.at(0).Selected; }, testtime::ReactionMs));

    // The chooser's bottom side looks at the front of an object not turned in the plan.
    WhenModal<TFormSideEdit>([&](TFormSideEdit& chooser) { ClickOn(*chooser.BtnBottom); });
    x().Chord(e2e::KeyControl, kKeyK);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() == Core().m_sideEditor.get() && NoDialog(); },
                               testtime::ReactionMs))
        << "no side view";
    QTest::qWait(300);
    const QImage plan = Plan();
    pictures.emplace_back("side view", plan);
    ASSERT_EQ(Core().CurrentFloor().Parts.size(), 1u);
    const QRect box = BoxInPlan(Core().CurrentFloor().Parts[0]);
    ASSERT_TRUE(plan.rect().contains(box)) << "the object lies outside the view";
    ASSERT_GT(box.width(), 40);
    ASSERT_GT(box.height(), 20);

    // The joint is a line down the middle: there the pixels differ from those a quarter of
    // the width in, which show the door itself; a plain box is one fill across.
    int rows = 0, jointRows = 0;
    for (int y = box.top() + box.height() / 10; y < box.bottom() - box.height() / 10; ++y, ++rows) {
        const QRgb door = plan.pixel(box.left() + box.width() / 4, y);
        bool joint = false;
        for (int dx = -1; dx <= 1; ++dx)
            joint = joint || qGray(plan.pixel(box.center().x() + dx, y)) + 40 < qGray(door);
        jointRows += joint ? 1 : 0;
    }
    EXPECT_GT(jointRows, rows * 9 / 10) << jointRows << " of " << rows << " rows show the joint";
}

// Separators typed into the list export's custom fields, the option string's own "~" and
// escape-like texts among them, read back as typed at the dialog's next showing.
TEST_F(EditorWindowOnItsOwnProject, ListExportSeparatorsReadBackAsTyped)
{
    StartOnSample();
    // The later tests of the run find the options as they were, whatever happens here.
    const std::shared_ptr<void> restore(nullptr, [stored = CPlOptions::GetInstance()->ListExportOptions](void*) {
        CPlOptions::GetInstance()->ListExportOptions = stored;
    });
    struct SField {
        const char* name;
        QRadioButton* TFormListExport::*button;
        QLineEdit* TFormListExport::*edit;
    };
    const SField fields[] = {
        {"size", &TFormListExport::RbSizeSepCustom, &TFormListExport::EdSizeSepCustom},
        {"position", &TFormListExport::RbPosSepCustom, &TFormListExport::EdPosSepCustom},
        {"column", &TFormListExport::RbColSepCustom, &TFormListExport::EdColSepCustom},
    };
    // The separators of each copy, in the order of the fields.
    const std::vector<std::array<std::string, 3>> rows{
        {"~", "~", "~"},
        {"%7E", "%", "~~"},
        {" ~ ", "%25", "a~b"},
    };
    for (const auto& typed : rows) {
        SCOPED_TRACE(typed[0] + " | " + typed[1] + " | " + typed[2]);
        bool copied = false;
        WhenModal<TFormListExport>([&](TFormListExport& form) {
            for (std::size_t i = 0; i < typed.size(); ++i) {
                ClickOn(*(form.*fields[i].edit));
                Retype(typed[i]);
            }
            ClickOn(*form.BtnExport);
            copied = true;
        });
        Choose(EPlMenu::Objects1, EPlAction::CopyObjectListingtoClipboard1);
        ASSERT_TRUE(e2e::WaitUntil([&] { return copied && NoDialog(); }, testtime::ReactionMs));

        bool shown = false;
        WhenModal<TFormListExport>([&](TFormListExport& form) {
            for (std::size_t i = 0; i < typed.size(); ++i) {
                EXPECT_TRUE((form.*fields[i].button)->isChecked()) << fields[i].name;
                EXPECT_EQ((form.*fields[i].edit)->text().toStdString(), typed[i]) << fields[i].name;
            }
            const SPlListExportOptions options = form.Options();
            EXPECT_EQ(std::string(options.SizeSeparator.CStr()), typed[0]);
            EXPECT_EQ(std::string(options.PositionSeparator.CStr()), typed[1]);
            EXPECT_EQ(std::string(options.ColumnSeparator.CStr()), typed[2]);
            ClickOn(*form.BtnCancel);
            shown = true;
        });
        Choose(EPlMenu::Objects1, EPlAction::CopyObjectListingtoClipboard1);
        ASSERT_TRUE(e2e::WaitUntil([&] { return shown && NoDialog(); }, testtime::ReactionMs));
    }
}

// The New Project wizard reads its sizes in the unit chosen in it only while it runs: the
// new project in inches is then shown in feet and inches, as the window's own project was.
TEST_F(EditorWindowOnItsOwnProject, ANewInchProjectFromTheWizardKeepsFeetAndInches)
{
    const std::string project = work + "/inch_project.mvp";
    apptest::CopyFile(W(kEditorData + "inch_project.mvp"), project);
    CPlOptions settings = apptest::UsualSettings();
    settings.NewProjectsWithWizard = true;
    settings.DefaultUnit = "\"";
    Start(settings, {QString::fromStdString(project)});
    const auto sizes = [&] {
        const std::string status = StatusText();
        return status.substr(0, status.find(" -- "));
    };
    ASSERT_EQ(sizes(), "Project: 5' 6\u00BD\" x 2' 0\"");

    std::string offered;
    bool finished = false;
    Window().runDialog = [&](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [&, dialog] {
            auto* wizard = dynamic_cast<TWizNewProject*>(dialog);
            if (wizard == nullptr || !QTest::qWaitForWindowExposed(dialog, testtime::Scaled(5000)))
                return;
            Settle(*wizard);
            x().Focus(e2e::SWindowInfo{dialog->winId(), dialog->x(), dialog->y(), dialog->width(), dialog->height()});
            ClickOn(*wizard->Rd1Apartment);
            ClickOn(*wizard->BtnNext);
            if (!e2e::WaitUntil([&] { return wizard->Page() == 1 && wizard->Ed2Width->isVisible(); },
                                testtime::ReactionMs))
                return;
            offered = wizard->Ed2Width->text().toStdString();
            if (wizard->Chk2OpenWallEdit->isChecked())
                ClickOn(*wizard->Chk2OpenWallEdit);
            ClickOn(*wizard->BtnNext);
            finished = true;
            CloseThisShowingLater(dialog, 3000);
        });
        return dialog->exec();
    };
    x().Chord(e2e::KeyControl, kKeyN);
    ASSERT_TRUE(e2e::WaitUntil([&] { return finished && NoDialog(); }, testtime::ReactionMs)) << "no wizard";
    Window().runDialog = nullptr;
    EXPECT_NE(offered.find("' "), std::string::npos) << "the wizard offered " << offered;
    ASSERT_EQ(Core().m_project.UnitIndex, kPlUnitInch);
    const std::string shown = sizes();
    EXPECT_NE(shown.find(offered), std::string::npos) << shown << " for " << offered;
    EXPECT_EQ(shown.find('.'), std::string::npos) << shown;
}

// The wall editor cuts the walls at the points where others meet them while it runs; a
// user who leaves it without an edit gets the project back as the file has it: Accept
// without an edit changes no wall, marks nothing and leaves nothing to undo, and Discard
// after an edit brings back every wall and object.
TEST_F(EditorWindow, LeavingTheWallEditorWithoutAnEditOrByDiscardKeepsTheProjectAsItWas)
{
    StartOnSample();
    const std::string probe = work + "/probe.mvp";
    // The text a save would write now (saving clears the modified mark, so it is read first).
    const auto stored = [&] {
        EXPECT_TRUE(Core().m_project.Save(W(probe), false));
        return apptest::ReadAll(probe);
    };
    const auto groundWalls = [&] { return Core().m_project.GetFloor(0)->RoomWalls.walls.size(); };
    const std::size_t walls = groundWalls();
    ASSERT_EQ(walls, 5u) << "the sample's ground floor";
    const std::string before = stored();
    const auto enterWallEditor = [&] {
        x().Key(kKeyF8);
        ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() != nullptr; }, testtime::ReactionMs))
            << "no wall editor";
        ASSERT_TRUE(
            e2e::WaitUntil([&] { return Button(EPlAction::ToolButtonWallAccept) != nullptr; }, testtime::ReactionMs));
        QTest::qWait(300);
    };
    const auto leave = [&](EPlAction button) {
        Press(button);
        ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() == nullptr; }, testtime::ReactionMs))
            << ActionName(button) << " left the wall editor open";
        QTest::qWait(300);
    };

    ASSERT_NO_FATAL_FAILURE(enterWallEditor());
    pictures.emplace_back("wall editor", Window().grab().toImage());
    ASSERT_NO_FATAL_FAILURE(leave(EPlAction::ToolButtonWallAccept));
    pictures.emplace_back("accepted", Window().grab().toImage());
    EXPECT_EQ(groundWalls(), walls) << "walls after Accept without an edit";
    EXPECT_FALSE(Core().m_project.IsModified()) << "marked modified without an edit";
    EXPECT_FALSE(Window().Action(EPlAction::Undo1)->isEnabled()) << "an undo step without an edit";
    EXPECT_EQ(FirstDifference(before, stored()), "") << "Accept without an edit changed what the file stores";

    ASSERT_NO_FATAL_FAILURE(enterWallEditor());
    // The wall between the rooms dragged to the right: an edit to discard.
    const QPoint wall = PlanPointOnScreen(400, 250);
    const QPoint right = PlanPointOnScreen(460, 250);
    x().Drag(wall.x(), wall.y(), right.x(), right.y(), 12);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Window().Action(EPlAction::ToolButtonWallUndo)->isEnabled(); },
                               testtime::ReactionMs))
        << "the drag changed nothing";
    pictures.emplace_back("dragged", Window().grab().toImage());
    run->answer = 2;  // Yes, lose the changes
    ASSERT_NO_FATAL_FAILURE(leave(EPlAction::ToolButtonWallCancel));
    pictures.emplace_back("discarded", Window().grab().toImage());
    EXPECT_EQ(groundWalls(), walls) << "walls after Discard";
    EXPECT_FALSE(Core().m_project.IsModified()) << "marked modified after Discard";
    EXPECT_EQ(FirstDifference(before, stored()), "") << "Discard did not bring back the project as it was";
}

// ---- The keys after the alignment palette

namespace {

constexpr unsigned long kKeyKeypadMinus = 0xFFAD;
constexpr unsigned long kKeyF9 = 0xFFC6;
constexpr unsigned long kKeyF11 = 0xFFC8;

// The widget that takes the keys now, for a message.
std::string KeysGoTo()
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return "no widget";
    return std::string(focus->metaObject()->className()) + " \"" + focus->objectName().toStdString() + "\" in \""
        + focus->window()->objectName().toStdString() + "\"";
}

}  // namespace

// However the alignment palette comes or goes (F11, the View menu, the docked bars' Undock
// button, the floating palette's close box), the plan has the keys again without a click
// in it: "+" and "-" zoom and F9 shows and hides the object listing.
TEST_F(EditorWindow, TheKeysStayWithThePlanWhenTheAlignmentPaletteComesOrGoes)
{
    StartOnSample();
    CPlAlignDock& dock = *Window().LibraryPanel()->AlignDock;
    TFormAlign& palette = *Window().AlignForm();
    TFormPartsList& listing = *Window().PartsListForm();
    const auto keysReachThePlan = [&](const std::string& after) {
        QTest::qWait(300);
        pictures.emplace_back(after, Window().grab().toImage());
        const double zoom = Core().m_zoom;
        x().Key(kKeyKeypadPlus);
        EXPECT_TRUE(e2e::WaitUntil([&] { return Core().m_zoom > zoom; }, testtime::ReactionMs))
            << "\"+\" did not zoom after " << after << "; the keys go to " << KeysGoTo();
        const double zoomedIn = Core().m_zoom;
        x().Key(kKeyKeypadMinus);
        EXPECT_TRUE(e2e::WaitUntil([&] { return Core().m_zoom < zoomedIn; }, testtime::ReactionMs))
            << "\"-\" did not zoom after " << after << "; the keys go to " << KeysGoTo();
        for (bool shown : {true, false}) {
            x().Key(kKeyF9);
            EXPECT_TRUE(e2e::WaitUntil([&] { return listing.isVisible() == shown; }, testtime::ReactionMs))
                << "F9 did not " << (shown ? "show" : "hide") << " the listing after " << after << "; the keys go to "
                << KeysGoTo();
        }
    };
    const auto dockShown = [&] { return dock.IsShown() && dock.AlignToolbar1->isVisible(); };
    const auto dockHidden = [&] { return !dock.IsShown(); };
    const auto paletteShown = [&] { return palette.isVisible() && Shown(palette); };
    const auto paletteHidden = [&] { return !palette.isVisible(); };
    const auto fromTheMenu = [&] { Choose(EPlMenu::View1, EPlAction::ShowAlignmentPalette1); };
    const auto f11 = [&] { x().Key(kKeyF11); };
    const auto undock = [&] {
        for (QToolButton* button : dock.AlignToolbar3->findChildren<QToolButton*>())
            if (button->defaultAction() == dock.BtnAlignToolbarDock)
                ClickOn(*button);
    };
    const auto closeBox = [&] {
        x().Close(e2e::SWindowInfo{palette.winId(), palette.x(), palette.y(), palette.width(), palette.height()});
        ASSERT_TRUE(e2e::WaitUntil(paletteHidden, testtime::ReactionMs));
        // A window manager gives the main window the focus back once the palette has gone.
        x().Focus(e2e::SWindowInfo{Window().winId(), 0, 0, Window().width(), Window().height()});
    };
    struct SStep {
        const char* what;
        std::function<void()> act;
        std::function<bool()> done;
    };
    const std::vector<SStep> steps{
        {"F11 showed the docked bars", f11, dockShown},
        {"F11 hid the docked bars", f11, dockHidden},
        {"View > Show Alignment Palette showed the docked bars", fromTheMenu, dockShown},
        {"Undock showed the floating palette", undock, paletteShown},
        {"the floating palette's close box", closeBox, paletteHidden},
        {"F11 showed the floating palette", f11, paletteShown},
        {"F11 hid the floating palette", f11, paletteHidden},
        {"View > Show Alignment Palette showed the floating palette", fromTheMenu, paletteShown},
        {"View > Show Alignment Palette hid the floating palette", fromTheMenu, paletteHidden},
    };
    const QPoint plan = OnScreen(*Window().PlanView()->viewport(), QPoint(8, 8));
    x().Click(plan.x(), plan.y());
    keysReachThePlan("a click in the plan");
    for (const SStep& step : steps) {
        step.act();
        ASSERT_TRUE(e2e::WaitUntil(step.done, testtime::ReactionMs)) << "not so: " << step.what;
        keysReachThePlan(step.what);
    }
}

// ---- The object listing beside Explore in 3D - Setup

// Explore in 3D - Setup (Ctrl+W) takes the right dock while its mode runs. The object
// listing the user had shown, docked or floating, gives way and is not offered there (Show
// Object Listing disabled, F9 does nothing), so that nothing covers the list of viewpoints
// and its four buttons; after Accept the listing is back as the user had it.
TEST_F(EditorWindow, TheObjectListingGivesWayToTheViewpointsSetUpAndComesBackAfterIt)
{
    for (const bool docked : {true, false}) {
        SCOPED_TRACE(docked ? "a docked listing" : "a floating listing");
        const std::string project = work + "/sample.mvp";
        apptest::CopyFile(apptest::SampleProject(), project);
        CPlOptions settings = apptest::UsualSettings();
        settings.PartListingDocked = docked;
        Start(settings, {QString::fromStdString(project)});
        TFormPartsList& listing = *Window().PartsListForm();
        x().Key(kKeyF9);
        ASSERT_TRUE(e2e::WaitUntil([&] { return listing.isVisible(); }, testtime::ReactionMs)) << "F9 showed nothing";
        ASSERT_EQ(listing.IsDockedRight(), docked);
        pictures.emplace_back(std::string(docked ? "docked" : "floating") + " listing", Window().grab().toImage());
        x().Focus(e2e::SWindowInfo{Window().winId(), 0, 0, Window().width(), Window().height()});
        QTest::qWait(300);

        x().Chord(e2e::KeyControl, 'w');
        ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() == Core().m_viewpointsEditor.get(); },
                                   testtime::ReactionMs))
            << "Ctrl+W started no viewpoints mode";
        TForm3DSetup& setup = *Window().Explore3DSetupForm();
        ASSERT_TRUE(e2e::WaitUntil([&] { return setup.isVisible() && Shown(*setup.window()); }, testtime::ReactionMs));
        QTest::qWait(300);
        // Each part of the viewpoint list shows and takes the clicks at its middle.
        const auto uncovered = [&](const std::string& when) {
            for (QWidget* part :
                 std::initializer_list<QWidget*>{setup.LbList, setup.LsCoords, setup.BtnItemAdd, setup.BtnItemRemove,
                                                 setup.BtnItemUp, setup.BtnItemDown}) {
                const QWidget* under = QApplication::widgetAt(OnScreen(*part, part->rect().center()));
                EXPECT_TRUE(part->isVisible() && under != nullptr && (under == part || part->isAncestorOf(under)))
                    << part->objectName().toStdString() << " " << when << ": under its middle is "
                    << (under != nullptr
                            ? under->metaObject()->className() + std::string(" ") + under->objectName().toStdString()
                            : std::string("nothing"));
            }
        };
        pictures.emplace_back(std::string(docked ? "docked" : "floating") + " set-up", Window().grab().toImage());
        EXPECT_FALSE(listing.isVisible()) << "the listing shows beside the set-up";
        uncovered("in the set-up");
        EXPECT_FALSE(Window().Action(EPlAction::ShowObjectListing1)->isEnabled())
            << "Show Object Listing is offered in the set-up";
        x().Key(kKeyF9);
        QTest::qWait(500);
        pictures.emplace_back(std::string(docked ? "docked" : "floating") + " after F9", Window().grab().toImage());
        EXPECT_FALSE(listing.isVisible()) << "F9 showed the listing in the set-up";
        uncovered("after F9");

        Press(EPlAction::ToolButtonPageLayoutAccept);
        ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() == nullptr; }, testtime::ReactionMs));
        EXPECT_TRUE(e2e::WaitUntil([&] { return listing.isVisible(); }, testtime::ReactionMs))
            << "the listing the user had shown stays hidden after Accept";
        EXPECT_EQ(listing.IsDockedRight(), docked);
        EXPECT_TRUE(listing.isEnabled() && listing.PartView->isEnabled()) << "the listing takes no input after Accept";
        EXPECT_TRUE(Window().Action(EPlAction::ShowObjectListing1)->isEnabled());
        pictures.emplace_back(std::string(docked ? "docked" : "floating") + " accepted", Window().grab().toImage());
        Close();
    }
}

// ---- The library panel's language

namespace {

constexpr int kGerman = 0x407;
constexpr int kEnglishId = 0x409;

// A program folder of the test's own: the shipped one with a German language file beside
// the English one, so that the program reads it at its start.
std::string ProgramFolderWithGerman(const std::string& work)
{
    const std::filesystem::path shipped(WideToUtf8(GetProgramFolder()).CStr());
    const std::string folder = work + "/program";
    std::filesystem::create_directories(folder + "/Language");
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "Language")
            std::filesystem::create_symlink(entry.path(), folder + "/" + entry.path().filename().string());
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "Language"))
        std::filesystem::copy_file(entry.path(), folder + "/Language/" + entry.path().filename().string());
    std::ofstream(folder + "/Language/mva_de.lng", std::ios::binary)
        << "\xEF\xBB\xBF[Main]\r\nEncoding=utf-8\r\nLanguage=Deutsch\r\nLanguageID=0x407;de\r\n"
           "[Library]\r\nItem14=Tueren und Fenster\r\nItem195=Drehtuer\r\n";
    return folder;
}

}  // namespace

// The library panel speaks the language of the program: a page left open in an earlier run
// shows its header and its objects' captions in German when the program starts in German,
// and in English again once Configure > Language chose English.
TEST_F(EditorWindow, TheLibraryPanelSpeaksTheLanguageOfTheStartAndOfTheLanguageDialog)
{
    const CPlStringW shipped = GetProgramFolder();
    struct SRestore {
        CPlStringW folder;
        ~SRestore() { SetProgramFolder(folder); }
    } restore{shipped};
    SetProgramFolder(Utf8ToWide(CPlStringA(ProgramFolderWithGerman(work).c_str())));
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);
    CPlLibraryPanel* panel = nullptr;
    const auto captions = [&] {
        std::string all;
        for (int i = 0; i < panel->LibView->count(); ++i)
            all += "\"" + panel->LibView->item(i)->text().toStdString() + "\" ";
        return all;
    };
    const auto header = [&] { return panel->LbHomeLibSelect->text().toStdString(); };

    // An English run leaves the doors' page open.
    Start(project);
    panel = Window().LibraryPanel();
    QLabel* doors = LibraryLink(QStringLiteral("Doors and Windows"));
    ASSERT_NE(doors, nullptr);
    ClickOn(*doors);
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return captions().find("\"Swing door\"") != std::string::npos; }, testtime::ReactionMs))
        << captions();
    const int page = CPlOptions::GetInstance()->LastLibraryPage;
    Close();

    CPlOptions settings = apptest::UsualSettings();
    settings.Language = kGerman;
    settings.LastLibraryPage = page;
    Start(settings, {QString::fromStdString(project)});
    panel = Window().LibraryPanel();
    QTest::qWait(500);
    pictures.emplace_back("started in German", Window().grab().toImage());
    ASSERT_EQ(CPlLocalize::GetInstance()->GetLanguageId(), kGerman);
    EXPECT_EQ(header(), "Tueren und Fenster");
    EXPECT_NE(captions().find("\"Drehtuer\""), std::string::npos) << captions();
    EXPECT_EQ(captions().find("Swing door"), std::string::npos) << captions();

    bool chosen = false;
    WhenModal<TFormLang>([&](TFormLang& form) {
        for (int row = 0; row < form.LsLang->count(); ++row) {
            QListWidgetItem* item = form.LsLang->item(row);
            if (item->data(Qt::UserRole).toInt() != kEnglishId)
                continue;
            form.LsLang->scrollToItem(item);
            const QPoint at = OnScreen(*form.LsLang->viewport(), form.LsLang->visualItemRect(item).center());
            x().Click(at.x(), at.y());
        }
        QTest::qWait(200);
        ClickOn(*form.BtnOK);
        chosen = true;
    });
    Choose(EPlMenu::Configure1, EPlAction::Language1);
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return chosen && QApplication::activeModalWidget() == nullptr; }, testtime::ReactionMs));
    ASSERT_EQ(CPlLocalize::GetInstance()->GetLanguageId(), kEnglishId);
    QTest::qWait(300);
    pictures.emplace_back("English chosen", Window().grab().toImage());
    EXPECT_EQ(header(), "Doors and Windows");
    // Renewed captions carry their sizes.
    EXPECT_NE(captions().find("\"Swing door;"), std::string::npos) << captions();
    EXPECT_EQ(captions().find("Drehtuer"), std::string::npos) << captions();
}

// ---- The program's own pictures in Explore in 3D - Setup and Transformations

namespace {

// Whether the icon shows the picture at the size a tool button shows it.
bool SamePicture(const QIcon& shown, const QIcon& picture)
{
    const QSize size(24, 24);
    return shown.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32)
        == picture.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// The set-up's four list buttons (Ctrl+W) show the program's layer pictures for adding,
// removing and moving up and down, not the desktop theme's icons; Project > Transformations
// shows a picture of what Flip and of what Mirror does beside each button.
TEST_F(EditorWindow, ExploreSetUpAndTransformationsShowTheProgramsPictures)
{
    StartOnSample();
    x().Chord(e2e::KeyControl, 'w');
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return Core().ActiveEditor() == Core().m_viewpointsEditor.get(); }, testtime::ReactionMs));
    TForm3DSetup& setup = *Window().Explore3DSetupForm();
    ASSERT_TRUE(e2e::WaitUntil([&] { return setup.isVisible() && Shown(*setup.window()); }, testtime::ReactionMs));
    QTest::qWait(300);
    pictures.emplace_back("set-up", setup.grab().toImage());
    const std::pair<QToolButton*, EPlLayerImage> buttons[] = {{setup.BtnItemAdd, EPlLayerImage::Add},
                                                              {setup.BtnItemRemove, EPlLayerImage::Remove},
                                                              {setup.BtnItemUp, EPlLayerImage::MoveUp},
                                                              {setup.BtnItemDown, EPlLayerImage::MoveDown}};
    for (const auto& [button, picture] : buttons) {
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        EXPECT_TRUE(SamePicture(button->icon(), LayerImage(picture)))
            << button->objectName().toStdString() << " shows another picture than the program's own";
    }
    Press(EPlAction::ToolButtonPageLayoutAccept);
    ASSERT_TRUE(e2e::WaitUntil([&] { return Core().ActiveEditor() == nullptr; }, testtime::ReactionMs));

    bool seen = false;
    WhenModal<TFormTransform>([&](TFormTransform& form) {
        seen = true;
        pictures.emplace_back("transformations", form.grab().toImage());
        const std::pair<const char*, QPushButton*> rows[] = {{"Image1", form.BtnFlip}, {"Image2", form.BtnMirror}};
        for (const auto& [name, button] : rows) {
            const QLabel* image = form.BoxFlip->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(image, nullptr) << "no picture beside " << button->text().toStdString();
            EXPECT_TRUE(image->isVisible()) << name;
            const QRect picture(image->mapTo(&form, QPoint(0, 0)), image->size());
            const QRect pressed(button->mapTo(&form, QPoint(0, 0)), button->size());
            EXPECT_TRUE(picture.right() < pressed.left() && picture.bottom() > pressed.top()
                        && picture.top() < pressed.bottom())
                << name << " is not beside " << button->text().toStdString();
        }
        const QLabel* flip = form.BoxFlip->findChild<QLabel*>(QStringLiteral("Image1"));
        const QLabel* mirror = form.BoxFlip->findChild<QLabel*>(QStringLiteral("Image2"));
        ASSERT_TRUE(flip != nullptr && mirror != nullptr);
        EXPECT_TRUE(SamePicture(QIcon(flip->pixmap()), ButtonPicture(EPlButtonPicture::Flip)));
        EXPECT_TRUE(SamePicture(QIcon(mirror->pixmap()), ButtonPicture(EPlButtonPicture::Mirror)));
        ClickOn(*form.BtnClose);
    });
    Choose(EPlMenu::Project1, EPlAction::Transformations1);
    EXPECT_TRUE(
        e2e::WaitUntil([&] { return seen && QApplication::activeModalWidget() == nullptr; }, testtime::ReactionMs))
        << "Transformations did not show or close";
}
