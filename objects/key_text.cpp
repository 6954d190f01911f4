#include "objects/key_text.h"

namespace {

bool StartsEscape(char16_t ch)
{
    return ch == u'n' || ch == u'r' || ch == u'l' || ch == u'\\';
}

// The escape at index i of a path ("0D", "0A" or "25" after a "%"), or 0.
char16_t PathEscapeAt(const CPlStringW& path, size_t i)
{
    if (i + 2 >= path.size() || path[i] != u'%')
        return 0;
    const char16_t a = path[i + 1];
    const char16_t b = path[i + 2];
    if (a == u'0' && b == u'D')
        return u'\r';
    if (a == u'0' && b == u'A')
        return u'\n';
    if (a == u'2' && b == u'5')
        return u'%';
    return 0;
}

}  // namespace

CPlStringW EscapeKeyText(const CPlStringW& text)
{
    CPlStringW out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        if (ch == u'\r' && next == u'\n') {
            out += u"\\n";
            ++i;
        } else if (ch == u'\r') {
            out += u"\\r";
        } else if (ch == u'\n') {
            out += u"\\l";
        } else if (ch == u'\\') {
            // Followed by a line break, the backslash meets the escape written for it.
            out += StartsEscape(next) || next == u'\r' || next == u'\n' ? u"\\\\" : u"\\";
        } else {
            out += ch;
        }
    }
    return out;
}

CPlStringW UnescapeKeyText(const CPlStringW& text)
{
    CPlStringW out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        if (ch != u'\\' || !StartsEscape(next)) {
            out += ch;
            continue;
        }
        switch (next) {
        case u'n': out += u"\r\n"; break;
        case u'r': out += u'\r'; break;
        case u'l': out += u'\n'; break;
        default: out += u'\\'; break;
        }
        ++i;
    }
    return out;
}

CPlStringW EscapeKeyPath(const CPlStringW& path)
{
    CPlStringW out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        const char16_t ch = path[i];
        if (ch == u'\r')
            out += u"%0D";
        else if (ch == u'\n')
            out += u"%0A";
        else if (ch == u'%' && PathEscapeAt(path, i) != 0)
            out += u"%25";
        else
            out += ch;
    }
    return out;
}

CPlStringW UnescapeKeyPath(const CPlStringW& path)
{
    CPlStringW out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        const char16_t decoded = PathEscapeAt(path, i);
        if (decoded != 0) {
            out += decoded;
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}
