// The countries file lies in the program's "Language" folder beside the language files,
// where anyone may drop one: its reader must take any bytes.

#include <cstddef>
#include <cstdint>

#include "foundation/countries_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CPlStringA text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    CPlStringReader reader(text, 0);
    SPlCountryList list;
    ReadCountries(reader, list);
    // Codes and names stay paired whatever the text.
    if (list.codes.size() != list.names.size())
        __builtin_trap();
    return 0;
}
