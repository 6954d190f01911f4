// A private folder for one benchmark run, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench {

struct SScratch {
    SScratch()
    {
        path = (std::filesystem::temp_directory_path() / "mirvale-bench-XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr)
            std::abort();
    }
    ~SScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The run's folder, made on first use.
inline const std::string& Folder()
{
    static const SScratch scratch;
    return scratch.path;
}

// The shipped sample project of the source tree the program was built from; empty when
// none is found above the program.
inline std::string SampleProject()
{
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        const std::filesystem::path candidate = folder / "data/projects/sample.mvp";
        if (std::filesystem::exists(candidate))
            return candidate.string();
    }
    return std::string();
}

}  // namespace bench
