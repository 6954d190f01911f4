// Every form, dialog and panel of the main window's own list, shown offscreen at its
// default size in the default font and in one a quarter larger: no label, button, check
// box or group title smaller than its text, no control reaching out of the form that
// holds it, and no two visible controls on top of each other.

#include <gtest/gtest.h>

#include <QDir>

#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <typeinfo>

#include "app_test_support.h"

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

TEST_P(EveryForm, ShowsEveryTextWholeWithoutOverlaps)
{
    TForm1& window = *run->window;
    ASSERT_FALSE(TForm1::Forms().empty());
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        SCOPED_TRACE(entry.name);
        QWidget* form = entry.make(window);
        ASSERT_NE(form, nullptr) << entry.name << ": the window made no form";
        // A panel is shown where it sits, with the docks that hold it.
        std::vector<QWidget*> shownHere;
        for (QWidget* w = form; w != nullptr && !w->isVisible(); w = w->isWindow() ? nullptr : w->parentWidget()) {
            w->show();
            shownHere.push_back(w);
        }
        QApplication::processEvents();
        const QStringList faults = apptest::LayoutFaults(form);
        const QString picture = pictures + QStringLiteral("/%1-%2.png").arg(QString::fromLatin1(entry.name)).arg(GetParam());
        form->grab().save(picture);
        EXPECT_TRUE(faults.isEmpty()) << entry.name << " (" << picture.toStdString() << "):\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
        for (auto it = shownHere.rbegin(); it != shownHere.rend(); ++it)
            (*it)->hide();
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

// The list is the window's own account of its forms: every form class that an accessor of
// the window's header gives out (a member without parameters returning a TForm... or
// TWiz... pointer or reference) is made by some entry of the list, so that a form added
// later is laid out by the test above as soon as it has its accessor.
TEST(EveryFormList, MakesEveryFormTheWindowsAccessorsGiveOut)
{
    std::ifstream file(std::string(MIRVALE_TEST_DATA_DIR) + "/../../app/main_window.h");
    std::stringstream text;
    text << file.rdbuf();
    const std::string header = text.str();
    ASSERT_FALSE(header.empty());
    std::set<std::string> declared;
    static const std::regex accessor(R"((T(?:Form|Wiz)\w*)\s*[*&]\s*\w+\(\)\s*;)");
    for (std::sregex_iterator it(header.begin(), header.end(), accessor), end; it != end; ++it)
        declared.insert((*it)[1].str());
    ASSERT_GT(declared.size(), 10u);

    auto run = apptest::StartWindowOnSample();
    std::set<std::string> made;
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms())
        if (QWidget* form = entry.make(*run->window))
            made.insert(ClassName(*form));
    for (const std::string& form : declared)
        EXPECT_TRUE(made.count(form)) << form << " has an accessor in the window but no entry in TForm1::Forms()";
}

INSTANTIATE_TEST_SUITE_P(Fonts, EveryForm, ::testing::Values(1.0, 1.25),
    [](const ::testing::TestParamInfo<double>& info) { return info.param == 1.0 ? "DefaultFont" : "LargerFont"; });

}  // namespace
