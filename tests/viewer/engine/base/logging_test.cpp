#include "viewer/engine/base/deferred_warnings.h"
#include "viewer/engine/base/dyn_lib.h"
#include "viewer/engine/base/logging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Text(TMemoryStream& s)
{
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

class LoggingTest : public ::testing::Test {
protected:
    void TearDown() override { SetLog(false); }
    TMemoryStream log;
};

TEST_F(LoggingTest, NothingIsWrittenWhileOff)
{
    ASSERT_FALSE(Log());
    ASSERT_EQ(LogStream(), nullptr);
    WritelnLog("C", "x");
    WriteLogMultiline("C", "x");
    WarningToLog(0, "C", "x");
    OnWarning(1, "C", "x");
    SUCCEED();  // reaching here with no stream set is the point
}

TEST_F(LoggingTest, LineAndBlockFormats)
{
    SetLog(true, &log);
    WritelnLog("C", "x");
    WritelnLogMultiline("C", "a");
    WritelnLogFormat("F", "%d-%s", {3, "b"});
    EXPECT_EQ(Text(log),
              "C: x\r\n"
              "-------------------- C begin\r\na\r\n-------------------- C end\r\n"
              "F: 3-b\r\n");
}

TEST_F(LoggingTest, DefaultWarningHandlerWritesToTheLog)
{
    SetLog(true, &log);
    OnWarning(1, "Texture", "missing");
    EXPECT_EQ(Text(log), "Warning: Texture: missing\r\n");
}

std::vector<std::string> g_warnings;
void CollectWarning(int kind, const std::string& category, const std::string& message)
{
    g_warnings.push_back(std::to_string(kind) + category + message);
}

TEST_F(LoggingTest, InstalledHandlerReplacesTheDefault)
{
    SetLog(true, &log);
    g_warnings.clear();
    TWarningProc previous = SetOnWarning(CollectWarning);
    OnWarning(0, "VRML/X3D", "m");
    SetOnWarning(previous);
    EXPECT_EQ(g_warnings, std::vector<std::string>{"0VRML/X3Dm"});
    EXPECT_EQ(Text(log), "");
}

// Warnings of a scope wait for Deliver; a thread without a scope, and an
// outer scope, are not touched by an inner one.
TEST_F(LoggingTest, DeferredWarningsWaitAndComeInTheirOrder)
{
    g_warnings.clear();
    TWarningProc previous = SetOnWarning(CollectWarning);
    TDeferredWarnings outer, inner;
    {
        const TDeferredWarnings::TScope outerScope(outer);
        OnWarning(0, "A", "1");
        {
            const TDeferredWarnings::TScope innerScope(inner);
            OnWarning(1, "B", "2");
            std::thread([] { OnWarning(0, "T", "elsewhere"); }).join();
            OnWarning(0, "B", "3");
        }
        EXPECT_EQ(g_warnings, std::vector<std::string>{"0Telsewhere"});
        inner.Deliver();
        EXPECT_TRUE(inner.Empty());
        EXPECT_EQ(g_warnings, std::vector<std::string>{"0Telsewhere"});
    }
    outer.Deliver();
    SetOnWarning(previous);
    EXPECT_EQ(g_warnings, (std::vector<std::string>{"0Telsewhere", "0A1", "1B2", "0B3"}));
}

TEST(DynLibTest, MissingLibraryGivesNullOrThrows)
{
    EXPECT_EQ(TDynLib::Load("libzidari-not-there.so.1", false), nullptr);
    try {
        TDynLib::Load("libzidari-not-there.so.1");
        FAIL();
    } catch (const EDynLibError& e) {
        EXPECT_EQ(e.Message(), "Can't load library \"libzidari-not-there.so.1\"");
    }
    EXPECT_THROW(TDynLib("x", nullptr), ECheckFailed);
}

TEST(DynLibTest, SymbolsByBehaviour)
{
    std::unique_ptr<TDynLib> lib = TDynLib::Load("libm.so.6", false);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->Name(), "libm.so.6");
    auto cosine = reinterpret_cast<double (*)(double)>(lib->Symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0), 1.0);
    try {
        lib->Symbol("no_such_symbol");
        FAIL();
    } catch (const EDynLibError& e) {
        EXPECT_EQ(e.Message(), "Symbol \"no_such_symbol\" not found in library \"libm.so.6\"");
    }
    lib->SetSymbolErrorBehaviour(SymbolErrorReturnNull);
    EXPECT_EQ(lib->Symbol("no_such_symbol"), nullptr);

    std::vector<std::string> shown;
    TMessageWriter previous = SetMessageWriter([&](TMessageKind kind, const std::string& text) {
        if (kind == TMessageKind::Warning)
            shown.push_back(text);
    });
    lib->SetSymbolErrorBehaviour(SymbolErrorWarnAndReturnNull);
    EXPECT_EQ(lib->Symbol("missing_a"), nullptr);
    EXPECT_EQ(lib->Symbol("missing_b"), nullptr);
    SetMessageWriter(previous);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Symbol \"missing_a\" not found in library \"libm.so.6\"",
                                        "Symbol \"missing_b\" not found in library \"libm.so.6\""}));
}

}  // namespace
