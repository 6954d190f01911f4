// The core's library assembled from the library files, the user's own objects kept in
// "UserLib.mvl", object files taken into it and its pages sorted.

#include <algorithm>

#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/user_library.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "foundation/file_helpers.h"

namespace {

// A folder text that compares whole: "/" separators, no doubled "/", a final "/".
CPlStringW NormalisedFolder(const CPlStringW& folder)
{
    CPlStringW result;
    for (char16_t ch : folder.BackslashesToSlashes()) {
        if (ch == u'/' && !result.IsEmpty() && result.CharAt(result.Length() - 1) == u'/')
            continue;
        result += ch;
    }
    if (result.IsEmpty() || result.CharAt(result.Length() - 1) != u'/')
        result += u'/';
    return result;
}

// The ".mvl" files of the folder other than the program's own and the user library, in
// name order (the platform's search has no order of its own).
std::vector<CPlStringW> FurtherLibraryFiles(const CPlStringW& folder)
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    std::vector<CPlStringW> names;
    SPlSearchRec record;
    if (helper->FindFirst(folder + u"*.mvl", false, record)) {
        do {
            if (!record.IsFolder && !record.Name.EqualsNoCase(u"Library.mvl")
                && !record.Name.EqualsNoCase(u"UserLib.mvl"))
                names.push_back(record.Name);
        } while (helper->FindNext(false, record));
        helper->FindClose(record);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ReportUnwritable(const CPlStringW& path)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CurrentAppHelper()->ShowMessageBox(texts.GetMessageText(28, u"Cannot open file") + u"\n" + path,
                                       texts.GetMessageText(34, u"Error"), kPlMsgIconError, nullptr);
}

// Whether the later object of a pair on one page goes before the earlier one.
bool SortsBefore(const CPlPart& later, const CPlPart& earlier, int kind)
{
    switch (kind) {
    case kPlSortByType:
        return later.Type < earlier.Type
            || (later.Type == EPlPartType::Library && earlier.Type == EPlPartType::Library
                && later.LibObjID < earlier.LibObjID);
    case kPlSortByCaption: return CPlStringW::Compare(earlier.Caption, later.Caption) > 0;
    case kPlSortByCustomId: return CPlStringW::Compare(earlier.CustomID, later.CustomID) > 0;
    default: return false;
    }
}

}  // namespace

void CPlUserLibrary::LoadStartupLibraries(const CPlStringW& programFolder)
{
    const CPlStringW folder = NormalisedFolder(programFolder);
    Load(FileInAnyCase(folder, u"Library.mvl"), kPlLibLoadBuiltIn);
    for (const CPlStringW& name : FurtherLibraryFiles(folder))
        Load(folder + name, kPlLibLoadMergePages | kPlLibLoadAppend);

    IPlAppHelperCallback* helper = CurrentAppHelper();
    for (const CPlStringW& entry : CPlOptions::GetInstance()->LibAddLibs) {
        const CPlStringW path = entry.BackslashesToSlashes();
        // Files of the program folder were loaded above.
        if (NormalisedFolder(path.ExtractFolder()).EqualsNoCase(folder) || !helper->FileExists(path))
            continue;
        Load(path, kPlLibLoadMergePages | kPlLibLoadAppend);
    }
}

void CPlUserLibrary::ReloadUserLibrary()
{
    if (!m_userPartSet) {
        FirstUserPart = GetPartCount();
        m_userPartSet = true;
    } else {
        TruncateParts(FirstUserPart);
    }
    Pages.clear();
    Load(GetUserLibraryPath(), kPlLibLoadAppend);
}

bool CPlUserLibrary::SaveUserLibrary()
{
    if (!m_userPartSet)
        return false;
    const CPlStringW path = GetUserLibraryPath();
    if (Save(path, FirstUserPart))
        return true;
    ReportUnwritable(path);
    return false;
}

CPlStringW CPlUserLibrary::GetUserLibraryPath() const
{
    return LibraryFolder + u"UserLib.mvl";
}

int CPlUserLibrary::ImportObjectFile(const CPlStringW& path, int pageIndex)
{
    CPlProject project;
    if (!project.Load(path)) {
        const CPlLocalize& texts = *CPlLocalize::GetInstance();
        CurrentAppHelper()->ShowMessageBox(
            texts.GetMessageText(27, u"The file doesn't exist or you don't have the permission to read it.") + u"\n"
                + path,
            texts.GetMessageText(34, u"Error"), kPlMsgIconError, nullptr);
        return -1;
    }
    const CPlStringW name = path.ExtractFileName();
    const CPlStringW defaultCaption = name.Left(std::max(name.Length() - 4, 0));
    const CPlFloor& floor = *project.GetCurrentFloor();
    const int count = static_cast<int>(
        std::count_if(floor.Parts.begin(), floor.Parts.end(), [](const CPlPart& part) { return part.Present; }));
    const double factor = UnitCentimetres(project.UnitIndex);
    int i = 0;
    for (const CPlPart& source : floor.Parts) {
        if (!source.Present)
            continue;
        CPlPart& part = *AddPart(nullptr, true);
        part = source;
        if (part.Caption.IsEmpty())
            part.Caption = count == 1 ? defaultCaption : defaultCaption + u" " + CPlStringW(i);
        if (project.UnitIndex != kPlUnitCm) {
            part.Width *= factor;
            part.Height *= factor;
            part.ZHeight *= factor;
            part.PosX *= factor;
            part.PosY *= factor;
            part.PosZ *= factor;
        }
        if (pageIndex != -1)
            part.UserLibID = pageIndex;
        if (part.GroupID == 0 || part.Type == EPlPartType::Complex) {
            part.PosX = 0.0;
            part.PosY = 0.0;
            if (!part.HasCapability(EPlCapability::DoorLike))
                part.Rotation = 0.0;
        }
        ++i;
    }
    return i;
}

void CPlUserLibrary::SortUserParts(int kind, int pageIndex)
{
    const int first = m_userPartSet ? FirstUserPart : 0;
    const int end = GetPartCount();
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = first; i + 1 < end; ++i) {
            if (Parts[i + 1].UserLibID < Parts[i].UserLibID) {
                std::swap(Parts[i], Parts[i + 1]);
                exchanged = true;
            }
        }
    }
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = first; i + 1 < end; ++i) {
            if (Parts[i].UserLibID == pageIndex && Parts[i + 1].UserLibID == pageIndex
                && SortsBefore(Parts[i + 1], Parts[i], kind)) {
                std::swap(Parts[i], Parts[i + 1]);
                exchanged = true;
            }
        }
    }
}
