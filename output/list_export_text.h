#pragma once
// The objects listing copied to the clipboard: the export options with their stored "~"
// option string, and the text of the list's rows under those options (one line per row,
// fields joined by the column separator, CR LF after each line).

#include <vector>

#include "foundation/string_a.h"
#include "foundation/string_w.h"
#include "output/parts_list_rows.h"

// The choices of the export options dialog.
struct SPlListExportOptions {
    // Width, Length, Height, then x, y, z.
    bool Sizes[3] = {true, true, true};
    bool Positions[3] = {true, true, true};
    bool Headings = false;
    bool Rotation = false;
    // In the ANSI code page.
    CPlStringA SizeSeparator = "x";
    CPlStringA PositionSeparator = ", ";
    CPlStringA ColumnSeparator = "\t";

    // Reads the option string over the present values: nothing for 5 characters or fewer;
    // fields after a missing "~" keep their values, and so do the flags when they are no
    // integer. False when nothing was read. A separator holds a "~" of its own as "%7E"
    // (and a "%" before "7E" or "25" as "%25"), so that it reads back as it was typed.
    bool Apply(const CPlStringA& text);
    // "111111~x~, ~0~\t~" for the defaults.
    CPlStringA Build() const;
};

// One row of the list in its displayed order.
struct SPlListingRow {
    const CPlPart* Part = nullptr;
    int Index = 0;  // in the source vector
};

// What the listing takes from the list besides its rows.
struct SPlListingLayout {
    bool Grouped = false;
    int ColumnMask = 5;
    int SourceCount = 0;  // objects in the source vector (the caption numbering)
    CPlStringW UnitName;
    CPlStringW RotationCaption = u"Rotation";
};

CPlStringW BuildListingText(const std::vector<SPlListingRow>& rows, const SPlListExportOptions& options,
                            const SPlListingLayout& layout, const SPlPartsListServices& services);
