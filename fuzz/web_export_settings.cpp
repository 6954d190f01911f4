// The web page's settings string and the 3D setup's and 3D view's "~" strings on any
// text: a read string writes one that reads back to the same values, the page never
// lets a setting close its title or style sheet, and the read placements and options
// stay in their ranges.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/code_page.h"
#include "output/explore_setup.h"
#include "output/web_export.h"

namespace {

size_t Count(const std::string& text, const char* what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CPlStringA bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const CPlStringW text = Utf8ToWide(bytes);

    SPlWebExportSettings settings;
    if (ApplyWebSettingsText(text, settings)) {
        const CPlStringW line = BuildWebSettingsText(settings);
        SPlWebExportSettings again = settings;
        if (!ApplyWebSettingsText(line, again) || BuildWebSettingsText(again) != line)
            std::abort();
    }
    SPlWebPageContent content;
    content.hasPicture = size % 2 == 0;
    content.pictureWidth = static_cast<int>(size);
    content.pictureHeight = 1;
    const std::string page = BuildWebPageText(settings, content);
    if (Count(page, "</TITLE>") != 1 || Count(page, "</STYLE>") != 1 || Count(page, "<BODY>") != 1)
        std::abort();

    uint32_t colour = 0;
    if (ParseSwatchColor(text, colour) && colour > 0xFFFFFFu)
        std::abort();

    SPlWindowBounds bounds;
    if (Parse3DViewSize(bytes, 1920, 1080, bounds)) {
        // A placement that is taken lies wholly on the screen.
        if (bounds.width < 174 || bounds.height < 0 || bounds.left < 0 || bounds.top < 0
            || bounds.left + bounds.width > 1920 || bounds.top + bounds.height > 1080)
            std::abort();
    }
    volatile bool maximised = Parse3DViewMaximised(bytes);
    (void)maximised;
    if (Read3DEyeHeight(text, 160) < 1.0)
        std::abort();
    volatile int zoom = Read3DZoom(text, 100);
    (void)zoom;
    return 0;
}
