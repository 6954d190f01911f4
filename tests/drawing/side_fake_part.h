#pragma once
// A placed object as the side editor shows it, for the side symbol tests: turned by 180
// degrees with its position at the bottom right of the side rectangle, its plan rotation
// kept aside, and the fields the side painter reads (file link, fill texture and its
// picture, the side picture slot it keeps).

#include <cmath>

#include "drawing/pic_buf.h"
#include "drawing/symbol_part.h"

namespace mirvale_test {

class CSideFakePart final : public IPlSymbolPart {
public:
    // The side rectangle of width by height plan units with its top-left corner at
    // (left, top) in plan units.
    CSideFakePart(int32_t id, double width, double height, double left = 0.0, double top = 0.0)
        : LibObjID(id), Width(width), Height(height), PosX(left + width), PosY(top + height)
    {
    }
    ~CSideFakePart()
    {
        if (SidePicture != nullptr)
            SidePicture->Release();
        if (FillPicture != nullptr)
            FillPicture->Release();
    }
    CSideFakePart(const CSideFakePart&) = delete;
    CSideFakePart& operator=(const CSideFakePart&) = delete;

    int32_t GetLibObjID() const override { return LibObjID; }
    double GetWidth() const override { return Width; }
    double GetHeight() const override { return Height; }
    double GetPosX() const override { return PosX; }
    double GetPosY() const override { return PosY; }
    double GetRotation() const override { return Rotation; }
    uint32_t GetLineColor() const override { return LineColor; }
    int32_t GetLineStyle() const override { return 0; }
    uint32_t GetFillColor() const override { return FillColor; }
    uint32_t GetFrontColor() const override { return FrontColor; }
    bool GetFrontColorEnable() const override { return FrontColorEnable; }
    CPlStringW GetOverlayTexture() const override { return CPlStringW(); }
    uint32_t GetLibraryPageTypes() const override { return 1; }
    void SetCaption(const CPlStringW& caption) override {}
    CPlPicBuf* GetPicture() const override { return nullptr; }
    CPlPicBuf* GetOverlayPicture() const override { return nullptr; }
    void SetOverlayPicture(CPlPicBuf* picture) override
    {
        if (picture != nullptr)
            picture->Release();
    }

    double GetSidePlanRotation() const override { return PlanRotation; }
    CPlStringW GetFileLink() const override { return FileLink; }
    CPlStringW GetFillTextureFile() const override { return FillTexture; }
    // Hands out the fill picture: a new reference when FillPictureIsCopy is set (as a
    // loaded texture file is), else the one the appearance keeps (as its generated
    // picture is).
    CPlPicBuf* GetFillPicture(bool& release, bool small, bool keepAlpha) override
    {
        ++fetches;
        lastSmall = small;
        lastKeepAlpha = keepAlpha;
        release = false;
        if (FillPicture == nullptr)
            return nullptr;
        if (FillPictureIsCopy) {
            FillPicture->AddRef();
            release = true;
        }
        return FillPicture;
    }
    CPlPicBuf* GetSidePicture() const override { return SidePicture; }
    void SetSidePicture(CPlPicBuf* picture) override
    {
        if (SidePicture != nullptr)
            SidePicture->Release();
        SidePicture = picture;
    }

    // The corners of the object's rotated rectangle, each coordinate rounded half away
    // from zero, as the placed object computes them for a library object.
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
    double Rotation = 180.0;  // the side editor's turn
    double PlanRotation = 0.0;
    uint32_t LineColor = 0x101010;
    uint32_t FillColor = 0xC0C0C0;
    uint32_t FrontColor = 0x00FFFF;
    bool FrontColorEnable = false;
    CPlStringW FileLink;
    CPlStringW FillTexture;
    CPlPicBuf* FillPicture = nullptr;  // one reference held by the "appearance"
    bool FillPictureIsCopy = true;
    CPlPicBuf* SidePicture = nullptr;  // owned
    int fetches = 0;
    bool lastSmall = false;
    bool lastKeepAlpha = false;

private:
    static int32_t Round(double v) { return static_cast<int32_t>(v > 0 ? v + 0.5 : v < 0 ? v - 0.5 : 0.0); }
    SPlWindowPoint m_corners[4];
};

}  // namespace mirvale_test
