// One widget application for the whole test run (the offscreen platform: no display).

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class WidgetEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "libraries_tests";
        static char* argv[] = {name, nullptr};
        if (qApp == nullptr)
            m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

const ::testing::Environment* const g_widgets = ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

}  // namespace
