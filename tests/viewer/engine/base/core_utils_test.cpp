#include "viewer/engine/base/core_utils.h"

#include <csignal>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void ThrowBreakProgram(int code)
{
    throw BreakProgram(code);
}

[[noreturn]] void ThrowCheckFailed()
{
    throw ECheckFailed("gone");
}

TEST(CoreUtilsTest, InternalErrorPutsMessageRightAfterPrefix)
{
    std::string prefix = InternalErrorPrefix;
    ASSERT_EQ(prefix.substr(prefix.size() - 6), "info: ");
    EXPECT_EQ(EInternalError("x").Message(), prefix + "x");
    EXPECT_EQ(EInternalError::CreateFmt("%d-%s", 5, "a").Message(), prefix + "5-a");
}

TEST(CoreUtilsTest, CheckThrowsOnlyWhenFalseWithCallersText)
{
    EXPECT_NO_THROW(Check(true, "never"));
    try {
        Check(false, "went wrong");
        FAIL() << "no exception";
    } catch (const ECheckFailed& e) {
        EXPECT_EQ(e.Message(), "went wrong");
        EXPECT_STREQ(e.ClassName(), "ECheckFailed");
    }
}

TEST(CoreUtilsTest, ExceptMessageNamesClassAndAddsInOutErrorText)
{
    EXPECT_EQ(ExceptMessage(EInOutError("M", 103)), "Exception EInOutError : \r\nM (File not open)");
    EXPECT_EQ(ExceptMessage(EInOutError("M", 100)), "Exception EInOutError : \r\nM (End of File)");
    EXPECT_EQ(ExceptMessage(EInOutError("M", 107)), "Exception EInOutError : \r\nM (File already open)");
    EXPECT_EQ(ExceptMessage(EInOutError("M", 500)), "Exception EInOutError : \r\nM");
    // Codes below 100 carry the system's own text for the code.
    std::string withSystemText = ExceptMessage(EInOutError("M", 2));
    EXPECT_EQ(withSystemText.rfind("Exception EInOutError : \r\nM (", 0), 0u);
    EXPECT_GT(withSystemText.size(), std::string("Exception EInOutError : \r\nM ()").size());
    EXPECT_EQ(ExceptMessage(ECheckFailed("")), "Exception ECheckFailed");
    EXPECT_EQ(ExceptMessage(std::make_exception_ptr(BreakProgram(2))), "Exception BreakProgram");
    EXPECT_EQ(ExceptMessage(std::make_exception_ptr(EConvertError("bad"))), "Exception EConvertError : \r\nbad");
    EXPECT_EQ(ExceptMessage(std::make_exception_ptr(std::runtime_error("rt"))),
              "Exception std::runtime_error : \r\nrt");
    EXPECT_EQ(ExceptMessage(std::make_exception_ptr(42)), "Exception");
}

TEST(CoreUtilsDeathTest, UncaughtBreakProgramEndsWithItsCodeSilently)
{
    // Leaving a noexcept function reaches the terminate handler as an
    // exception that nobody catches does.
    EXPECT_EXIT([]() noexcept { ThrowBreakProgram(3); }(), ::testing::ExitedWithCode(3), "^$");
}

TEST(CoreUtilsDeathTest, UncaughtExceptionIsReportedAndEndsWithOne)
{
    EXPECT_EXIT([]() noexcept { ThrowCheckFailed(); }(), ::testing::ExitedWithCode(1),
                ": Exception ECheckFailed : \r\ngone");
}

// As in a fuzz target, whose fuzzer keeps only an input that crashed: the
// report, then abort(); a BreakProgram still ends with its code.
TEST(CoreUtilsDeathTest, UncaughtExceptionAbortsAfterItsReportWhereAsked)
{
    EXPECT_EXIT(
        []() noexcept {
            SetUncaughtExceptionAborts(true);
            ThrowCheckFailed();
        }(),
        ::testing::KilledBySignal(SIGABRT), ": Exception ECheckFailed : \r\ngone");
    EXPECT_EXIT(
        []() noexcept {
            SetUncaughtExceptionAborts(true);
            ThrowBreakProgram(3);
        }(),
        ::testing::ExitedWithCode(3), "^$");
}

TEST(CoreUtilsTest, MessageWriterReceivesKindAndText)
{
    std::vector<std::pair<TMessageKind, std::string>> shown;
    TMessageWriter previous =
        SetMessageWriter([&](TMessageKind kind, const std::string& text) { shown.emplace_back(kind, text); });
    ErrorWrite("e");
    WarningWrite("w");
    InfoWrite("i");
    SetMessageWriter(previous);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], std::make_pair(TMessageKind::Error, std::string("e")));
    EXPECT_EQ(shown[1], std::make_pair(TMessageKind::Warning, std::string("w")));
    EXPECT_EQ(shown[2], std::make_pair(TMessageKind::Info, std::string("i")));
    EXPECT_STREQ(MessageCaption(TMessageKind::Info), "Information");
}

TEST(CoreUtilsTest, IntegerCycleAndBitHelpers)
{
    EXPECT_EQ(ChangeIntCycle(0, -1, 5), 5);
    EXPECT_EQ(ChangeIntCycle(5, 1, 5), 0);
    EXPECT_EQ(ChangeIntCycle(2, -15, 5), 5);
    struct Row {
        std::uint32_t value;
        int exponent;
        bool power;
    };
    for (Row r :
         {Row{0, -1, false}, Row{1, 0, true}, Row{3, 1, false}, Row{1024, 10, true}, Row{0xFFFFFFFFu, 31, false}}) {
        EXPECT_EQ(Biggest2Exponent(r.value), r.exponent) << r.value;
        EXPECT_EQ(IsPowerOf2(r.value), r.power) << r.value;
    }
    EXPECT_EQ(NatNatPower(3, 0), 1u);
    EXPECT_EQ(NatNatPower(3, 5), 243u);
    EXPECT_EQ(NatNatPower(2, 32), 0u);  // wraps modulo 2^32
    EXPECT_EQ(DivRoundUp(7, 2), 4);
}

TEST(CoreUtilsTest, MinIndexTiesFollowTheDecisionOrder)
{
    EXPECT_EQ(MinIndex3Double(1, 1, 5), 1);
    EXPECT_EQ(MinIndex3Double(5, 1, 1), 1);
    EXPECT_EQ(MinIndex3Double(1, 5, 1), 0);
    EXPECT_EQ(MinIndex3Double(3, 2, 1), 2);
    double lo, hi;
    MinMaxDouble(2, 5, -1, lo, hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 5);
}

TEST(CoreUtilsTest, DivModRemainderSignsAndFloatModulo)
{
    std::int16_t q, r;
    DivMod(-7, 2, q, r);
    EXPECT_EQ(q, -3);
    EXPECT_EQ(r, -1);
    DivUnsignedMod(-7, 2, q, r);
    EXPECT_EQ(q, -4);
    EXPECT_EQ(r, 1);
    EXPECT_DOUBLE_EQ(FloatModulo(7.5, 2.5), 0);
    EXPECT_DOUBLE_EQ(FloatModulo(7, 2), 1);
    std::int64_t fq;
    double fr;
    FloatDivMod(7, 2, fq, fr);
    EXPECT_EQ(fq, 3);
    int first, second;
    RestOf3dCoords(1, first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST(CoreUtilsTest, MemoryAndArrayHelpers)
{
    void* p = GetClearMem(7, 0xAB);
    EXPECT_TRUE(CheckIsMemCharFilled(p, 7, 0xAB));
    static_cast<unsigned char*>(p)[6] = 0;
    EXPECT_FALSE(CheckIsMemCharFilled(p, 7, 0xAB));
    FreeMemNiling(p);
    EXPECT_EQ(p, nullptr);
    std::uint32_t words[3] = {9, 9, 9};
    EXPECT_TRUE(IsMemLongWordFilled(words, 3, 9));
    words[2] = 8;
    EXPECT_FALSE(IsMemLongWordFilled(words, 3, 9));
    EXPECT_EQ(ArrayPosStr("b", {"a", "b", "b"}), 1);
    EXPECT_EQ(ArrayPosStr("B", {"a", "b"}), -1);
    EXPECT_EQ(ArrayPosText("B", {"a", "b"}, true), 1);
    EXPECT_EQ(ArrayPosText("\xC3\x89t\xC3\xA9", {"\xC3\xA9t\xC3\xA9"}, true), 0);  // Été = été
}

TEST(CoreUtilsTest, FileNameHelpers)
{
    struct Row {
        const char* name;
        const char* doubleExt;
        const char* withoutExt;
    };
    for (Row r : {Row{"a.tar.gz", ".tar.gz", "a.tar"}, Row{"scene.wrl", ".wrl", "scene"}, Row{"noext", "", "noext"},
                  Row{"dir.d/file", "", "dir.d/file"}, Row{"dir/x.wrl.gz", ".wrl.gz", "dir/x.wrl"}}) {
        EXPECT_EQ(ExtractFileDoubleExt(r.name), r.doubleExt) << r.name;
        EXPECT_EQ(DeleteFileExt(r.name), r.withoutExt) << r.name;
    }
    EXPECT_EQ(InclPathDelim("a"), "a/");
    EXPECT_EQ(InclPathDelim("a/"), "a/");
    EXPECT_TRUE(SpecialDirName(".."));
    EXPECT_FALSE(SpecialDirName("..."));
}

TEST(CoreUtilsTest, FormatConversions)
{
    struct Row {
        std::string result;
        const char* expected;
    };
    for (const Row& r : {
             Row{Format("%d|%5d|%-4d|%.3d", {42, 7, 7, 7}), "42|    7|7   |007"},
             Row{Format("%x %u", {255, 5u}), "FF 5"},
             Row{Format("%s=%.2f", {"pi", 3.14159}), "pi=3.14"},
             Row{Format("%1:s %0:s", {"a", "b"}), "b a"},
             Row{Format("%n", {1234567.5}), "1,234,567.50"},
             Row{Format("%e", {1.5}), "1.50000000000000E+000"},
             Row{Format("%g|%g|%g", {100.0, 0.00001, 1e20}), "100|1E-5|1E20"},
             Row{Format("100%%", {}), "100%"},
         })
        EXPECT_EQ(r.result, r.expected);
}

TEST(CoreUtilsTest, FormatRejectsWrongKindsAndUnknownConversions)
{
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%s", {5}), EConvertError);
    EXPECT_THROW(Format("%d %d", {5}), EConvertError);
    EXPECT_THROW(Format("%k", {5}), EConvertError);
    EXPECT_THROW(Format("%", {}), EConvertError);
}

TEST(CoreUtilsTest, RealsUseAPointUnderACommaLocale)
{
    std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    std::string plain = FloatToStr(1.5);
    std::string formatted = Format("%g %.2f %e", {1.5, 2.25, 1.5});
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(plain, "1.5");
    EXPECT_EQ(formatted, "1.5 2.25 1.50000000000000E+000");
}

TEST(CoreUtilsTest, GeneralFormatDigits)
{
    EXPECT_EQ(FloatToStrG(0.1f, 17), "0.10000000149011612");
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(-2.5e-7), "-2.5E-7");
    EXPECT_EQ(FloatToStr(123456789012345678.0), "1.23456789012346E17");
    EXPECT_EQ(FloatToStr(0.0), "0");
    EXPECT_EQ(FloatToStrF(2.5, 0), "2");  // ties to even, as printf does
}

}  // namespace
