#include "viewer/engine/base/gl/gl_textures.h"

#include "viewer/engine/base/logging.h"

#include <GL/glu.h>

#include <algorithm>

namespace {

const TGLFeatures& Features()
{
    if (!GLFeatures)
        throw EInternalError("OpenGL features read before a context opened");
    return *GLFeatures;
}

bool DriverIsMesa()
{
    return GLVersion && GLVersion->Mesa;
}

std::uint32_t NextPowerOf2(std::uint32_t size)
{
    std::uint64_t next = std::uint64_t(1) << (Biggest2Exponent(size) + 1);
    return next > 0x80000000u ? 0x80000000u : static_cast<std::uint32_t>(next);
}

bool IsPowerOf2Size(std::uint32_t size)
{
    return IsPowerOf2(size);
}

std::uint32_t MaxOf(std::int32_t limit)
{
    return limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
}

const TZidariImage* Uncompressed(const TEncodedImage& image)
{
    return dynamic_cast<const TZidariImage*>(&image);
}
const TS3TCImage* Compressed(const TEncodedImage& image)
{
    return dynamic_cast<const TS3TCImage*>(&image);
}

const char* const NoS3TCMessage =
    "Cannot load S3TC compressed textures: OpenGL doesn't support one (or both) of ARB_texture_compression and "
    "EXT_texture_compression_s3tc extensions";
const char* const S3TCSizeMessage =
    "Cannot load S3TC compressed textures: texture size is %d x %d, it's not correct for OpenGL, and we cannot "
    "resize on CPU compressed textures";
const char* const NoGL12MipmapsMessage =
    "Cannot load DDS image containing mipmaps, because OpenGL 1.2 not available (GL_TEXTURE_MAX_LEVEL not "
    "available)";

void CompressedTexImage2D(GLenum target, GLint level, const TS3TCImage& image)
{
    auto upload = GLExt.glCompressedTexImage2DARB ? GLExt.glCompressedTexImage2DARB : GLExt.glCompressedTexImage2D;
    if (!upload)
        throw ECannotLoadS3TCTexture(NoS3TCMessage);
    upload(target, level, static_cast<GLenum>(ImageGLInternalFormat(image)), static_cast<GLsizei>(image.Width()),
           static_cast<GLsizei>(image.Height()), 0, static_cast<GLsizei>(image.Size()), image.RawPixels());
}

// glTexImage2D of the image as it is, with the row alignment it needs.
void UploadImage2D(GLenum target, GLint level, const TZidariImage& image)
{
    GLint savedAlignment = 0;
    PrepareUnpackAlignment(savedAlignment, image);
    // Mesa's upload is sensitive to enabled state; keep whatever the upload touches.
    const bool mesa = DriverIsMesa();
    if (mesa)
        glPushAttrib(GL_ENABLE_BIT);
    glTexImage2D(target, level, ImageGLInternalFormat(image), static_cast<GLsizei>(image.Width()),
                 static_cast<GLsizei>(image.Height()), 0, ImageGLFormat(image), ImageGLType(image), image.RawPixels());
    if (mesa)
        glPopAttrib();
    RestoreUnpackAlignment(savedAlignment, image);
}

// Level L of GL_TEXTURE_2D, resized first when the size is not one an ordinary texture may have.
void LoadPlainLevel2D(const TZidariImage& image, GLint level)
{
    if (IsTextureSized(image, tsmScalablePowerOfTwo)) {
        UploadImage2D(GL_TEXTURE_2D, level, image);
    } else {
        std::unique_ptr<TZidariImage> resized = ResizeToTextureSize(image, tsmScalablePowerOfTwo);
        UploadImage2D(GL_TEXTURE_2D, level, *resized);
    }
}

void LoadCompressedLevel2D(const TS3TCImage& image, GLint level)
{
    if (!Features().HasS3TC)
        throw ECannotLoadS3TCTexture(NoS3TCMessage);
    if (!IsTextureSized(image, tsmPowerOfTwo))
        throw ECannotLoadS3TCTexture(Format(S3TCSizeMessage, {image.Width(), image.Height()}));
    CompressedTexImage2D(GL_TEXTURE_2D, level, image);
}

void BuildMipmapsOnCPU(GLenum target, const TZidariImage& image)
{
    GLint savedAlignment = 0;
    PrepareUnpackAlignment(savedAlignment, image);
    gluBuild2DMipmaps(target, ImageGLInternalFormat(image), static_cast<GLint>(image.Width()),
                      static_cast<GLint>(image.Height()), ImageGLFormat(image), ImageGLType(image), image.RawPixels());
    RestoreUnpackAlignment(savedAlignment, image);
}

std::uint32_t DDSLevelCount(const TDDSImage& dds)
{
    return std::min<std::uint32_t>(dds.MipmapsCount, static_cast<std::uint32_t>(std::max(0, dds.Images.Count())));
}

// Whether the DDS may lend its levels to a texture of the wanted type; refusals are warnings.
bool DDSLevelsUsable(const TDDSImage* dds, TDDSType wanted, const char* wrongTypeMessage)
{
    if (!dds || !dds->Mipmaps)
        return false;
    if (dds->DDSType != wanted) {
        OnWarning(wtMinor, "Texture", wrongTypeMessage);
        return false;
    }
    if (!Features().HasGL12) {
        OnWarning(wtMinor, "Texture", NoGL12MipmapsMessage);
        return false;
    }
    return true;
}

// The levels first.. of a 2D DDS; false (and nothing loaded) when they cannot be used.
bool LoadDDSLevels2D(const TDDSImage* dds, std::uint32_t firstLevel, const TEncodedImage& mainImage)
{
    if (!DDSLevelsUsable(dds, TDDSType::dtTexture, "DDS image contains mipmaps, but not for 2D texture"))
        return false;
    const std::uint32_t count = DDSLevelCount(*dds);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(count) - 1);
    for (std::uint32_t level = firstLevel; level < count; ++level) {
        const TEncodedImage* image = dds->Images[static_cast<std::int32_t>(level)];
        if (const TZidariImage* u = image ? Uncompressed(*image) : nullptr)
            LoadPlainLevel2D(*u, static_cast<GLint>(level));
        else if (const TS3TCImage* s = image ? Compressed(*image) : nullptr)
            LoadCompressedLevel2D(*s, static_cast<GLint>(level));
        else
            throw EInvalidImageForOpenGLTexture(
                Format("Cannot load to OpenGL texture image class %s", {mainImage.ClassName()}));
    }
    return true;
}

void LoadMipmapped2D(const TZidariImage& image, const TDDSImage* dds)
{
    if (LoadDDSLevels2D(dds, 0, image))
        return;
    if (CanGenerateMipmap()) {
        LoadPlainLevel2D(image, 0);
        GenerateMipmap(GL_TEXTURE_2D);
    } else {
        // GLU scales the unresized image itself.
        BuildMipmapsOnCPU(GL_TEXTURE_2D, image);
    }
}

// One cube-map face at a level.
void LoadCubeMapFace(GLenum target, const TEncodedImage& image, GLint level, bool mipmaps)
{
    ImageGLInternalFormat(image);  // refuses unsupported classes first
    if (const TS3TCImage* s = Compressed(image)) {
        if (!Features().HasS3TC)
            throw ECannotLoadS3TCTexture(NoS3TCMessage);
        if (!IsCubeMapTextureSized(image))
            throw ECannotLoadS3TCTexture(Format(S3TCSizeMessage, {image.Width(), image.Height()}));
        if (mipmaps)
            throw ECannotLoadS3TCTexture("Cannot create mipmaps on CPU for S3TC compressed images");
        CompressedTexImage2D(target, level, *s);
    } else if (const TZidariImage* u = Uncompressed(image)) {
        if (mipmaps) {
            BuildMipmapsOnCPU(target, *u);
        } else if (IsCubeMapTextureSized(*u)) {
            UploadImage2D(target, level, *u);
        } else {
            std::unique_ptr<TZidariImage> resized = ResizeToCubeMapTextureSize(*u);
            UploadImage2D(target, level, *resized);
        }
    } else {
        throw EInvalidImageForOpenGLTexture(
            Format("Cannot load to OpenGL texture image class %s", {image.ClassName()}));
    }
}

void TexImage3D(GLint level, const TZidariImage& image)
{
    const TGLFeatures& f = Features();
    if (!IsTexture3DSized(image))
        throw ETextureLoadError(
            Format("Image is not properly sized for a 3D texture, sizes must be a power-of-two and <= "
                   "GL_MAX_3D_TEXTURE_SIZE (%d). Sizes are: %d x %d x %d",
                   {f.Max3DTextureEdge, image.Width(), image.Height(), image.Depth()}));
    const bool standard = f.Texture3DSupport == TGLSupportLevel::Standard && GLExt.glTexImage3D;
    const bool extension = f.Texture3DSupport == TGLSupportLevel::Extension && GLExt.glTexImage3DEXT;
    if (!standard && !extension)
        return;
    const GLsizei width = static_cast<GLsizei>(image.Width()), height = static_cast<GLsizei>(image.Height()),
                  depth = static_cast<GLsizei>(image.Depth());
    GLint savedAlignment = 0;
    PrepareUnpackAlignment(savedAlignment, image);
    if (standard)
        GLExt.glTexImage3D(GL_TEXTURE_3D, level, ImageGLInternalFormat(image), width, height, depth, 0,
                           ImageGLFormat(image), ImageGLType(image), image.RawPixels());
    else
        GLExt.glTexImage3DEXT(GL_TEXTURE_3D, level, static_cast<GLenum>(ImageGLInternalFormat(image)), width, height,
                              depth, 0, ImageGLFormat(image), ImageGLType(image), image.RawPixels());
    RestoreUnpackAlignment(savedAlignment, image);
}

std::string Image3DClassMessage(const TEncodedImage& image)
{
    return Format("Image class %s cannot be loaded to OpenGL 3D texture. OpenGL doesn't allow any 3D texture "
                  "compression formats",
                  {image.ClassName()});
}

}  // namespace

GLenum MagFilterGL(TMagFilter filter)
{
    return filter == magNearest ? GL_NEAREST : GL_LINEAR;
}

GLenum MinFilterGL(TMinFilter filter)
{
    switch (filter) {
    case minNearest: return GL_NEAREST;
    case minLinear: return GL_LINEAR;
    case minNearestMipmapNearest: return GL_NEAREST_MIPMAP_NEAREST;
    case minNearestMipmapLinear: return GL_NEAREST_MIPMAP_LINEAR;
    case minLinearMipmapNearest: return GL_LINEAR_MIPMAP_NEAREST;
    case minLinearMipmapLinear: return GL_LINEAR_MIPMAP_LINEAR;
    }
    throw EInternalError("MinFilterGL: filter?");
}

bool TTextureFilter::NeedsMipmaps() const
{
    return Minification == minNearestMipmapNearest || Minification == minNearestMipmapLinear
        || Minification == minLinearMipmapNearest || Minification == minLinearMipmapLinear;
}

TTextureFilter TextureFilter(TMinFilter minification, TMagFilter magnification)
{
    TTextureFilter f;
    f.Magnification = magnification;
    f.Minification = minification;
    return f;
}

GLenum ImageGLFormat(const TEncodedImage& image)
{
    if (dynamic_cast<const TRGBImage*>(&image) || dynamic_cast<const TRGBFloatImage*>(&image))
        return GL_RGB;
    if (dynamic_cast<const TRGBAlphaImage*>(&image))
        return GL_RGBA;
    if (auto* g = dynamic_cast<const TGrayscaleImage*>(&image))
        return g->TreatAsAlpha ? GL_ALPHA : GL_LUMINANCE;
    if (dynamic_cast<const TGrayscaleAlphaImage*>(&image))
        return GL_LUMINANCE_ALPHA;
    throw EImageClassNotSupportedForOpenGL(Format("Image class %s cannot be loaded to OpenGL", {image.ClassName()}));
}

GLint ImageGLInternalFormat(const TEncodedImage& image)
{
    if (auto* s = Compressed(image)) {
        switch (s->Compression()) {
        case TS3TCCompression::Dxt1Opaque: return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
        case TS3TCCompression::Dxt1Alpha: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        case TS3TCCompression::Dxt3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        case TS3TCCompression::Dxt5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        }
        throw EImageClassNotSupportedForOpenGL("TS3TCImage.Compression not supported by OpenGL");
    }
    if (auto* g = dynamic_cast<const TGrayscaleImage*>(&image))
        return g->TreatAsAlpha ? GL_ALPHA : 1;
    ImageGLFormat(image);  // refuses the classes OpenGL cannot take
    return Uncompressed(image)->ColorComponentsCount();
}

GLenum ImageGLType(const TEncodedImage& image)
{
    if (dynamic_cast<const TRGBFloatImage*>(&image))
        return GL_FLOAT;
    ImageGLFormat(image);
    return GL_UNSIGNED_BYTE;
}

// ---------------------------------------------------------------------------
// Sizes

std::uint32_t RequiredTextureSize(std::uint32_t size, TTextureSizeMode mode, const TGLFeatures& features)
{
    std::uint32_t result = size;
    if ((mode != tsmAny || !features.HasNonPowerOfTwoTextures) && !IsPowerOf2Size(result))
        result = NextPowerOf2(result);
    return std::min(result, MaxOf(features.MaxTextureEdge));
}
std::uint32_t RequiredTextureSize(std::uint32_t size, TTextureSizeMode mode)
{
    return RequiredTextureSize(size, mode, Features());
}

bool IsTextureSized(std::uint32_t width, std::uint32_t height, TTextureSizeMode mode, const TGLFeatures& features)
{
    return RequiredTextureSize(width, mode, features) == width && RequiredTextureSize(height, mode, features) == height;
}
bool IsTextureSized(std::uint32_t width, std::uint32_t height, TTextureSizeMode mode)
{
    return IsTextureSized(width, height, mode, Features());
}
bool IsTextureSized(const TEncodedImage& image, TTextureSizeMode mode, const TGLFeatures& features)
{
    return IsTextureSized(image.Width(), image.Height(), mode, features);
}
bool IsTextureSized(const TEncodedImage& image, TTextureSizeMode mode)
{
    return IsTextureSized(image, mode, Features());
}

std::unique_ptr<TZidariImage> ResizeToTextureSize(const TZidariImage& image, TTextureSizeMode mode,
                                                  const TGLFeatures& features)
{
    const std::uint32_t newWidth = RequiredTextureSize(image.Width(), mode, features);
    const std::uint32_t newHeight = RequiredTextureSize(image.Height(), mode, features);
    if (Log())
        WritelnLogFormat("Textures", "Resizing 2D texture from %dx%d to %dx%d",
                         {image.Width(), image.Height(), newWidth, newHeight});
    return image.MakeResized(newWidth, newHeight, TResizeInterpolation::Bilinear);
}
std::unique_ptr<TZidariImage> ResizeToTextureSize(const TZidariImage& image, TTextureSizeMode mode)
{
    return ResizeToTextureSize(image, mode, Features());
}

bool IsCubeMapTextureSized(std::uint32_t size, const TGLFeatures& features)
{
    if (features.CubeMapSupport == TGLSupportLevel::None)
        return true;
    return IsPowerOf2Size(size) && size <= MaxOf(features.MaxCubeMapEdge);
}
bool IsCubeMapTextureSized(std::uint32_t size)
{
    return IsCubeMapTextureSized(size, Features());
}

bool IsCubeMapTextureSized(const TEncodedImage& image, const TGLFeatures& features)
{
    return image.Width() == image.Height() && IsCubeMapTextureSized(image.Width(), features);
}
bool IsCubeMapTextureSized(const TEncodedImage& image)
{
    return IsCubeMapTextureSized(image, Features());
}

std::uint32_t ResizeToCubeMapTextureSize(std::uint32_t size, const TGLFeatures& features)
{
    if (features.CubeMapSupport == TGLSupportLevel::None)
        return size;
    if (size == 0)
        return 1;
    if (size > MaxOf(features.MaxCubeMapEdge))
        return MaxOf(features.MaxCubeMapEdge);
    if (IsPowerOf2Size(size))
        return size;
    return NextPowerOf2(size);
}
std::uint32_t ResizeToCubeMapTextureSize(std::uint32_t size)
{
    return ResizeToCubeMapTextureSize(size, Features());
}

std::unique_ptr<TZidariImage> ResizeToCubeMapTextureSize(const TZidariImage& image, const TGLFeatures& features)
{
    if (features.CubeMapSupport == TGLSupportLevel::None)
        return image.MakeCopy();
    const std::uint32_t side = ResizeToCubeMapTextureSize(std::max(image.Width(), image.Height()), features);
    if (Log())
        WritelnLogFormat("Texture loading", "Resizing image for cube map texture from (%d, %d) to (%d, %d)",
                         {image.Width(), image.Height(), side, side});
    return image.MakeResized(side, side, TResizeInterpolation::Bilinear);
}
std::unique_ptr<TZidariImage> ResizeToCubeMapTextureSize(const TZidariImage& image)
{
    return ResizeToCubeMapTextureSize(image, Features());
}

bool IsTexture3DSized(const TEncodedImage& image, const TGLFeatures& features)
{
    if (features.Texture3DSupport == TGLSupportLevel::None)
        return true;
    const std::uint32_t max = MaxOf(features.Max3DTextureEdge);
    auto sized = [max](std::uint32_t size) { return IsPowerOf2Size(size) && size <= max; };
    return sized(image.Width()) && sized(image.Height()) && sized(image.Depth());
}
bool IsTexture3DSized(const TEncodedImage& image)
{
    return IsTexture3DSized(image, Features());
}

// ---------------------------------------------------------------------------
// Uploads

void SetTextureFilter(GLenum target, const TTextureFilter& filter)
{
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(MinFilterGL(filter.Minification)));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(MagFilterGL(filter.Magnification)));
}

void SetTextureAnisotropy(GLenum target, float anisotropy)
{
    const TGLFeatures& f = Features();
    if (f.HasAnisotropicFiltering)
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy, f.MaxAnisotropy));
}

GLuint LoadGLTexture(const TEncodedImage& image, const TTextureFilter& filter, const TTextureWrap2D& wrap,
                     const TDDSImage* ddsForMipmaps)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    LoadGLTexture(name, image, filter, wrap, ddsForMipmaps);
    return name;
}

void LoadGLTexture(GLuint textureName, const TEncodedImage& image, const TTextureFilter& filter,
                   const TTextureWrap2D& wrap, const TDDSImage* ddsForMipmaps)
{
    glBindTexture(GL_TEXTURE_2D, textureName);
    SetTextureFilter(GL_TEXTURE_2D, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap[0]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap[1]));

    if (const TZidariImage* u = Uncompressed(image)) {
        ImageGLInternalFormat(*u);  // refuses classes OpenGL cannot take before anything is uploaded
        if (filter.NeedsMipmaps())
            LoadMipmapped2D(*u, ddsForMipmaps);
        else
            LoadPlainLevel2D(*u, 0);
    } else if (const TS3TCImage* s = Compressed(image)) {
        LoadCompressedLevel2D(*s, 0);
        if (filter.NeedsMipmaps() && !LoadDDSLevels2D(ddsForMipmaps, 1, image)) {
            try {
                GenerateMipmap(GL_TEXTURE_2D);
            } catch (const EGenerateMipmapNotAvailable& e) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                OnWarning(wtMinor, "Texture",
                          "Creating mipmaps for S3TC compressed textures requires GenerateMipmap functionality, "
                          "will fallback to GL_LINEAR minification: "
                              + e.Message());
            }
        }
    } else {
        throw EInvalidImageForOpenGLTexture(
            Format("Cannot load to OpenGL texture image class %s", {image.ClassName()}));
    }
}

void LoadGLCubeMapTexture(const TEncodedImage& positiveX, const TEncodedImage& negativeX,
                          const TEncodedImage& positiveY, const TEncodedImage& negativeY,
                          const TEncodedImage& positiveZ, const TEncodedImage& negativeZ,
                          const TDDSImage* ddsForMipmaps, bool mipmaps)
{
    const GLenum targets[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    const TEncodedImage* faces[6] = {&positiveX, &negativeX, &positiveY, &negativeY, &positiveZ, &negativeZ};
    // The DDS counts its faces with Y the other way up.
    const TDDSCubeMapSide ddsSides[6] = {dcsPositiveX, dcsNegativeX, dcsNegativeY,
                                         dcsPositiveY, dcsPositiveZ, dcsNegativeZ};

    const bool ddsUsable = mipmaps
        && DDSLevelsUsable(ddsForMipmaps, TDDSType::dtCubeMap,
                           "DDS image contains mipmaps, but not for CubeMap texture");
    if (mipmaps && (ddsUsable || CanGenerateMipmap())) {
        for (int i = 0; i < 6; ++i)
            LoadCubeMapFace(targets[i], *faces[i], 0, false);
        if (ddsUsable) {
            const std::uint32_t count = ddsForMipmaps->MipmapsCount;
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(count) - 1);
            for (int i = 0; i < 6; ++i)
                for (std::uint32_t level = 1; level < count; ++level)
                    if (const TEncodedImage* image = ddsForMipmaps->CubeMapImage(ddsSides[i], level))
                        LoadCubeMapFace(targets[i], *image, static_cast<GLint>(level), false);
        } else {
            GenerateMipmap(GL_TEXTURE_CUBE_MAP);
            if (Log())
                WritelnLog("Mipmaps", "Generating mipmaps for cube map by GenerateMipmap (GOOD)");
        }
    } else {
        for (int i = 0; i < 6; ++i)
            LoadCubeMapFace(targets[i], *faces[i], 0, mipmaps);
    }
}

void LoadGLTexture3D(const TEncodedImage& image, TTextureFilter filter, const TDDSImage* ddsForMipmaps)
{
    const TZidariImage* u = Uncompressed(image);
    if (!u)
        throw ETextureLoadError(Image3DClassMessage(image));
    TexImage3D(0, *u);

    if (filter.NeedsMipmaps()) {
        if (DDSLevelsUsable(ddsForMipmaps, TDDSType::dtVolume,
                            "DDS image contains mipmaps, but not for 3D (volume) texture")) {
            const std::uint32_t count = DDSLevelCount(*ddsForMipmaps);
            // As for 2D textures: a shorter chain than the full one is complete only with its last level named.
            glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(count) - 1);
            for (std::uint32_t level = 1; level < count; ++level) {
                const TEncodedImage* levelImage = ddsForMipmaps->Images[static_cast<std::int32_t>(level)];
                const TZidariImage* levelUncompressed = levelImage ? Uncompressed(*levelImage) : nullptr;
                if (!levelUncompressed)
                    throw ETextureLoadError(Image3DClassMessage(levelImage ? *levelImage : image));
                TexImage3D(static_cast<GLint>(level), *levelUncompressed);
            }
        } else {
            try {
                GenerateMipmap(GL_TEXTURE_3D);
            } catch (const EGenerateMipmapNotAvailable& e) {
                filter.Minification = minLinear;
                OnWarning(wtMinor, "Texture",
                          "Creating mipmaps for 3D textures requires GenerateMipmap functionality, will fallback "
                          "to GL_LINEAR minification: "
                              + e.Message());
            }
        }
    }
    SetTextureFilter(GL_TEXTURE_3D, filter);
}

bool CanGenerateMipmap(const TGLFeatures& features, const TGLVersion& version)
{
    return features.FramebufferSupport != TGLSupportLevel::None && !version.UnreliableGenerateMipmap;
}

bool CanGenerateMipmap()
{
    if (!GLVersion)
        throw EInternalError("OpenGL version read before a context opened");
    return CanGenerateMipmap(Features(), *GLVersion);
}

void GenerateMipmap(GLenum target)
{
    const TGLFeatures& f = Features();
    if (f.FramebufferSupport == TGLSupportLevel::None)
        throw EGenerateMipmapNotAvailable("Framebuffer not supported, glGenerateMipmap[EXT] not available");
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(target);
    if (f.FramebufferSupport == TGLSupportLevel::Standard)
        GLExt.glGenerateMipmap(target);
    else
        GLExt.glGenerateMipmapEXT(target);
    glPopAttrib();
}
