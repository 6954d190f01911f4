#include "platform/file_stream.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/descriptor_io.h"

namespace platform {

namespace {

// State of one translating stream over a file descriptor.
struct TextFile {
    int fd = -1;
    char raw[4096];
    size_t rawPos = 0;
    size_t rawLen = 0;
    bool pendingCr = false;  // a CR was read and its follower not yet seen
};

// Refills the raw buffer; false at the end of the file or on an error.
bool Refill(TextFile& file, bool& failed)
{
    ssize_t got = ReadResumingInterrupts(file.fd, file.raw, sizeof file.raw);
    failed = got < 0;
    file.rawPos = 0;
    file.rawLen = got > 0 ? static_cast<size_t>(got) : 0;
    return got > 0;
}

ssize_t ReadText(void* cookie, char* out, size_t size)
{
    TextFile& file = *static_cast<TextFile*>(cookie);
    size_t count = 0;
    while (count < size) {
        if (file.rawPos == file.rawLen) {
            bool failed = false;
            // Hand over what is ready rather than wait for more, except to settle a CR.
            if (count > 0 && !file.pendingCr)
                break;
            if (!Refill(file, failed)) {
                if (failed && count == 0)
                    return -1;
                if (file.pendingCr) {  // a CR at the very end stays a CR
                    file.pendingCr = false;
                    out[count++] = '\r';
                }
                break;
            }
        }
        char c = file.raw[file.rawPos];
        if (file.pendingCr) {
            file.pendingCr = false;
            if (c == '\n') {
                ++file.rawPos;
                out[count++] = '\n';
            } else {
                out[count++] = '\r';  // a lone CR; its follower is looked at again
            }
            continue;
        }
        ++file.rawPos;
        if (c == '\r') {
            file.pendingCr = true;
        } else {
            out[count++] = c;
        }
    }
    return static_cast<ssize_t>(count);
}

ssize_t WriteText(void* cookie, const char* data, size_t size)
{
    TextFile& file = *static_cast<TextFile*>(cookie);
    char out[4096];
    size_t used = 0;
    for (size_t i = 0; i < size; ++i) {
        if (used + 2 > sizeof out) {
            if (!WriteAll(file.fd, out, used))
                return 0;
            used = 0;
        }
        if (data[i] == '\n')
            out[used++] = '\r';
        out[used++] = data[i];
    }
    if (used > 0 && !WriteAll(file.fd, out, used))
        return 0;
    return static_cast<ssize_t>(size);
}

int SeekText(void* cookie, off64_t* offset, int whence)
{
    TextFile& file = *static_cast<TextFile*>(cookie);
    // Asking for the position: the file position less what is read ahead.
    if (whence == SEEK_CUR && *offset == 0) {
        off64_t at = ::lseek64(file.fd, 0, SEEK_CUR);
        if (at < 0)
            return -1;
        *offset = at - static_cast<off64_t>(file.rawLen - file.rawPos) - (file.pendingCr ? 1 : 0);
        return 0;
    }
    off64_t from = *offset;
    if (whence == SEEK_CUR) {  // relative to the logical position
        off64_t at = ::lseek64(file.fd, 0, SEEK_CUR);
        if (at < 0)
            return -1;
        from += at - static_cast<off64_t>(file.rawLen - file.rawPos) - (file.pendingCr ? 1 : 0);
        whence = SEEK_SET;
    }
    off64_t at = ::lseek64(file.fd, from, whence);
    if (at < 0)
        return -1;
    file.rawPos = file.rawLen = 0;
    file.pendingCr = false;
    *offset = at;
    return 0;
}

int CloseText(void* cookie)
{
    TextFile* file = static_cast<TextFile*>(cookie);
    int result = ::close(file->fd);
    delete file;
    return result == 0 ? 0 : EOF;
}

std::FILE* OpenTextStream(const std::string& path, bool write)
{
    struct stat info;
    int fd = write ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                   : OpenRegularFileForReading(path, info);
    if (fd < 0)
        return nullptr;
    TextFile* file = new TextFile;
    file->fd = fd;
    cookie_io_functions_t functions{};
    functions.seek = SeekText;
    functions.close = CloseText;
    if (write) {
        functions.write = WriteText;
    } else {
        functions.read = ReadText;
    }
    std::FILE* stream = ::fopencookie(file, write ? "w" : "r", functions);
    if (stream == nullptr) {
        ::close(fd);
        delete file;
    }
    return stream;
}

}  // namespace

std::FILE* OpenFileStream(const std::string& path, bool write, bool text)
{
    if (path.empty())
        return nullptr;
    if (text)
        return OpenTextStream(path, write);
    if (write)
        return std::fopen(path.c_str(), "wbe");
    struct stat info;
    const int fd = OpenRegularFileForReading(path, info);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr)
        ::close(fd);
    return stream;
}

}  // namespace platform
