#pragma once
// What the library panel lists and how it sizes its parts, apart from the widgets: which
// page an entry of the page chooser stands for, which library objects a page or a search
// shows, which captions carry sizes, and the height of the docked layers window.

#include <vector>

#include "foundation/string_w.h"

class CPlLibraryPage;
class CPlPart;
class CPlUserLibrary;

// Entry 0 of the chooser is no page (the home view); entries 1 to U are the user
// library's pages; the entries after them are the core pages from the second one on.
struct SPlLibraryEntry {
    int entry = 0;
    int userPage = 0;  // u
    int corePage = 0;  // c
    int pageType = -1;  // t; -1 when c names no core page
    bool sizes = true;  // s: variants show their sizes
    bool IsUserPage(int userPageCount) const { return entry >= 1 && entry <= userPageCount; }
};

SPlLibraryEntry ResolveLibraryEntry(int entry, int userPageCount, const std::vector<CPlLibraryPage>& corePages);

// Whether the object is listed on a page named in its "|"-separated page text.
bool IsOnNamedPage(const CPlPart& part, const CPlStringW& name);

// Browsing: the present objects of the page with a plan extent, in library order.
std::vector<int> BrowseLibraryPage(const CPlUserLibrary& library, const SPlLibraryEntry& entry,
                                   const std::vector<CPlLibraryPage>& corePages);

// Searching: the present objects whose lower-cased name or CustomID holds the lower-cased
// text, from every page and whatever their size. lower and name supply the locale's
// lower case and the caption without size.
template <class Lower, class Name>
std::vector<int> SearchLibrary(const CPlUserLibrary& library, const CPlStringW& text, Lower lower, Name name);

// The caption of each listed object carries its size when the page shows sizes and
// another listed object has the same LibObjID.
std::vector<bool> CaptionsWithSize(const CPlUserLibrary& library, const std::vector<int>& listed, bool pageSizes);

// Sizes are written with hundredths on a user page or for units coarser than the
// decimetre (ft, yd, m, km).
bool CaptionDecimals(bool userPage, int unitIndex);

// Height of the docked layers window: the saved height, or a fifth of the panel for 0 or
// less; never above a third of the panel, never below 50 (also while the dock is unused).
int LeftDockHeight(bool dockInUse, int savedHeight, int panelHeight);

// A dragged item dropped at x on a target item whose horizontal bounds are [left, right]
// goes after it when x lies right of its centre.
inline bool DropGoesAfter(int x, int left, int right)
{
    return x > (left + right) / 2;
}

// ---- template body

#include "project/user_library.h"

template <class Lower, class Name>
std::vector<int> SearchLibrary(const CPlUserLibrary& library, const CPlStringW& text, Lower lower, Name name)
{
    std::vector<int> found;
    const CPlStringW wanted = lower(text);
    for (int i = 0; i < library.GetPartCount(); ++i) {
        const CPlPart& part = library.Parts[i];
        if (!part.Present)
            continue;
        if (lower(name(part)).Find(wanted.CStr()) >= 0 || lower(part.CustomID).Find(wanted.CStr()) >= 0)
            found.push_back(i);
    }
    return found;
}
