// The user-dirs.dirs file on any bytes: the documents folder read from it is always an
// absolute path without a trailing "/", whatever the entries say.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "platform/user_folders.h"

namespace {

// The configuration folder of the run holds the file; home is a folder of its own.
const FuzzScratchFolder& Scratch()
{
    static const FuzzScratchFolder folder("userdirs");
    static const bool environment = [] {
        ::setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
        ::setenv("HOME", (folder / "home").c_str(), 1);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        return true;
    }();
    (void)environment;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratchFolder& folder = Scratch();
    WriteFuzzInput(folder / "user-dirs.dirs", data, size);
    const std::string documents = platform::DocumentsFolder();
    if (documents.empty() || documents[0] != '/')
        std::abort();
    if (documents.size() > 1 && documents.back() == '/')
        std::abort();
    if (documents.find('\0') != std::string::npos)
        std::abort();
    return 0;
}
