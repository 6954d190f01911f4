// Every button a user can press in every form, dialog and panel of the main window's own
// list does something: a handler of its own listens to its click (or press, release or
// toggle), to its button group, to its dialog button box by its role, to the action it
// stands for, or it opens a menu. A check box, radio button or speed button of an
// exclusive group in a dialog is a state the dialog reads when it is accepted, and needs
// no handler of its own; anywhere else it must act on its click, but for the few named
// below with their reasons. Every Help button opens the help page at its topic. The
// buttons come from the forms themselves, in every state they declare, so that a new one
// is checked at once.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/align_form.h"
#include "app/help_topics.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "dialogs/print_form.h"
#include "foundation/code_page.h"

namespace {

// Whether anything listens to a signal: QObject tells its own kind only.
class CListened : public QObject {
public:
    template <class Signal> static bool To(const QObject& sender, Signal signal)
    {
        bool (QObject::*connected)(const QMetaMethod&) const = &CListened::isSignalConnected;
        return (sender.*connected)(QMetaMethod::fromSignal(signal));
    }
    template <class Signal> static int Count(const QObject& sender, Signal signal)
    {
        int (QObject::*receivers)(const char*) const = &CListened::receivers;
        const QByteArray signature =
            QByteArray::number(QSIGNAL_CODE) + QMetaMethod::fromSignal(signal).methodSignature();
        return (sender.*receivers)(signature.constData());
    }
};

// What Qt itself connects to a button of that kind (a tool button listens to its own
// press and release, a box to its members' clicks), counted on a fresh one, so that only
// the form's own handlers count.
struct SButtonSignals {
    int clicked = 0, pressed = 0, released = 0, toggled = 0;
};

SButtonSignals CountsOf(const QAbstractButton& button)
{
    return {CListened::Count(button, &QAbstractButton::clicked), CListened::Count(button, &QAbstractButton::pressed),
            CListened::Count(button, &QAbstractButton::released), CListened::Count(button, &QAbstractButton::toggled)};
}

template <class Button> SButtonSignals QtsOwn(bool inBox)
{
    QWidget holder;
    auto* button = new Button(&holder);
    if (inBox) {
        auto* box = new QDialogButtonBox(&holder);
        box->addButton(button, QDialogButtonBox::AcceptRole);
    }
    return CountsOf(*button);
}

SButtonSignals QtsOwnSignals(const QAbstractButton& button, bool inBox)
{
    if (qobject_cast<const QToolButton*>(&button) != nullptr)
        return QtsOwn<QToolButton>(inBox);
    if (qobject_cast<const QCheckBox*>(&button) != nullptr)
        return QtsOwn<QCheckBox>(inBox);
    if (qobject_cast<const QRadioButton*>(&button) != nullptr)
        return QtsOwn<QRadioButton>(inBox);
    return QtsOwn<QPushButton>(inBox);
}

bool HasOwnHandler(const QAbstractButton& button, bool inBox)
{
    const SButtonSignals qts = QtsOwnSignals(button, inBox);
    const SButtonSignals now = CountsOf(button);
    return now.clicked > qts.clicked || now.pressed > qts.pressed || now.released > qts.released
        || now.toggled > qts.toggled;
}

bool GroupListens(const QButtonGroup& group)
{
    return CListened::To(group, &QButtonGroup::buttonClicked) || CListened::To(group, &QButtonGroup::buttonPressed)
        || CListened::To(group, &QButtonGroup::buttonReleased) || CListened::To(group, &QButtonGroup::buttonToggled)
        || CListened::To(group, &QButtonGroup::idClicked) || CListened::To(group, &QButtonGroup::idPressed)
        || CListened::To(group, &QButtonGroup::idReleased) || CListened::To(group, &QButtonGroup::idToggled);
}

// The box's signal for the member's role.
bool BoxListens(const QDialogButtonBox& box, const QAbstractButton& button)
{
    if (CListened::To(box, &QDialogButtonBox::clicked))
        return true;
    switch (box.buttonRole(const_cast<QAbstractButton*>(&button))) {
    case QDialogButtonBox::AcceptRole:
    case QDialogButtonBox::YesRole: return CListened::To(box, &QDialogButtonBox::accepted);
    case QDialogButtonBox::RejectRole:
    case QDialogButtonBox::NoRole: return CListened::To(box, &QDialogButtonBox::rejected);
    case QDialogButtonBox::HelpRole: return CListened::To(box, &QDialogButtonBox::helpRequested);
    default: return false;
    }
}

// An action listened to beyond what Qt connects to it: each tool button, menu and menu
// bar that shows it, and its group, listen to its trigger.
bool ActionListens(const QAction& action)
{
    int qts = action.actionGroup() != nullptr ? 1 : 0;
    for (const QObject* shower : action.associatedObjects())
        if (qobject_cast<const QToolButton*>(shower) != nullptr || qobject_cast<const QMenu*>(shower) != nullptr
            || qobject_cast<const QMenuBar*>(shower) != nullptr)
            ++qts;
    return CListened::Count(action, &QAction::triggered) > qts || CListened::Count(action, &QAction::toggled) > 0;
}

const QDialogButtonBox* BoxOf(const QAbstractButton& button)
{
    for (const QObject* up = button.parent(); up != nullptr; up = up->parent())
        if (const auto* box = qobject_cast<const QDialogButtonBox*>(up))
            return box->buttons().contains(const_cast<QAbstractButton*>(&button)) ? box : nullptr;
    return nullptr;
}

bool Acts(const QAbstractButton& button)
{
    const QDialogButtonBox* box = BoxOf(button);
    if (HasOwnHandler(button, box != nullptr))
        return true;
    if (box != nullptr && BoxListens(*box, button))
        return true;
    if (button.group() != nullptr && GroupListens(*button.group()))
        return true;
    if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
        if (tool->defaultAction() != nullptr && ActionListens(*tool->defaultAction()))
            return true;
        if (tool->menu() != nullptr && !tool->menu()->isEmpty())
            return true;
    }
    if (const auto* push = qobject_cast<const QPushButton*>(&button))
        if (push->menu() != nullptr && !push->menu()->isEmpty())
            return true;
    return false;
}

// A state a dialog reads when it is accepted: a check box, a radio button or a speed
// button of an exclusive group, in a dialog.
bool IsReadState(const QAbstractButton& button, const QWidget& form)
{
    const bool exclusive =
        button.isCheckable() && (button.autoExclusive() || (button.group() != nullptr && button.group()->exclusive()));
    const bool holder = qobject_cast<const QCheckBox*>(&button) != nullptr
        || qobject_cast<const QRadioButton*>(&button) != nullptr || exclusive;
    return holder && qobject_cast<const QDialog*>(&form) != nullptr;
}

// The buttons of the form itself: not those of Qt's own parts (named "qt_..."), nor those
// of a window of their own inside it.
bool IsFormsOwn(const QAbstractButton& button, const QWidget& form)
{
    if (button.objectName().startsWith(QLatin1String("qt_")))
        return false;
    for (const QWidget* up = &button; up != nullptr && up != &form; up = up->parentWidget())
        if (up->isWindow())
            return false;
    return true;
}

std::string NameOf(const QAbstractButton& button)
{
    QString name = button.objectName();
    if (name.isEmpty())
        name = button.text().remove(QLatin1Char('&'));
    if (name.isEmpty())
        name = QString::fromLatin1(button.metaObject()->className());
    return name.toStdString();
}

// The buttons of every listed form, in every state it declares, by "form/button", each
// with whether it acts.
std::map<std::string, bool> ButtonsOfEveryForm(TForm1& window)
{
    std::map<std::string, bool> buttons;
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        QWidget* form = entry.make(window);
        if (form == nullptr) {
            ADD_FAILURE() << entry.name << ": the window made no form";
            continue;
        }
        apptest::ForEachFormState(*form, [&](int, int) {
            for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
                if (IsFormsOwn(*button, *form)) {
                    const bool acts = IsReadState(*button, *form) || Acts(*button);
                    bool& known =
                        buttons.try_emplace(std::string(entry.name) + "/" + NameOf(*button), true).first->second;
                    known = known && acts;
                }
        });
    }
    return buttons;
}

std::set<std::string> DeadButtons(TForm1& window)
{
    std::set<std::string> dead;
    for (const auto& [name, acts] : ButtonsOfEveryForm(window))
        if (!acts)
            dead.insert(name);
    return dead;
}

// The buttons that rightly have no handler of their own, each with its reason.
const std::map<std::string, const char*> kWithoutHandler = {
    {"Form3DSetup/ChkRotate3dViewDown", "the set-up window stores it with its other options when it hides"},
    {"Form3DView/Capture", "no browser control exists on this desktop, so there is nothing to capture: disabled"},
};

TEST(EveryFormButtons, EveryButtonOfEveryFormRunsAHandler)
{
    auto run = apptest::StartWindowOnSample();
    const std::map<std::string, bool> buttons = ButtonsOfEveryForm(*run->window);
    ASSERT_FALSE(buttons.empty());
    std::string dead;
    for (const auto& [name, acts] : buttons)
        if (!acts && kWithoutHandler.count(name) == 0)
            dead += "\n  " + name;
    EXPECT_EQ(dead, "") << "buttons without a handler:";
    for (const auto& [name, reason] : kWithoutHandler) {
        const auto found = buttons.find(name);
        if (found == buttons.end())
            ADD_FAILURE() << name << " (" << reason << ") is no button of the forms: take it off the list";
        else
            EXPECT_FALSE(found->second) << name << " has a handler now: take it off the list";
    }
}

TEST(EveryFormButtons, AButtonPlantedWithoutHandlerIsFound)
{
    auto run = apptest::StartWindowOnSample();
    TForm1& window = *run->window;
    QWidget* dialog = window.PrintForm();
    QWidget* panel = window.AlignForm();
    auto plant = [](QAbstractButton* button, const char* name) { button->setObjectName(QLatin1String(name)); };
    plant(new QPushButton(dialog), "PlantedPush");
    plant(new QToolButton(dialog), "PlantedTool");
    plant(new QCheckBox(panel), "PlantedPanelCheck");
    auto* handled = new QPushButton(dialog);
    plant(handled, "PlantedHandled");
    QObject::connect(handled, &QPushButton::clicked, dialog, [] {});
    plant(new QCheckBox(dialog), "PlantedDialogCheck");
    auto* box = new QDialogButtonBox(dialog);
    plant(box->addButton(QDialogButtonBox::Ok), "PlantedBoxOk");
    plant(box->addButton(QDialogButtonBox::Cancel), "PlantedBoxCancel");
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, [] {});
    auto* acting = new QToolButton(panel);
    plant(acting, "PlantedActionButton");
    acting->setDefaultAction(new QAction(QStringLiteral("Planted"), acting));
    auto* menuButton = new QToolButton(panel);
    plant(menuButton, "PlantedMenuButton");
    menuButton->setMenu(new QMenu(menuButton));
    menuButton->menu()->addAction(QStringLiteral("Planted item"), [] {});

    const std::set<std::string> dead = DeadButtons(window);
    for (const char* name : {"FormPrint/PlantedPush", "FormPrint/PlantedTool", "FormAlign/PlantedPanelCheck",
                             "FormPrint/PlantedBoxOk", "FormAlign/PlantedActionButton"})
        EXPECT_EQ(dead.count(name), 1u) << name << " is not found";
    for (const char* name : {"FormPrint/PlantedHandled", "FormPrint/PlantedDialogCheck", "FormPrint/PlantedBoxCancel",
                             "FormAlign/PlantedMenuButton"})
        EXPECT_EQ(dead.count(name), 0u) << name << " acts";
}

// The topic F1 asks for on the button: the nearest that the button or a widget holding it
// carries, else the form's.
int HelpContextOf(const QWidget& button, const QWidget& form, const TForm1& window)
{
    for (const QWidget* at = &button; at != nullptr; at = at == &form ? nullptr : at->parentWidget()) {
        bool isNumber = false;
        const int context = at->property("HelpContext").toInt(&isNumber);
        if (isNumber)
            return context;
    }
    return window.HelpContextOf(&form);
}

// The Help button of every form opens the help page, at the form's topic when it has one:
// the request F1 makes in the form.
TEST(EveryFormButtons, EveryHelpButtonOpensTheHelpPage)
{
    auto run = apptest::StartWindowOnSample();
    TForm1& window = *run->window;
    std::vector<std::string> started;
    window.startProcess = [&](const std::vector<CPlStringW>& arguments) {
        started.push_back(arguments.size() == 2 ? WideToUtf8(arguments[1]) : "(not the browser)");
        return true;
    };
    window.associatedProgram = [](const CPlStringW&, const std::string& url, const std::string&) {
        return std::vector<std::string>{"/opt/browser", url};
    };
    const std::string page = "file://" + WideToUtf8(window.Core().m_programFolder) + "Mirval.html";
    int helpButtons = 0;
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        QWidget* form = entry.make(window);
        ASSERT_NE(form, nullptr) << entry.name;
        std::set<QAbstractButton*> pressed;
        apptest::ForEachFormState(*form, [&](int, int) {
            for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
                const std::string name = std::string(entry.name) + "/" + NameOf(*button);
                if ((button->objectName() != QLatin1String("BtnHelp") && NameOf(*button) != "Help")
                    || !IsFormsOwn(*button, *form) || kWithoutHandler.count(name) != 0
                    || !pressed.insert(button).second)
                    continue;
                ++helpButtons;
                started.clear();
                // A button of a part that only another mode of the form enables (the
                // library browser of the object dialog) is pressed as that mode has it.
                std::vector<QWidget*> enabledHere;
                for (QWidget* at = button; at != nullptr && at != form; at = at->parentWidget())
                    if (!at->isEnabledTo(at->parentWidget())) {
                        at->setEnabled(true);
                        enabledHere.push_back(at);
                    }
                button->click();
                for (QWidget* at : enabledHere)
                    at->setEnabled(false);
                EXPECT_EQ(started.size(), 1u) << name << " opens no help";
                if (started.size() != 1)
                    continue;
                const int context = HelpContextOf(*button, *form, window);
                EXPECT_GT(context, 0) << name << " has no topic";
                EXPECT_EQ(started[0], page + WideToUtf8(HelpTopicAnchor(context)))
                    << name << ": not what F1 opens there";
            }
        });
    }
    EXPECT_GT(helpButtons, 10);
}

}  // namespace
