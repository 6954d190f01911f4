// The texture library window as the main window provides it: its page names come from
// the shared name prompt, which keeps its own caption.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "dialogs/rename_form.h"
#include "libraries/texture_library_form.h"
#include "tests/app/app_test_support.h"

namespace {

TEST(TextureLibraryCommands, PageNamesComeFromTheRenamePrompt)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
    TForm1& window = *run->window;
    TFormTextureLibrary& form = window.TextureLibraryForm();
    EXPECT_EQ(&form, &window.TextureLibraryForm());
    TFormRename& prompt = window.RenameForm();
    const QString caption = prompt.windowTitle();
    QString shownCaption;
    QTimer::singleShot(0, [&] {
        shownCaption = prompt.windowTitle();
        QTest::keyClicks(prompt.EdText, QStringLiteral("Marble"));
        QTest::keyClick(prompt.EdText, Qt::Key_Return);
    });
    CPlStringW name = u"old";
    ASSERT_TRUE(form.askName(u"Add Page", name));
    EXPECT_EQ(name, u"Marble");
    EXPECT_EQ(shownCaption, QStringLiteral("Add Page"));
    EXPECT_EQ(prompt.windowTitle(), caption);

    QTimer::singleShot(0, [&] { QTest::keyClick(prompt.EdText, Qt::Key_Escape); });
    name = u"kept";
    EXPECT_FALSE(form.askName(CPlStringW(), name));
    EXPECT_EQ(name, u"kept");
}

}  // namespace
