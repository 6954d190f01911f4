#pragma once
// Free drawing functions shared by the symbol painters and the dialogs: shapes inside an
// object's four-corner screen footprint and along polygons with curved edges, scaled
// primitives of the object preview, colour arithmetic, and the painters of the small
// picture controls of the dialogs (gradient backgrounds, the angle dial, colour,
// material, appearance and line-style swatches, the attachment markers).
//
// The shape helpers use the pen and brush that the caller pushed. The widget painters
// draw through a temporary anti-aliased drawing context on the control's canvas and
// push and pop everything they use.

#include <cstdint>
#include <vector>

#include "drawing/drawing_context.h"
#include "drawing/drawing_services.h"
#include "foundation/d_point.h"
#include "foundation/d_rect.h"
#include "foundation/string_w.h"

class CPlPicBuf;

// Shapes in a footprint of four screen points in corner order 0 to 3.

// The ellipse inscribed in the footprint: four cubic arcs from side midpoint to side
// midpoint, filled and outlined as one path.
void DrawQuadEllipse(CPlDC& dc, const SPlWindowPoint* footprint);
// The rectangle inscribed in the footprint with its corners rounded over 8 % of each
// side, filled and outlined as one path.
void DrawQuadRoundRect(CPlDC& dc, const SPlWindowPoint* footprint);
// The closed polygon whose edge i is a curve when flag i is set; with fewer flags than
// points it is drawn as a plain polygon.
void DrawRoundedPolygon(CPlDC& dc, const SPlWindowPoint* points, int count, const std::vector<bool>& flags);
// Only edge i (to point (i + 1) mod n), stroked, not filled.
void DrawRoundedPolygonEdge(CPlDC& dc, const SPlWindowPoint* points, int count, const std::vector<bool>& flags,
                            int edge);
// A window set in a wall: the footprint filled in the floor's colour (white without a
// floor), its two ends in the wall colours and its two long sides in the line colour
// blended into the floor colour; with keepPen the sides use the caller's pen.
void DrawWindowQuad(CPlDC& dc, const SPlWindowPoint* footprint, uint32_t lineColor, bool keepPen,
                    const SPlFloorColors* floor);

// The object preview's primitives: origin plus plan coordinates times the scale, each
// screen coordinate + 0.5 truncated toward zero.
void DrawScaledRect(CPlDC& dc, int originX, int originY, double scaleX, double scaleY, const CPlDRect& rect);
void DrawScaledLine(CPlDC& dc, int originX, int originY, double scaleX, double scaleY, double x1, double y1, double x2,
                    double y2);

// Colour arithmetic on Windows RGB values (red in the low byte).

// (red + green + blue) / 3.
int ColorGreyLevel(uint32_t colour);
// Each channel / 255.
void ColorToFloats(uint32_t colour, float& red, float& green, float& blue);
// Per channel truncate((1 - t) × a + t × b), kept within 0 to 255.
uint32_t ColorBlend(uint32_t a, uint32_t b, double t);
// Centimetres per project length unit (mm 0.1 to km 100000); 1 for an unknown unit.
double CentimetresPerUnit(int unit);

// A picture control of the dialogs: its size, its canvas (the device context for a
// temporary drawing context, and the plain canvas operations the gradient rows use)
// and its repaint. The user-interface layer implements it over its widgets.
class IPlImageControl {
public:
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual PlHdc GetCanvasHdc() = 0;
    virtual uint32_t GetCanvasBrushColor() = 0;
    virtual void SetCanvasBrushColor(uint32_t colour) = 0;
    virtual void SetCanvasPenColor(uint32_t colour) = 0;
    // The rectangle (right and bottom exclusive) in the canvas brush, without outline.
    virtual void CanvasFillRect(const CPlIntRect& rect) = 0;
    // A one-pixel line in the canvas pen, the end point excluded.
    virtual void CanvasMoveTo(int x, int y) = 0;
    virtual void CanvasLineTo(int x, int y) = 0;
    virtual void Repaint() = 0;

protected:
    ~IPlImageControl() = default;
};

// A control of the dialogs that shows a colour (a colour button or panel).
class IPlColorControl {
public:
    virtual void SetColor(uint32_t colour) = 0;
    // Repaints the control's frame at once.
    virtual void RepaintFrame() = 0;

protected:
    ~IPlColorControl() = default;
};

// What an appearance swatch shows of an appearance: the document's appearance adapts to
// it.
class IPlSwatchAppearance {
public:
    virtual uint32_t GetColor() const = 0;
    // 0 opaque to 100 invisible.
    virtual int GetTransparency() const = 0;
    // Bit 0: the texture is tiled by size, so the tile width is a real width.
    virtual uint32_t GetFlags() const = 0;
    // In project length units.
    virtual double GetTileWidth() const = 0;
    // The appearance's picture, none for a plain colour or an unreadable file; release
    // is set when the caller has to release it once.
    virtual CPlPicBuf* GetPicture(bool& release, bool small, bool keepAlpha) = 0;

protected:
    ~IPlSwatchAppearance() = default;
};

// The flag bits of DrawAttachmentMarker: right- and bottom-aligned at the point.
constexpr int kPlMarkerAlignRight = 0x40;
constexpr int kPlMarkerAlignBottom = 0x04;
constexpr int kPlMarkerSoundClip = 0;
constexpr int kPlMarkerLink = 1;

// Sets the control's colour and repaints its frame.
void SetControlColor(IPlColorControl& control, uint32_t colour);
// The grey gradient background of the whole image (framed) or of the rectangle.
void PaintGradientImage(IPlImageControl& image, const CPlIntRect* rect, bool rounded);
// The same gradient on a drawing context, over (0, 0, width, height) or the rectangle.
void DrawGradientPanel(CPlDC& dc, int width, int height, const CPlIntRect* rect, bool rounded, bool framed);
// The gradient with a needle from the centre: 0 degrees up, clockwise.
void PaintAngleDial(IPlImageControl& image, double angle);
// A swatch of the canvas brush's colour.
void PaintColorSwatchImage(IPlImageControl& image);
// A swatch of a material: its colour, transparency and texture file.
void PaintMaterialSwatchImage(IPlImageControl& image, uint32_t color, int transparency, const CPlStringW& textureFile,
                              int fillPattern, uint32_t hatchColor);
void PaintAppearanceSwatchImage(IPlImageControl& image, IPlSwatchAppearance& appearance, int fillPattern,
                                uint32_t hatchColor);
// The appearance inside the rectangle less 3 pixels: its texture (at most one metre
// of it when tiled by size) or its colour with its transparency and fill pattern.
void DrawAppearanceSwatch(CPlDC& dc, const CPlIntRect& rect, IPlSwatchAppearance& appearance, int fillPattern,
                          uint32_t hatchColor);
// A sample line of line style 0 (solid), 1 (dotted) or 2 (dash-dot) in the canvas brush
// colour.
void PaintLineStyleImage(IPlImageControl& image, int lineStyle);
// The sound-clip (kind 0) or link (kind 1) marker picture at the point, from
// "textures/" of the base folder (a folder text ending with "/"); other kinds draw
// nothing.
void DrawAttachmentMarker(CPlDC& dc, int x, int y, int flags, int kind, const CPlStringW& baseFolder);
