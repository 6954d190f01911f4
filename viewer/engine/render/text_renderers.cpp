#include "viewer/engine/render/text_renderers.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/gl/gl_binding.h"
#include "viewer/engine/base/gl/outline_font.h"
#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/x3d/fields/x3d_events_engine.h"
#include "viewer/engine/x3d/nodes/x3d_extension_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_property_nodes.h"
#include "viewer/engine/x3d/x3d_node_class_cast.h"

#include <algorithm>

namespace {

float LineOffset(TX3DFontJustify justify, float width)
{
    switch (justify) {
    case fjBegin: return 0;
    case fjMiddle: return -width / 2;
    case fjEnd: return -width;
    }
    throw EInternalError("Invalid font justify value");
}

// X3D Text without a FontStyle uses the FontStyle defaults.
const TOutlineFontData& StyleFont(const TFontStyleNode* style)
{
    return style ? style->SelectFont() : TFontStyleNode::DefaultFont();
}

// The VRML 1.0 font in effect, the default state's when none was met.
TFontStyleNode_1& LastFontStyle(const TX3DGraphTraverseState& state)
{
    auto* style = X3DNodeAs<TFontStyleNode_1>(state.LastNodes(snFontStyle));
    if (!style)
        style = X3DNodeAs<TFontStyleNode_1>(X3DDefaultStateNode(snFontStyle));
    return *style;
}

TTextLinesParams FontStyleParams(TFontStyleNode* style)
{
    TTextLinesParams params;
    params.Font = &StyleFont(style);
    if (style) {
        params.Size = style->FdSize->Value();
        params.Spacing = style->FdSpacing->Value();
        params.Justify = style->GetJustify();
    } else {
        params.Size = TFontStyleNode::DefaultSize;
        params.Spacing = TFontStyleNode::DefaultSpacing;
        params.Justify = TFontStyleNode::DefaultJustify;
    }
    return params;
}

}  // namespace

const TOutlineFontData* TextFontOfState(const TX3DGraphTraverseState& state)
{
    auto* shapeNode = X3DNodeAs<TAbstractShapeNode>(state.ShapeNode);
    if (!shapeNode)
        return &LastFontStyle(state).SelectFont();
    TX3DNode* geometry = shapeNode->FdGeometry->Value();
    if (auto* text = X3DNodeAs<TTextNode>(geometry))
        return &StyleFont(text->GetFontStyle());
    if (auto* text = X3DNodeAs<TText3DNode>(geometry))
        return &StyleFont(text->GetFontStyle());
    return nullptr;
}

TTextLayout LayoutTextLines(const std::vector<float>& widths, float scale, float rowHeight, float spacing,
                            TX3DFontJustify justify)
{
    const float widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    const float lineHeight = spacing * rowHeight * scale;
    TTextLayout layout;
    layout.Origin = {LineOffset(justify, widest) * scale, -lineHeight, 0};
    for (const float width : widths) {
        // The line's right end, from the block's left edge.
        const float right = width + LineOffset(justify, width) - LineOffset(justify, widest);
        layout.LineBounds.push_back({right * scale, lineHeight});
    }
    layout.TextBounds = {widest * scale, static_cast<float>(widths.size()) * lineHeight};
    return layout;
}

void TAbstractTextRenderer::DrawTextLines(const TTextLinesParams& params)
{
    TGLOutlineFont& font = OwnerRenderer.HeldFont(*params.Font);
    if (PrepareOnly)
        return;
    // Through the program class, so that the next shape's program is made current again.
    TGLSLProgram::Disable();

    const float rowHeight = font.RowHeight;
    const float scale = params.Size / rowHeight;
    // The lines are UTF-8; the font draws and measures its own codes.
    std::vector<std::string> lines;
    std::vector<float> widths;
    for (std::int32_t i = 0; i < params.Lines->Count(); ++i) {
        lines.push_back(OutlineFontCodes(params.Lines->Strings(i)));
        widths.push_back(font.TextWidth(lines.back()));
    }
    const auto lineCount = static_cast<std::int32_t>(lines.size());
    const bool textured = TexCoordUnits > 0;
    const bool complete = Attributes.DrawMode() == dmComplete;

    // Each line at its justified start, row i below the first.
    const auto eachLine = [&](float z, const auto& drawLine) {
        for (std::int32_t i = 0; i < lineCount; ++i) {
            glPushMatrix();
            glScalef(scale, 1, 1);
            glTranslatef(LineOffset(params.Justify, widths[static_cast<std::size_t>(i)]),
                         -static_cast<float>(i) * rowHeight * params.Spacing, z);
            drawLine(lines[static_cast<std::size_t>(i)]);
            glPopMatrix();
        }
    };

    glPushMatrix();
    glScalef(1, scale, 1);
    OwnerRenderer.SetCullFace(params.Solid ? 2 : 0);
    if (complete)
        OwnerRenderer.ApplySmoothShading(true);
    // The front takes the back faces' normal, as this engine always drew it.
    glNormal3f(0, 0, -1);
    eachLine(0, [&](const std::string& line) {
        if (textured)
            font.PrintTexturedAndMove(line, 0, 0);
        else
            font.PrintAndMove(line);
    });
    if (params.Depth != 0) {
        OwnerRenderer.SetCullFace(params.Solid ? 1 : 0);
        glNormal3f(0, 0, -1);
        eachLine(-params.Depth, [&](const std::string& line) {
            if (textured)
                font.PrintTexturedAndMove(line, 0, 0);
            else
                font.PrintAndMove(line);
        });
        if (complete)
            OwnerRenderer.ApplySmoothShading(false);
        eachLine(-params.Depth, [&](const std::string& line) {
            if (textured)
                font.DrawTextSidesTexGen(line, params.Depth, 0, 0);
            else
                font.DrawTextSides(line, params.Depth);
        });
    }
    glPopMatrix();

    if (params.EventsNode)
        SendTextEvents(*params.EventsNode, LayoutTextLines(widths, scale, rowHeight, params.Spacing, params.Justify));
}

void TAbstractTextRenderer::SendTextEvents(TTextNode& node, const TTextLayout& layout)
{
    TX3DEventsEngine* scene = node.EventOrigin->ParentScene();
    if (!scene)
        return;
    const TX3DTime time = scene->CurrentTime();
    node.EventOrigin->Send(layout.Origin, time);
    if (node.EventLineBounds->HasReceivers()) {
        auto* bounds = static_cast<TMFVec2f*>(node.EventLineBounds->CreateTemp());
        try {
            bounds->Items().Clear();
            for (const TVector2Single& line : layout.LineBounds)
                bounds->Items().Add(line);
            node.EventLineBounds->Send(*bounds, time);
        } catch (...) {
            node.EventLineBounds->FreeTemp(bounds);
            throw;
        }
        node.EventLineBounds->FreeTemp(bounds);
    }
    node.EventTextBounds->Send(layout.TextBounds, time);
}

void TAsciiTextRenderer::Draw()
{
    auto& text = static_cast<TAsciiTextNode_1&>(*DrawnGeometry);
    const TFontStyleNode_1& style = LastFontStyle(*DrawnState);
    TTextLinesParams params;
    params.Font = &style.SelectFont();
    params.Size = style.FdSize->Value();
    params.Spacing = text.FdSpacing->Value();
    params.Justify = text.GetJustify();
    params.Lines = &text.FdString->Items();
    DrawTextLines(params);
}

void TTextRenderer::Draw()
{
    auto& text = static_cast<TTextNode&>(*DrawnGeometry);
    TTextLinesParams params = FontStyleParams(text.GetFontStyle());
    params.Lines = &text.FdString->Items();
    params.EventsNode = &text;
    DrawTextLines(params);
}

void TText3DRenderer::Draw()
{
    auto& text = static_cast<TText3DNode&>(*DrawnGeometry);
    TTextLinesParams params = FontStyleParams(text.GetFontStyle());
    params.Lines = &text.FdString->Items();
    params.Depth = text.FdDepth->Value();
    params.Solid = text.FdSolid->Value();
    DrawTextLines(params);
}

std::unique_ptr<TAbstractTextRenderer> MakeTextRenderer(TGLRenderer& renderer, TX3DRendererShape& shape)
{
    TAbstractGeometryNode* geometry = shape.Geometry(true);
    if (X3DNodeAs<TAsciiTextNode_1>(geometry))
        return std::make_unique<TAsciiTextRenderer>(renderer, shape);
    if (X3DNodeAs<TTextNode>(geometry))
        return std::make_unique<TTextRenderer>(renderer, shape);
    if (X3DNodeAs<TText3DNode>(geometry))
        return std::make_unique<TText3DRenderer>(renderer, shape);
    return nullptr;
}
