// The object library reader on any bytes, as a further library file and as the program's
// own, then written back and read again: keys, page names, sections and stored file names
// are all outside data. Every file the input may name stays inside a private scratch folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "project/floor.h"
#include "project/user_library.h"
#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/scratch_services.h"

namespace {

// The scratch services with the user's documents folder (the library's texture copies)
// inside the scratch folder too.
class LibraryServices : public ScratchServices {
public:
    explicit LibraryServices(const std::string& root) : ScratchServices(root), m_documents(root + "/docs/") { }
    CPlStringW GetDocumentsFolder() override { return Utf8ToWide(CPlStringA(m_documents)); }

private:
    std::string m_documents;
};

struct Scratch {
    Scratch() : folder("library"), root(folder.Path()), input(folder / "input.mvl"), output(folder / "output.mvl")
    {
        SetAppHelperCallback(new LibraryServices(root));  // lives for the whole run
        ResetDataFolderCache();
    }
    FuzzScratchFolder folder;
    std::string root;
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
    for (int options : {0, kPlLibLoadBuiltIn, kPlLibLoadMergePages | kPlLibLoadAppend}) {
        CPlUserLibrary library;
        library.Load(input, options);
        if (library.Pages.empty())
            std::abort();  // a read library always has a page of its own
        // Only a written library is read back.
        if (!library.Save(output, 0))
            continue;
        CPlUserLibrary reread;
        reread.Load(output, 0);
    }
    LibraryPartDefaults.clear();
    return 0;
}
