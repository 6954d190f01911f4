#include "viewer/engine/extras/script/script_images.h"

#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"

#include <cmath>
#include <filesystem>

const TCasScriptValueClassInfo TCasScriptImage::ClassInfo{"TCasScriptImage", &TCasScriptValue::ClassInfo,
                                                          &CreateCasScriptValue<TCasScriptImage>};

TCasScriptImage::TCasScriptImage(bool writeable)
    : TCasScriptValue(&ClassInfo, writeable), m_value(std::make_unique<TRGBImage>(0, 0, 1))
{
}

void TCasScriptImage::SetValue(const TZidariImage& image)
{
    SetValue(image.MakeCopy());
}

void TCasScriptImage::SetValue(std::unique_ptr<TZidariImage> image)
{
    m_value = std::move(image);
    ValueAssigned = true;
}

void TCasScriptImage::AssignValue(const TCasScriptValue& source)
{
    if (!CasScriptClassIs(source.Class(), &ClassInfo))
        AssignError(source);
    SetValue(static_cast<const TCasScriptImage&>(source).Value());
}

#define CAS_SCRIPT_IMAGE_FUNCTION(ClassName, ShortName)                                                                \
    const TCasScriptFunctionClassInfo ClassName::ClassInfo                                                             \
    {                                                                                                                  \
        ShortName, ShortName, "", -1, -1, &ConstructCasScriptFunction<ClassName>                                       \
    }

CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageFun, "image");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageLoad, "image_load");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageWidth, "image_width");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageHeight, "image_height");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageComponents, "image_components");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageGet, "image_get");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageGetColor, "image_get_color");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageGetAlpha, "image_get_alpha");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageSet, "image_set");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageSetColor, "image_set_color");
CAS_SCRIPT_IMAGE_FUNCTION(TCasScriptImageSetAlpha, "image_set_alpha");

namespace {

void CheckFirstArgumentWriteable(const TCasScriptFunction& f)
{
    const auto* value = f.Args.empty() ? nullptr : dynamic_cast<const TCasScriptValue*>(f.Args[0]);
    if (!(value && value->Writeable()))
        throw ECasScriptFunctionArgumentsError(
            Format("First argument of \"%s\" function is not a writeable operand", {f.Name()}));
}

}  // namespace

void TCasScriptImageSet::CheckMoreArguments()
{
    CheckFirstArgumentWriteable(*this);
}
void TCasScriptImageSetColor::CheckMoreArguments()
{
    CheckFirstArgumentWriteable(*this);
}
void TCasScriptImageSetAlpha::CheckMoreArguments()
{
    CheckFirstArgumentWriteable(*this);
}

namespace {

using namespace cas_script_args;

const TZidariImage& ImageArg(TArgs a)
{
    return static_cast<const TCasScriptImage*>(a[0])->Value();
}

TImageClass ClassForComponents(std::int64_t components)
{
    switch (components) {
    case 1: return TGrayscaleImage::Class();
    case 2: return TGrayscaleAlphaImage::Class();
    case 3: return TRGBImage::Class();
    default: return TRGBAlphaImage::Class();
    }
}

void MakeImage(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    auto& value = CreateValueIfNeeded<TCasScriptImage>(result, owned);
    std::int64_t components = IntArg(a, 2);
    if (components < 1 || components > 4) {
        OnWarning(wtMajor, "RedeveZudaro", "\"image\" function 3rd parameter (components) must be between 1 and 4");
        components = components < 1 ? 1 : 4;
    }
    const std::int64_t width = CasScriptIndex(IntArg(a, 0));
    const std::int64_t height = CasScriptIndex(IntArg(a, 1));
    // Checked in 64 bits before anything is allocated.
    if (width < 0 || height < 0 || width * height * components > CasScriptMaxImageBytes)
        throw ECasScriptError(
            Format("Invalid image size: (%d, %d) with %d components, at most %d bytes allowed",
                   {static_cast<long long>(width), static_cast<long long>(height), static_cast<long long>(components),
                    static_cast<long long>(CasScriptMaxImageBytes)}));
    value.SetValue(ClassForComponents(components)
                       ->Create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1));
}

// Only regular files and data URLs: no device, pipe or remote resource.
std::unique_ptr<TZidariImage> LoadAllowedImage(const std::string& url)
{
    const bool isData = url.size() >= 5 && CasScriptSameTextAscii(std::string_view(url).substr(0, 5), "data:");
    if (!isData) {
        const std::string fileName = URIToFilenameSafe(url);
        std::error_code error;
        if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error))
            throw ECasScriptError("Scripts may load images only from regular files and data URLs");
    }
    return LoadImage(url, {TRGBImage::Class(), TRGBAlphaImage::Class()});
}

void LoadImageValue(TCasScriptFunction& f, TArgs a, TCasScriptValue*& result, bool& owned)
{
    auto& value = CreateValueIfNeeded<TCasScriptImage>(result, owned);
    std::string url = static_cast<const TCasScriptString*>(a[0])->Value();
    try {
        if (f.Environment && !f.Environment->BaseUrl.empty())
            url = CombineURI(f.Environment->BaseUrl, url);
        value.SetValue(LoadAllowedImage(url));
    } catch (const Exception& e) {
        throw ECasScriptError(std::string("Exception ") + e.ClassName() + " occurred when trying to load "
                              + "image from URL\"" + url + "\" : " + e.Message());
    }
}

template <std::uint32_t (TEncodedImage::*Dimension)() const>
void ImageDimension(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<TCasScriptInteger>(result, owned).SetValue((ImageArg(a).*Dimension)());
}

void ImageComponents(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<TCasScriptInteger>(result, owned).SetValue(ImageArg(a).ColorComponentsCount());
}

// The pixel at the coordinates of arguments 1 and 2, checked.
const std::uint8_t* PixelAt(const TZidariImage& image, TArgs a)
{
    const std::int64_t x = CasScriptIndex(IntArg(a, 1)), y = CasScriptIndex(IntArg(a, 2));
    if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
        throw ECasScriptError(Format("Invalid image coordinates: (%d, %d), while image size is (%d, %d)",
                                     {static_cast<long long>(x), static_cast<long long>(y),
                                      static_cast<long long>(image.Width()), static_cast<long long>(image.Height())}));
    return image.PixelPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

long double ByteToFloat(std::uint8_t b)
{
    return b / 255.0L;
}

// Channels first .. first + count - 1 of the pixel as a Float (one channel)
// or a single-precision vector.
void SetChannels(TCasScriptValue*& result, bool& owned, const std::uint8_t* pixel, int first, int count)
{
    const auto c = [&](int i) { return static_cast<float>(ByteToFloat(pixel[first + i])); };
    switch (count) {
    case 1: CreateValueIfNeeded<TCasScriptFloat>(result, owned).SetValue(ByteToFloat(pixel[first])); break;
    case 2: CreateValueIfNeeded<TCasScriptVec2f>(result, owned).SetValue({c(0), c(1)}); break;
    case 3: CreateValueIfNeeded<TCasScriptVec3f>(result, owned).SetValue({c(0), c(1), c(2)}); break;
    default: CreateValueIfNeeded<TCasScriptVec4f>(result, owned).SetValue({c(0), c(1), c(2), c(3)}); break;
    }
}

// The channels without alpha.
int ColorChannels(int components)
{
    return components <= 2 ? 1 : 3;
}
bool HasAlpha(int components)
{
    return components == 2 || components == 4;
}

void ImageGet(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const TZidariImage& image = ImageArg(a);
    SetChannels(result, owned, PixelAt(image, a), 0, image.ColorComponentsCount());
}

void ImageGetColor(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const TZidariImage& image = ImageArg(a);
    SetChannels(result, owned, PixelAt(image, a), 0, ColorChannels(image.ColorComponentsCount()));
}

void ImageGetAlpha(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const TZidariImage& image = ImageArg(a);
    const std::uint8_t* pixel = PixelAt(image, a);
    const int components = image.ColorComponentsCount();
    if (!HasAlpha(components)) {
        OnWarning(wtMajor, "RedeveZudaro", "\"image_get_alpha\" not allowed on image without alpha channel");
        CreateValueIfNeeded<TCasScriptFloat>(result, owned);
        return;
    }
    SetChannels(result, owned, pixel, components - 1, 1);
}

// The value class carrying count channels.
TCasScriptValueClass ChannelsClass(int count)
{
    switch (count) {
    case 1: return &TCasScriptFloat::ClassInfo;
    case 2: return &TCasScriptVec2f::ClassInfo;
    case 3: return &TCasScriptVec3f::ClassInfo;
    default: return &TCasScriptVec4f::ClassInfo;
    }
}

std::uint8_t FloatToByte(long double v)
{
    const long double scaled = std::nearbyint(255 * v);
    if (!(scaled > 0))
        return 0;
    if (scaled > 255)
        return 255;
    return static_cast<std::uint8_t>(scaled);
}

// Writes the channels of the colour value into first .. first + count - 1.
void WriteChannels(std::uint8_t* pixel, int first, int count, const TCasScriptValue& colour)
{
    if (count == 1) {
        pixel[first] = FloatToByte(static_cast<const TCasScriptFloat&>(colour).Value());
        return;
    }
    const float* c = count == 2 ? static_cast<const TCasScriptVec2f&>(colour).Value().Data
        : count == 3            ? static_cast<const TCasScriptVec3f&>(colour).Value().Data
                                : static_cast<const TCasScriptVec4f&>(colour).Value().Data;
    for (int i = 0; i < count; ++i)
        pixel[first + i] = FloatToByte(c[i]);
}

enum class TSetKind { All, Color, Alpha };

template <TSetKind Kind> void ImageSet(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    auto& value = *static_cast<TCasScriptImage*>(a[0]);
    TZidariImage& image = value.MutableValue();
    std::uint8_t* pixel = const_cast<std::uint8_t*>(PixelAt(image, a));
    const int components = image.ColorComponentsCount();
    const TCasScriptValue& colour = *a[3];
    const int count = Kind == TSetKind::All ? components : Kind == TSetKind::Color ? ColorChannels(components) : 1;
    if (!CasScriptClassIs(colour.Class(), ChannelsClass(count))) {
        if (Kind == TSetKind::Alpha)
            throw ECasScriptError(
                Format("Invalid image alpha type: %s, but should be a single float", {colour.ClassName()}));
        throw ECasScriptError(Format(Kind == TSetKind::All
                                         ? "Invalid image color (with alpha) type: %s, but image has %d components"
                                         : "Invalid image color (without alpha) type: %s, but image has %d components",
                                     {colour.ClassName(), components}));
    }
    SetResultToArgument(result, owned, a[0]);
    if (Kind == TSetKind::Alpha && !HasAlpha(components))
        OnWarning(wtMajor, "RedeveZudaro", "\"image_set_alpha\" not allowed on image without alpha channel");
    else
        WriteChannels(pixel, Kind == TSetKind::Alpha ? components - 1 : 0, count, colour);
    value.ValueAssigned = true;
}

}  // namespace

void RegisterCasScriptImageHandlers(TCasScriptFunctionHandlers& h)
{
    const TCasScriptValueClass img = &TCasScriptImage::ClassInfo, i = &TCasScriptInteger::ClassInfo,
                               any = &TCasScriptValue::ClassInfo;
    h.RegisterHandler(&MakeImage, &TCasScriptImageFun::ClassInfo, {i, i, i}, false);
    h.RegisterHandler(&LoadImageValue, &TCasScriptImageLoad::ClassInfo, {&TCasScriptString::ClassInfo}, false);
    h.RegisterHandler(&ImageDimension<&TEncodedImage::Width>, &TCasScriptImageWidth::ClassInfo, {img}, false);
    h.RegisterHandler(&ImageDimension<&TEncodedImage::Height>, &TCasScriptImageHeight::ClassInfo, {img}, false);
    h.RegisterHandler(&ImageComponents, &TCasScriptImageComponents::ClassInfo, {img}, false);
    h.RegisterHandler(&ImageGet, &TCasScriptImageGet::ClassInfo, {img, i, i}, false);
    h.RegisterHandler(&ImageGetColor, &TCasScriptImageGetColor::ClassInfo, {img, i, i}, false);
    h.RegisterHandler(&ImageGetAlpha, &TCasScriptImageGetAlpha::ClassInfo, {img, i, i}, false);
    h.RegisterHandler(&ImageSet<TSetKind::All>, &TCasScriptImageSet::ClassInfo, {img, i, i, any}, false);
    h.RegisterHandler(&ImageSet<TSetKind::Color>, &TCasScriptImageSetColor::ClassInfo, {img, i, i, any}, false);
    h.RegisterHandler(&ImageSet<TSetKind::Alpha>, &TCasScriptImageSetAlpha::ClassInfo, {img, i, i, any}, false);
}
