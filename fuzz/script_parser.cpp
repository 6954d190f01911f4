// RedeveZudaro over any bytes: the text is parsed with a few variables (plain
// values, a vector, an array and an image) and,
// when it parses, "initialize" runs under a small step budget. Only script
// errors may come out; any other exception, a crash or a hang is a fault.
#include "viewer/engine/base/logging.h"
#include "viewer/engine/extras/script/script_arrays.h"
#include "viewer/engine/extras/script/script_images.h"
#include "viewer/engine/extras/script/script_parser.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (SetOnWarning(&IgnoreWarning), true);
    (void)quiet;
    TCasScriptInteger x(true, 3);
    TCasScriptFloat f(true, 0.5);
    TCasScriptBoolean b(true, true);
    TCasScriptString s(true, "text");
    TCasScriptInteger i(true, 0);
    TCasScriptVec3f v(true, {1, 2, 3});
    TCasScriptLongIntArray a(true);
    TCasScriptImage img(true);
    x.Name = "x";
    f.Name = "f";
    b.Name = "b";
    s.Name = "s";
    i.Name = "i";
    v.Name = "v";
    a.Name = "a";
    img.Name = "img";
    try {
        std::unique_ptr<TCasScriptProgram> program(
            ParseProgram(std::string(reinterpret_cast<const char*>(data), size), {&x, &f, &b, &s, &i, &v, &a, &img}));
        program->Limits.MaxSteps = 100000;
        program->Limits.MaxDuration = std::chrono::milliseconds(1000);
        program->ExecuteFunction("initialize", {}, true);
    } catch (const ECasScriptError&) {
    }
    return 0;
}
