// The Text component: FontStyle (family, style and justification, with the
// warnings the engine gives for unusual values) and Text, whose box comes
// from the built-in outline fonts' metrics. Text has no proxy and no triangles here.
#pragma once

#include "viewer/engine/base/gl/outline_font.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"

#include <string>

class TNodesManager;

enum TX3DFontFamily { ffSerif, ffSans, ffTypewriter };
enum TX3DFontJustify { fjBegin, fjMiddle, fjEnd };

// The built-in outline font of the family and style.
const TOutlineFontData& FontFromStyle(TX3DFontFamily family, bool bold, bool italic);

class TAbstractFontStyleNode : public TAbstractNode {
    X3D_NODE_CLASS(TAbstractFontStyleNode)
public:
    TAbstractFontStyleNode(const std::string& nodeName, const std::string& baseUrl);
};

class TFontStyleNode : public TAbstractFontStyleNode {
    X3D_NODE_CLASS(TFontStyleNode)
public:
    explicit TFontStyleNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TMFString* FdFamily = nullptr;
    TSFBool* FdHorizontal = nullptr;
    TMFString* FdJustify = nullptr;
    TSFString* FdLanguage = nullptr;
    TSFBool* FdLeftToRight = nullptr;
    TSFFloat* FdSize = nullptr;
    TSFFloat* FdSpacing = nullptr;
    TSFString* FdStyle = nullptr;
    TSFBool* FdTopToBottom = nullptr;

    static constexpr float DefaultSize = 1.0f;
    static constexpr float DefaultSpacing = 1.0f;
    static constexpr TX3DFontFamily DefaultFamily = ffSerif;
    static constexpr bool DefaultBold = false;
    static constexpr bool DefaultItalic = false;
    static constexpr TX3DFontJustify DefaultJustify = fjBegin;
    static const TOutlineFontData& DefaultFont() { return FontFromStyle(DefaultFamily, DefaultBold, DefaultItalic); }

    // The first known family; each unknown one before it warns, at every call.
    TX3DFontFamily GetFamily() const;
    bool GetBold() const;
    bool GetItalic() const;
    // The major justification; each kind of warning is given once per node.
    TX3DFontJustify GetJustify();
    const TOutlineFontData& SelectFont() const;

private:
    bool m_lowerCaseWarned = false;
    bool m_oldNameWarned = false;
    bool m_unsupportedWarned = false;
};

class TTextNode : public TX3DUntriangulatedGeometryNode {
    X3D_NODE_CLASS(TTextNode)
public:
    explicit TTextNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    TSFNode* FdFontStyle = nullptr;
    TMFFloat* FdLength = nullptr;
    TSFFloat* FdMaxExtent = nullptr;
    TMFString* FdString = nullptr;
    TMFVec2fEvent* EventLineBounds = nullptr;
    TSFVec3fEvent* EventOrigin = nullptr;
    TSFVec2fEvent* EventTextBounds = nullptr;
    TSFBool* FdSolid = nullptr;

    TSFBool* SolidField() override { return FdSolid; }
    // The fontStyle value when it is a FontStyle node; null else.
    TFontStyleNode* GetFontStyle() const;

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, TAbstractGeometryNode* proxyGeometry,
                            const TX3DGraphTraverseState* proxyState) override;
};

// The box of lines of text set in the font at the size, from the baseline
// of the first line down by spacing per line; depth reaches towards -Z.
TBox3D TextBoundingBox(const TZidariStringList& lines, const TOutlineFontData& font, float size, float spacing,
                       TX3DFontJustify justify, float depth);
// The same with the font, size, spacing and justification of the style, or
// of the FontStyle defaults when it is null.
TBox3D TextBoundingBox(const TZidariStringList& lines, TFontStyleNode* style, float depth);

// FontStyle, Text.
void RegisterTextNodes(TNodesManager& manager);
