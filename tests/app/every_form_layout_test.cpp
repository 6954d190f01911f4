// Every form, dialog and panel of the main window's own list, shown offscreen at its
// default size in the default font and in one a quarter larger: no label, button, check
// box or group title smaller than its text, no control reaching out of the form that
// holds it, and no two visible controls on top of each other.

#include <gtest/gtest.h>

#include <QDir>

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

INSTANTIATE_TEST_SUITE_P(Fonts, EveryForm, ::testing::Values(1.0, 1.25),
    [](const ::testing::TestParamInfo<double>& info) { return info.param == 1.0 ? "DefaultFont" : "LargerFont"; });

}  // namespace
