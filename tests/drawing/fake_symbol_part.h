#pragma once
// A placed object for the symbol tests: the fields the painters read, and screen corners
// computed as the placed object computes them for a library object (its plain rotated
// rectangle, each coordinate rounded half away from zero).

#include <cmath>

#include "drawing/drawing_services.h"
#include "drawing/pic_buf.h"
#include "drawing/symbol_part.h"

namespace mirvale_test {

class CFakeSymbolPart final : public IPlSymbolPart {
public:
    CFakeSymbolPart() = default;
    CFakeSymbolPart(int32_t id, double width, double height, double x = 0.0, double y = 0.0, double rotation = 0.0)
        : LibObjID(id), Width(width), Height(height), PosX(x), PosY(y), Rotation(rotation)
    {
    }
    ~CFakeSymbolPart()
    {
        if (OverlayPicture != nullptr)
            OverlayPicture->Release();
    }
    CFakeSymbolPart(const CFakeSymbolPart&) = delete;
    CFakeSymbolPart& operator=(const CFakeSymbolPart&) = delete;

    int32_t GetLibObjID() const override { return LibObjID; }
    double GetWidth() const override { return Width; }
    double GetHeight() const override { return Height; }
    double GetPosX() const override { return PosX; }
    double GetPosY() const override { return PosY; }
    double GetRotation() const override { return Rotation; }
    uint32_t GetLineColor() const override { return LineColor; }
    int32_t GetLineStyle() const override { return LineStyle; }
    uint32_t GetFillColor() const override { return FillColor; }
    uint32_t GetFrontColor() const override { return FrontColor; }
    bool GetFrontColorEnable() const override { return FrontColorEnable; }
    CPlStringW GetOverlayTexture() const override { return OverlayTexture; }
    uint32_t GetLibraryPageTypes() const override { return PageTypes; }
    void SetCaption(const CPlStringW& caption) override { Caption = caption; }
    CPlPicBuf* GetPicture() const override { return Picture; }
    CPlPicBuf* GetOverlayPicture() const override { return OverlayPicture; }
    void SetOverlayPicture(CPlPicBuf* picture) override
    {
        ++overlaySets;
        if (OverlayPicture != nullptr)
            OverlayPicture->Release();
        OverlayPicture = picture;
    }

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
    int32_t LineStyle = 0;
    uint32_t FillColor = 0xFFFFFF;
    uint32_t FrontColor = 0x00FFFF;
    bool FrontColorEnable = false;
    CPlStringW OverlayTexture;
    uint32_t PageTypes = 1;
    CPlStringW Caption;
    CPlPicBuf* Picture = nullptr;  // not owned
    CPlPicBuf* OverlayPicture = nullptr;  // owned
    int overlaySets = 0;

private:
    static int32_t Round(double v) { return static_cast<int32_t>(v > 0 ? v + 0.5 : v < 0 ? v - 0.5 : 0.0); }
    SPlWindowPoint m_corners[4];
};

// Core services with a current floor and library names, installed for a test's scope.
class CFakeDrawingServices final : public IPlDrawingServices {
public:
    CFakeDrawingServices() { SetDrawingServices(this); }
    ~CFakeDrawingServices() override { SetDrawingServices(nullptr); }
    CFakeDrawingServices(const CFakeDrawingServices&) = delete;
    CFakeDrawingServices& operator=(const CFakeDrawingServices&) = delete;

    bool GetCurrentFloorColors(SPlFloorColors& colors) override
    {
        if (!hasFloor)
            return false;
        colors = floor;
        return true;
    }
    int GetProjectUnit() override { return unit; }
    CPlStringW GetLibraryObjectName(int id) override { return id == namedId ? name : CPlStringW(); }
    uint32_t GetSysColor(int index) override { return index == kPlSysColorWindow ? window : buttonFace; }

    bool hasFloor = false;
    SPlFloorColors floor;
    int unit = 1;
    int namedId = -1;
    CPlStringW name;
    uint32_t window = 0xFFFFFF;
    uint32_t buttonFace = 0xF0F0F0;
};

}  // namespace mirvale_test
