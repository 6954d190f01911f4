#pragma once
// The countries file of the language dialog ("Language/countries.ini" in the program
// folder): its section "Countries" holds one "code=name" line per country, in the order
// the list shows them. The code is what the program's web requests send as their
// country parameter; the name is what the user picks. Every other section is skipped.

#include <vector>

#include "foundation/ini_reader.h"
#include "foundation/string_w.h"

// The countries in file order: codes[i] is shown as names[i]. Duplicates stay.
struct SPlCountryList {
    std::vector<CPlStringW> codes;
    std::vector<CPlStringW> names;
};

// Receives the lines of the "Countries" section into a list.
class CPlFormLangCountryReader final : public IPlReadIniClient {
public:
    explicit CPlFormLangCountryReader(SPlCountryList& list) : m_list(list) { }
    // The key through the ANSI code page, taken as it is (no trimming, case kept).
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;

private:
    SPlCountryList& m_list;
};

// Appends the countries of the reader's "Countries" sections to the list; a reader
// without data adds nothing.
void ReadCountries(CPlIniFileReader& reader, SPlCountryList& list);
// The countries file of the program folder; false when it cannot be opened.
[[nodiscard]] bool ReadCountriesFile(const CPlStringW& path, SPlCountryList& list);
// The program folder's countries file.
CPlStringW GetCountriesFilePath();
