#include "app_test_support.h"
#include "tests/test_time.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLineEdit>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

#include "dialogs/form_controls.h"
#include "editors/editor_installation.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/plan_view.h"
#include "core/application_core.h"
#include "project/floor.h"
#include "platform/key_store.h"
#include "platform/monotonic_clock.h"

namespace apptest {

namespace {

// Before anything asks for a folder: every test of this program sees the same private home.
std::string MakeHome()
{
    char pattern[] = "/tmp/mirvale-app-tests-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    std::string home = made != nullptr ? made : "/tmp";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    return home;
}

const std::string g_home = MakeHome();

// The editors the window installs. The core is one per process and makes its editors once,
// when it is first asked for, by a window or by any test before it: installed at load, every
// test gets the same core whatever the order the tests run in.
[[maybe_unused]] const bool g_editorsInstalled = [] {
    InstallEditors();
    return true;
}();

}  // namespace

const std::string& TestHome()
{
    return g_home;
}

CPlStringW SampleProject()
{
    const QString path = QDir::cleanPath(QStringLiteral(MIRVALE_TEST_DATA_DIR "/../../data/projects/sample.mvp"));
    return CPlStringW(path.toStdU16String());
}

std::string NewFolder(const std::string& name)
{
    const std::string folder = g_home + "/" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void CopyFile(const CPlStringW& from, const std::string& to)
{
    std::filesystem::copy_file(QString::fromStdU16String(from).toStdString(), to,
                               std::filesystem::copy_options::overwrite_existing);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::set<std::string> PageIds(const std::string& path)
{
    const std::string text = ReadAll(path);
    static const std::regex id(R"re(\sid="([^"]+)")re");
    std::set<std::string> ids;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1].str());
    return ids;
}

std::unique_ptr<CStartedWindow> StartWindow(const CPlOptions& settings, const QStringList& arguments, bool show,
                                            int benchmarkResult)
{
    return StartWindowPrepared(settings, arguments, show,
                               [benchmarkResult](CStartedWindow& state) { state.benchmarkResult = benchmarkResult; });
}

std::unique_ptr<CStartedWindow> StartWindowPrepared(const CPlOptions& settings, const QStringList& arguments, bool show,
                                                    const std::function<void(CStartedWindow&)>& prepare)
{
    // Each window starts from an empty key holding only these settings.
    std::filesystem::remove_all(g_home + "/config");
    settings.Save();
    *CPlOptions::GetInstance() = CPlOptions();
    CPlAppCore::Instance()->m_projectFileName.clear();

    auto started = std::make_unique<CStartedWindow>();
    CStartedWindow* state = started.get();
    if (prepare)
        prepare(*state);
    SPlStartHooks hooks;
    hooks.measureDrawingSpeed = [state] {
        ++state->benchmarkRuns;
        return state->benchmarkResult;
    };
    hooks.tickCount = [state] { return state->clock ? state->clock() : platform::MillisecondsSinceBoot(); };
    hooks.dayNumber = [state] { return state->today ? state->today() : TodayDayNumber(); };
    hooks.currentDateTime = [state] { return state->now ? state->now() : QDateTime::currentDateTime(); };
    hooks.chooseFile = [state](bool, const CPlStringW&, const CPlStringW&) { return state->chosen; };
    hooks.answerMessageBox = [state](const CPlStringW& text, const CPlStringW& caption, int flags) {
        state->boxes.push_back({text, caption, flags});
        return state->answer;
    };
    started->window = std::make_unique<TForm1>(arguments, hooks);
    if (show) {
        started->window->resize(900, 700);
        started->window->show();
        // Callers check the state they need; a slow start shows there.
        (void)QTest::qWaitFor([&] { return started->window->StartUpFinished(); }, testtime::Scaled(2000));
    }
    return started;
}

QPoint PlanViewPixel(const TForm1& window, double x, double y)
{
    const CPlPlanView& view = *window.PlanView();
    const CPlAppCore& core = window.Core();
    const double px = x * core.m_zoom + core.m_originPx[0] - view.ScrollX() + view.PlanOffsetX();
    const double py = y * core.m_zoom + core.m_originPx[1] - view.ScrollY() + view.PlanOffsetY();
    return QPoint(static_cast<int>(px), static_cast<int>(py));
}

QString FindTool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString ToolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(testtime::Scaled(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::unique_ptr<CStartedWindow> StartWindowOnSample()
{
    auto run = StartWindow(UsualSettings(), {}, true);
    CPlAppCore& core = run->window->Core();
    run->answer = 2;  // Yes
    for (int i = 0; i < 6 && core.ActiveEditor() != nullptr; ++i)
        core.LeaveSpecialEditor(true);
    run->answer = 3;
    EXPECT_TRUE(run->window->OpenProjectFile(SampleProject(), false));
    core.m_mouseMode = kPlMouseModeNormal;
    run->window->activateWindow();
    return run;
}

namespace {

QString DescribeControl(const QWidget* widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    return QStringLiteral("%1 %2 \"%3\" at %4,%5 %6x%7")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text.left(40))
        .arg(widget->x())
        .arg(widget->y())
        .arg(widget->width())
        .arg(widget->height());
}

// Qt's composite controls lay out their own insides.
bool OwnsItsInsides(const QWidget* widget)
{
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr
        || qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr
        || qobject_cast<const QTabBar*>(widget) != nullptr || qobject_cast<const QToolBar*>(widget) != nullptr
        || qobject_cast<const QMenuBar*>(widget) != nullptr || qobject_cast<const QStatusBar*>(widget) != nullptr;
}

void CollectLayoutFaults(const QWidget* parent, const QWidget* form, QStringList& faults)
{
    std::vector<const QWidget*> shown;
    for (const QObject* object : parent->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        // A control of no size shows nothing, nor one wholly outside its parent (a form cut
        // short before it).
        if (child == nullptr || child->isWindow() || !child->isVisibleTo(form) || child->size().isEmpty()
            || !child->geometry().intersects(parent->rect()))
            continue;
        // A background filling its parent lies under the controls by design, and the
        // size grip sits over the corner of any window.
        if (!child->geometry().contains(parent->rect()) && qobject_cast<const QSizeGrip*>(child) == nullptr)
            shown.push_back(child);
        const QSize need = TextNeed(child);
        if (need.width() > child->width() || need.height() > child->height())
            faults << QStringLiteral("clipped: %1 needs %2x%3")
                          .arg(DescribeControl(child))
                          .arg(need.width())
                          .arg(need.height());
        // A tool bar of a fixed size shows every button it has: none is pushed into the
        // extension menu of a bar too small for it (a bar that follows its form's size
        // offers that menu by design).
        if (const auto* bar = qobject_cast<const QToolBar*>(child);
            bar != nullptr && bar->minimumSize() == bar->maximumSize())
            for (QAction* action : bar->actions())
                if (const QWidget* button = bar->widgetForAction(action);
                    action->isVisible() && !action->isSeparator() && button != nullptr && !button->isVisibleTo(form))
                    faults << QStringLiteral("hidden in the tool bar %1: %2")
                                  .arg(bar->objectName(), DescribeControl(button));
        if (!parent->rect().contains(child->geometry()))
            faults << QStringLiteral("out of %1 (%2x%3): %4")
                          .arg(parent->objectName())
                          .arg(parent->width())
                          .arg(parent->height())
                          .arg(DescribeControl(child));
        if (!OwnsItsInsides(child))
            CollectLayoutFaults(child, form, faults);
    }
    // A picture without text under a control it holds whole is its backdrop.
    auto backdrop = [](const QWidget* under, const QWidget* over) {
        return TextNeed(under).isEmpty() && qobject_cast<const QLabel*>(under) != nullptr
            && under->geometry().contains(over->geometry());
    };
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()) && !backdrop(shown[i], shown[j]))
                faults
                    << QStringLiteral("overlap: %1 and %2").arg(DescribeControl(shown[i]), DescribeControl(shown[j]));
}

}  // namespace

QStringList LayoutFaults(const QWidget* form)
{
    QStringList faults;
    CollectLayoutFaults(form, form, faults);
    return faults;
}

void CObjectWindowTest::SetUp()
{
    run = StartWindow(UsualSettings(), {}, true);
    core = &run->window->Core();
}

CPlPart& CObjectWindowTest::AddObject(EPlPartType type, double x, double y)
{
    CPlFloor& floor = core->CurrentFloor();
    floor.AddPart(&index, true);
    CPlPart& part = floor.Parts[index];
    part.Type = type;
    part.PosX = x;
    part.PosY = y;
    part.Present = true;
    return part;
}

CPlPart& CObjectWindowTest::Part()
{
    return core->CurrentFloor().Parts[index];
}

void ForEachFormState(QWidget& form, const std::function<void(int state, int count)>& check)
{
    auto* declared = dynamic_cast<IPlFormStates*>(&form);
    if (declared == nullptr) {
        check(0, 1);
        return;
    }
    const int count = declared->FormStateCount();
    for (int state = 0; state < count; ++state) {
        declared->ShowFormState(state);
        QApplication::processEvents();
        check(state, count);
    }
    declared->ShowFormState(0);
}

std::vector<QLineEdit*> OfferedEdits(QDialog& form)
{
    std::vector<QLineEdit*> edits;
    for (QLineEdit* edit : form.findChildren<QLineEdit*>())
        if (edit->isVisibleTo(&form) && edit->isEnabled() && !edit->isReadOnly() && edit->window() == &form)
            edits.push_back(edit);
    return edits;
}

namespace {

bool Offered(const QAbstractButton* button, const QDialog& form)
{
    return button != nullptr && button->isVisibleTo(&form) && button->isEnabled();
}

}  // namespace

QAbstractButton* AcceptingButton(QDialog& form, QLineEdit& field)
{
    for (QDialogButtonBox* row : form.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* ok = row->button(QDialogButtonBox::Ok); Offered(ok, form))
            return ok;
    for (const char* name : {"BtnOK", "BtnNext"})
        if (auto* ok = form.findChild<QPushButton*>(QString::fromLatin1(name)); Offered(ok, form))
            return ok;
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->isDefault() && Offered(button, form))
            return button;
    for (QWidget* w = field.parentWidget(); w != nullptr && w != &form; w = w->parentWidget())
        if (qobject_cast<QGroupBox*>(w) != nullptr)
            for (QPushButton* button : w->findChildren<QPushButton*>())
                if (Offered(button, form))
                    return button;
    return nullptr;
}

CShownForm::CShownForm(QWidget& form)
{
    for (QWidget* w = &form; w != nullptr && !w->isVisible(); w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->show();
        m_shown.push_back(w);
    }
    QApplication::processEvents();
}

CShownForm::~CShownForm()
{
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it)
        (*it)->hide();
}

}  // namespace apptest
