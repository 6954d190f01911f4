#include "foundation/countries_file.h"

#include "foundation/program_folders.h"
#include "foundation/file_helpers.h"

void CPlFormLangCountryReader::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader&)
{
    m_list.codes.push_back(CPlStringW(key));
    m_list.names.push_back(value);
}

void ReadCountries(CPlIniFileReader& reader, SPlCountryList& list)
{
    CPlFormLangCountryReader countries(list);
    if (!reader.ReadFirstSection())
        return;
    while (!reader.SectionName.IsEmpty()) {
        const bool wanted = reader.SectionName == "Countries";
        if (!reader.ReadSection(wanted ? &countries : nullptr))
            break;
    }
}

bool ReadCountriesFile(const CPlStringW& path, SPlCountryList& list)
{
    CPlIniFileReader reader(path, 0);
    if (!reader.IsOpen())
        return false;
    ReadCountries(reader, list);
    return true;
}

CPlStringW GetCountriesFilePath()
{
    return FileInAnyCase(GetProgramFolder(), u"Language/countries.ini");
}
