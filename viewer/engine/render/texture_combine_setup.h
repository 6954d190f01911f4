// How one texture of a MultiTexture combines with the colour computed so
// far: the parsed form of one (mode, source, function) triple. The
// fixed-function path turns it into texture-combiner settings; its hash
// keys the generated shader code.
#pragma once

#include <cstdint>
#include <string>

// Ordinals index CombinerOpGL.
enum TCombinerOp : std::uint8_t {
    coModulate,
    coReplace,
    coAddSigned,
    coAdd,
    coSubtract,
    coInterpolate,
    coDot3RGB,
    coDot3RGBA
};
enum TCombinerSource : std::uint8_t { csPrimaryColor, csTexture, csConstant, csPrevious };
enum TResultFunction : std::uint8_t { rfNone, rfComplement, rfAlphaReplicate };

// Channel 0 is RGB, channel 1 alpha.
template <class T> struct TChannelPair {
    T Rgb{};
    T Alpha{};
    T& operator[](int channel) { return channel == 0 ? Rgb : Alpha; }
    const T& operator[](int channel) const { return channel == 0 ? Rgb : Alpha; }
    bool operator==(const TChannelPair&) const = default;
};

struct TTextureCombineSetup {
    TChannelPair<TCombinerOp> Combine;
    // 0 none, 1 argument 0, 2 argument 1.
    TChannelPair<std::uint8_t> TextureArgument;
    TChannelPair<std::uint8_t> OtherArgument;
    TChannelPair<float> Scale;
    bool Disabled = false;
    bool UsesConstantColor = false;
    TChannelPair<TCombinerSource> Source;
    TResultFunction ResultFunction = rfNone;
    TCombinerSource FactorSource = csPrimaryColor;

    // Default-constructed: modulate, as ResetToCombine(coModulate).
    TTextureCombineSetup() { ResetToCombine(coModulate); }

    void ResetToCombine(TCombinerOp combine);
    // Every field is reset first, so equal texts always give equal setups
    // (and hashes), whatever the mode leaves unset.
    void ParseMultiTexture(const std::string& mode, const std::string& source, const std::string& function);
    std::uint32_t Hash() const;

    bool operator==(const TTextureCombineSetup&) const = default;

private:
    void ParseMode(const std::string& mode);
    void ParseBothChannels(const std::string& mode);
    void ParseSimpleMode(const std::string& mode, int channel, const char* channelName);
    void ParseSource(const std::string& source);
    static TResultFunction ParseFunction(const std::string& function);
};

// The OpenGL combiner function and source of an ordinal.
unsigned CombinerOpGL(TCombinerOp op);
unsigned CombinerSourceGL(TCombinerSource source);
