#include "foundation/url_text.h"

#include <string>

#include "foundation/code_page.h"

CPlStringW PercentEncodePath(const CPlStringW& path)
{
    const std::string bytes = WideToUtf8(path);
    std::string out;
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return Utf8ToWide(out);
}

CPlStringW PercentEncodeQueryValue(const CPlStringW& value)
{
    return PercentEncodePath(value).ReplaceAll(u"/", u"%2F");
}

CPlStringW FileUrlFromPath(const CPlStringW& path)
{
    int first = 0;
    while (first < path.Length() && path.CharAt(first) == u'/')
        ++first;
    return CPlStringW(u"file:///") + PercentEncodePath(path.Mid(first, -1));
}
