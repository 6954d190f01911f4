#include "app/library_view_rules.h"

#include <algorithm>

#include "document/length_units.h"
#include "drawing/library_pages.h"
#include "foundation/string_tokenizer.h"
#include "objects/part.h"

SPlLibraryEntry ResolveLibraryEntry(int entry, int userPageCount, const std::vector<CPlLibraryPage>& corePages)
{
    SPlLibraryEntry resolved;
    resolved.entry = entry;
    if (entry <= 0)
        return resolved;
    if (entry <= userPageCount) {
        resolved.userPage = entry - 1;
        resolved.corePage = 0;
    } else {
        resolved.corePage = entry - userPageCount;
    }
    if (resolved.corePage >= 0 && resolved.corePage < static_cast<int>(corePages.size())) {
        const CPlLibraryPage& page = corePages[resolved.corePage];
        resolved.pageType = page.Type;
        resolved.sizes = page.Type != kPlLibraryPageBasic && page.Second;
    }
    return resolved;
}

bool IsOnNamedPage(const CPlPart& part, const CPlStringW& name)
{
    CPlStringTokenizer pages(part.Library, u'|');
    while (pages.HasMoreTokens()) {
        if (pages.NextToken() == name)
            return true;
    }
    return false;
}

std::vector<int> BrowseLibraryPage(const CPlUserLibrary& library, const SPlLibraryEntry& entry,
                                   const std::vector<CPlLibraryPage>& corePages)
{
    std::vector<int> listed;
    if (entry.entry <= 0 || entry.pageType < 0)
        return listed;
    const uint32_t bit = 1u << (entry.pageType % 32);
    const CPlStringW pageName = corePages[entry.corePage].GetKey();
    for (int i = 0; i < library.GetPartCount(); ++i) {
        const CPlPart& part = library.Parts[i];
        if (!part.Present || (part.LibraryPageTypes & bit) == 0)
            continue;
        if (entry.pageType == kPlLibraryPageUser && part.UserLibID != entry.userPage)
            continue;
        if (entry.pageType == kPlLibraryPageNamed && !IsOnNamedPage(part, pageName))
            continue;
        if (part.Width == 0.0 || part.Height == 0.0)
            continue;
        listed.push_back(i);
    }
    return listed;
}

std::vector<bool> CaptionsWithSize(const CPlUserLibrary& library, const std::vector<int>& listed, bool pageSizes)
{
    std::vector<bool> withSize(listed.size(), false);
    if (!pageSizes)
        return withSize;
    for (size_t i = 0; i < listed.size(); ++i) {
        const int32_t id = library.Parts[listed[i]].LibObjID;
        for (size_t j = 0; j < listed.size() && !withSize[i]; ++j)
            withSize[i] = j != i && library.Parts[listed[j]].LibObjID == id;
    }
    return withSize;
}

bool CaptionDecimals(bool userPage, int unitIndex)
{
    return userPage || UnitCentimetres(unitIndex) > 10.0;
}

int LeftDockHeight(bool dockInUse, int savedHeight, int panelHeight)
{
    int height = 0;
    if (dockInUse)
        height = savedHeight > 0 ? savedHeight : panelHeight / 5;
    height = std::min(height, panelHeight / 3);
    return std::max(height, 50);
}
