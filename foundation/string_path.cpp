// Trimming, replacing and the path parts ("/" is the only separator, "." starts the
// extension of the file name).

#include "foundation/string_a.h"
#include "foundation/string_w.h"

namespace {

template <typename S> S TrimSpaces(const S& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == S::npos)
        return S();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

template <typename S> size_t FileNameStart(const S& path)
{
    const size_t slash = path.rfind('/');
    return slash == S::npos ? 0 : slash + 1;
}

// Index of the extension's dot, or npos when the file name has none.
template <typename S> size_t ExtensionDot(const S& path)
{
    const size_t dot = path.rfind('.');
    return dot == S::npos || dot < FileNameStart(path) ? S::npos : dot;
}

template <typename S> S FileTitle(const S& path)
{
    const size_t start = FileNameStart(path);
    const size_t dot = ExtensionDot(path);
    return path.substr(start, dot == S::npos ? S::npos : dot - start);
}

template <typename S> S Extension(const S& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == S::npos ? S() : path.substr(dot);
}

}  // namespace

CPlStringW CPlStringW::Trim() const
{
    return TrimSpaces<std::u16string>(*this);
}

CPlStringA CPlStringA::Trim() const
{
    return TrimSpaces<std::string>(*this);
}

CPlStringW CPlStringW::ReplaceAll(const char16_t* search, const char16_t* replacement) const
{
    const size_t searchLength = std::char_traits<char16_t>::length(search);
    if (searchLength == 0)
        return *this;
    // Built left to right in one pass, so the inserted text is never searched again.
    CPlStringW result;
    size_t from = 0;
    size_t found;
    while ((found = find(search, from, searchLength)) != npos) {
        result.append(*this, from, found - from);
        result.append(replacement);
        from = found + searchLength;
    }
    result.append(*this, from, npos);
    return result;
}

CPlStringW CPlStringW::BackslashesToSlashes() const
{
    return ReplaceAll(u"\\", u"/");
}

CPlStringW CPlStringW::ExtractFolder() const
{
    return substr(0, FileNameStart<std::u16string>(*this));
}

CPlStringW CPlStringW::ExtractFileName() const
{
    return substr(FileNameStart<std::u16string>(*this));
}

CPlStringW CPlStringW::ExtractFileTitle() const
{
    return FileTitle<std::u16string>(*this);
}

CPlStringW CPlStringW::ExtractExtension() const
{
    return Extension<std::u16string>(*this);
}

CPlStringA CPlStringA::ExtractFileTitle() const
{
    return FileTitle<std::string>(*this);
}

CPlStringA CPlStringA::ExtractExtension() const
{
    return Extension<std::string>(*this);
}
