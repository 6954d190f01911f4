// What the OpenGL driver says about itself (GL_VERSION, GL_VENDOR,
// GL_RENDERER), parsed once per context into numbers and the flags that
// switch off features particular drivers are known to get wrong. The rest
// of the engine reads the flags instead of comparing driver strings.
#pragma once

#include "viewer/engine/base/core_utils.h"

#include <cstdint>
#include <string>

// A malformed version text; raised and swallowed inside the constructors.
ZIDARI_EXCEPTION_CLASS(EInvalidGLVersionString, Exception);

// "major.minor[.release] vendor-specific text": the form of GL_VERSION and GLU_VERSION.
class TGenericGLVersion {
public:
    // Never throws: a text that cannot be read keeps what was parsed before
    // the fault and zero or empty values for the rest.
    explicit TGenericGLVersion(const std::string& versionText);
    virtual ~TGenericGLVersion() = default;

    std::int32_t Major = 0;
    std::int32_t Minor = 0;
    bool ReleaseExists = false;
    std::int32_t Release = 0;
    // The rest of the text after the numbers and white space.
    std::string VendorVersion;

    // The given version is at most this one (the release is not compared).
    bool VersionNotBelow(std::int32_t major, std::int32_t minor) const;
};

class TGLVersion : public TGenericGLVersion {
public:
    TGLVersion(const std::string& versionText, const std::string& vendor, const std::string& renderer);

    std::string Vendor;
    std::string Renderer;
    bool VendorATI = false;
    // The ATI proprietary driver of other systems; never on this one.
    bool Fglrx = false;
    bool VendorNVidia = false;
    bool VendorIntel = false;
    bool Mesa = false;
    std::int32_t VendorMajor = 0;
    std::int32_t VendorMinor = 0;
    std::int32_t VendorRelease = 0;

    bool UnreliableGenerateMipmap = false;
    bool UnreliableCubeMapCapture = false;
    bool UnreliableCubeMapFramebuffer = false;
    bool UnreliableTwoSidedLighting = false;
    bool UnreliableVertexBuffers = false;
    bool UnreliableShadowMapMatrix = false;
    bool NoConstParameters = false;
    bool UnreliableMultisampleTextures = false;
    bool ResetViewportBeforeRender = false;
    bool UnreliableDepth32Buffer = false;

    // The driver's own version is at least major.minor.release.
    bool DriverVersionAtLeast(std::int32_t major, std::int32_t minor, std::int32_t release) const;

private:
    void ParseVendorVersion();
};
