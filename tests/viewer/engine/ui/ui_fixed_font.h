// A font of fixed metrics for layout tests: every character 8 pixels wide,
// rows 20 high (18 + 2) and a descent of 5; prints are logged.
#pragma once

#include "viewer/engine/ui/fonts.h"

#include <string>
#include <vector>

class TFixedFont : public TZidariFont {
public:
    struct TPrint {
        std::int32_t X, Y;
        TZidariColor Color;
        std::string S;
    };
    std::vector<TPrint> Prints;

    void Print(std::int32_t x, std::int32_t y, const TZidariColor& color, const std::string& s) override
    {
        Prints.push_back({x, y, color, s});
    }
    std::int32_t TextWidth(const std::string& s) override { return 8 * static_cast<std::int32_t>(s.size()); }
    // Text reaching below the baseline ("y", "g") is 18 high, other text 13.
    std::int32_t TextHeight(const std::string& s) override
    {
        if (s.empty())
            return 0;
        return s.find_first_of("gy") != std::string::npos ? 18 : 13;
    }
    std::int32_t TextHeightBase(const std::string& s) override { return s.empty() ? 0 : 13; }
    TVector2Integer TextMove(const std::string& s) override { return {TextWidth(s), 0}; }
};
