// Importing an object file (a project file) into the user library on any bytes: the
// count of objects taken is what the library grew by, and every imported object keeps
// finite numbers for its place and size.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/scratch_services.h"
#include "project/user_library.h"

namespace {

struct Scratch {
    Scratch() : folder("objectfile"), root(folder.Path()), input(folder / "Chair.mvp")
    {
        SetAppHelperCallback(new ScratchServices(root));  // lives for the whole run
        ResetDataFolderCache();
    }
    FuzzScratchFolder folder;
    std::string root;
    std::string input;
};

const Scratch& ScratchPaths()
{
    static const Scratch scratch;
    return scratch;
}

bool Finite(const CPlPart& part)
{
    for (double value : {part.PosX, part.PosY, part.PosZ, part.Width, part.Height, part.ZHeight, part.Rotation})
        if (!std::isfinite(value))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Scratch& scratch = ScratchPaths();
    WriteFuzzInput(scratch.input, data, size);
    CPlUserLibrary library;
    const int page = size > 0 ? static_cast<int>(data[0] % 3) - 1 : -1;
    const int before = library.GetPartCount();
    const int taken = library.ImportObjectFile(Utf8ToWide(CPlStringA(scratch.input)), page);
    if (taken >= 0 && library.GetPartCount() != before + taken)
        std::abort();
    if (taken < 0 && library.GetPartCount() != before)
        std::abort();
    for (int i = before; i < library.GetPartCount(); ++i) {
        const CPlPart& part = library.Parts[i];
        if (!Finite(part) || (page != -1 && part.UserLibID != page))
            std::abort();
    }
    return 0;
}
