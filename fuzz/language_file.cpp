// Language files come from the program's "Language" folder, where anyone may drop one:
// the catalogue reader and the section loader must take any bytes.

#include <cstddef>
#include <cstdint>

#include "foundation/localize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the code page the file is read with.
    static constexpr int kCodePages[] = {0, 1250, 1251, 874, 20936, 10002, 65000, 65001};
    const int codePage = kCodePages[data[0] % (sizeof kCodePages / sizeof kCodePages[0])];
    const CPlStringA text(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));

    CPlStringReader infoReader(text, codePage);
    CPlLocFileInfo info;
    // Read or not, the info's code page (its default when unread) reads the sections.
    static_cast<void>(info.LoadFrom(infoReader));

    CPlStringReader sectionReader(text, info.CodePage);
    CPlLocalize::SLoadedSections loaded;
    CPlLocalize::ReadSections(sectionReader, loaded);
    CPlStringW out;
    for (const CPlLocStrings& section : loaded.Sections) {
        for (int item : {-1, 0, 1, 12, 31, 2000000000})
            section.GetItem(item, out);
    }
    return 0;
}
