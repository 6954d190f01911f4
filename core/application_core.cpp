#include "core/application_core.h"

#include "core/editing_modes.h"
#include "core/project_scaling.h"
#include "project/floor.h"
#include "drawing/pic_repos.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part_types.h"

CPlAppCore* CPlAppCore::Instance()
{
    // Made on first use and never destroyed: the lower layers may ask it until the end.
    static CPlAppCore* const core = [] {
        auto* made = new CPlAppCore();
        made->InstallServices();
        return made;
    }();
    return core;
}

CPlAppCore::CPlAppCore() : m_services(*this)
{
    m_selection.SetOwner(this);
    // The built-in pages are there before the library is loaded, so objects read before
    // it find their pages.
    for (int32_t type = kPlLibraryPageUser; type < kPlLibraryPageBuiltInCount; ++type)
        m_libraryPages.emplace_back(type);
    m_backgroundPicture.Present = false;
    m_backgroundPicture.Type = EPlPartType::Logo;
    m_undoManager = std::make_unique<CPlUndoManager>(m_project);
    m_undoManager->SetLimit(kPlCoreUndoLimit);
    m_floorPlan = std::make_unique<CPlFloorPlan>();
    m_wallEditor = MakeWallEditorMode(*this);
    m_sideEditor = MakeSideEditorMode(*this);
    m_pageLayoutEditor = MakePageLayoutEditorMode(*this);
    m_polygonEditor = MakePolygonEditorMode(*this);
    m_attachmentEditor = MakeAttachmentEditorMode(*this);
    m_viewpointsEditor = MakeViewpointsEditorMode(*this);
}

CPlAppCore::~CPlAppCore()
{
    if (m_servicesInstalled)
        m_services.Uninstall();
    m_fileMonitor.Stop();
    m_activeEditor = nullptr;
    ReleaseLibrary3DImages();
}

void CPlAppCore::InstallServices()
{
    m_services.Install();
    m_servicesInstalled = true;
}

bool CPlAppCore::IsModeActive(const IPlSpecialEditor* mode) const
{
    return mode != nullptr && const_cast<IPlSpecialEditor*>(mode)->IsActive();
}

void CPlAppCore::ResetProject()
{
    EndPointerGesture();
    m_project.Reset();
    const CPlOptions& options = *CPlOptions::GetInstance();
    m_project.SubUnitMoves = options.SubUnitMoves;
    m_project.DecimalPrecision = options.DecimalPrecision;
    m_project.InchesPrecision = options.InchesPrecision;
    m_project.SetUnit(m_project.UnitIndex);
    // The built-in sizes are centimetres; the grid and margins keep what the unit gave.
    if (m_project.BaseZoom > 0.0 && m_project.BaseZoom != 1.0)
        ScaleProjectKeepingSettings(m_project, 1.0 / m_project.BaseZoom);
    RebuildFloorPlan();
    m_zoom = m_project.BaseZoom;
}

void CPlAppCore::Shutdown()
{
    m_closing = true;
    m_project.DeleteTempFolder();
    m_floorPlan.reset();
    m_activeEditor = nullptr;
    m_wallEditor.reset();
    m_sideEditor.reset();
    m_pageLayoutEditor.reset();
    m_polygonEditor.reset();
    m_attachmentEditor.reset();
    m_viewpointsEditor.reset();
    m_undoManager.reset();
}

CPlStringW CPlAppCore::GetWindowCaption(CPlStringW& shortTitle)
{
    CPlStringW caption = CPlStringW(kPlProductName) + u" - ";
    if (m_activeEditor != nullptr) {
        const CPlStringW name = m_activeEditor->GetName();
        if (!name.IsEmpty())
            caption += name + u" - ";
    }
    caption += u"[";
    // Linux paths are shown as they are.
    if (m_projectFileName.IsEmpty())
        caption += CPlLocalize::GetInstance()->GetMessageText(8, u"untitled");
    else
        caption += m_projectFileName;
    if (m_project.IsModified())
        caption += u"*";
    caption += u"]";

    shortTitle = kPlProductName;
    if (!m_projectFileName.IsEmpty()) {
        int slash = -1;
        for (int i = m_projectFileName.FindChar(u'/'); i >= 0; i = m_projectFileName.FindChar(u'/', i + 1))
            slash = i;
        shortTitle += CPlStringW(u" - ") + m_projectFileName.Mid(slash + 1);
    }
    return caption;
}

void CPlAppCore::RebuildFloorPlan()
{
    if (m_floorPlan)
        CurrentFloor().RebuildPlan(*m_floorPlan);
}

void CPlAppCore::RebuildSelectionHandles()
{
    m_selection.Build(CurrentFloor(), m_zoom);
}

int CPlAppCore::FindPartAt(int x, int y)
{
    const CPlFloor& floor = CurrentFloor();
    const bool sideView = IsModeActive(m_sideEditor.get());
    int best = -1;
    int bestLayer = -1;
    for (int i = static_cast<int>(floor.Parts.size()) - 1; i >= 0; --i) {
        const CPlPart& part = floor.Parts[i];
        if (!part.Present || !floor.ViewLayers.IsLayerVisible(part.Layer) || part.Layer <= bestLayer)
            continue;
        if (part.HitTest(x, y, m_zoom, sideView, 0.0)) {
            best = i;
            bestLayer = part.Layer;
        }
    }
    return best;
}

void CPlAppCore::ReloadPartPictures()
{
    const bool alpha = CPlOptions::GetInstance()->AntiAliasing;
    for (auto& floor : m_project.Floors) {
        for (CPlPart& part : floor->Parts) {
            if (!part.Present || part.Picture == nullptr)
                continue;
            bool release = false;
            CPlPicBuf* picture = part.AppearFill.GetPicture(release, true, alpha);
            if (picture == nullptr)
                continue;
            // The object keeps one reference of its own.
            if (!release)
                picture->AddRef();
            part.Picture.Adopt(picture);
        }
    }
}
