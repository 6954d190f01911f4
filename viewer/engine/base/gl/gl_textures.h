// Engine images into OpenGL textures: ordinary 2D textures with or
// without mipmaps, S3TC-compressed textures, cube maps and 3D textures.
// The size and format decisions are pure functions of a capability record
// (the overloads taking a TGLFeatures); the others read GLFeatures. Every
// operation runs on the thread of the current context and acts on the
// texture currently bound or named.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/image_dds.h"
#include "viewer/engine/base/images.h"

#include <cstdint>
#include <memory>

enum TMagFilter : std::uint8_t { magNearest, magLinear };
enum TMinFilter : std::uint8_t {
    minNearest,
    minLinear,
    minNearestMipmapNearest,
    minNearestMipmapLinear,
    minLinearMipmapNearest,
    minLinearMipmapLinear
};

GLenum MagFilterGL(TMagFilter filter);
GLenum MinFilterGL(TMinFilter filter);

struct TTextureFilter {
    TMagFilter Magnification = magLinear;
    TMinFilter Minification = minLinear;

    bool NeedsMipmaps() const;
    bool operator==(const TTextureFilter&) const = default;
};

// Note the order: minification first.
TTextureFilter TextureFilter(TMinFilter minification, TMagFilter magnification);

// GL wrap modes of S, T (and R).
struct TTextureWrap2D {
    GLenum Data[2];
    GLenum& operator[](int i) { return Data[i]; }
    GLenum operator[](int i) const { return Data[i]; }
    bool operator==(const TTextureWrap2D&) const = default;
};
struct TTextureWrap3D {
    GLenum Data[3];
    GLenum& operator[](int i) { return Data[i]; }
    GLenum operator[](int i) const { return Data[i]; }
    bool operator==(const TTextureWrap3D&) const = default;
};

// tsmAny: any size the implementation takes; the others demand powers of
// two (tsmScalablePowerOfTwo is the mode of ordinary 2D textures).
enum TTextureSizeMode : std::uint8_t { tsmAny, tsmPowerOfTwo, tsmScalablePowerOfTwo };

ZIDARI_EXCEPTION_CLASS(ETextureLoadError, Exception);
ZIDARI_EXCEPTION_CLASS(EImageClassNotSupportedForOpenGL, ETextureLoadError);
ZIDARI_EXCEPTION_CLASS(ECannotLoadS3TCTexture, ETextureLoadError);
ZIDARI_EXCEPTION_CLASS(EInvalidImageForOpenGLTexture, ETextureLoadError);
ZIDARI_EXCEPTION_CLASS(EGenerateMipmapNotAvailable, Exception);

// Pixel format, internal format and pixel type of an image class.
GLenum ImageGLFormat(const TEncodedImage& image);
GLint ImageGLInternalFormat(const TEncodedImage& image);
GLenum ImageGLType(const TEncodedImage& image);

// ---------------------------------------------------------------------------
// Sizes

// The size one side of a 2D texture must have.
std::uint32_t RequiredTextureSize(std::uint32_t size, TTextureSizeMode mode, const TGLFeatures& features);
std::uint32_t RequiredTextureSize(std::uint32_t size, TTextureSizeMode mode);
bool IsTextureSized(std::uint32_t width, std::uint32_t height, TTextureSizeMode mode, const TGLFeatures& features);
bool IsTextureSized(std::uint32_t width, std::uint32_t height, TTextureSizeMode mode);
bool IsTextureSized(const TEncodedImage& image, TTextureSizeMode mode, const TGLFeatures& features);
bool IsTextureSized(const TEncodedImage& image, TTextureSizeMode mode);
// A new image of the required sizes (bilinear); logged under "Textures".
std::unique_ptr<TZidariImage> ResizeToTextureSize(const TZidariImage& image, TTextureSizeMode mode,
                                                  const TGLFeatures& features);
std::unique_ptr<TZidariImage> ResizeToTextureSize(const TZidariImage& image, TTextureSizeMode mode);

bool IsCubeMapTextureSized(std::uint32_t size, const TGLFeatures& features);
bool IsCubeMapTextureSized(std::uint32_t size);
// Also square.
bool IsCubeMapTextureSized(const TEncodedImage& image, const TGLFeatures& features);
bool IsCubeMapTextureSized(const TEncodedImage& image);
std::uint32_t ResizeToCubeMapTextureSize(std::uint32_t size, const TGLFeatures& features);
std::uint32_t ResizeToCubeMapTextureSize(std::uint32_t size);
// A square image whose side is the resized larger side; a plain copy without cube maps.
std::unique_ptr<TZidariImage> ResizeToCubeMapTextureSize(const TZidariImage& image, const TGLFeatures& features);
std::unique_ptr<TZidariImage> ResizeToCubeMapTextureSize(const TZidariImage& image);

// True without 3D texture support (nothing to check).
bool IsTexture3DSized(const TEncodedImage& image, const TGLFeatures& features);
bool IsTexture3DSized(const TEncodedImage& image);

// ---------------------------------------------------------------------------
// Uploads

void SetTextureFilter(GLenum target, const TTextureFilter& filter);
// Only with anisotropic filtering; clamped to the implementation's maximum.
void SetTextureAnisotropy(GLenum target, float anisotropy);

// A new texture name filled by the next operation (not deleted when it fails).
GLuint LoadGLTexture(const TEncodedImage& image, const TTextureFilter& filter, const TTextureWrap2D& wrap,
                     const TDDSImage* ddsForMipmaps = nullptr);
// A 2D texture into the name; ddsForMipmaps lends its stored levels instead of generated ones.
void LoadGLTexture(GLuint textureName, const TEncodedImage& image, const TTextureFilter& filter,
                   const TTextureWrap2D& wrap, const TDDSImage* ddsForMipmaps = nullptr);

// Fills the cube map bound to GL_TEXTURE_CUBE_MAP; the six images are the level-0 faces.
void LoadGLCubeMapTexture(const TEncodedImage& positiveX, const TEncodedImage& negativeX,
                          const TEncodedImage& positiveY, const TEncodedImage& negativeY,
                          const TEncodedImage& positiveZ, const TEncodedImage& negativeZ,
                          const TDDSImage* ddsForMipmaps, bool mipmaps);

// Fills the 3D texture bound to GL_TEXTURE_3D; the filter is set last.
void LoadGLTexture3D(const TEncodedImage& image, TTextureFilter filter, const TDDSImage* ddsForMipmaps = nullptr);

// Framebuffer objects are there and the driver's mipmap generation is trusted.
bool CanGenerateMipmap(const TGLFeatures& features, const TGLVersion& version);
bool CanGenerateMipmap();
// Builds the mipmaps of the texture bound to the target on the GPU;
// EGenerateMipmapNotAvailable without framebuffer objects.
void GenerateMipmap(GLenum target);
