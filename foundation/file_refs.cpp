#include "foundation/file_refs.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/app_helper.h"
#include "foundation/file_helpers.h"

namespace {

constexpr char16_t kBuiltInPrefix[] = u"{$BT}";
constexpr int kBuiltInPrefixLength = 5;

CPlStringW& BuiltInTexturesFolder()
{
    static CPlStringW folder;
    return folder;
}

// A URL has its "://" after a scheme; one at the very start is a relative name.
bool IsUrl(const CPlStringW& text)
{
    return text.Find(u"://") > 0;
}

// Linux file names are case-sensitive: a prefix that matches only without regard to case
// names another folder, and a reference made from it would resolve to another file.
bool StartsWith(const CPlStringW& text, const CPlStringW& prefix)
{
    return prefix.Length() <= text.Length() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void SetBuiltInTexturesFolder(const CPlStringW& folder)
{
    BuiltInTexturesFolder() = folder;
}

CPlStringW GetBuiltInTexturesFolder()
{
    return BuiltInTexturesFolder();
}

CPlStringW ResolveStoredPath(const CPlStringW& stored, const CPlStringW& baseFolder)
{
    if (stored.IsEmpty() || IsUrl(stored))
        return stored;
    CPlStringW converted = stored.BackslashesToSlashes();
    // "{$BT}/" alone names no file and is left to the relative rule.
    if (converted.Length() > kBuiltInPrefixLength + 1
        && converted.compare(0, kBuiltInPrefixLength, kBuiltInPrefix) == 0)
        return BuiltInTexturesFolder() + converted.Mid(kBuiltInPrefixLength);
    if (IsAbsolutePath(converted))
        return stored;
    return baseFolder + converted;
}

CPlStringW WithoutDotNames(const CPlStringW& path)
{
    // Leading slashes (a root or a network path) are kept as they are.
    const size_t leading = std::min(path.find_first_not_of(u'/'), path.size());
    const bool rooted = leading > 0 || IsAbsolutePath(path);
    std::vector<std::u16string_view> names;
    const std::u16string_view text(path);
    for (size_t start = leading; start < text.size();) {
        size_t end = text.find(u'/', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view name = text.substr(start, end - start);
        if (name == u"..") {
            // Above a root there is nothing to go to; a relative path keeps its climb.
            if (!names.empty() && names.back() != u"..")
                names.pop_back();
            else if (!rooted)
                names.push_back(name);
        } else if (!name.empty() && name != u".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    std::u16string collapsed(text.substr(0, leading));
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            collapsed += u'/';
        collapsed += names[i];
    }
    return collapsed;
}

CPlStringW FindStoredFile(const CPlStringW& stored, const CPlStringW& baseFolder)
{
    const CPlStringW path = ResolveStoredPath(stored, baseFolder);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (path.IsEmpty() || IsUrl(path) || helper->FileExists(path))
        return path;
    const CPlStringW collapsed = WithoutDotNames(path);
    if (helper->FileExists(collapsed))
        return collapsed;
    // Names are matched in any case only below the folder the name is relative to: a
    // document never sends the reader through the folders of the machine.
    const CPlStringW converted = stored.BackslashesToSlashes();
    CPlStringW anchor;
    if (converted.compare(0, kBuiltInPrefixLength, kBuiltInPrefix) == 0 && !BuiltInTexturesFolder().IsEmpty())
        anchor = BuiltInTexturesFolder() + u"/";
    else if (!IsAbsolutePath(converted))
        anchor = baseFolder;
    if (anchor.IsEmpty() || !IsPathInFolder(collapsed, anchor))
        return path;
    const CPlStringW found = FileInAnyCase(anchor, collapsed.Mid(anchor.Length()));
    return helper->FileExists(found) ? found : path;
}

CPlStringW MakeStoredPath(const CPlStringW& path, const CPlStringW& baseFolder)
{
    if (path.IsEmpty() || IsUrl(path))
        return path;
    const CPlStringW& builtIn = BuiltInTexturesFolder();
    if (!builtIn.IsEmpty() && builtIn.Length() < path.Length() && StartsWith(path, builtIn))
        return CPlStringW(kBuiltInPrefix) + path.Mid(builtIn.Length());
    if (!baseFolder.IsEmpty() && baseFolder.Length() < path.Length() && StartsWith(path, baseFolder))
        return path.Mid(baseFolder.Length());
    return path;
}

bool IsAbsolutePath(const CPlStringW& path)
{
    // A root path is absolute on Linux; drive and network paths still come from
    // documents made on other systems.
    if (!path.IsEmpty() && path.CharAt(0) == u'/')
        return true;
    return path.Length() > 2 && path.CharAt(1) == u':';
}

bool IsPathInFolder(const CPlStringW& path, const CPlStringW& folder)
{
    if (folder.Length() < 2 || path.Length() < 2 || folder.Length() >= path.Length())
        return false;
    return StartsWith(path, folder);
}

bool FilePutText(std::FILE* file, const char* text)
{
    if (file == nullptr || text == nullptr)
        return false;
    const size_t length = std::strlen(text);
    return std::fwrite(text, 1, length, file) == length;
}
