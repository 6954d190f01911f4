#include "viewer/engine/x3d/nodes/x3d_text_nodes.h"

#include "viewer/engine/base/gl/builtin_outline_fonts.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr TX3DChanges FontFlags{chFontStyleValues};
constexpr TX3DNodeClass FontStyleClasses[] = {&TAbstractFontStyleNode::ClassInfo};

constexpr TX3DFieldDescriptor FontStyleNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TFontStyleNode)};

constexpr TX3DFieldDescriptor TextNodeFields[] = {X3D_FIELD_ROWS(X3D_FIELDS_TTextNode)};

}  // namespace

X3D_ABSTRACT_CLASS(TAbstractFontStyleNode, TAbstractNode);
X3D_CONCRETE_CLASS(TFontStyleNode, TAbstractFontStyleNode, "FontStyle", .IsForVersionProc = &X3DVersionAboveVrml1,
                   .UrnPrefixes = UrnsVrml97AndX3D, .Fields = FontStyleNodeFields);
X3D_COMPONENT_CLASS(TTextNode, TAbstractX3DGeometryNode, "Text", TextNodeFields, UrnsVrml97AndX3D);

void RegisterTextNodes(TNodesManager& manager)
{
    manager.RegisterNodeClasses({&TFontStyleNode::ClassInfo, &TTextNode::ClassInfo});
}

const TOutlineFontData& FontFromStyle(TX3DFontFamily family, bool bold, bool italic)
{
    using TAccessor = const TOutlineFontData& (*)();
    // Regular, bold, italic, bold italic of each family.
    static constexpr TAccessor fonts[3][4] = {
        {OutlineFontSerif, OutlineFontSerifBold, OutlineFontSerifItalic, OutlineFontSerifBoldItalic},
        {OutlineFontSans, OutlineFontSansBold, OutlineFontSansItalic, OutlineFontSansBoldItalic},
        {OutlineFontTypewriter, OutlineFontTypewriterBold, OutlineFontTypewriterItalic,
         OutlineFontTypewriterBoldItalic},
    };
    static_assert(ffSerif == 0 && ffSans == 1 && ffTypewriter == 2);
    return fonts[family][(bold ? 1 : 0) + (italic ? 2 : 0)]();
}

TAbstractFontStyleNode::TAbstractFontStyleNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractNode(nodeName, baseUrl)
{
    DefaultContainerField = "fontStyle";
}

TFontStyleNode::TFontStyleNode(const std::string& nodeName, const std::string& baseUrl)
    : TAbstractFontStyleNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TFontStyleNode);
}

TX3DFontFamily TFontStyleNode::GetFamily() const
{
    const TZidariStringList& family = FdFamily->Items();
    for (std::int32_t i = 0; i < family.Count(); ++i) {
        const std::string& item = family.Strings(i);
        if (item == "SERIF")
            return ffSerif;
        if (item == "SANS")
            return ffSans;
        if (item == "TYPEWRITER")
            return ffTypewriter;
        VrmlX3DWarning("Font family \"" + item + "\" not supported");
    }
    return ffSerif;
}

bool TFontStyleNode::GetBold() const
{
    const std::string& style = FdStyle->Value();
    const bool bold = style == "BOLD" || style == "BOLDITALIC";
    if (!bold && style != "ITALIC" && style != "PLAIN" && !style.empty())
        VrmlX3DWarning("Font style \"" + style + "\" not supported");
    return bold;
}

bool TFontStyleNode::GetItalic() const
{
    const std::string& style = FdStyle->Value();
    const bool italic = style == "ITALIC" || style == "BOLDITALIC";
    if (!italic && style != "BOLD" && style != "PLAIN" && !style.empty())
        VrmlX3DWarning("Font style \"" + style + "\" not supported");
    return italic;
}

TX3DFontJustify TFontStyleNode::GetJustify()
{
    if (FdJustify->Count() == 0)
        return fjBegin;
    const std::string& item = FdJustify->Items().Strings(0);
    std::string upper = item;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != item && !m_lowerCaseWarned) {
        VrmlX3DWarning("Font justify value \"" + item + "\" should be specified in uppercase");
        m_lowerCaseWarned = true;
    }
    if (upper == "BEGIN" || upper == "FIRST")
        return fjBegin;
    if (upper == "MIDDLE")
        return fjMiddle;
    if (upper == "END")
        return fjEnd;
    static constexpr struct {
        const char* OldName;
        const char* NewName;
        TX3DFontJustify Justify;
    } OldNames[] = {{"LEFT", "BEGIN", fjBegin}, {"CENTER", "MIDDLE", fjMiddle}, {"RIGHT", "END", fjEnd}};
    for (const auto& old : OldNames)
        if (upper == old.OldName) {
            if (!m_oldNameWarned) {
                VrmlX3DWarning(std::string("Font justify \"") + old.OldName
                               + "\" should not be used in VRML >= 2.0, use \"" + old.NewName + "\" instead");
                m_oldNameWarned = true;
            }
            return old.Justify;
        }
    if (!m_unsupportedWarned) {
        VrmlX3DWarning("Font justify \"" + item + "\" not supported");
        m_unsupportedWarned = true;
    }
    return fjBegin;
}

const TOutlineFontData& TFontStyleNode::SelectFont() const
{
    const bool italic = GetItalic();
    const bool bold = GetBold();
    return FontFromStyle(GetFamily(), bold, italic);
}

TTextNode::TTextNode(const std::string& nodeName, const std::string& baseUrl)
    : TX3DUntriangulatedGeometryNode(nodeName, baseUrl)
{
    X3D_CREATE_DECLARED_FIELDS(X3D_FIELDS_TTextNode);
}

TFontStyleNode* TTextNode::GetFontStyle() const
{
    return dynamic_cast<TFontStyleNode*>(FdFontStyle->Value());
}

TBox3D TTextNode::LocalBoundingBox(const TX3DGraphTraverseState&, TAbstractGeometryNode*, const TX3DGraphTraverseState*)
{
    return TextBoundingBox(FdString->Items(), GetFontStyle(), 0);
}

TBox3D TextBoundingBox(const TZidariStringList& lines, TFontStyleNode* style, float depth)
{
    if (!style)
        return TextBoundingBox(lines, TFontStyleNode::DefaultFont(), TFontStyleNode::DefaultSize,
                               TFontStyleNode::DefaultSpacing, TFontStyleNode::DefaultJustify, depth);
    return TextBoundingBox(lines, style->SelectFont(), style->FdSize->Value(), style->FdSpacing->Value(),
                           style->GetJustify(), depth);
}

TBox3D TextBoundingBox(const TZidariStringList& lines, const TOutlineFontData& font, float size, float spacing,
                       TX3DFontJustify justify, float depth)
{
    const float scale = size / font.RowHeight();
    const float descend = font.Descend() * scale;
    float maxWidth = 0;
    // The lines are UTF-8; the font measures its own codes.
    for (std::int32_t i = 0; i < lines.Count(); ++i)
        maxWidth = std::max(maxWidth, font.TextWidth(OutlineFontCodes(lines.Strings(i))) * scale);
    const float yMax = size - descend;
    const float yMin = spacing * size * float(1 - lines.Count()) - descend;
    float xMin = 0, xMax = maxWidth;
    switch (justify) {
    case fjBegin: break;
    case fjMiddle:
        xMin = -maxWidth / 2;
        xMax = maxWidth / 2;
        break;
    case fjEnd:
        xMin = -maxWidth;
        xMax = 0;
        break;
    default: throw EInternalError("Invalid FontStyle Justify value");
    }
    return TBox3D{{{xMin, yMin, -depth}, {xMax, yMax, 0}}};
}
