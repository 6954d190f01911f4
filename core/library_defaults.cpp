#include "core/library_defaults.h"

#include <type_traits>

#include "foundation/options.h"
#include "objects/part.h"
#include "objects/part_types.h"

SPlObjectDefaults SPlObjectDefaults::FromOptions()
{
    const CPlOptions& options = *CPlOptions::GetInstance();
    SPlObjectDefaults defaults;
    defaults.lineColor = static_cast<uint32_t>(options.DefLineColor);
    defaults.fillColor = static_cast<uint32_t>(options.DefFillColor);
    defaults.textColor = static_cast<uint32_t>(options.DefTextColor);
    defaults.fillStyle = options.DefFillStyle;
    defaults.measLineEnds = options.DefMeasLineEnds;
    return defaults;
}

int ReplaceLibraryDefaults(std::vector<CPlPart>& objects, const SPlObjectDefaults& old, const SPlObjectDefaults& now)
{
    int changed = 0;
    for (CPlPart& part : objects) {
        bool touched = false;
        auto replace = [&touched](auto& value, auto from, auto to) {
            if (value == from && from != to) {
                value = static_cast<std::remove_reference_t<decltype(value)>>(to);
                touched = true;
            }
        };
        replace(part.LineColor, old.lineColor, now.lineColor);
        replace(part.AppearFill.color, old.fillColor, now.fillColor);
        replace(part.TextColor, old.textColor, now.textColor);
        replace(part.FillStyle, old.fillStyle, now.fillStyle);
        if (part.Type == EPlPartType::MeasLine)
            replace(part.LineEnds, static_cast<int16_t>(old.measLineEnds), static_cast<int16_t>(now.measLineEnds));
        if (touched)
            ++changed;
    }
    return changed;
}
