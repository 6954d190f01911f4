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

#define X3D_FIELDS_TFontStyleNode(FIELD, EVENT)                                                                        \
    FIELD(TMFString, Family, "family", atInitializeOnly, .Default = "\"SERIF\"", .Flags = FontFlags)                   \
    FIELD(TSFBool, Horizontal, "horizontal", atInitializeOnly, .Default = "TRUE", .Flags = FontFlags)                  \
    FIELD(TMFString, Justify, "justify", atInitializeOnly, .Default = "\"BEGIN\"", .Flags = FontFlags)                 \
    FIELD(TSFString, Language, "language", atInitializeOnly, .Flags = FontFlags)                                       \
    FIELD(TSFBool, LeftToRight, "leftToRight", atInitializeOnly, .Default = "TRUE", .Flags = FontFlags)                \
    FIELD(TSFFloat, Size, "size", atInitializeOnly, .Default = "1", .Flags = FontFlags)                                \
    FIELD(TSFFloat, Spacing, "spacing", atInitializeOnly, .Default = "1", .Flags = FontFlags)                          \
    FIELD(TSFString, Style, "style", atInitializeOnly, .Default = "\"PLAIN\"", .Flags = FontFlags)                     \
    FIELD(TSFBool, TopToBottom, "topToBottom", atInitializeOnly, .Default = "TRUE", .Flags = FontFlags)

class TFontStyleNode : public TAbstractFontStyleNode {
    X3D_NODE_CLASS(TFontStyleNode)
public:
    explicit TFontStyleNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TFontStyleNode)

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

#define X3D_FIELDS_TTextNode(FIELD, EVENT)                                                                             \
    FIELD(TSFNode, FontStyle, "fontStyle", atInputOutput, .Flags = GeometryFlags, .AllowedClasses = FontStyleClasses)  \
    FIELD(TMFFloat, Length, "length", atInputOutput, .Flags = GeometryFlags)                                           \
    FIELD(TSFFloat, MaxExtent, "maxExtent", atInputOutput, .Default = "0", .Flags = GeometryFlags)                     \
    FIELD(TMFString, String, "string", atInputOutput, .Flags = GeometryFlags)                                          \
    EVENT(TMFVec2fEvent, LineBounds, "lineBounds", atOutputOnly)                                                       \
    EVENT(TSFVec3fEvent, Origin, "origin", atOutputOnly)                                                               \
    EVENT(TSFVec2fEvent, TextBounds, "textBounds", atOutputOnly)                                                       \
    FIELD(TSFBool, Solid, "solid", atInitializeOnly, .Default = "FALSE", .Flags = GeometryFlags)

class TTextNode : public TX3DUntriangulatedGeometryNode {
    X3D_NODE_CLASS(TTextNode)
public:
    explicit TTextNode(const std::string& nodeName = "", const std::string& baseUrl = "");
    X3D_DECLARE_FIELDS(X3D_FIELDS_TTextNode)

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
