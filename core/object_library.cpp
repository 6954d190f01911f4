// The core's object library: loading it with its pages, names and thumbnail strips, the
// lookups that object loading and the library panel rely on, and the panel's captions
// and previews of library objects.

#include <cmath>

#include "core/application_core.h"
#include "document/length_units.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_buf.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/feet_inches.h"
#include "foundation/file_refs.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/program_folders.h"
#include "foundation/file_helpers.h"

namespace {

// The value rounded up to whole steps; a value a rounding error above a step stays on it.
double CeilToStep(double value, double step)
{
    return std::ceil(value / step - 1e-9) * step;
}

}  // namespace

void CPlAppCore::LoadObjectLibrary()
{
    LogPrintf("InitObjectLibrary - at beginning\n");
    m_libraryPages.clear();
    m_userLibrary.Clear();
    m_libraryObjectNames.clear();
    for (int32_t type = kPlLibraryPageUser; type < kPlLibraryPageBuiltInCount; ++type)
        m_libraryPages.emplace_back(type);

    InitObjectLibrary();
    m_userLibrary.ReloadUserLibrary();

    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    for (int i = 0; i < m_userLibrary.FirstUserPart; ++i) {
        const CPlPart& part = m_userLibrary.Parts[i];
        const int32_t id = part.LibObjID;
        if (!part.Present || id <= 0 || id > kPlMaxLibraryNumber)
            continue;
        if (static_cast<size_t>(id) >= m_libraryObjectNames.size())
            m_libraryObjectNames.resize(static_cast<size_t>(id) + 10);
        CPlStringW& name = m_libraryObjectNames[id];
        if (name.IsEmpty() && !part.Caption.IsEmpty())
            name = m_started ? texts.GetText(texts.LibrarySection, id, part.Caption) : part.Caption;
    }
    if (m_started) {
        for (int i = 0; i < m_userLibrary.FirstUserPart; ++i)
            SetPartCaptionFromLibrary(m_userLibrary.Parts[i]);
    }

    ReleaseLibrary3DImages();
    m_libraryPicturesAvailable = false;
    const CPlStringW stripFile = FileInAnyCase(m_services.ProgramFolder(), u"library.png");
    if (CPlPicBuf* picture = LoadLibraryImage(stripFile)) {
        m_libraryPicturesAvailable = true;
        m_library3DImages.emplace_back(stripFile, picture);
    }
    if (!m_libraryPicturesAvailable)
        return;
    for (const CPlPart& part : m_userLibrary.Parts) {
        if (!part.Present || part.Lib3DImgPng.IsEmpty() || FindLibrary3DImage(part.Lib3DImgPng) != nullptr)
            continue;
        if (CPlPicBuf* picture = LoadLibraryImage(part.Lib3DImgPng))
            m_library3DImages.emplace_back(part.Lib3DImgPng, picture);
    }
}

void CPlAppCore::InitObjectLibrary()
{
    IPlAppHelperCallback* helper = CurrentAppHelper();
    const CPlStringW programFolder = m_services.ProgramFolder();
    m_userLibrary.LibraryFolder = GetUserDataFolder();
    SetBuiltInTexturesFolder(programFolder + u"textures");
    LogPrintf("InitObjectLibrary - after GetUserDocsPath(), it is %s\n",
              WideToUtf8(m_userLibrary.LibraryFolder).CStr());

    // Only the first old library found moves in; the others stay where they are, so no
    // library replaces another.
    const CPlStringW userLibrary = m_userLibrary.GetUserLibraryPath();
    if (!helper->FileExists(userLibrary)) {
        const CPlStringW oldLibraries[] = {GetLocalDataFolder() + u"UserLib.mvl", programFolder + u"UserLib.mvl",
                                           programFolder + u"catalog.kdk", programFolder + u"Katalog.kdk"};
        for (const CPlStringW& old : oldLibraries) {
            if (helper->FileExists(old)) {
                // A library that cannot move stays where it is, for the next start to try again.
                static_cast<void>(helper->MoveFile(old, userLibrary));
                break;
            }
        }
    }
    LogPrintf("InitObjectLibrary - path to UserLib.mvl is %s\n", WideToUtf8(m_userLibrary.LibraryFolder).CStr());
    m_userLibrary.LoadStartupLibraries(programFolder);
}

void CPlAppCore::ReleaseLibrary3DImages()
{
    for (CPlLibrary3DImage& strip : m_library3DImages) {
        if (strip.Picture != nullptr)
            strip.Picture->Release();
    }
    m_library3DImages.clear();
}

void CPlAppCore::RelocalizeLibraryNames()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    for (size_t i = 0; i < m_libraryObjectNames.size(); ++i)
        m_libraryObjectNames[i] = texts.GetText(texts.LibrarySection, static_cast<int>(i), m_libraryObjectNames[i]);
    for (CPlPart& part : m_userLibrary.Parts)
        SetPartCaptionFromLibrary(part);
}

const CPlLibrary3DImage* CPlAppCore::FindLibrary3DImage(const CPlStringW& fileName) const
{
    if (fileName.IsEmpty())
        return m_library3DImages.empty() ? nullptr : &m_library3DImages.front();
    for (const CPlLibrary3DImage& strip : m_library3DImages) {
        if (strip.FileName.EqualsNoCase(fileName))
            return &strip;
    }
    return nullptr;
}

double CPlAppCore::GetLibraryObjectZHeight(int32_t libObjId) const
{
    for (const CPlPart& part : m_userLibrary.Parts) {
        if (part.LibObjID == libObjId)
            return part.ZHeight;
    }
    return -1.0;
}

CPlStringW CPlAppCore::GetLibraryObjectWrlProto(int32_t libObjId) const
{
    for (const CPlPart& part : m_userLibrary.Parts) {
        if (part.LibObjID == libObjId)
            return part.WrlProto;
    }
    return CPlStringW();
}

int32_t CPlAppCore::FindOrAddLibraryPage(const CPlStringW& name, int* index)
{
    for (size_t i = 0; i < m_libraryPages.size(); ++i) {
        if (m_libraryPages[i].GetKey() == name) {
            if (index != nullptr)
                *index = static_cast<int>(i);
            return m_libraryPages[i].Type;
        }
    }
    m_libraryPages.push_back(CPlLibraryPage::FromName(name, true));
    if (index != nullptr)
        *index = static_cast<int>(m_libraryPages.size()) - 1;
    return kPlLibraryPageNamed;
}

CPlStringW CPlAppCore::GetLibraryObjectName(int32_t libObjId) const
{
    if (libObjId < 0 || static_cast<size_t>(libObjId) >= m_libraryObjectNames.size())
        return CPlStringW();
    return m_libraryObjectNames[libObjId];
}

CPlStringW CPlAppCore::GetLibraryObjectCaption(const CPlPart& part, bool withSize, bool fractional) const
{
    const CPlStringW name = part.Caption.IsEmpty() ? CPlPart::TypeDisplayName(part.Type, part.LibObjID) : part.Caption;
    if (!withSize)
        return name;
    const double unit = UnitCentimetres(m_project.UnitIndex);
    const double width = part.Width / unit;
    const double depth = part.Height / unit;
    CPlStringW size;
    if (fractional) {
        size =
            FormatLength(CeilToStep(width, 0.01), 3, false) + u" x " + FormatLength(CeilToStep(depth, 0.01), 3, false);
    } else {
        size.Format(u"%.0fx%.0f", CeilToStep(width, 1.0), CeilToStep(depth, 1.0));
    }
    return name + u"; " + size;
}

void CPlAppCore::DrawLibraryObjectPreview(CPlDC& dc, const CPlPart& part, bool usePictures, int x, int y, int width,
                                          int height)
{
    if (!m_libraryPicturesAvailable)
        usePictures = false;
    const EPlPartType type = part.EffectiveType(false);
    if (usePictures && type != EPlPartType::Door && type != EPlPartType::Window && part.Lib3DImgIdx >= 1) {
        const CPlLibrary3DImage* strip = FindLibrary3DImage(part.Lib3DImgPng);
        if (strip != nullptr && strip->DrawCell(dc, part.Lib3DImgIdx, x, y, width, height))
            return;
    }

    // The object itself, fitted into the cell; small objects grow only half as much.
    CPlPart copy = part;
    const CPlDRect bounds = copy.GetBounds(1.0);
    const double bw = bounds.right - bounds.left;
    const double bh = bounds.bottom - bounds.top;
    double zoom = std::min((width - 4) / bw, (height - 4) / bh);
    if (zoom > 1.0)
        zoom = (zoom - 1.0) * 0.5 + 1.0;
    const int mx = std::max(static_cast<int>((width - bw * zoom) / 2), 0);
    const int my = std::max(static_cast<int>((height - bh * zoom) / 2), 0);
    const CPlDRect scaled = copy.GetBounds(zoom);
    const int originX = static_cast<int>(x + mx - scaled.left);
    const int originY = static_cast<int>(y + my - scaled.top);
    const int oldMode = dc.SetBkMode(kPlBkTransparent);
    // A door or window drawn on its own, not cut into a wall.
    copy.SnapToWall = false;
    copy.InvalidateCache();
    copy.Draw(dc, originX, originY, zoom, 0, 0, 1.0);
    dc.SetBkMode(oldMode);
}
