#pragma once
// Shared by the main-window tests: a private home for the settings and data folders, and
// a main window started on chosen settings with its boxes and file dialogs answered.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QDateTime>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "objects/part.h"
#include "foundation/options.h"
#include "objects/part_types.h"
#include "tests/app/usual_settings.h"

namespace apptest {

// The temporary home of this test run ($HOME and the XDG folders point into it).
const std::string& TestHome();

// The sample project of the source tree.
CPlStringW SampleProject();
// A fresh folder under the test home.
std::string NewFolder(const std::string& name);
void CopyFile(const CPlStringW& from, const std::string& to);
std::string ReadAll(const std::string& path);
// The ids of the elements of a web page: the anchors an address can name.
std::set<std::string> PageIds(const std::string& path);

struct SBox {
    CPlStringW text;
    CPlStringW caption;
    int flags = 0;
};

// A started main window whose message boxes are recorded (and answered with `answer`)
// and whose file dialogs answer `chosen` (empty: cancelled).
struct CStartedWindow {
    std::unique_ptr<TForm1> window;
    std::vector<SBox> boxes;
    int answer = 3;  // No
    CPlStringW chosen;
    int benchmarkRuns = 0;
    int benchmarkResult = 100000;
    // The window's clock while set: its tick count and day number.
    std::function<uint32_t()> clock;
    std::function<int()> today;
    // The window's local date and time while set.
    std::function<QDateTime()> now;
};

// Writes the settings to the user's key, then starts a window on the arguments; shown
// and past its start timer when `show` is set.
std::unique_ptr<CStartedWindow> StartWindow(const CPlOptions& settings, const QStringList& arguments, bool show,
                                            int benchmarkResult = 100000);

// The same, with the record prepared (answers, clock) before the window is made.
std::unique_ptr<CStartedWindow> StartWindowPrepared(const CPlOptions& settings, const QStringList& arguments, bool show,
                                                    const std::function<void(CStartedWindow&)>& prepare);

// What is wrong with the layout of a shown form, one line each: a label, button, check box
// or group title smaller than its text, a control reaching out of the one that holds it,
// and two visible controls on top of each other (a background filling its parent and the
// size grip aside).
QStringList LayoutFaults(const QWidget* form);

// The plan view's pixel (of its viewport) that shows the point of the plan.
QPoint PlanViewPixel(const TForm1& window, double x, double y);

// The program of that name on the search path; empty when there is none.
QString FindTool(const char* name);
// What the program writes to its standard output, run to its end (within the test's bound).
QString ToolOutput(const QString& tool, const QStringList& arguments);

// A shown window with the usual settings on the sample project, no special mode left
// running from an earlier test (the core outlives the windows), the normal mouse mode.
std::unique_ptr<CStartedWindow> StartWindowOnSample();

// A test on the started sample window, with its window and core at hand.
class CSampleWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = StartWindowOnSample();
        window = run->window.get();
        core = &window->Core();
    }

    std::unique_ptr<CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
};

// A shown window with the usual settings on a new project, for the journeys through an
// object's dialogs: AddObject puts a present object of the type on the current floor.
class CObjectWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    CPlPart& AddObject(EPlPartType type, double x, double y);
    CPlPart& Part();

    std::unique_ptr<CStartedWindow> run;
    CPlAppCore* core = nullptr;
    int index = 0;
};

// The number fields a user can type into in the form as it is now: its shown, enabled
// and writable edits.
std::vector<QLineEdit*> OfferedEdits(QDialog& form);
// The button that takes what the field holds: the form's OK (its button row's, the one
// named so or a wizard's Next, or the default button), else the button of the field's
// own group.
QAbstractButton* AcceptingButton(QDialog& form, QLineEdit& field);
// A form of the window's list shown as the window shows it (a panel with the docks that
// hold it) while this lives, and hidden again after.
class CShownForm {
public:
    explicit CShownForm(QWidget& form);
    ~CShownForm();
    CShownForm(const CShownForm&) = delete;
    CShownForm& operator=(const CShownForm&) = delete;

private:
    std::vector<QWidget*> m_shown;
};

// Calls `check` with the form in each state it declares (IPlFormStates) and its number,
// once with 0 for a form without; the form is left in its first state.
void ForEachFormState(QWidget& form, const std::function<void(int state, int count)>& check);

}  // namespace apptest
