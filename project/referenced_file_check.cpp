#include "project/referenced_file_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/pic_buf.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_refs.h"
#include "foundation/program_folders.h"
#include "platform/user_folders.h"

namespace fs = std::filesystem;

namespace {

// A folder text ("/a/b/" or "/a/b") as a path without the final separator.
fs::path FolderPath(const std::string& folder)
{
    std::string text = folder;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return fs::path(text).lexically_normal();
}

// The written form (".." resolved) and, when it differs, the form that links lead to.
std::vector<fs::path> PathForms(const fs::path& path)
{
    std::vector<fs::path> forms{path.lexically_normal()};
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    if (!error && resolved != forms.front())
        forms.push_back(resolved);
    return forms;
}

// The names of the path below the folder; empty when the path is not below it.
std::vector<std::string> NamesBelow(const fs::path& path, const fs::path& folder)
{
    std::vector<std::string> names;
    if (folder.empty() || !path.is_absolute())
        return names;
    const fs::path relative = path.lexically_relative(folder);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return names;
    for (const fs::path& part : relative)
        names.push_back(part.string());
    return names;
}

bool IsBelowAny(const fs::path& path, const std::vector<fs::path>& folders)
{
    for (const fs::path& folder : folders) {
        if (!NamesBelow(path, folder).empty())
            return true;
    }
    return false;
}

// Both forms of each folder.
std::vector<fs::path> FolderForms(const std::vector<std::string>& folders)
{
    std::vector<fs::path> forms;
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        for (const fs::path& form : PathForms(FolderPath(folder)))
            forms.push_back(form);
    }
    return forms;
}

// The first bytes of the file; fewer when it is shorter or cannot be read.
std::string LeadingBytes(const CPlStringW& path, size_t count)
{
    std::string bytes(count, '\0');
    std::FILE* file = CurrentAppHelper()->OpenFile(path, false);
    if (file == nullptr)
        return {};
    bytes.resize(std::fread(bytes.data(), 1, count, file));
    std::fclose(file);
    return bytes;
}

bool StartsWith(const std::string& bytes, const char* prefix, size_t at = 0)
{
    const size_t length = std::strlen(prefix);
    return bytes.size() >= at + length && bytes.compare(at, length, prefix) == 0;
}

// An MPEG audio frame header: the sync bits, a layer, and neither the bit rate nor the
// sample rate that mark a false sync.
bool IsMpegAudioFrame(const std::string& bytes)
{
    if (bytes.size() < 3)
        return false;
    const auto b1 = static_cast<uint8_t>(bytes[1]);
    const auto b2 = static_cast<uint8_t>(bytes[2]);
    return static_cast<uint8_t>(bytes[0]) == 0xFF && (b1 & 0xE0) == 0xE0 && ((b1 >> 1) & 3) != 0 && (b2 >> 4) != 0xF
        && ((b2 >> 2) & 3) != 3;
}

}  // namespace

bool IsInHiddenHomeFolder(const CPlStringW& path)
{
    const std::string home = platform::HomeFolder();
    if (home.empty() || FolderPath(home) == "/")
        return false;
    const std::vector<fs::path> homes = FolderForms({home});
    // The program keeps the user's unpacked projects and caches below the home folder's
    // hidden data folder; its own files there are no other program's secrets.
    const std::vector<fs::path> own = FolderForms(
        {WideToUtf8(GetLocalDataFolder()), WideToUtf8(GetCommonDataFolder()), WideToUtf8(GetProgramFolder())});
    for (const fs::path& form : PathForms(fs::path(std::string(WideToUtf8(path))))) {
        if (IsBelowAny(form, own))
            continue;
        for (const fs::path& folder : homes) {
            for (const std::string& name : NamesBelow(form, folder)) {
                if (!name.empty() && name[0] == '.')
                    return true;
            }
        }
    }
    return false;
}

bool IsFileInsideFolder(const CPlStringW& path, const CPlStringW& folder)
{
    if (path.IsEmpty() || folder.IsEmpty())
        return false;
    const std::vector<fs::path> folders = FolderForms({WideToUtf8(folder)});
    for (const fs::path& form : PathForms(fs::path(std::string(WideToUtf8(path))))) {
        if (!IsBelowAny(form, folders))
            return false;
    }
    return true;
}

bool IsBuiltInTexture(const CPlStringW& path)
{
    return IsFileInsideFolder(path, GetBuiltInTexturesFolder());
}

bool IsPictureFile(const CPlStringW& path)
{
    CPlPicBuf* picture = CreatePicBuf();
    const bool read = picture->LoadFromFile(path.CStr(), true, false);
    picture->Release();
    return read;
}

bool IsSoundFile(const CPlStringW& path)
{
    const std::string bytes = LeadingBytes(path, 12);
    return (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) || StartsWith(bytes, "OggS")
        || StartsWith(bytes, "ID3") || IsMpegAudioFrame(bytes);
}

bool IsVrmlTextFile(const CPlStringW& path)
{
    const std::string bytes = LeadingBytes(path, 8);
    return StartsWith(bytes, "#VRML") || StartsWith(bytes, "\xEF\xBB\xBF#VRML");
}

const char* ReferencedFileRefusal(const CPlStringW& path, EPlFileKind kind)
{
    if (IsInHiddenHomeFolder(path))
        return "in a hidden folder of the home folder";
    switch (kind) {
    case EPlFileKind::Picture: return IsPictureFile(path) ? nullptr : "not a picture";
    case EPlFileKind::Sound: return IsSoundFile(path) ? nullptr : "not a sound file";
    case EPlFileKind::Vrml: return IsVrmlTextFile(path) ? nullptr : "not VRML text";
    case EPlFileKind::Any: break;
    }
    return nullptr;
}
