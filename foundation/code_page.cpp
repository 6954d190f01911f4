#include "foundation/code_page.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr const char* kUtf16Name = "UTF-16LE";
#else
constexpr const char* kUtf16Name = "UTF-16BE";
#endif

const char* IconvName(int codePage)
{
    switch (codePage) {
    case kPlCodePageAnsi:
    case 1252: return "WINDOWS-1252";
    case 1250: return "WINDOWS-1250";
    case 1251: return "WINDOWS-1251";
    case 1253: return "WINDOWS-1253";
    case 1254: return "WINDOWS-1254";
    case 1255: return "WINDOWS-1255";
    case 1256: return "WINDOWS-1256";
    case 1257: return "WINDOWS-1257";
    case 1258: return "WINDOWS-1258";
    case 874: return "WINDOWS-874";
    case 20936: return "GB2312";
    case 10002: return "BIG5";
    case kPlCodePageUtf7: return "UTF-7";
    default: return nullptr;
    }
}

// Opening a descriptor costs far more than a short conversion, so each thread keeps
// the few it uses (a descriptor must not be shared between threads).
class CIconvCache {
public:
    ~CIconvCache()
    {
        for (int i = 0; i < m_count; ++i)
            iconv_close(m_entries[i].descriptor);
    }

    // Null when the code page is unknown or iconv lacks it.
    iconv_t Get(int codePage, bool toWide)
    {
        if (codePage == 1252)
            codePage = kPlCodePageAnsi;
        for (int i = 0; i < m_count; ++i) {
            if (m_entries[i].codePage == codePage && m_entries[i].toWide == toWide)
                return m_entries[i].descriptor;
        }
        const char* name = IconvName(codePage);
        if (!name)
            return nullptr;
        iconv_t descriptor = toWide ? iconv_open(kUtf16Name, name) : iconv_open(name, kUtf16Name);
        if (descriptor == reinterpret_cast<iconv_t>(-1))
            return nullptr;
        if (m_count == kCapacity) {
            // More code pages than any caller mixes: drop the oldest.
            iconv_close(m_entries[0].descriptor);
            std::memmove(m_entries, m_entries + 1, sizeof(Entry) * (kCapacity - 1));
            --m_count;
        }
        m_entries[m_count++] = {codePage, toWide, descriptor};
        return descriptor;
    }

private:
    struct Entry {
        int codePage;
        bool toWide;
        iconv_t descriptor;
    };
    static constexpr int kCapacity = 8;
    Entry m_entries[kCapacity];
    int m_count = 0;
};

thread_local CIconvCache t_iconvCache;

// Converts the inLeft bytes at in into result, growing it whenever iconv runs out of
// room, and returns the units written. Runs once more with no input to flush what a
// combining decoder still holds. Each sequence iconv cannot convert (an undefined
// sequence, or one cut off at the end) becomes one replacement unit; skipInvalid tells
// how many input bytes it takes.
template <class TText, class TSkipInvalid>
size_t ConvertWithIconv(iconv_t descriptor, char* in, size_t inLeft, TText& result,
                        typename TText::value_type replacement, TSkipInvalid skipInvalid)
{
    using TUnit = typename TText::value_type;
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    size_t written = 0;
    bool flushed = false;
    while (!flushed) {
        char* out = reinterpret_cast<char*>(result.data() + written);
        size_t outLeft = (result.size() - written) * sizeof(TUnit);
        const bool flush = inLeft == 0;
        const size_t rc = flush ? iconv(descriptor, nullptr, nullptr, &out, &outLeft)
                                : iconv(descriptor, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        written = result.size() - outLeft / sizeof(TUnit);
        if (rc != static_cast<size_t>(-1)) {
            flushed = flush;
            continue;
        }
        if (error == E2BIG) {
            result.resize(result.size() * 2);
            continue;
        }
        if (flush)
            break;
        if (written == result.size())
            result.resize(result.size() * 2);
        result[written++] = replacement;
        const size_t skip = skipInvalid(in, inLeft);
        in += skip;
        inLeft -= skip;
    }
    return written;
}

// Bytes up to the first zero byte decoded through iconv; undefined bytes give U+FFFD.
CPlStringW DecodeWithIconv(const CPlStringA& text, int codePage)
{
    CPlStringW result;
    const size_t length = std::strlen(text.c_str());
    if (length == 0)
        return result;
    iconv_t descriptor = t_iconvCache.Get(codePage, true);
    if (!descriptor)
        return result;

    // No code page here yields more than one unit per byte, so one buffer suffices.
    result.resize(length);
    const size_t written = ConvertWithIconv(descriptor, const_cast<char*>(text.c_str()), length, result,
                                            kReplacementChar, [](const char*, size_t) { return size_t(1); });
    result.resize(written);
    const size_t zero = result.find(char16_t(0));
    if (zero != CPlStringW::npos)
        result.resize(zero);
    return result;
}

// Units up to the first zero unit encoded through iconv; characters the code page
// cannot represent (and lone surrogates) give one "?" byte each.
CPlStringA EncodeWithIconv(const CPlStringW& text, int codePage)
{
    CPlStringA result;
    const size_t length = std::char_traits<char16_t>::length(text.c_str());
    if (length == 0)
        return result;
    iconv_t descriptor = t_iconvCache.Get(codePage, false);
    if (!descriptor)
        return result;

    // Single-byte code pages need one byte per unit; double-byte ones may grow once.
    result.resize(length);
    // Skips a whole surrogate pair, otherwise one unit.
    auto skipInvalid = [](const char* in, size_t inLeft) {
        char16_t unit;
        std::memcpy(&unit, in, sizeof unit);
        if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 2 * sizeof(char16_t)) {
            char16_t next;
            std::memcpy(&next, in + sizeof(char16_t), sizeof next);
            if (next >= 0xDC00 && next <= 0xDFFF)
                return 2 * sizeof(char16_t);
        }
        return sizeof(char16_t);
    };
    const size_t written = ConvertWithIconv(descriptor, reinterpret_cast<char*>(const_cast<char16_t*>(text.c_str())),
                                            length * sizeof(char16_t), result, '?', skipInvalid);
    result.resize(written);
    return result;
}

}  // namespace

CPlStringW AnsiToWide(const CPlStringA& text)
{
    return DecodeWithIconv(text, kPlCodePageAnsi);
}

CPlStringA WideToAnsi(const CPlStringW& text)
{
    return EncodeWithIconv(text, kPlCodePageAnsi);
}

CPlStringW CodePageToWide(const CPlStringA& text, int codePage)
{
    if (codePage == kPlCodePageUtf8)
        return Utf8ToWide(text);
    return DecodeWithIconv(text, codePage);
}

char* EncodeUtf8(const char16_t* units, size_t length, char* out)
{
    for (size_t i = 0; i < length; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacementChar;  // a lone surrogate has no UTF-8 form
        }
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

CPlStringA WideToUtf8(const CPlStringW& text)
{
    const char16_t* units = text.c_str();
    const size_t length = std::char_traits<char16_t>::length(units);
    CPlStringA result;
    result.resize(length * kUtf8BytesPerUnit);
    result.resize(static_cast<size_t>(EncodeUtf8(units, length, result.data()) - result.data()));
    return result;
}

char16_t* DecodeUtf8(const char* text, size_t length, char16_t* out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            *out++ = lead;
            ++i;
            continue;
        }
        // Expected length and the valid range of the second byte (no overlong forms,
        // no surrogates, nothing above U+10FFFF).
        int count = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t c = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 3;
            c = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 4;
            c = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        ++i;
        if (count == 0) {
            *out++ = kReplacementChar;
            continue;
        }
        // A broken sequence gives one replacement for its longest valid start.
        int taken = 1;
        while (taken < count && i < length) {
            const unsigned char b = bytes[i];
            if (b < low || b > high)
                break;
            c = (c << 6) | (b & 0x3F);
            low = 0x80;
            high = 0xBF;
            ++i;
            ++taken;
        }
        if (taken < count) {
            *out++ = kReplacementChar;
        } else if (c >= 0x10000) {
            c -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(c);
        }
    }
    return out;
}

CPlStringW Utf8ToWide(const CPlStringA& text)
{
    const size_t length = std::strlen(text.c_str());
    CPlStringW result;
    // A UTF-8 sequence never has fewer bytes than the units it decodes to.
    result.resize(length);
    result.resize(static_cast<size_t>(DecodeUtf8(text.c_str(), length, result.data()) - result.data()));
    return result;
}
