// The package reader on any bytes: names, sizes and streams are all outside data.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/code_page.h"
#include "foundation/compress_ini.h"

namespace {

// A private folder for the run, removed at exit.
struct Scratch {
    Scratch()
    {
        char pattern[] = "/tmp/mirvale-fuzz-package-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            std::abort();
        root = pattern;
        package = root + "/input.mvp";
        folder = root + "/out/";
        std::filesystem::create_directories(folder);
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
    std::string package;
    std::string folder;  // where entries land, emptied after every input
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
    std::FILE* file = std::fopen(scratch.package.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // A small output limit keeps highly compressed inputs quick.
    CPlCompressIniReader reader(1 << 20);
    const bool ok = reader.Extract(Utf8ToWide(CPlStringA(scratch.package)), Utf8ToWide(CPlStringA(scratch.folder)));
    if (!ok && !reader.GetExtractedFiles().empty())
        std::abort();  // a failed package leaves nothing behind
    // Nothing may land outside the folder; clear it for the next input.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.root)) {
        const std::string name = entry.path().filename().string();
        if (name != "input.mvp" && name != "out")
            std::abort();
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.folder))
        std::filesystem::remove_all(entry.path(), ignored);
    return 0;
}
