#pragma once
// A placed object for the symbol tests: the fields the painters read besides the shared
// ones, with its plain rotated rectangle for corners.

#include "drawing/drawing_services.h"
#include "drawing/pic_buf.h"
#include "tests/drawing/fake_placed_part.h"

namespace mirvale_test {

class CFakeSymbolPart final : public CFakePlacedPart {
public:
    CFakeSymbolPart() = default;
    CFakeSymbolPart(int32_t id, double width, double height, double x = 0.0, double y = 0.0, double rotation = 0.0)
        : CFakePlacedPart(id, width, height, x, y, rotation)
    {
    }
    ~CFakeSymbolPart()
    {
        if (OverlayPicture != nullptr)
            OverlayPicture->Release();
    }
    CFakeSymbolPart(const CFakeSymbolPart&) = delete;
    CFakeSymbolPart& operator=(const CFakeSymbolPart&) = delete;

    int32_t GetLineStyle() const override { return LineStyle; }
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

    int32_t LineStyle = 0;
    CPlStringW OverlayTexture;
    uint32_t PageTypes = 1;
    CPlStringW Caption;
    CPlPicBuf* Picture = nullptr;  // not owned
    CPlPicBuf* OverlayPicture = nullptr;  // owned
    int overlaySets = 0;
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
