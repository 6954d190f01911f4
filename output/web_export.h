#pragma once
// The web-page export: the values of one export, their "~" settings string, and the
// generation of the page folder (the plan picture, the 3D scene with its prototype
// library and textures, and "index.html").

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/string_a.h"
#include "foundation/string_w.h"

class IPlAppHelperCallback;

// Number of values in the settings string.
constexpr int kPlWebSettingsCount = 19;
// The faces the dialog offers; the page takes no other.
extern const char16_t* const kPlWebFonts[9];

// The values of one export, in the order of the settings string. Texts stay as typed;
// numbers are read from their texts when used.
struct SPlWebExportSettings {
    CPlStringW title;
    CPlStringW subtitle;
    bool include2D = true;
    CPlStringW width2D;
    CPlStringW height2D;
    CPlStringW label2D;
    bool include3D = true;
    int warning3D = 1;  // 0 none, 1 English, 2 the current language
    CPlStringW width3D = u"600";
    CPlStringW height3D = u"450";
    CPlStringW label3D;
    int fontIndex = 0;  // row of kPlWebFonts, -1 none
    int fontSize = 1;  // 0 Small, 1 Medium, 2 Large, 3 Extra Large, -1 none
    // Background, text, links, visited links, active links.
    CPlStringW colors[5] = {u"#FFFFFF", u"#000000", u"#0000FF", u"#0000FF", u"#FF0000"};
    CPlStringW outputFolder;
};

// The row of the face in kPlWebFonts, -1 for any other text.
int WebFontIndex(const CPlStringW& face);

// The settings string: every value followed by "~"; flags "1"/"0"; the two indices in
// decimal; the font by its face name.
CPlStringW BuildWebSettingsText(const SPlWebExportSettings& settings);
// Applies the stored string over the values: a text shorter than 10 characters is
// ignored (false); empty pieces keep what the values hold. The warning and size
// indices keep their value when their piece is not a number.
bool ApplyWebSettingsText(const CPlStringW& text, SPlWebExportSettings& settings);

// The colour of a typed colour text for its swatch (red in the low byte): "#" and at
// least six more characters, read two hexadecimal digits for each of red, green and
// blue (0 where unreadable). False for any other text.
bool ParseSwatchColor(const CPlStringW& text, uint32_t& color);
// "#RRGGBB" of a colour value (red in the low byte).
CPlStringW SwatchColorText(uint32_t color);

// Output folders: an empty text and one holding any of "*?<>|" or a control character
// are refused; "/" separates folders.
bool IsAcceptableOutputFolder(const CPlStringW& folder);

// Point sizes of the body, the title and the subtitle for a font size index.
struct SPlWebFontSizes {
    int body;
    int title;
    int subtitle;
};
SPlWebFontSizes WebFontSizes(int fontSize);

// Markup characters of a text as entities.
CPlStringW HtmlEscape(const CPlStringW& text);

// What the page shows besides the settings.
struct SPlWebPageContent {
    bool hasPicture = false;  // "Image2D.png" was written
    int pictureWidth = 0;
    int pictureHeight = 0;
    CPlStringW warningText;  // for warning index 2; the English text when empty
};
// The English text about a missing VRML plug-in.
CPlStringW WebPluginWarningEnglish();
// The bytes of "index.html": UTF-8, CR LF line ends, no byte-order mark.
CPlStringA BuildWebPageText(const SPlWebExportSettings& settings, const SPlWebPageContent& content);

// What the generation reaches outside the portable code.
struct SPlWebExportServices {
    IPlAppHelperCallback* helper = nullptr;
    // Width of the project's drawing extent in plan units.
    double extentX = 1.0;
    // The largest zoom of a plan picture (the main window's image zoom).
    double imageZoom = 1.0;
    // Draws the current floor at the zoom and writes it as PNG to the path: 1 written
    // (width and height set), 0 no picture could be drawn, -1 the file was not written.
    std::function<int(double zoom, const CPlStringW& path, int& width, int& height)> writePlanPicture;
    // Writes the VRML scene referring to "library.wrl", copying its textures into the
    // folder; false when the scene file was not written.
    std::function<bool(const CPlStringW& scenePath, const CPlStringW& texturesFolder)> exportScene;
    // The program folder, ending with "/".
    CPlStringW programFolder;
    // The localised warning text (item 11 of "ExportHTMLDlg"), empty when none.
    CPlStringW localizedWarning;
};

struct SPlWebExportResult {
    CPlStringW pagePath;  // "index.html" in the output folder
    bool pageWritten = false;
    std::vector<CPlStringW> failedFiles;  // output files that could not be written
};

// Writes the output files of the settings into the output folder.
SPlWebExportResult GenerateWebPage(const SPlWebExportSettings& settings, const SPlWebExportServices& services);
