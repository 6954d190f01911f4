// The ".mvtl" reader on any bytes: pages, items, sections, mottos and stored file names are
// all outside data. A read library is formed into its page tree, looked up, written back
// (all pages and user pages only) and read again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/scratch_services.h"
#include "libraries/texture_library.h"

namespace {

struct Scratch {
    Scratch() : folder("texture_library"), input(folder / "input.mvtl"), output(folder / "output.mvtl")
    {
        SetAppHelperCallback(new ScratchServices(folder.Path()));  // lives for the whole run
        ResetDataFolderCache();
    }
    FuzzScratchFolder folder;
    std::string input;
    std::string output;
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
    const CPlStringW input = Utf8ToWide(CPlStringA(scratch.input));
    const CPlStringW output = Utf8ToWide(CPlStringA(scratch.output));
    for (bool readOnly : {true, false}) {
        CPlTextureLibrary library;
        library.Load(input, readOnly);
        const int read = library.PageCount();
        library.FormPageTree();
        if (library.PageCount() > read)
            std::abort();  // forming the tree never adds pages
        for (const CPlTextureLibPage& page : library.Pages) {
            for (const CPlTextureLibItem& item : page.Items) {
                library.FindItemByKey(item.Appearance.textureKey, true, nullptr);
                library.FindItemByTexturePath(item.Appearance.texture);
                TextureWebLinkAddress(item.Link, item.Appearance.textureKey);
            }
        }
        for (bool userOnly : {false, true}) {
            // Only a written library is read back.
            if (!library.Save(output, userOnly))
                continue;
            CPlTextureLibrary reread;
            reread.Load(output, readOnly);
            reread.FormPageTree();
        }
    }
    return 0;
}
