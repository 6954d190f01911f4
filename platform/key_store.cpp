#include "platform/key_store.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor_io.h"
#include "platform/file_system.h"
#include "platform/user_folders.h"

namespace platform {

namespace {

constexpr const char* kStoreFolder = "/Korwen";
constexpr const char* kKeyFileExtension = ".conf";
constexpr const char* kHeader = "# Korwen key store: one value a line, s text or n number, name=value\n";

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool EqualsAsciiNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == a.size() && b[i] == 0;
}

// The parts of a key path below "\Software\Korwen", or nothing when the path is not a
// key there that can be a file name.
bool KeyParts(const std::string& keyPath, std::vector<std::string>& parts)
{
    std::vector<std::string> all;
    size_t start = 0;
    while (start <= keyPath.size()) {
        size_t end = keyPath.find('\\', start);
        if (end == std::string::npos)
            end = keyPath.size();
        if (end > start)
            all.push_back(keyPath.substr(start, end - start));
        start = end + 1;
    }
    if (all.size() < 3 || !EqualsAsciiNoCase(all[0], "Software") || !EqualsAsciiNoCase(all[1], "Korwen"))
        return false;
    parts.assign(all.begin() + 2, all.end());
    for (const std::string& part : parts) {
        if (part == "." || part == "..")
            return false;
        for (char c : part) {
            if (c == '/' || IsControl(static_cast<unsigned char>(c)))
                return false;
        }
    }
    return true;
}

std::string FileBelow(const std::string& root, const std::vector<std::string>& parts)
{
    std::string path = root;
    for (const std::string& part : parts)
        path += "/" + part;
    return path + kKeyFileExtension;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    struct stat info;
    int fd = OpenRegularFileForReading(path, info);
    if (fd < 0)
        return false;
    bytes.clear();
    char buffer[16384];
    for (;;) {
        ssize_t got = ReadResumingInterrupts(fd, buffer, sizeof buffer);
        if (got < 0) {
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

// Backslash, control bytes and (in names) "=" become escapes, so that a line holds
// exactly one value whatever its bytes.
void AppendEscaped(std::string& out, const std::string& bytes, bool isName)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (isName && c == '=') {
            out += "\\=";
        } else if (IsControl(u)) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes AppendEscaped from line[at]; a name stops at its first unescaped "=" (at then
// points at it). False on a malformed escape, or a name without "=".
bool Unescape(const std::string& line, size_t& at, bool isName, std::string& out)
{
    out.clear();
    while (at < line.size()) {
        char c = line[at];
        if (isName && c == '=')
            return true;
        if (c != '\\') {
            out += c;
            ++at;
            continue;
        }
        if (at + 1 >= line.size())
            return false;
        char next = line[at + 1];
        if (next == '\\' || next == '=') {
            out += next;
            at += 2;
        } else if (next == 'x' && at + 3 < line.size() && HexDigit(line[at + 2]) >= 0 && HexDigit(line[at + 3]) >= 0) {
            out += static_cast<char>(HexDigit(line[at + 2]) * 16 + HexDigit(line[at + 3]));
            at += 4;
        } else {
            return false;
        }
    }
    return !isName;
}

bool ParseNumber(const std::string& text, std::uint32_t& number)
{
    if (text.empty() || text.size() > 10)
        return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFFFFFFull)
        return false;
    number = static_cast<std::uint32_t>(value);
    return true;
}

void Merge(std::vector<KeyValue>& values, const KeyValue& value)
{
    for (KeyValue& existing : values) {
        if (existing.name == value.name) {
            existing = value;
            return;
        }
    }
    values.push_back(value);
}

// An exclusive lock on the key's lock file for the object's lifetime.
class KeyLock {
public:
    explicit KeyLock(const std::string& keyFile)
    {
        m_fd = ::open((keyFile + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~KeyLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // releases the lock
    }
    KeyLock(const KeyLock&) = delete;
    KeyLock& operator=(const KeyLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Writes the bytes beside the target and renames them over it.
bool ReplaceFile(const std::string& target, const std::string& bytes)
{
    std::string temporary = target + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

KeyValue KeyValue::String(std::string name, std::string text)
{
    KeyValue value;
    value.name = std::move(name);
    value.kind = KeyValueKind::String;
    value.text = std::move(text);
    return value;
}

KeyValue KeyValue::Number(std::string name, std::uint32_t number)
{
    KeyValue value;
    value.name = std::move(name);
    value.kind = KeyValueKind::Number;
    value.number = number;
    return value;
}

KeyStore KeyStore::FromEnvironment()
{
    std::string config = ConfigHomeFolder();
    std::string userRoot = config.empty() ? std::string() : config + kStoreFolder;

    std::vector<std::string> machineRoots;
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs != nullptr && dirs[0] != 0 ? dirs : "/etc/xdg";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string folder = list.substr(start, end - start);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        // The conventions ignore relative entries.
        if (!folder.empty() && folder[0] == '/')
            machineRoots.push_back((folder == "/" ? std::string() : folder) + kStoreFolder);
        start = end + 1;
    }
    return KeyStore(std::move(userRoot), std::move(machineRoots));
}

KeyStore::KeyStore(std::string userRoot, std::vector<std::string> machineRoots)
    : m_userRoot(std::move(userRoot)), m_machineRoots(std::move(machineRoots))
{
}

std::string KeyStore::KeyFile(const std::string& keyPath, bool machineWide) const
{
    std::vector<std::string> parts;
    if (!KeyParts(keyPath, parts))
        return {};
    if (!machineWide)
        return m_userRoot.empty() ? std::string() : FileBelow(m_userRoot, parts);
    std::string first;
    for (const std::string& root : m_machineRoots) {
        if (root.empty())
            continue;
        std::string file = FileBelow(root, parts);
        if (PathExists(file))
            return file;
        if (first.empty())
            first = file;
    }
    return first;
}

bool KeyStore::KeyExists(const std::string& keyPath, bool machineWide) const
{
    std::string file = KeyFile(keyPath, machineWide);
    return !file.empty() && ::access(file.c_str(), R_OK) == 0 && !IsDirectory(file);
}

bool KeyStore::ReadKey(const std::string& keyPath, bool machineWide, std::vector<KeyValue>& values) const
{
    values.clear();
    std::string file = KeyFile(keyPath, machineWide);
    std::string bytes;
    if (file.empty() || !ReadWholeFile(file, bytes))
        return false;
    values = Parse(bytes);
    return true;
}

bool KeyStore::CreateKey(const std::string& keyPath) const
{
    std::string file = KeyFile(keyPath, false);
    if (file.empty() || !MakeDirectoryPath(FolderOf(file)))
        return false;
    KeyLock lock(file);
    if (!lock.Held())
        return false;
    // Like a registry key, the key exists from its creation on, values or not.
    return PathExists(file) || ReplaceFile(file, Serialize({}));
}

bool KeyStore::WriteValues(const std::string& keyPath, const std::vector<KeyValue>& values) const
{
    std::string file = KeyFile(keyPath, false);
    if (file.empty() || !MakeDirectoryPath(FolderOf(file)))
        return false;
    KeyLock lock(file);
    if (!lock.Held())
        return false;
    // Read afresh under the lock: another process may have written since this one read.
    std::vector<KeyValue> merged;
    std::string bytes;
    if (ReadWholeFile(file, bytes)) {
        merged = Parse(bytes);
    } else if (PathExists(file)) {
        return false;  // there but unreadable: never overwrite what cannot be kept
    }
    for (const KeyValue& value : values)
        Merge(merged, value);
    return ReplaceFile(file, Serialize(merged));
}

std::string KeyStore::Serialize(const std::vector<KeyValue>& values)
{
    std::string out = kHeader;
    for (const KeyValue& value : values) {
        out += value.kind == KeyValueKind::Number ? "n " : "s ";
        AppendEscaped(out, value.name, true);
        out += '=';
        if (value.kind == KeyValueKind::Number)
            out += std::to_string(value.number);
        else
            AppendEscaped(out, value.text, false);
        out += '\n';
    }
    return out;
}

std::vector<KeyValue> KeyStore::Parse(const std::string& text)
{
    std::vector<KeyValue> values;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 3 || line[1] != ' ' || (line[0] != 's' && line[0] != 'n'))
            continue;  // comments, blank and foreign lines
        KeyValue value;
        size_t at = 2;
        if (!Unescape(line, at, true, value.name))
            continue;
        ++at;  // the "="
        if (line[0] == 'n') {
            value.kind = KeyValueKind::Number;
            if (!ParseNumber(line.substr(at), value.number))
                continue;
        } else {
            value.kind = KeyValueKind::String;
            if (!Unescape(line, at, false, value.text))
                continue;
        }
        Merge(values, value);
    }
    return values;
}

}  // namespace platform
