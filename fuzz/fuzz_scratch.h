// A private folder for the files of one fuzz run, removed at exit. It lies in memory
// where the machine has such a folder: a target that writes every input to a file, or
// syncs what it writes, runs many times faster there than on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class FuzzScratchFolder {
public:
    // The folder is named "mirvale-fuzz-<kind>-" and a unique ending.
    explicit FuzzScratchFolder(const std::string& kind)
    {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(base) + "/mirvale-fuzz-" + kind + "-XXXXXX";
            if (::mkdtemp(pattern.data()) != nullptr) {
                m_path = pattern;
                return;
            }
        }
        std::abort();
    }
    ~FuzzScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    // Without a trailing "/".
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The input as the whole content of the file.
inline void WriteFuzzInput(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}
