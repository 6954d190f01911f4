// The objects list's "~" strings on any text: the window state (PartListingOptions) and
// the export options (ListExportOptions). What a read writes reads back to itself.
#include <cstdint>
#include <cstdlib>

#include "output/list_export_text.h"
#include "output/parts_list_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CPlStringA text(reinterpret_cast<const char*>(data), static_cast<int>(size));

    for (const int screen : {0, 1920, 2147483647}) {
        SPlPartsListState state;
        if (!state.Read(text, screen, screen / 2))
            continue;
        const CPlStringA written = state.Build();
        SPlPartsListState again;
        if (!again.Read(written, screen, screen / 2) || again.Build() != written)
            std::abort();
    }

    SPlListExportOptions options;
    if (options.Apply(text)) {
        const CPlStringA written = options.Build();
        // Separators are not escaped: one holding "~" or a zero byte does not come back.
        if (written.find('\0') == std::string::npos && options.SizeSeparator.find('~') == std::string::npos
            && options.PositionSeparator.find('~') == std::string::npos
            && options.ColumnSeparator.find('~') == std::string::npos) {
            SPlListExportOptions again;
            if (!again.Apply(written) || again.Build() != written)
                std::abort();
        }
    }
    return 0;
}
