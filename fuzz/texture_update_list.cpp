// The texture-list reply of the update server on any bytes: every section name is a
// download address from outside. Each entry read must be a usable address: a host, a
// path from "/" whose last part is a plain file name, a port in range, and the address
// put together again must split into the same parts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/scratch_services.h"
#include "libraries/texture_updater.h"

namespace {

struct Scratch {
    Scratch() : folder("texture_update_list"), input(folder / "texlist.tmp")
    {
        SetAppHelperCallback(new ScratchServices(folder.Path()));  // lives for the whole run
        ResetDataFolderCache();
    }
    FuzzScratchFolder folder;
    std::string input;
};

const Scratch& ScratchPaths()
{
    static const Scratch scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Scratch& scratch = ScratchPaths();
    WriteFuzzInput(scratch.input, data, size);
    for (const SPlTextureListEntry& entry : ReadTextureList(Utf8ToWide(CPlStringA(scratch.input)))) {
        if (entry.Host.IsEmpty() || entry.Path.IsEmpty() || entry.Path.CharAt(0) != u'/')
            std::abort();
        if (!IsPlainFileName(entry.FileName) || entry.Port < 1 || entry.Port > 65535)
            std::abort();
        CPlStringW host;
        CPlStringW path;
        int port = 0;
        const CPlStringW address = entry.Host + u":" + CPlStringW(entry.Port) + entry.Path;
        if (!SplitDownloadAddress(address, host, port, path) || host != entry.Host || port != entry.Port
            || path != entry.Path)
            std::abort();
    }
    return 0;
}
