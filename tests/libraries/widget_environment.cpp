// One widget application for the whole test run (the offscreen platform: no display),
// deleted at its end so that Qt and fontconfig free their caches.

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class WidgetEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "mirvale_tests";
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
