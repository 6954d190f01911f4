// The print dialog's stored values and page range on any text: a read line writes a
// line that reads back to the same line once its numbers are rounded, and a range
// answers for any page.
#include <cstdint>
#include <cstdlib>

#include "core/print_setup.h"
#include "foundation/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CPlStringW text = Utf8ToWide(CPlStringA(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    SPlPrintSetup setup;
    if (ReadPrintSetup(text, setup)) {
        // The stored number text may round a value once (eight decimals, else six);
        // from then on a written line reads back to itself.
        SPlPrintSetup again;
        if (!ReadPrintSetup(WritePrintSetup(setup), again))
            std::abort();
        const CPlStringW line = WritePrintSetup(again);
        SPlPrintSetup third;
        if (!ReadPrintSetup(line, third) || WritePrintSetup(third) != line)
            std::abort();
    }
    int selected = 0;
    for (int page : {-1, 0, 1, 2, 7, 1000, 2147483647})
        selected += IsPageInRange(text, page) ? 1 : 0;
    volatile int sink = selected;
    (void)sink;
    return 0;
}
