#include "viewer/engine/base/gl/gl_version.h"

#include <limits>

namespace {

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A 1-based position over the text; a position past the end matches no character.
class TVersionReader {
public:
    explicit TVersionReader(const std::string& s, std::size_t position = 1) : m_s(s), m_i(position) { }

    bool At(char c) const { return m_i >= 1 && m_i <= m_s.size() && m_s[m_i - 1] == c; }
    bool AtDigit() const { return m_i >= 1 && m_i <= m_s.size() && IsDigit(m_s[m_i - 1]); }
    void Advance() { ++m_i; }
    void SkipBlanks()
    {
        while (m_i <= m_s.size() && IsWhite(m_s[m_i - 1]))
            ++m_i;
    }
    std::int32_t ReadNumber()
    {
        if (!AtDigit())
            throw EInvalidGLVersionString("Next number not found");
        std::int64_t value = 0;
        while (AtDigit()) {
            value = value * 10 + (m_s[m_i - 1] - '0');
            // A number too large for the field is a parse error like any other.
            if (value > std::numeric_limits<std::int32_t>::max())
                throw EConvertError("Version number too large");
            ++m_i;
        }
        return static_cast<std::int32_t>(value);
    }
    std::string Rest() const { return m_i <= m_s.size() ? m_s.substr(m_i - 1) : std::string(); }
    std::size_t Position() const { return m_i; }
    void SetPosition(std::size_t i) { m_i = i; }

private:
    const std::string& m_s;
    std::size_t m_i;
};

bool StartsWithIgnoreCase(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && AnsiLowerCase(s.substr(0, prefix.size())) == AnsiLowerCase(prefix);
}

bool SameTextIgnoreCase(const std::string& a, const std::string& b)
{
    return AnsiLowerCase(a) == AnsiLowerCase(b);
}

// The word starting at 0-based index from, up to the next white space.
std::string WordAt(const std::string& s, std::size_t from, std::size_t& end)
{
    end = from;
    while (end < s.size() && !IsWhite(s[end]))
        ++end;
    return s.substr(from, end - from);
}

}  // namespace

TGenericGLVersion::TGenericGLVersion(const std::string& versionText)
{
    try {
        TVersionReader r(versionText);
        r.SkipBlanks();
        Major = r.ReadNumber();
        r.SkipBlanks();
        if (!r.At('.'))
            throw EInvalidGLVersionString("The dot \".\" separator major and minor version number not found");
        r.Advance();
        r.SkipBlanks();
        Minor = r.ReadNumber();
        // The release dot and number must follow without white space.
        ReleaseExists = r.At('.');
        if (ReleaseExists) {
            r.Advance();
            Release = r.ReadNumber();
        }
        r.SkipBlanks();
        VendorVersion = r.Rest();
    } catch (...) {
        // A driver's odd text must not stop the program; what was read stays.
    }
}

bool TGenericGLVersion::VersionNotBelow(std::int32_t major, std::int32_t minor) const
{
    return major < Major || (major == Major && minor <= Minor);
}

TGLVersion::TGLVersion(const std::string& versionText, const std::string& vendor, const std::string& renderer)
    : TGenericGLVersion(versionText)
{
    ParseVendorVersion();

    Vendor = vendor;
    Renderer = renderer;
    VendorNVidia = StartsWithIgnoreCase(Vendor, "NVIDIA");
    VendorATI = Vendor == "ATI Technologies Inc." || Vendor == "ATI";
    Fglrx = false;
    VendorIntel = StartsWithIgnoreCase(Vendor, "Intel");

    UnreliableGenerateMipmap = (Mesa && !DriverVersionAtLeast(7, 5, 0)) || VendorIntel;
    UnreliableCubeMapCapture = VendorIntel && SameTextIgnoreCase(Renderer, "Intel(R) HD Graphics 4000");
    UnreliableCubeMapFramebuffer = VendorIntel;
    UnreliableTwoSidedLighting = Fglrx && ReleaseExists && Release >= 8573 && Release < 8780;
    UnreliableVertexBuffers = Vendor == "Intel" && Renderer == "Intel Cantiga" && !VersionNotBelow(1, 6);
    UnreliableShadowMapMatrix = Fglrx && ReleaseExists && Release >= 8723;
    NoConstParameters = false;
    UnreliableMultisampleTextures =
        (VendorATI
         && (StartsWithIgnoreCase(Renderer, "AMD Radeon HD 6") || StartsWithIgnoreCase(Renderer, "AMD Radeon HD6")))
        || (VendorIntel && !DriverVersionAtLeast(9, 18, 10));
    ResetViewportBeforeRender = Fglrx;
    UnreliableDepth32Buffer = Mesa && VendorMajor == 8 && VendorMinor == 0 && Vendor == "VMware, Inc."
        && StartsWithIgnoreCase(Renderer, "Gallium 0.4 on llvmpipe");
}

bool TGLVersion::DriverVersionAtLeast(std::int32_t major, std::int32_t minor, std::int32_t release) const
{
    return major < VendorMajor
        || (major == VendorMajor && (minor < VendorMinor || (minor == VendorMinor && VendorRelease >= release)));
}

void TGLVersion::ParseVendorVersion()
{
    try {
        const std::string& v = VendorVersion;
        std::size_t firstWordEnd = 0;
        Mesa = SameTextIgnoreCase(WordAt(v, 0, firstWordEnd), "Mesa");

        auto parseAt = [this, &v](std::size_t position) {
            TVersionReader r(v, position);
            r.SkipBlanks();
            VendorMajor = r.ReadNumber();
            r.SkipBlanks();
            if (!r.At('.'))
                throw EInvalidGLVersionString(
                    "The dot \".\" separator between Vendor major and minor version number not found");
            r.Advance();
            r.SkipBlanks();
            VendorMinor = r.ReadNumber();
            r.SkipBlanks();
            if (r.At('.')) {
                r.Advance();
                r.SkipBlanks();
                VendorRelease = r.ReadNumber();
            } else {
                VendorRelease = 0;
            }
        };

        if (v.size() >= 2 && v.front() == '(' && v.back() == ')') {
            // "(2.1 Mesa 7.0.4)": the second word names the driver, its version follows.
            std::string inner = v.substr(1, v.size() - 2);
            std::size_t end = 0;
            WordAt(inner, 0, end);
            while (end < inner.size() && IsWhite(inner[end]))
                ++end;
            std::size_t secondEnd = 0;
            std::string second = WordAt(inner, end, secondEnd);
            Mesa = SameTextIgnoreCase(second, "Mesa");
            if (Mesa) {
                // Positions in the parenthesised text are one less than in v.
                parseAt(secondEnd + 2);
            }
        } else {
            // Skip to the first digit, but never past the last character.
            std::size_t i = firstWordEnd + 1;  // 1-based, right after the first word
            while (i < v.size() && !IsDigit(v[i - 1]))
                ++i;
            parseAt(i);
        }
    } catch (...) {
        // The vendor numbers keep what was parsed, else 0.
    }
}
