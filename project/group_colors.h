#pragma once
// The colours of a new complex object: the distinct line colours, fills, caption colours
// and line styles of its members, the choices made among them automatically or by the
// user, and their transfer into the complex object. Also the in/out record of the colour
// chooser and the hue, saturation and lightness conversions its controls use.

#include <cstdint>
#include <vector>

#include "document/appearance.h"
#include "foundation/string_w.h"

class CPlPart;

// The marker of a value that is not set (no line, no hatch colour).
constexpr uint32_t kPlNoColorValue = 0xEEFFFFFE;

class CPlGroupColorMerger {
public:
    // Adds each value that is not in its list yet; kPlNoColorValue and a missing fill are
    // not collected.
    void Collect(uint32_t lineColor, const CPlAppearance* fill, uint32_t captionColor, int32_t lineStyle);
    // Settles every list of fewer than two values and prefers 0 among line colours,
    // caption colours and line styles; true when a choice is still open.
    bool ChooseDefaults();
    void PreferZeroEntries();
    // Writes each choice that lies in its list into the object and makes the current
    // values the ones its members inherit.
    void Apply(CPlPart& object) const;
    bool HasOpenChoice() const;

    std::vector<int32_t> LineColors;
    std::vector<CPlAppearance> Fills;
    std::vector<int32_t> CaptionColors;
    std::vector<int32_t> LineStyles;
    int32_t LineColorChoice = -1;
    int32_t FillChoice = -1;
    int32_t CaptionColorChoice = -1;
    int32_t LineStyleChoice = -1;
    int32_t ObjectIndex = -1;  // the complex object on the current floor
};

// What the colour chooser shows and returns; the offer flags name the parts it handles.
class CPlColorDialogParams {
public:
    int32_t Color = 0;
    int32_t Transparency = 0;  // -1: the edited objects differ
    int32_t FillStyle = 0;
    CPlStringW Texture;
    CPlAppearance Appearance;
    bool OfferTransparency = false;
    bool OfferStyle = false;
    bool OfferTexture = false;
    bool OfferAppearance = false;
    CPlStringW Title;
    int32_t Options = 0;
    int32_t EightStyles = 1;  // 0: only fill styles 0 to 2
    uint32_t HatchColor = kPlNoColorValue;
};

// Hue in degrees, saturation and lightness in percent, each cut to an integer; red is
// the low byte of the colour.
void RgbToHsl(uint32_t color, int32_t& hue, int32_t& saturation, int32_t& lightness);
uint32_t HslToRgb(int32_t hue, int32_t saturation, int32_t lightness);
// One channel of HslToRgb, in percent.
void HueToChannelPercent(int32_t& percent, double m2, double m1, double t);
