// The classic lexer's read-ahead over any bytes: a VRML 97 or X3D text
// lexed with helper threads scanning its runs of numbers gives the very
// tokens, values, positions and error of the lexer alone. The limits are
// small enough that any text reads ahead and the lexer waits for the
// helpers, so that their runs are taken however busy the machine; the
// first byte picks the header, the stream's window and the piece size.
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/reading/x3d_lexer_read_ahead.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

// Every token as the readers see it, then the error met, if any.
std::vector<std::string> Trace(const std::string& text, std::int32_t window)
{
    std::vector<std::string> lines;
    try {
        TX3DLexer lexer(new TBufferedReadStream(MemoryStreamLoadFromString(text, true), true, window), true);
        for (;;) {
            lines.push_back(lexer.DescribeToken()
                            + Format(" %.21g %d @%d",
                                     {lexer.TokenRealValue(), static_cast<long long>(lexer.TokenIntValue()),
                                      static_cast<long long>(lexer.Position())}));
            if (lexer.TokenKind() == tkEndOfStream)
                break;
            lexer.NextToken();
        }
    } catch (const EX3DClassicReadError& e) {
        lines.push_back(e.Message());
    } catch (const EX3DGzipCompressed&) {
        lines.push_back("gzip");
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetOnWarning(&IgnoreWarning);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const std::string text = std::string(selector & 1 ? "#X3D V3.3 utf8\n" : "#VRML V2.0 utf8\n")
        + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The lexer's own window of 256 KiB, or windows that cut the runs.
    const std::int32_t windows[] = {256 * 1024, 64, 256, 4096};
    const std::int32_t window = windows[(selector >> 1) & 3];

    const TClassicReadAheadLimits usual = ClassicReadAheadLimits();
    SetWorkerThreadLimit(1);
    const std::vector<std::string> alone = Trace(text, window);
    SetClassicReadAheadLimits({1, 0, std::size_t(16) << ((selector >> 3) & 7), true});
    SetWorkerThreadLimit(3);
    const std::vector<std::string> helped = Trace(text, window);
    SetClassicReadAheadLimits(usual);
    if (alone != helped)
        std::abort();
    return 0;
}
