// Images in RedeveZudaro scripts: an 8-bit image of 1 to 4 components
// (grey, grey and alpha, RGB, RGB and alpha) and the functions creating,
// loading, reading and painting it. Colours travel as floats and vectors
// with every channel in 0..1.
#pragma once

#include "viewer/engine/base/images.h"
#include "viewer/engine/extras/script/script_vectors.h"

#include <memory>

class TCasScriptImage final : public TCasScriptValue {
public:
    static const TCasScriptValueClassInfo ClassInfo;
    explicit TCasScriptImage(bool writeable);

    const TZidariImage& Value() const { return *m_value; }
    TZidariImage& MutableValue() { return *m_value; }
    // Keeps an exact copy of the image.
    void SetValue(const TZidariImage& image);
    // Takes the image itself.
    void SetValue(std::unique_ptr<TZidariImage> image);
    void AssignValue(const TCasScriptValue& source) override;

private:
    std::unique_ptr<TZidariImage> m_value;
};

CAS_SCRIPT_FUNCTION_CLASS(TCasScriptImageFun);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptImageLoad);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptImageWidth);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptImageHeight);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptImageComponents);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptImageGet);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptImageGetColor);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptImageGetAlpha);

// The setters change their first argument in place: it must be a variable.
#define CAS_SCRIPT_IMAGE_SETTER_CLASS(ClassName)                                                                       \
    class ClassName final : public TCasScriptFunction {                                                                \
    public:                                                                                                            \
        static const TCasScriptFunctionClassInfo ClassInfo;                                                            \
        ClassName() : TCasScriptFunction(&ClassInfo) { }                                                               \
        static TCasScriptFunction* Create(const TCasScriptExpressionList& arguments)                                   \
        {                                                                                                              \
            return CreateCasScriptFunction(&ClassInfo, arguments);                                                     \
        }                                                                                                              \
                                                                                                                       \
    protected:                                                                                                         \
        void CheckMoreArguments() override;                                                                            \
    }

CAS_SCRIPT_IMAGE_SETTER_CLASS(TCasScriptImageSet);
CAS_SCRIPT_IMAGE_SETTER_CLASS(TCasScriptImageSetColor);
CAS_SCRIPT_IMAGE_SETTER_CLASS(TCasScriptImageSetAlpha);

// The largest image image() makes, in bytes of pixels.
inline constexpr std::int64_t CasScriptMaxImageBytes = std::int64_t(256) << 20;

void RegisterCasScriptImageHandlers(TCasScriptFunctionHandlers& handlers);
