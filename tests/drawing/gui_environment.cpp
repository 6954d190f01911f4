// One GUI application for the whole test run, so that fonts and text can be laid out
// (the offscreen platform: no display needed).

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "drawing_tests";
        static char* argv[] = {name, nullptr};
        if (qGuiApp == nullptr)
            m_app = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QGuiApplication* m_app = nullptr;
};

const ::testing::Environment* const g_gui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
