#include "tests/viewer/engine/base/gl/gl_test_context.h"

#include <memory>

namespace {

std::string g_error;
std::unique_ptr<TGLTestContext> g_context;
bool g_tried = false;

// Closes the context after the last test, before static objects go away.
class TGLTestEnvironment : public ::testing::Environment {
public:
    void TearDown() override { g_context.reset(); }
};
::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TGLTestEnvironment);

}  // namespace

TGLTestContext* TGLTestContext::Get()
{
    if (!g_tried) {
        g_tried = true;
        std::unique_ptr<TGLTestContext> context(new TGLTestContext());
        if (context->Open(256, 256, g_error))
            g_context = std::move(context);
    }
    return g_context.get();
}

const std::string& TGLTestContext::Error()
{
    return g_error;
}

void GLTest::SetUp()
{
    Context = TGLTestContext::Get();
    ASSERT_NE(Context, nullptr) << "No OpenGL context: " << TGLTestContext::Error();
    Context->BindScreen();
}
