#include "output/web_export.h"

#include <cstdio>

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_refs.h"
#include "foundation/number_text.h"
#include "foundation/file_helpers.h"

const char16_t* const kPlWebFonts[9] = {u"Arial",  u"Arial Black", u"Comic Sans MS", u"Courier", u"Georgia",
                                        u"Tahoma", u"Times",       u"Trebuchet MS",  u"Verdana"};

namespace {

const char16_t* const kDefaultColors[5] = {u"#FFFFFF", u"#000000", u"#0000FF", u"#0000FF", u"#FF0000"};

CPlStringW Flag(bool on)
{
    return on ? CPlStringW(u"1") : CPlStringW(u"0");
}

int HexDigit(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    return -1;
}

// Two characters as a hexadecimal byte, 0 when either is not a digit (as a "%x" read of
// the pair that stops at the first non-digit: "3z" gives 3).
int HexPair(char16_t high, char16_t low)
{
    const int h = HexDigit(high);
    if (h < 0)
        return 0;
    const int l = HexDigit(low);
    return l < 0 ? h : h * 16 + l;
}

bool IsHtmlColor(const CPlStringW& text)
{
    if (text.Length() != 7 || text.CharAt(0) != u'#')
        return false;
    for (int i = 1; i < 7; ++i)
        if (HexDigit(text.CharAt(i)) < 0)
            return false;
    return true;
}

// A number text truncated to a whole number, def when it is not a number or does not
// fit an int.
int WholeNumber(const CPlStringW& text, int def)
{
    return IntegerOrDefault(StrToDoubleDef(text, def), def);
}

void AddLine(CPlStringA& page, const CPlStringA& line)
{
    page += line;
    page += "\r\n";
}

CPlStringA Utf8(const CPlStringW& text)
{
    return WideToUtf8(text);
}

CPlStringA Number(int value)
{
    return CPlStringA(value);
}

}  // namespace

int WebFontIndex(const CPlStringW& face)
{
    for (int i = 0; i < 9; ++i)
        if (face == kPlWebFonts[i])
            return i;
    return -1;
}

CPlStringW BuildWebSettingsText(const SPlWebExportSettings& s)
{
    const CPlStringW font = s.fontIndex >= 0 && s.fontIndex < 9 ? CPlStringW(kPlWebFonts[s.fontIndex]) : CPlStringW();
    const CPlStringW values[kPlWebSettingsCount] = {s.title,
                                                    s.subtitle,
                                                    Flag(s.include2D),
                                                    s.width2D,
                                                    s.height2D,
                                                    s.label2D,
                                                    Flag(s.include3D),
                                                    CPlStringW(s.warning3D),
                                                    s.width3D,
                                                    s.height3D,
                                                    s.label3D,
                                                    font,
                                                    CPlStringW(s.fontSize),
                                                    s.colors[0],
                                                    s.colors[1],
                                                    s.colors[2],
                                                    s.colors[3],
                                                    s.colors[4],
                                                    s.outputFolder};
    CPlStringW text;
    for (const CPlStringW& value : values) {
        text += value;
        text += u'~';
    }
    return text;
}

bool ApplyWebSettingsText(const CPlStringW& text, SPlWebExportSettings& s)
{
    if (text.Length() < 10)
        return false;
    std::vector<CPlStringW> pieces;
    int start = 0;
    for (int end = text.FindChar(u'~'); end >= 0; end = text.FindChar(u'~', start)) {
        pieces.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    pieces.resize(kPlWebSettingsCount);
    auto index = [](const CPlStringW& piece, int current) { return WholeNumber(piece, current); };
    CPlStringW* texts[kPlWebSettingsCount] = {&s.title,     &s.subtitle,  nullptr,      &s.width2D,     &s.height2D,
                                              &s.label2D,   nullptr,      nullptr,      &s.width3D,     &s.height3D,
                                              &s.label3D,   nullptr,      nullptr,      &s.colors[0],   &s.colors[1],
                                              &s.colors[2], &s.colors[3], &s.colors[4], &s.outputFolder};
    for (int i = 0; i < kPlWebSettingsCount; ++i) {
        const CPlStringW& piece = pieces[i];
        if (piece.IsEmpty())
            continue;
        if (texts[i] != nullptr)
            *texts[i] = piece;
        else if (i == 2)
            s.include2D = piece.CharAt(0) == u'1';
        else if (i == 6)
            s.include3D = piece.CharAt(0) == u'1';
        else if (i == 7)
            s.warning3D = index(piece, s.warning3D);
        else if (i == 11)
            s.fontIndex = WebFontIndex(piece);
        else if (i == 12)
            s.fontSize = index(piece, s.fontSize);
    }
    return true;
}

bool ParseSwatchColor(const CPlStringW& text, uint32_t& color)
{
    if (text.Length() <= 6 || text.CharAt(0) != u'#')
        return false;
    const int red = HexPair(text.CharAt(1), text.CharAt(2));
    const int green = HexPair(text.CharAt(3), text.CharAt(4));
    const int blue = HexPair(text.CharAt(5), text.CharAt(6));
    color = static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
    return true;
}

CPlStringW SwatchColorText(uint32_t color)
{
    CPlStringW text;
    text.Format(u"#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

bool IsAcceptableOutputFolder(const CPlStringW& folder)
{
    if (folder.IsEmpty())
        return false;
    for (char16_t ch : folder) {
        if (ch < 0x20 || ch == 0x7F)
            return false;
        if (ch == u'*' || ch == u'?' || ch == u'<' || ch == u'>' || ch == u'|')
            return false;
    }
    return true;
}

SPlWebFontSizes WebFontSizes(int fontSize)
{
    double factor = 1.0;
    if (fontSize == 0)
        factor = 0.9;
    else if (fontSize == 2)
        factor = 1.2;
    else if (fontSize == 3)
        factor = 1.5;
    return {static_cast<int>(10.0 * factor + 0.5), static_cast<int>(20.0 * factor + 0.5),
            static_cast<int>(12.0 * factor + 0.5)};
}

CPlStringW HtmlEscape(const CPlStringW& text)
{
    CPlStringW escaped;
    for (char16_t ch : text) {
        switch (ch) {
        case u'&': escaped += u"&amp;"; break;
        case u'<': escaped += u"&lt;"; break;
        case u'>': escaped += u"&gt;"; break;
        case u'"': escaped += u"&quot;"; break;
        default: escaped += ch; break;
        }
    }
    return escaped;
}

CPlStringW WebPluginWarningEnglish()
{
    return u"The following scene will appear only if you have any VRML browser plugin installed (e.g. "
           u"<A HREF=\"http://www.cortona3d.com/Products/Cortona-3D-Viewer.aspx\">Cortona</A> or "
           u"<A HREF=\"http://www.bitmanagement.com/en/products/interactive-3d-clients/bs-contact\">"
           u"BS Contact VRML/X3D</A>).";
}

CPlStringA BuildWebPageText(const SPlWebExportSettings& s, const SPlWebPageContent& content)
{
    // Font and colours reach the style sheet only in a form that cannot end it early.
    const CPlStringA font = Utf8(s.fontIndex >= 0 && s.fontIndex < 9 ? kPlWebFonts[s.fontIndex] : kPlWebFonts[0]);
    CPlStringA colors[5];
    for (int i = 0; i < 5; ++i)
        colors[i] = Utf8(IsHtmlColor(s.colors[i]) ? s.colors[i] : CPlStringW(kDefaultColors[i]));
    const SPlWebFontSizes sizes = WebFontSizes(s.fontSize);
    const CPlStringA title = Utf8(HtmlEscape(s.title));

    CPlStringA page;
    AddLine(page, "<HTML>");
    AddLine(page, "<HEAD>");
    AddLine(page, "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">");
    AddLine(page, "<TITLE>" + title + "</TITLE>");
    AddLine(page, "<STYLE TYPE=\"text/css\">");
    AddLine(page, "BODY { background-color: " + colors[0] + ";");
    AddLine(page, "       color: " + colors[1] + ";");
    AddLine(page, "       text-align: center;");
    AddLine(page, "       font-family: " + font + "; font-size: " + Number(sizes.body) + "pt; }");
    AddLine(page, "DIV.title { font-weight: bold; text-align: center; ");
    AddLine(page, "       font-family: " + font + "; font-size: " + Number(sizes.title) + "pt; }");
    AddLine(page, "DIV.subtitle { font-weight: bold; text-align: center; ");
    AddLine(page, "       font-family: " + font + "; font-size: " + Number(sizes.subtitle) + "pt; }");
    AddLine(page, "A:link {color: " + colors[2] + ";}");
    AddLine(page, "A:visited {color: " + colors[3] + ";}");
    AddLine(page, "A:active, A:hover {color: " + colors[4] + ";}");
    AddLine(page, "</STYLE>");
    AddLine(page, "</HEAD>");
    AddLine(page, "<BODY>");
    if (!s.title.IsEmpty())
        AddLine(page, "<DIV CLASS=title>" + title + "</DIV>");
    if (!s.subtitle.IsEmpty())
        AddLine(page, "<DIV CLASS=subtitle>" + Utf8(HtmlEscape(s.subtitle)) + "</DIV>");
    AddLine(page, "<P>");
    // The block and its label stay when no picture could be drawn; its size is then 0.
    if (s.include2D) {
        AddLine(page,
                "<IMG SRC=\"Image2D.png\" BORDER=0 WIDTH=" + Number(content.pictureWidth)
                    + " HEIGHT=" + Number(content.pictureHeight) + ">");
        AddLine(page, "<BR>");
        AddLine(page, Utf8(HtmlEscape(s.label2D)));
        AddLine(page, "<P>");
    }
    if (s.include3D) {
        CPlStringW warning;
        if (s.warning3D == 1)
            warning = WebPluginWarningEnglish();
        else if (s.warning3D == 2)
            warning = content.warningText.IsEmpty() ? WebPluginWarningEnglish() : content.warningText;
        AddLine(page, Utf8(warning));
        AddLine(page, "<P>");
        AddLine(page,
                "<CENTER><EMBED SRC=\"Image3D.wrl\" BORDER=0 WIDTH=" + Number(WholeNumber(s.width3D, 600))
                    + " HEIGHT=" + Number(WholeNumber(s.height3D, 450)) + "></CENTER>");
        AddLine(page, "<P>");
        AddLine(page, Utf8(HtmlEscape(s.label3D)));
        AddLine(page, "<P>");
    }
    AddLine(page, "</BODY>");
    AddLine(page, "</HTML>");
    return page;
}

SPlWebExportResult GenerateWebPage(const SPlWebExportSettings& s, const SPlWebExportServices& services)
{
    IPlAppHelperCallback& helper = *services.helper;
    SPlWebExportResult result;
    const CPlStringW folder = s.outputFolder.BackslashesToSlashes();

    // The picture's zoom: the requested width over the drawing, at most the image zoom.
    const int requestedWidth = WholeNumber(s.width2D, 500);
    double zoom = services.extentX > 0.0 ? requestedWidth / services.extentX : services.imageZoom;
    if (zoom > services.imageZoom)
        zoom = services.imageZoom;

    helper.CreateFolderPath(folder);

    SPlWebPageContent content;
    content.warningText = services.localizedWarning;
    if (s.include2D && services.writePlanPicture) {
        const CPlStringW picturePath = folder + u"/Image2D.png";
        int width = 0;
        int height = 0;
        const int written = services.writePlanPicture(zoom, picturePath, width, height);
        if (written > 0) {
            content.hasPicture = true;
            content.pictureWidth = width;
            content.pictureHeight = height;
        } else if (written < 0) {
            result.failedFiles.push_back(picturePath);
        }
    }

    if (s.include3D) {
        const CPlStringW scenePath = folder + u"/Image3D.wrl";
        const CPlStringW texturesFolder = folder + u"/textures";
        helper.CreateFolderPath(texturesFolder);
        if (!services.exportScene || !services.exportScene(scenePath, texturesFolder))
            result.failedFiles.push_back(scenePath);
        const CPlStringW libraryPath = folder + u"/library.wrl";
        if (!helper.CopyFile(FileInAnyCase(services.programFolder, u"library.wrl"), libraryPath))
            result.failedFiles.push_back(libraryPath);
        helper.RemoveFolder(texturesFolder);
    }

    result.pagePath = folder + u"/index.html";
    const CPlStringA page = BuildWebPageText(s, content);
    if (std::FILE* file = helper.OpenFile(result.pagePath, true)) {
        const bool complete = std::fwrite(page.data(), 1, page.size(), file) == page.size();
        const bool closed = std::fclose(file) == 0;
        result.pageWritten = complete && closed;
    }
    if (!result.pageWritten)
        result.failedFiles.push_back(result.pagePath);
    return result;
}
