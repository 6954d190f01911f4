// The engine's messages in the windowed viewer: boxes captioned by their
// kind, not lines on a console the desktop user never sees.
#include "tests/viewer/app/viewer_window_test_support.h"

#include "viewer/engine/base/core_utils.h"

#include <QMessageBox>

namespace viewertest {
namespace {

// A red sphere filling the middle of the view.
const std::string RedSphere = "#VRML V2.0 utf8\nViewpoint { position 0 0 6 }\nShape { appearance Appearance { "
                              "material Material { emissiveColor 1 0 0 diffuseColor 0 0 0 } } geometry Sphere { "
                              "radius 2 } }\n";

class MessageBoxes : public TViewerWindowTest { };

// The shown top-level message box of the caption; null when there is none.
QMessageBox* ShownBox(const QString& caption)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && box->windowTitle() == caption)
            return box;
    return nullptr;
}

bool RedInTheMiddle(TMain& main)
{
    const std::unique_ptr<TRGBImage> picture = main.Browser->SaveScreen();
    const TVector3Byte middle = *picture->PixelPtr(picture->Width() / 2, picture->Height() / 2);
    return middle[0] > 200 && middle[1] < 50 && middle[2] < 50;
}

TEST_F(MessageBoxes, WarningsAndInformationShowAsBoxesWhileTheViewKeepsDrawing)
{
    Start({WriteFile(Folder, "red.wrl", RedSphere).string()});
    ASSERT_NE(Main->Browser->MainScene(), nullptr);
    const struct {
        void (*Write)(const std::string&);
        const char* Caption;
        QMessageBox::Icon Icon;
        std::string Text;
    } cases[] = {
        {WarningWrite, "Warning", QMessageBox::Warning,
         "Symbol \"alcOpenDevice\" not found in library \"libopenal.so.1\""},
        {InfoWrite, "Information", QMessageBox::Information, "The view stands at 0 0 5."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        // The message returns at once: the box does not hold up what sent it.
        c.Write(c.Text);
        ASSERT_TRUE(WaitFor([&] { return ShownBox(c.Caption) != nullptr; })) << "no box";
        QMessageBox* box = ShownBox(c.Caption);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box, testtime::Scaled(testtime::ReactionMs)));
        EXPECT_EQ(box->text().toStdString(), c.Text);
        EXPECT_EQ(box->icon(), c.Icon);
        EXPECT_EQ(box->parentWidget(), nullptr) << "a box of its own, no owner window";
        EXPECT_EQ(QApplication::activeModalWidget(), box) << "the viewer waits for its answer";
        Step(2);
        EXPECT_TRUE(RedInTheMiddle(*Main)) << "the scene still drawn behind the box";
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(WaitFor([&] { return ShownBox(c.Caption) == nullptr; })) << "Enter answers the box";
    }
}

// An error may end the program right after it (an exception nothing caught):
// its box is answered before the writer returns.
TEST_F(MessageBoxes, AnErrorBoxIsAnsweredBeforeTheProgramGoesOn)
{
    Start({});
    std::string shownText;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QMessageBox* box = ShownBox(QStringLiteral("Error"))) {
            shownText = box->text().toStdString();
            shownIcon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start(50);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    bound.start(testtime::Scaled(testtime::ReactionMs));
    ErrorWrite("mirscope: Cannot read the scene");
    EXPECT_EQ(shownText, "mirscope: Cannot read the scene");
    EXPECT_EQ(shownIcon, QMessageBox::Critical);
    EXPECT_TRUE(bound.isActive()) << "the box was answered, not closed by the test's bound";

    // Without the window the messages go to the console again.
    Main.reset();
    EXPECT_FALSE(static_cast<bool>(SetMessageWriter({})));
}

}  // namespace
}  // namespace viewertest
