#pragma once
// What the library pages and the plan and side symbol painters read of a placed object,
// and the little they write back (its caption and its cached pictures). The placed
// object implements it; the drawing layer, which lies below the objects, sees nothing
// else of it.

#include <cstdint>

#include "drawing/pic_buf.h"
#include "foundation/d_point.h"
#include "foundation/string_w.h"

// The page-membership value that means "on a user-named page only".
constexpr uint32_t kPlUserNamedPageOnly = 0x40000000;

class IPlSymbolPart {
public:
    // The library object id that selects the symbol; 0 for none.
    virtual int32_t GetLibObjID() const = 0;
    // Plan width and depth (extent from back to front), in plan units.
    virtual double GetWidth() const = 0;
    virtual double GetHeight() const = 0;
    // The position (corner 0) in plan units.
    virtual double GetPosX() const = 0;
    virtual double GetPosY() const = 0;
    // Degrees, clockwise on the screen; any value, the painter brings it into one turn.
    virtual double GetRotation() const = 0;
    // Windows RGB; a high byte of 0xEF means no outline.
    virtual uint32_t GetLineColor() const = 0;
    // 0 solid, 1 dashed or dotted, 2 dash-dot.
    virtual int32_t GetLineStyle() const = 0;
    // The colours of the fill and front appearances (high byte 0xEF: none).
    virtual uint32_t GetFillColor() const = 0;
    virtual uint32_t GetFrontColor() const = 0;
    virtual bool GetFrontColorEnable() const = 0;
    // The file name of the picture drawn over the object; may be empty.
    virtual CPlStringW GetOverlayTexture() const = 0;
    // The library pages the object is listed on: bit k set = page type k.
    virtual uint32_t GetLibraryPageTypes() const = 0;
    virtual void SetCaption(const CPlStringW& caption) = 0;

    // The object's loaded picture, none when it has no picture; the object keeps it.
    virtual CPlPicBuf* GetPicture() const = 0;
    // The overlay picture slot: empty until the plan symbol loads it. The object takes
    // over the reference it is given and releases it when it is reset or destroyed.
    virtual CPlPicBuf* GetOverlayPicture() const = 0;
    virtual void SetOverlayPicture(CPlPicBuf* picture) = 0;

    // The four corners as screen points for the plan offset and zoom, in a buffer held
    // by the object and rewritten by the next call; the caller may reorder them in place.
    virtual SPlWindowPoint* GetScreenCorners(double offsetX, double offsetY, double zoom) = 0;

    // What the side symbols read besides. The bodies here serve objects that have no
    // side view: no kept rotation, no file link, no fill texture, no side picture.
    // The plan rotation (degrees) that the side editor keeps aside while it shows the
    // object turned for a side view (it sets the rotation itself to 180 then).
    virtual double GetSidePlanRotation() const { return 0.0; }
    // The object's file link; may be empty.
    virtual CPlStringW GetFileLink() const { return CPlStringW(); }
    // The texture file of the fill appearance; empty for a plain colour.
    virtual CPlStringW GetFillTextureFile() const { return CPlStringW(); }
    // The fill appearance's picture (its generated picture, else its texture file
    // loaded), none for a plain colour or an unreadable file; release is set when the
    // caller holds a reference of its own to release.
    virtual CPlPicBuf* GetFillPicture(bool& release, bool small, bool keepAlpha)
    {
        release = false;
        return nullptr;
    }
    // The side picture slot: empty until the side picture symbol fills it. The object
    // takes over the reference it is given and releases it when it is reset or
    // destroyed; the body here keeps nothing and releases it at once.
    virtual CPlPicBuf* GetSidePicture() const { return nullptr; }
    virtual void SetSidePicture(CPlPicBuf* picture)
    {
        if (picture != nullptr)
            picture->Release();
    }

protected:
    ~IPlSymbolPart() = default;
};
