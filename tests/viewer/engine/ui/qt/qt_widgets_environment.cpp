// The widget application these tests need, on the offscreen platform,
// made before the first test and deleted after the last.
#include <QApplication>
#include <gtest/gtest.h>

namespace {

class QtWidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char program[] = "viewer_ui_qt_tests";
        static char* argv[] = {program, nullptr};
        if (!qApp)
            m_application = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_application;
        m_application = nullptr;
    }

private:
    QApplication* m_application = nullptr;
};

[[maybe_unused]] const ::testing::Environment* const QtWidgets =
    ::testing::AddGlobalTestEnvironment(new QtWidgetsEnvironment);

}  // namespace
