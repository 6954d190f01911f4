// Entries that are no regular file, for tests of code that reads or copies a file a
// document names: a pipe (whose opening waits for a writer), a folder, a symbolic-link
// loop, a link to the pipe and a device. While the set lives, a helper thread lets go
// of any reader that opened the pipe and waited, so that a fault fails its test rather
// than hanging it, and remembers that it had to.
#pragma once

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mirvale_test {

struct SIrregularEntry {
    std::string kind;
    std::string path;
};

class IrregularEntries {
public:
    // Made in the folder, which exists, with names ending in the extension (a reader
    // may take a file by its name's extension before it opens it); sets of two
    // extensions may share a folder.
    explicit IrregularEntries(const std::string& folder, const std::string& extension = ".png")
        : m_pipe(folder + "/pipe" + extension)
    {
        ::mkfifo(m_pipe.c_str(), 0600);
        std::error_code ignored;
        std::filesystem::create_directory(folder + "/folder" + extension, ignored);
        std::filesystem::create_symlink("loop-b" + extension, folder + "/loop-a" + extension, ignored);
        std::filesystem::create_symlink("loop-a" + extension, folder + "/loop-b" + extension, ignored);
        std::filesystem::create_symlink(m_pipe, folder + "/to-pipe" + extension, ignored);
        m_entries = {{"pipe", m_pipe},
                     {"folder", folder + "/folder" + extension},
                     {"link loop", folder + "/loop-a" + extension},
                     {"link to a pipe", folder + "/to-pipe" + extension},
                     {"device", "/dev/zero"}};
        m_releaser = std::thread([this] { ReleaseWaitingReaders(); });
    }
    ~IrregularEntries()
    {
        m_stop = true;
        m_releaser.join();
    }
    IrregularEntries(const IrregularEntries&) = delete;
    IrregularEntries& operator=(const IrregularEntries&) = delete;

    const std::vector<SIrregularEntry>& All() const { return m_entries; }
    const std::string& Pipe() const { return m_pipe; }
    // Some code opened the pipe for reading and would have waited for good.
    bool PipeWasOpened() const { return m_released; }

private:
    void ReleaseWaitingReaders()
    {
        while (!m_stop) {
            // Succeeds only while a reader holds the pipe open; closing it again gives
            // that reader the end of the file.
            const int fd = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_released = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::string m_pipe;
    std::vector<SIrregularEntry> m_entries;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::thread m_releaser;
};

}  // namespace mirvale_test
