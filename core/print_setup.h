#pragma once
// The print dialog's choices as a project keeps them: the PrintSetup value, one line of
// eight "|"-terminated tokens, and the page range text that picks pages of a print
// over several pages.

#include "foundation/d_rect.h"
#include "foundation/string_w.h"

struct SPlPrintSetup {
    bool portrait = true;
    bool multiPage = false;
    bool inColor = true;
    bool cropMarks = false;
    bool drawScale = true;
    int method = 0;  // 0 vector, 1 bitmapped
    int pageBorder = 150;  // hundredths of a cm
    double scale = -1.0;  // N of 1 : N; not above 0 maximizes
    bool centerHorz = true;
    bool centerVert = true;
    bool gridSizeText = true;
    bool scaleText = true;
    bool title = true;
    bool note1 = true;
    bool note2 = false;
    CPlDRect printArea;
    bool printAreaChecked = false;
};

CPlStringW WritePrintSetup(const SPlPrintSetup& setup);
// The stored values over the setup; what the text lacks keeps its value. A first token
// under six characters counts as absent. False, changing nothing, for a text under eight
// characters.
[[nodiscard]] bool ReadPrintSetup(const CPlStringW& text, SPlPrintSetup& setup);

// Whether the page (from 1) is among those the text names: numbers and ranges "a-b"
// separated by anything; "-b" starts at 1, "a-" is a alone; spaces do not count. An
// empty text names every page.
bool IsPageInRange(const CPlStringW& range, int page);
