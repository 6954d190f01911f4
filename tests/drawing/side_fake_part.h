#pragma once
// A placed object as the side editor shows it, for the side symbol tests: turned by 180
// degrees with its position at the bottom right of the side rectangle, its plan rotation
// kept aside, and the fields the side painter reads (file link, fill texture and its
// picture, the side picture slot it keeps).

#include "drawing/pic_buf.h"
#include "tests/drawing/fake_placed_part.h"

namespace mirvale_test {

class CSideFakePart final : public CFakePlacedPart {
public:
    // The side rectangle of width by height plan units with its top-left corner at
    // (left, top) in plan units, turned by the side editor's 180 degrees.
    CSideFakePart(int32_t id, double width, double height, double left = 0.0, double top = 0.0)
        : CFakePlacedPart(id, width, height, left + width, top + height, 180.0)
    {
        LineColor = 0x101010;
        FillColor = 0xC0C0C0;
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

    int32_t GetLineStyle() const override { return 0; }
    CPlStringW GetOverlayTexture() const override { return CPlStringW(); }
    uint32_t GetLibraryPageTypes() const override { return 1; }
    void SetCaption(const CPlStringW& caption) override { }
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

    double PlanRotation = 0.0;
    CPlStringW FileLink;
    CPlStringW FillTexture;
    CPlPicBuf* FillPicture = nullptr;  // one reference held by the "appearance"
    bool FillPictureIsCopy = true;
    CPlPicBuf* SidePicture = nullptr;  // owned
    int fetches = 0;
    bool lastSmall = false;
    bool lastKeepAlpha = false;
};

}  // namespace mirvale_test
