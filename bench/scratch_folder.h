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

}  // namespace bench
