// The project reader on any bytes, as a plain project text and as a package: keys,
// sections, stored file names and package entries are all outside data. Every file the
// input may name is kept inside a private scratch folder, so no input reaches the files
// or devices of the machine.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "project/project.h"
#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/scratch_services.h"

namespace {

struct Scratch {
    Scratch() : folder("project"), root(folder.Path()), input(folder / "input.mvp")
    {
        services = new ScratchServices(root);
        SetAppHelperCallback(services);
        ResetDataFolderCache();
    }
    FuzzScratchFolder folder;
    std::string root;
    std::string input;
    ScratchServices* services;  // lives for the whole run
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
    const CPlStringW input = Utf8ToWide(CPlStringA(scratch.input));
    // As it stands, and with a package header in front so that the package road is taken.
    static const char kHeader[] = "[Room]\r\nFileVersion=720\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n";
    for (int form = 0; form < 2; ++form) {
        if (form == 0) {
            WriteFuzzInput(scratch.input, data, size);
        } else {
            std::string bytes(kHeader);
            bytes.append(reinterpret_cast<const char*>(data), size);
            WriteFuzzInput(scratch.input, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
        CPlProject project;
        if (project.Load(input) && project.Floors.empty())
            std::abort();  // a loaded project always has a floor
        project.DeleteTempFolder();
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch.root + "/local/ProjUnpack", ignored);
    return 0;
}
