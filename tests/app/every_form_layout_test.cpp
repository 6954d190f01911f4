// Every form, dialog and panel of the main window's own list, shown offscreen at its
// default size in the default font and in one a quarter larger, in every state that
// changes its layout, and a docked panel also at the narrowest width its dock allows: no
// label, button, check box or group title smaller than its text, no button pushed out of
// a tool bar of fixed size, no control reaching out of the form that holds it, no two
// visible controls on top of each other, no tool button without its picture (but those
// whose face is their caption) and none folded behind a tool bar's overflow arrow. The states are found in the forms
// themselves: the pages of their tabs, the check boxes and radio buttons whose click
// shows, hides or moves controls (and those such a click brings into view), and the
// states a form declares (a wizard's pages, what only a caller's arguments show).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <typeinfo>

#include "app_test_support.h"
#include "dialogs/form_controls.h"

namespace {

class EveryForm : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        base = QApplication::font();
        QFont font = base;
        font.setPointSizeF(base.pointSizeF() * GetParam());
        QApplication::setFont(font);
        run = apptest::StartWindowOnSample();
        // The pictures of the forms, for a look: kept in MIRVALE_FORM_PICTURES when it
        // names a folder, else in the test's home.
        pictures = qEnvironmentVariableIsEmpty("MIRVALE_FORM_PICTURES")
            ? QString::fromStdString(apptest::NewFolder("forms"))
            : qEnvironmentVariable("MIRVALE_FORM_PICTURES");
    }
    void TearDown() override
    {
        run.reset();
        QApplication::setFont(base);
    }

    QFont base;
    std::unique_ptr<apptest::CStartedWindow> run;
    QString pictures;
};

// The tool buttons of a shown form that show no picture though their face is not their
// caption, and the tool bars that fold buttons behind their overflow arrow.
QStringList PictureFaults(const QWidget& form)
{
    QStringList faults;
    for (const QToolButton* button : form.findChildren<QToolButton*>()) {
        if (!button->isVisibleTo(&form) || button->window() != form.window())
            continue;
        const QString name = button->objectName().isEmpty() ? button->toolTip() : button->objectName();
        if (name == QLatin1String("qt_toolbar_ext_button")) {
            faults << QStringLiteral("%1 folds buttons behind its overflow arrow")
                          .arg(button->parentWidget()->objectName());
            continue;
        }
        if (button->toolButtonStyle() == Qt::ToolButtonTextOnly || name.startsWith(QLatin1String("qt_")))
            continue;
        // An arrow Qt draws is a picture too.
        if (button->icon().isNull() && button->arrowType() == Qt::NoArrow)
            faults << QStringLiteral("tool button %1 (\"%2\") shows no picture").arg(name, button->text());
    }
    return faults;
}

// What a form shows: its size and where each of its visible controls is.
using SLook = std::vector<std::pair<const QWidget*, QRect>>;

SLook LookOf(const QWidget& form)
{
    SLook look{{&form, QRect(QPoint(), form.size())}};
    for (const QWidget* child : form.findChildren<QWidget*>())
        if (!child->isWindow() && child->isVisibleTo(&form))
            look.emplace_back(child, child->geometry());
    return look;
}

// The check boxes and radio buttons a user can click in the form as it is now; a radio
// button only when it is not chosen already.
std::vector<QAbstractButton*> Toggles(const QWidget& form)
{
    std::vector<QAbstractButton*> toggles;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const bool box = qobject_cast<QCheckBox*>(button) != nullptr;
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        if ((box || (radio && !button->isChecked())) && button->isVisibleTo(&form) && button->isEnabled()
            && !button->window()->isHidden() && button->window() == form.window())
            toggles.push_back(button);
    }
    return toggles;
}

// A click on the toggle, and the click that takes it back: a check box once more, a radio
// button's chosen sibling.
class CToggled {
public:
    explicit CToggled(QAbstractButton& button) : m_button(button)
    {
        if (qobject_cast<QRadioButton*>(&button) != nullptr && button.parentWidget() != nullptr)
            for (QRadioButton* sibling : button.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (sibling->isChecked())
                    m_chosen = sibling;
        button.click();
        QApplication::processEvents();
    }
    ~CToggled()
    {
        if (qobject_cast<QCheckBox*>(&m_button) != nullptr)
            m_button.click();
        else if (m_chosen != nullptr)
            m_chosen->click();
        QApplication::processEvents();
    }
    CToggled(const CToggled&) = delete;
    CToggled& operator=(const CToggled&) = delete;

private:
    QAbstractButton& m_button;
    QPointer<QRadioButton> m_chosen;
};

// The layout checks of one form in all its states, each state's picture kept.
class CFormStates {
public:
    CFormStates(QWidget& form, const QString& pictures) : m_form(form), m_pictures(pictures) { }

    // The form as it is now, its tabs' pages, and what its toggles change.
    void CheckAll(const QString& state)
    {
        Check(state);
        CheckTabs(state);
        for (QAbstractButton* toggle : Toggles(m_form)) {
            const SLook before = LookOf(m_form);
            const std::vector<QAbstractButton*> shownBefore = Toggles(m_form);
            const CToggled toggled(*toggle);
            if (LookOf(m_form) == before)
                continue;
            const QString toggledState = state + QLatin1Char('+') + Name(*toggle);
            Check(toggledState);
            CheckTabs(toggledState);
            // What the click brought into view, clicked in turn.
            for (QAbstractButton* more : Toggles(m_form)) {
                if (std::find(shownBefore.begin(), shownBefore.end(), more) != shownBefore.end())
                    continue;
                const SLook inner = LookOf(m_form);
                const CToggled moreToggled(*more);
                if (LookOf(m_form) != inner)
                    Check(toggledState + QLatin1Char('+') + Name(*more));
            }
        }
    }
    const QStringList& Faults() const { return m_faults; }

private:
    static QString Name(const QAbstractButton& button)
    {
        return button.objectName().isEmpty() ? button.text().remove(QLatin1Char('&')) : button.objectName();
    }
    void CheckTabs(const QString& state)
    {
        for (QTabWidget* tabs : m_form.findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(&m_form))
                continue;
            const int shown = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (page == shown || !tabs->isTabEnabled(page))
                    continue;
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                Check(state + QStringLiteral("+%1-%2").arg(tabs->objectName()).arg(page));
            }
            tabs->setCurrentIndex(shown);
            QApplication::processEvents();
        }
    }
    void Check(const QString& state)
    {
        const QStringList faults = apptest::LayoutFaults(&m_form) + PictureFaults(m_form);
        QString picture = m_pictures + QLatin1Char('/') + state + QStringLiteral(".png");
        picture.replace(QLatin1Char(' '), QLatin1Char('_'));
        m_form.grab().save(picture);
        if (!faults.isEmpty())
            m_faults << QStringLiteral("%1 (%2):\n    %3").arg(state, picture, faults.join(QStringLiteral("\n    ")));
    }

    QWidget& m_form;
    QString m_pictures;
    QStringList m_faults;
};

TEST_P(EveryForm, ShowsEveryTextAndPictureWholeWithoutOverlapsInEachState)
{
    TForm1& window = *run->window;
    ASSERT_FALSE(TForm1::Forms().empty());
    // A message or dialog that a toggle opens is closed again, so that the test goes on.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (modal->property("mirvaleLaidOut").toBool() == false)
                modal->close();
    });
    closer.start(200);
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        SCOPED_TRACE(entry.name);
        QWidget* form = entry.make(window);
        ASSERT_NE(form, nullptr) << entry.name << ": the window made no form";
        form->setProperty("mirvaleLaidOut", true);
        // A panel is shown where it sits, with the docks that hold it.
        std::vector<QWidget*> shownHere;
        for (QWidget* w = form; w != nullptr && !w->isVisible(); w = w->isWindow() ? nullptr : w->parentWidget()) {
            w->show();
            shownHere.push_back(w);
        }
        QApplication::processEvents();
        const QString name = QStringLiteral("%1-%2").arg(QString::fromLatin1(entry.name)).arg(GetParam());
        CFormStates states(*form, pictures);
        apptest::ForEachFormState(*form, [&](int state, int count) {
            states.CheckAll(count == 1 ? name : name + QStringLiteral("-state%1").arg(state));
        });
        // A docked panel also as narrow as the separator beside its dock makes it.
        if (auto* dock = qobject_cast<QDockWidget*>(form->parentWidget()); dock != nullptr && !dock->isFloating()) {
            const int width = dock->width();
            window.resizeDocks({dock}, {1}, Qt::Horizontal);
            QApplication::processEvents();
            states.CheckAll(name + QStringLiteral("-narrowest"));
            window.resizeDocks({dock}, {width}, Qt::Horizontal);
            QApplication::processEvents();
        }
        EXPECT_TRUE(states.Faults().isEmpty()) << states.Faults().join(QLatin1Char('\n')).toStdString();
        for (auto it = shownHere.rbegin(); it != shownHere.rend(); ++it)
            (*it)->hide();
        form->setProperty("mirvaleLaidOut", QVariant());
    }
}

// The class of the object as the source names it.
std::string ClassName(const QWidget& widget)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? std::string(name.get()) : std::string(typeid(widget).name());
}

// The form classes a header's text gives out or keeps by hand: a function without
// parameters returning a TForm... or TWiz... pointer or reference, declared or defined
// inline, and a member holding one (plain or unique pointer). The window's own forms are
// rows of MIRVALE_WINDOW_FORMS, which this finds nothing in.
std::set<std::string> HandWrittenForms(const std::string& header)
{
    static const std::regex accessor(R"((T(?:Form|Wiz)\w*)\s*[*&]\s*\w+\(\)\s*(?:const\s*)?[;{])");
    static const std::regex member(R"((?:(T(?:Form|Wiz)\w*)\s*\*|unique_ptr<\s*(T(?:Form|Wiz)\w*)\s*>)\s*\w+\s*[;={])");
    std::set<std::string> found;
    for (std::sregex_iterator it(header.begin(), header.end(), accessor), end; it != end; ++it)
        found.insert((*it)[1].str());
    for (std::sregex_iterator it(header.begin(), header.end(), member), end; it != end; ++it)
        found.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    return found;
}

// Each way a form can be given out or kept by hand is found; parameters and forward
// declarations are not forms the window holds.
TEST(EveryFormList, FindsFormsWrittenBesideTheList)
{
    const struct {
        const char* line;
        const char* found;
    } rows[] = {
        {"    TFormFoo* FooForm() const { return m_foo; }", "TFormFoo"},
        {"    TFormFoo& FooForm();", "TFormFoo"},
        {"    TWizFoo* FooWizard();", "TWizFoo"},
        {"    TFormFoo* m_fooForm = nullptr;", "TFormFoo"},
        {"    std::unique_ptr<TFormFoo> m_foo;", "TFormFoo"},
        {"    TFormFoo* ExportForm = nullptr;", "TFormFoo"},
        {"TFormFoo& FooForm();", "TFormFoo"},
        {"    bool PrintFromDialog(TFormFoo& form);", ""},
        {"class TFormFoo;", ""},
        {"    X(Kept, TFormFoo, FooForm, m_fooForm, \"FormFoo\")", ""},
    };
    for (const auto& row : rows) {
        const std::set<std::string> found = HandWrittenForms(row.line);
        EXPECT_EQ(found.empty() ? std::string() : *found.begin(), row.found) << row.line;
    }
}

// The list is the window's own account of its forms: the window's header gives out and
// keeps its forms through MIRVALE_WINDOW_FORMS, whose rows the list is made of, so every
// accessor there has its row; any form given out or kept by hand beside the list, by the
// window or by any header of the layers that make forms, must still be made by some row,
// so that a form added later is laid out by the test above as soon as it exists.
TEST(EveryFormList, MakesEveryFormAnyHeaderGivesOut)
{
    const std::filesystem::path sources = std::filesystem::path(MIRVALE_TEST_DATA_DIR) / ".." / "..";
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    ASSERT_NE(read(sources / "app" / "main_window.h").find("MIRVALE_WINDOW_FORMS(MIRVALE_WINDOW_FORM_ACCESSOR)"),
              std::string::npos);
    std::map<std::string, std::string> declaredIn;
    for (const char* folder : {"app", "dialogs", "libraries", "output", "editors"}) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(sources / folder)) {
            if (file.path().extension() != ".h")
                continue;
            for (const std::string& form : HandWrittenForms(read(file.path())))
                declaredIn.emplace(form, file.path().lexically_relative(sources).string());
        }
    }
    ASSERT_TRUE(declaredIn.count("TFormCalc")) << "the headers were not read";
    declaredIn.erase("TForm1");  // the main window itself

    auto run = apptest::StartWindowOnSample();
    std::set<std::string> made;
    std::set<std::string> names;
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " is listed twice";
        QWidget* form = entry.make(*run->window);
        if (form != nullptr)
            made.insert(ClassName(*form));
    }
    for (const auto& [form, header] : declaredIn)
        EXPECT_TRUE(made.count(form)) << form << " is given out by " << header << " beside MIRVALE_WINDOW_FORMS";
}

INSTANTIATE_TEST_SUITE_P(Fonts, EveryForm, ::testing::Values(1.0, 1.25),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return info.param == 1.0 ? "DefaultFont" : "LargerFont";
                         });

}  // namespace
