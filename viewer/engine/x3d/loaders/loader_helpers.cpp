#include "viewer/engine/x3d/loaders/loader_helpers.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/file_search.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/urls.h"

#include <algorithm>
#include <memory>

namespace {

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The name in the folder itself or in one of the texture folders beside it.
bool FindInTextureFolders(const std::string& dir, const std::string& name, std::string& result)
{
    for (const char* folder : {"", "textures/", "Textures/"}) {
        std::string found;
        if (!name.empty() && SearchFileHard(dir + folder, name, found)) {
            result = folder + found;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string MakeX3DName(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit)
            c = '_';
    }
    return result;
}

float AverageComponentRatio(const TVector3Single& a, const TVector3Single& b)
{
    float sum = 0;
    for (int i = 0; i < 3; ++i)
        if (!IsZero(b[i]))
            sum += a[i] / b[i];
    return sum / 3;
}

float AverageColorRatio(const TVector4Single& a, const TVector4Single& b)
{
    return AverageComponentRatio({a[0], a[1], a[2]}, {b[0], b[1], b[2]});
}

std::string FindTextureFile(const std::string& modelUrl, const std::string& textureName)
{
    const std::string dir = ExtractURIPath(modelUrl);
    std::string result;
    bool found = FindInTextureFolders(dir, textureName, result);
    if (!found) {
        const std::size_t slash = textureName.find_last_of("/\\");
        if (slash != std::string::npos)
            found = FindInTextureFolders(dir, textureName.substr(slash + 1), result);
    }
    if (!found)
        return textureName;
    if (result != textureName)
        OnWarning(wtMinor, "Texture",
                  "Exact texture URL \"" + textureName + "\" not found, using instead \"" + result + "\"");
    return result;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

std::string_view TrimmedControl(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) < 33)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33)
        --end;
    return text.substr(begin, end - begin);
}

std::string TrimControl(std::string_view text)
{
    return std::string(TrimmedControl(text));
}

std::vector<std::string_view> SplitTextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    ForEachTextLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::string ReadURLText(const std::string& url, TStreamOptions options)
{
    std::unique_ptr<TStream> stream = Download(url, options);
    const std::int64_t size = stream->Size() - stream->Position();
    if (size <= 0)
        return ReadGrowingStreamToString(*stream);
    // The known size is room kept, filled as the content comes: a text that
    // ends early (soText) costs only what it holds. Whatever follows (a
    // growing file) is appended.
    constexpr std::size_t Piece = std::size_t(1) << 20;
    std::string text;
    text.reserve(std::size_t(size));
    for (;;) {
        const std::size_t before = text.size();
        text.resize(before + std::clamp<std::size_t>(text.capacity() - before, 1, Piece));
        const std::int64_t count = stream->Read(text.data() + before, std::int64_t(text.size() - before));
        text.resize(before + std::size_t(std::max<std::int64_t>(count, 0)));
        if (count <= 0)
            return text;
    }
}
