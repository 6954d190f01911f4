#pragma once
// What the plan and the side symbol test objects share: the position, size, rotation
// and colours the painters read, and screen corners computed as the placed object
// computes them for a library object (its plain rotated rectangle, each coordinate
// rounded half away from zero).

#include <cmath>

#include "drawing/symbol_part.h"

namespace mirvale_test {

class CFakePlacedPart : public IPlSymbolPart {
public:
    int32_t GetLibObjID() const override { return LibObjID; }
    double GetWidth() const override { return Width; }
    double GetHeight() const override { return Height; }
    double GetPosX() const override { return PosX; }
    double GetPosY() const override { return PosY; }
    double GetRotation() const override { return Rotation; }
    uint32_t GetLineColor() const override { return LineColor; }
    uint32_t GetFillColor() const override { return FillColor; }
    uint32_t GetFrontColor() const override { return FrontColor; }
    bool GetFrontColorEnable() const override { return FrontColorEnable; }

    SPlWindowPoint* GetScreenCorners(double offsetX, double offsetY, double zoom) override
    {
        double r = Rotation * 3.14159265358979323846 / 180.0;
        double c = std::cos(r);
        double s = std::sin(r);
        double x0 = PosX * zoom;
        double y0 = PosY * zoom;
        double wx = Width * zoom * c;
        double wy = Width * zoom * s;
        double hx = -Height * zoom * s;
        double hy = Height * zoom * c;
        double xs[4] = {x0, x0 + wx, x0 + wx + hx, x0 + hx};
        double ys[4] = {y0, y0 + wy, y0 + wy + hy, y0 + hy};
        for (int i = 0; i < 4; ++i) {
            m_corners[i].x = Round(xs[i] + offsetX);
            m_corners[i].y = Round(ys[i] + offsetY);
        }
        return m_corners;
    }

    int32_t LibObjID = 0;
    double Width = 100.0;
    double Height = 100.0;
    double PosX = 0.0;
    double PosY = 0.0;
    double Rotation = 0.0;
    uint32_t LineColor = 0x000000;
    uint32_t FillColor = 0xFFFFFF;
    uint32_t FrontColor = 0x00FFFF;
    bool FrontColorEnable = false;

protected:
    CFakePlacedPart() = default;
    CFakePlacedPart(int32_t id, double width, double height, double x, double y, double rotation)
        : LibObjID(id), Width(width), Height(height), PosX(x), PosY(y), Rotation(rotation)
    {
    }
    ~CFakePlacedPart() = default;

private:
    static int32_t Round(double v) { return static_cast<int32_t>(v > 0 ? v + 0.5 : v < 0 ? v - 0.5 : 0.0); }
    SPlWindowPoint m_corners[4];
};

}  // namespace mirvale_test
