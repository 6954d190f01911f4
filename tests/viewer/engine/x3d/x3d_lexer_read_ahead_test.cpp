#include "viewer/engine/x3d/reading/x3d_lexer_read_ahead.h"

#include "viewer/engine/base/parallel_work.h"
#include "x3d_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace x3d_test;

namespace {

// Reads ahead under the limits while it lives (every text, however small,
// when the limits are small), then puts the limits and threads back.
class TReadAheadScope {
public:
    TReadAheadScope(const TClassicReadAheadLimits& limits, std::int32_t threads)
        : m_limits(ClassicReadAheadLimits()), m_threads(WorkerThreadCount())
    {
        SetClassicReadAheadLimits(limits);
        SetWorkerThreadLimit(threads);
    }
    ~TReadAheadScope()
    {
        SetClassicReadAheadLimits(m_limits);
        SetWorkerThreadLimit(m_threads);
    }

private:
    TClassicReadAheadLimits m_limits;
    std::int32_t m_threads;
};

// What the reading gives: kind, text, exact real and integer value and
// position after each token, or the error met. Every stride tokens the
// stream is taken from the lexer, as the readers of raw text do.
struct TTokenTrace {
    std::vector<std::string> Lines;
    std::int32_t RunsEntered = 0;
};

TTokenTrace TraceOf(const std::string& text, TX3DVersionNumber version, int bufferSize, int stride)
{
    TTokenTrace trace;
    try {
        TX3DLexer lexer(StreamOver(text, bufferSize), true, version);
        for (int i = 1;; ++i) {
            trace.Lines.push_back(lexer.DescribeToken()
                                  + Format(" %.21g %d @%d",
                                           {lexer.TokenRealValue(), static_cast<long long>(lexer.TokenIntValue()),
                                            static_cast<long long>(lexer.Position())}));
            if (lexer.TokenKind() == tkEndOfStream)
                break;
            if (i % stride == 0)
                trace.Lines.push_back(Format("stream @%d", {static_cast<long long>(lexer.Stream().Position())}));
            lexer.NextToken();
            trace.RunsEntered = lexer.ReadAheadRunsEntered();
        }
    } catch (const EX3DLexerError& e) {
        trace.Lines.push_back(e.Message());
    }
    return trace;
}

// A long list as exported files have them: reals and index rows, with commas.
std::string LongList(int rows)
{
    std::string s = "point [\n";
    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < rows; ++i)
        s += Format("  %.6f %.4f %d, %u, -1,\n",
                    {(next() % 2000000) / 1e4 - 100, (next() % 30000) / 1e4,
                     static_cast<long long>(next() % 5000) - 2500, static_cast<long long>(next() % 2000)});
    return s + "]\n";
}

}  // namespace

// The tokens handed out from the runs read ahead are the lexer's own: every
// kind of number, the words that end a run (names, comments and strings with
// numbers in them, numbers the quick scan declines, numbers glued to
// punctuation), windows of every size cutting the runs, and pieces of every
// size cutting them again.
TEST(X3DLexerReadAhead, TokensAreTheLexersOwnOnOneThread)
{
    const std::vector<std::string> texts = {
        LongList(300),
        "[ 1 -2 +3 .5 -.5 +.25 3. 1.5e3 1E-2 2e+2 -0 -0.0 0x1F -0x1f 12abc 1.5.3 7[8]9{ } 0X1 1e5x 4 5 6 ]",
        "[ 9223372036854775807 9223372036854775808 -9223372036854775808 -9223372036854775809 "
        "123456789012345678901234567890 0.1234567890123456789 1e400 1e-400 -1e-400 1e-5 2.5e-3 7 8 ]",
        "[ 1 2 3 # 4 5 6 comment 7\n 8 9 10 # 11\n# 12 13\n 14 15 ]",
        "[ 1 2 \"3 4 5\" 6 7 \"8\n 9 10\n\" 11 12 \"\\\" 13 14\" 15 ]",
        "[ 1 2 x1 3 4 name 5 6 DEF d 7 8 USE d 9 TRUE 10 11 1.2.3 4.5 6 ]",
        "[ 1,2 ,3\t4\r5\n6, ,\t\r\n ,7 8,\n 9 ,,,,10,11 ] 12 13 , 14",
        "[ 1 2 3 - 4 + 5 1e 6 1e. 7 -e5 8 1.5ex 9 0x 10 . 11 .x 12 ]",
        "[ 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 ]",
        "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
        "[ 1 2 3 4 5 6 7 8 9 10 1e 11 12 13",
        "[ 1 2 3 4 5 6 7 8 9 10 \"unterminated 11 12 13",
        "[ 1 2 3 4 5 6 7 8 9 10 11 12 13 \x01 14",
    };
    // The lexer waits for the helpers but in one row, where it takes what they have scanned in time.
    const TClassicReadAheadLimits limitsTable[] = {
        {1, 0, 1, true}, {1, 0, 7, true}, {3, 0, 64, false}, {2, 0, 4096, true}};
    const std::int32_t cores = WorkerThreadCount();
    std::int32_t runsEntered = 0;
    for (const std::string& text : texts)
        for (TX3DVersionNumber version : {Vrml1, Vrml97, X3D33})
            for (int bufferSize : {16, 61, 4096})
                for (int stride : {5, 1 << 30}) {
                    SCOPED_TRACE(Format("%s in %d, buffer %d, stride %d",
                                        {text.substr(0, 60), version.Major, bufferSize, stride}));
                    TTokenTrace alone;
                    {
                        const TReadAheadScope oneThread(limitsTable[0], 1);
                        alone = TraceOf(text, version, bufferSize, stride);
                        EXPECT_EQ(alone.RunsEntered, 0);
                    }
                    for (const TClassicReadAheadLimits& limits : limitsTable) {
                        const TReadAheadScope allThreads(limits, cores);
                        const TTokenTrace ahead = TraceOf(text, version, bufferSize, stride);
                        EXPECT_EQ(ahead.Lines, alone.Lines) << limits.PieceBytes;
                        if (version.Major < 2) {
                            EXPECT_EQ(ahead.RunsEntered, 0);
                        }
                        runsEntered += ahead.RunsEntered;
                    }
                }
    if (cores > 1) {
        EXPECT_GT(runsEntered, 1000);
    }
}

// A window too short, a count of numbers not reached, or one thread: the
// lexer reads alone.
TEST(X3DLexerReadAhead, ShortWindowsListsAndOneThreadAreReadAlone)
{
    const std::string text = LongList(200);
    const std::int32_t cores = WorkerThreadCount();
    if (cores <= 1)
        GTEST_SKIP() << "one core";
    auto runsEntered = [&](const TClassicReadAheadLimits& limits, std::int32_t threads) {
        const TReadAheadScope scope(limits, threads);
        return TraceOf(text, Vrml97, 1 << 20, 1 << 30).RunsEntered;
    };
    // A helper that a busy machine left in an earlier reading's last block makes the lexer
    // read alone until it leaves: the helpers are not waited for.
    bool readAhead = false;
    for (int attempt = 0; attempt < 100 && !readAhead; ++attempt) {
        readAhead = runsEntered({8, 0, 512, true}, cores) > 0;
        if (!readAhead)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(readAhead) << "never read ahead with every thread";
    EXPECT_EQ(runsEntered({8, 0, 512, true}, 1), 0);
    EXPECT_EQ(runsEntered({8, text.size(), 512, true}, cores), 0);
    EXPECT_EQ(runsEntered({1000000, 0, 512, true}, cores), 0);
    EXPECT_EQ(runsEntered({}, cores), 0);
}
