#pragma once
// An appearance as the swatch painters read it: its colour, transparency and texture.

#include "document/appearance.h"
#include "drawing/draw_helpers.h"

class CPlAppearanceSwatch final : public IPlSwatchAppearance {
public:
    explicit CPlAppearanceSwatch(const CPlAppearance& appearance) : m_appearance(appearance) { }
    uint32_t GetColor() const override { return m_appearance.color; }
    int GetTransparency() const override { return m_appearance.transparency; }
    uint32_t GetFlags() const override { return 0; }
    double GetTileWidth() const override { return 0.0; }
    CPlPicBuf* GetPicture(bool& release, bool small, bool keepAlpha) override;

private:
    const CPlAppearance& m_appearance;
};
