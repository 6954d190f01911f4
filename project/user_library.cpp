#include "project/user_library.h"

#include <algorithm>

#include "document/length_units.h"
#include "project/floor.h"
#include "foundation/app_helper.h"
#include "foundation/file_helpers.h"
#include "foundation/file_refs.h"
#include "foundation/ini_writer.h"
#include "foundation/localize.h"
#include "foundation/program_folders.h"
#include "objects/part_core.h"

namespace {

// An object with a place of its own in the library (not a member of a complex object).
bool IsTopLevel(const CPlPart& part)
{
    return !part.IsLoadedMember();
}

}  // namespace

CPlUserLibrary::CPlUserLibrary()
{
    Clear();
}

CPlUserLibrary::~CPlUserLibrary() = default;

void CPlUserLibrary::Clear()
{
    Parts.clear();
    Pages.clear();
    FirstUserPart = 0;
    m_userPartSet = false;
    m_prototypeFile.Clear();
}

void CPlUserLibrary::Load(const CPlStringW& path, int options)
{
    m_prototypeFile.Clear();
    m_pagesRead.clear();
    if ((options & kPlLibLoadAppend) == 0)
        Clear();
    m_loadOptions = options;

    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (helper->FileExists(path)) {
        m_unitIndex = kPlUnitCm;
        CPlIniFileReader reader(path, 0);
        reader.SourceKind = (options & kPlLibLoadBuiltIn) != 0 ? kPlSourceMainLibrary : kPlSourceLibrary;
        bool more = reader.IsOpen() && reader.ReadFirstSection();
        while (more && !reader.SectionName.IsEmpty()) {
            const CPlStringA section = reader.SectionName;
            if (section == "LibSetup") {
                more = reader.ReadSection(this);
                for (const CPlLibraryPage& page : m_pagesRead) {
                    if ((options & kPlLibLoadMergePages) != 0)
                        CurrentPartCore().MergeLibraryPage(page.GetName(), page.Second);
                    else
                        Pages.push_back(page);
                }
            } else if (section == "Room") {
                more = reader.ReadSection(this);
            } else if (section.Left(4) == "Part") {
                CPlPart* part = AddPart(nullptr, true);
                part->LoadFromReader(reader);
                more = !reader.SectionName.IsEmpty();
                CompleteLoadedPart(Parts.back(), options);
            } else {
                more = reader.ReadSection(nullptr);
            }
        }
    }
    GatherComplexObjects();
    if (Pages.empty())
        Pages.emplace_back(kPlLibraryPageUser);
}

void CPlUserLibrary::CompleteLoadedPart(CPlPart& part, int options)
{
    const bool top = IsTopLevel(part);
    if (top && m_unitIndex != kPlUnitCm) {
        const double f = UnitCentimetres(m_unitIndex);
        part.Width *= f;
        part.Height *= f;
        part.ZHeight *= f;
        part.PosX *= f;
        part.PosY *= f;
        part.PosZ *= f;
    }
    if (top) {
        part.PosX = 0.0;
        part.PosY = 0.0;
        if (!part.HasCapability(EPlCapability::DoorLike))
            part.Rotation = 0.0;
    }
    if (part.LibObjID >= 800 && part.WrlProto.IsEmpty())
        part.WrlProto = m_prototypeFile;
    if ((options & kPlLibLoadMergePages) != 0 && part.LibraryPageTypes == 1 && part.UserLibID >= 0
        && part.UserLibID < static_cast<int32_t>(m_pagesRead.size())) {
        part.Library = m_pagesRead[part.UserLibID].GetName();
        part.LibraryPageTypes = 1u << kPlLibraryPageNamed;
        part.UserLibID = 0;
    }
    const int16_t transparency = part.AppearFill.transparency;
    if ((options & kPlLibLoadBuiltIn) != 0) {
        if (part.LibObjID >= 0 && part.LibObjID <= kPlMaxLibraryNumber) {
            const size_t id = static_cast<size_t>(part.LibObjID);
            if (id >= LibraryPartDefaults.size())
                LibraryPartDefaults.resize(id + 8);
            LibraryPartDefaults[id] = {transparency, part.EmissiveColor};
        }
    } else if (part.LibObjID >= 1 && static_cast<size_t>(part.LibObjID) < LibraryPartDefaults.size()) {
        const SPlLibraryPartDefault& def = LibraryPartDefaults[part.LibObjID];
        if (transparency == 0)
            part.AppearFill.transparency = def.transparency;
        if (part.EmissiveColor == 0)
            part.EmissiveColor = def.emissiveColor;
    }
}

void CPlUserLibrary::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    if (key == "FileVersion") {
        reader.FileVersion = value.ToInt(1);
        if (reader.FileVersion > kPlLibraryFileVersion && (m_loadOptions & kPlLibLoadBuiltIn) == 0) {
            IPlAppHelperCallback* helper = CurrentAppHelper();
            const CPlLocalize& texts = *CPlLocalize::GetInstance();
            helper->CloseStartupSplash();
            helper->ShowMessageBox(texts.GetMessageText(32,
                                                        u"The file was created using a higher version of Mirvale.\n"
                                                        u"The room and objects can be incorrect!"),
                                   texts.GetMessageText(33, u"Warning"), kPlMsgIconWarning | kPlMsgOk, nullptr);
        }
    } else if (key == "Encoding") {
        reader.SetCodePage(CodePageFromEncodingName(value.CStr()));
    } else if (key == "WrlFile") {
        m_prototypeFile = value.IsEmpty() ? value : reader.MapFileName(value, EPlFileKind::Vrml);
    } else if (key.Left(4) == "Page") {
        m_pagesRead.push_back(CPlLibraryPage::FromName(value, false));
    } else if (key == "ObjAddDimensions") {
        if (!m_pagesRead.empty())
            m_pagesRead.back().Second = value.ToInt(1) > 0;
    } else if (key == "Unit") {
        const int unit = UnitIndexFromShortName(CurrentAppHelper()->WideToNarrow(value));
        if (unit >= 0)
            m_unitIndex = unit;
    }
}

bool CPlUserLibrary::Save(const CPlStringW& path, int startIndex)
{
    CPlIniWriter writer(path);
    if (!writer.IsOpen())
        return false;
    writer.SetFileNameMapper(this);
    writer.WriteSection("LibSetup");
    writer.WriteInt("FileVersion", kPlLibraryFileVersion);
    writer.WriteString("Encoding", u"utf-8");
    for (size_t i = 0; i < Pages.size(); ++i) {
        const std::string key = "Page" + std::to_string(i);
        writer.WriteString(key.c_str(), Pages[i].GetName());
    }
    int written = 0;
    for (int i = std::max(startIndex, 0); i < GetPartCount(); ++i) {
        CPlPart& part = Parts[i];
        if (!part.Present)
            continue;
        ++written;
        part.Save(writer, CPlStringA(("Part" + std::to_string(written)).c_str()), true, nullptr);
    }
    return writer.Close();
}

CPlPart* CPlUserLibrary::AddPart(int* index, bool forceAppend)
{
    if (!forceAppend) {
        for (size_t i = 0; i < Parts.size(); ++i) {
            if (!Parts[i].Present) {
                Parts[i].ResetToDefaults();
                if (index != nullptr)
                    *index = static_cast<int>(i);
                return &Parts[i];
            }
        }
    }
    Parts.emplace_back();
    if (index != nullptr)
        *index = GetPartCount() - 1;
    return &Parts.back();
}

int CPlUserLibrary::FindPartByCaption(const CPlStringW& name, int startIndex) const
{
    for (int i = std::max(startIndex, 0); i < GetPartCount(); ++i) {
        if (Parts[i].Present && Parts[i].Caption == name)
            return i;
    }
    return -1;
}

int CPlUserLibrary::TruncateParts(int count)
{
    if (count >= 0 && count < GetPartCount())
        Parts.resize(count);
    return GetPartCount();
}

void CPlUserLibrary::GatherComplexObjects()
{
    // Members join the complex object whose section they were written under; a number
    // alone would let a complex object without one swallow every plain object.
    GroupLoadedMembers(Parts);
    // Compacted in place: moving into existing slots costs no new objects.
    size_t kept = 0;
    int32_t group = 0;
    for (size_t i = 0; i < Parts.size(); ++i) {
        CPlPart& part = Parts[i];
        if (!part.Present)
            continue;
        if (part.Type == EPlPartType::Complex) {
            part.PropagateDefaultsToSubParts();
            part.GroupID = ++group;
        }
        if (kept != i)
            Parts[kept] = std::move(part);
        ++kept;
    }
    Parts.erase(Parts.begin() + static_cast<std::ptrdiff_t>(kept), Parts.end());
    if (m_userPartSet && FirstUserPart > GetPartCount())
        FirstUserPart = GetPartCount();
}

bool CPlUserLibrary::MapFileNameForStore(CPlStringW& storedName, const CPlStringW& fullPath, const CPlStringW& folder)
{
    if (fullPath.Length() < 3)
        return false;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    CPlStringW path = fullPath;
    const CPlStringW textureFolder = GetUserDataFolder() + u"ObjectLibTextures";
    if (!IsPathInFolder(path, textureFolder) && helper->FileExists(path)) {
        const auto known = std::find_if(CopiedFiles.begin(), CopiedFiles.end(),
                                        [&path](const SPlFilePair& pair) { return pair.source == path; });
        if (known != CopiedFiles.end()) {
            path = known->copy;
        } else {
            helper->CreateFolderPath(textureFolder);
            CPlStringW copy = textureFolder + u"/" + path.ExtractFileName();
            if (helper->FileExists(copy) && !FilesEqual(copy, path)) {
                const CPlStringW unique = MakeUniqueFileName(copy);
                if (!unique.IsEmpty())
                    copy = unique;
            }
            if (helper->CopyFile(path, copy)) {
                CopiedFiles.push_back({path, copy});
                path = copy;
            }
        }
    }
    storedName = MakeStoredPath(path, folder);
    return true;
}
