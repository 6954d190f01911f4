// Drawers of the text nodes. Text is not turned into vertex arrays: the
// lines are drawn straight with the context's outline fonts, faces flat
// and, for Text3D, a back and extruded sides. X3D Text also reports where
// its lines ended up through its origin, lineBounds and textBounds events.
#pragma once

#include "viewer/engine/render/coordinate_renderers.h"
#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"

#include <cstdint>
#include <memory>

class TOutlineFontData;
class TX3DGraphTraverseState;
class TZidariStringList;

// The font a shape of the state draws its text in: that of its Text or
// Text3D geometry, none for other geometry; without Shape node (VRML 1.0)
// the last FontStyle's, whatever the geometry.
const TOutlineFontData* TextFontOfState(const TX3DGraphTraverseState& state);

// What one draw of text lines needs.
struct TTextLinesParams {
    const TOutlineFontData* Font = nullptr;
    float Size = 1;
    float Spacing = 1;
    TX3DFontJustify Justify = fjBegin;
    const TZidariStringList* Lines = nullptr;
    bool Solid = false;
    // Only the front is drawn at depth 0.
    float Depth = 0;
    // The node whose output events are sent; none for text without them.
    TTextNode* EventsNode = nullptr;
};

// The text block's extent in local units, as the X3D Text events give it.
struct TTextLayout {
    TVector3Single Origin{0, 0, 0};
    // Per line: the right end measured from the block's left edge, and the line height.
    std::vector<TVector2Single> LineBounds;
    TVector2Single TextBounds{0, 0};
};

// widths are the font's widths of the lines, scale the size over the row
// height. An unknown justify value is an internal error.
TTextLayout LayoutTextLines(const std::vector<float>& widths, float scale, float rowHeight, float spacing,
                            TX3DFontJustify justify);

class TAbstractTextRenderer : public TMeshRenderer {
public:
    using TMeshRenderer::TMeshRenderer;
    // Units that get generated texture coordinates.
    std::uint32_t TexCoordUnits = 0;

protected:
    // Nothing while only preparing (beyond recording the font's glyphs).
    void DrawTextLines(const TTextLinesParams& params);

private:
    void SendTextEvents(TTextNode& node, const TTextLayout& layout);
};

class TAsciiTextRenderer : public TAbstractTextRenderer {
public:
    using TAbstractTextRenderer::TAbstractTextRenderer;
    void Draw() override;
};

class TTextRenderer : public TAbstractTextRenderer {
public:
    using TAbstractTextRenderer::TAbstractTextRenderer;
    void Draw() override;
};

class TText3DRenderer : public TAbstractTextRenderer {
public:
    using TAbstractTextRenderer::TAbstractTextRenderer;
    void Draw() override;
};

// The drawer of the shape's text geometry; null for other geometry.
std::unique_ptr<TAbstractTextRenderer> MakeTextRenderer(TGLRenderer& renderer, TX3DRendererShape& shape);
