#include "foundation/options_keys.h"

namespace {

SPlOptionKey Number(const char* key, int CPlOptions::*member, bool skipWhenMaximised = false)
{
    SPlOptionKey entry{key, EPlOptionKind::Number};
    entry.Number = member;
    entry.SkipWhenMaximised = skipWhenMaximised;
    return entry;
}

SPlOptionKey Flag(const char* key, bool CPlOptions::*member)
{
    SPlOptionKey entry{key, EPlOptionKind::Flag};
    entry.Flag = member;
    return entry;
}

SPlOptionKey Text(const char* key, CPlStringW CPlOptions::*member, bool readOnly = false)
{
    SPlOptionKey entry{key, EPlOptionKind::Text};
    entry.Text = member;
    entry.ReadOnly = readOnly;
    return entry;
}

SPlOptionKey Path(const char* key, CPlStringW CPlOptions::*member)
{
    SPlOptionKey entry{key, EPlOptionKind::Path};
    entry.Text = member;
    return entry;
}

SPlOptionKey Narrow(const char* key, CPlStringA CPlOptions::*member)
{
    SPlOptionKey entry{key, EPlOptionKind::NarrowText};
    entry.NarrowText = member;
    return entry;
}

SPlOptionKey Whole(const char* key, double CPlOptions::*member)
{
    SPlOptionKey entry{key, EPlOptionKind::WholeNumber};
    entry.Real = member;
    return entry;
}

SPlOptionKey Library(const char* key)
{
    return SPlOptionKey{key, EPlOptionKind::LibraryList};
}

SPlOptionKey Recent(const char* key, int index)
{
    SPlOptionKey entry{key, EPlOptionKind::RecentFile};
    entry.Index = index;
    return entry;
}

}  // namespace

const std::vector<SPlOptionKey>& OptionKeyTable()
{
    static const std::vector<SPlOptionKey> table = {
        Number("DefLineColor", &CPlOptions::DefLineColor),
        Number("DefFillColor", &CPlOptions::DefFillColor),
        Number("DefTextColor", &CPlOptions::DefTextColor),
        Number("DefWallColor", &CPlOptions::DefWallColor),
        Text("FloorAppear", &CPlOptions::FloorAppear),
        Number("DefFillStyle", &CPlOptions::DefFillStyle),
        Number("DefWallFillStyle", &CPlOptions::DefWallFillStyle),
        Number("DefMeasLineEnds", &CPlOptions::DefMeasLineEnds),
        Number("LastLibraryPage", &CPlOptions::LastLibraryPage),
        Text("LabelFont", &CPlOptions::LabelFont),
        Path("LastOpenFolder", &CPlOptions::LastOpenFolder),
        Flag("Autosize", &CPlOptions::Autosize),
        Flag("OpenInBestFit", &CPlOptions::OpenInBestFit),
        Flag("AutoOpenLastProject", &CPlOptions::AutoOpenLastProject),
        Text("DefPrintTitleFont", &CPlOptions::DefPrintTitleFont),
        Text("DefPrintNoteFont", &CPlOptions::DefPrintNoteFont),
        Text("DefCaptionFont", &CPlOptions::DefCaptionFont),
        Text("DefCaptionPrintFont", &CPlOptions::DefCaptionPrintFont),
        Narrow("DefaultUnit", &CPlOptions::DefaultUnit),
        Flag("AlignWithRespectToRoom", &CPlOptions::AlignWithRespectToRoom),
        Flag("ExpIn100", &CPlOptions::ExpIn100),
        Flag("ExpAddText", &CPlOptions::ExpAddText),
        Number("PrintMethod", &CPlOptions::PrintMethod),
        Number("PaperOrientation", &CPlOptions::PaperOrientation),
        Number("PageBorder", &CPlOptions::PageBorder),
        Flag("PrintScale", &CPlOptions::PrintScale),
        Flag("PrintCustomLayout", &CPlOptions::PrintCustomLayout),
        Text("PrintCustomLayoutFile", &CPlOptions::PrintCustomLayoutFile),
        Number("3DWallsTransp", &CPlOptions::Opt3DWallsTransp),
        Number("3DZoom", &CPlOptions::Opt3DZoom),
        Whole("3DAvatarHeight", &CPlOptions::Opt3DAvatarHeight),
        Flag("3DViewRotatedDown", &CPlOptions::Opt3DViewRotatedDown),
        Flag("3DExportFileLinks", &CPlOptions::Opt3DExportFileLinks),
        Flag("MoveNonSelected", &CPlOptions::MoveNonSelected),
        Flag("SubUnitMoves", &CPlOptions::SubUnitMoves),
        Number("DecimalPrecision", &CPlOptions::DecimalPrecision),
        Number("InchesPrecision", &CPlOptions::InchesPrecision),
        Number("FeetConvX", &CPlOptions::FeetConvX),
        Number("FeetConvY", &CPlOptions::FeetConvY),
        Number("AlignPaletteX", &CPlOptions::AlignPaletteX),
        Number("AlignPaletteY", &CPlOptions::AlignPaletteY),
        Flag("ShowAlignPalette", &CPlOptions::ShowAlignPalette),
        Flag("AlignPaletteDock", &CPlOptions::AlignPaletteDock),
        Flag("ShowUserLibCaptions", &CPlOptions::ShowUserLibCaptions),
        Flag("RotatedMeasLineCaption", &CPlOptions::RotatedMeasLineCaption),
        Narrow("TextureLibOptions", &CPlOptions::TextureLibOptions),
        Narrow("ListExportOptions", &CPlOptions::ListExportOptions),
        Narrow("PartListingOptions", &CPlOptions::PartListingOptions),
        Flag("ShowPartListing", &CPlOptions::ShowPartListing),
        Flag("PartListingDocked", &CPlOptions::PartListingDocked),
        Narrow("LayerFormOptions", &CPlOptions::LayerFormOptions),
        Flag("LayerFormDocked", &CPlOptions::LayerFormDocked),
        Text("ExportHTMLOptions", &CPlOptions::ExportHTMLOptions),
        Narrow("View3DFormOptions", &CPlOptions::View3DFormOptions),
        Narrow("View3DFormSize", &CPlOptions::View3DFormSize),
        Narrow("RoomStatUnit", &CPlOptions::RoomStatUnit),
        Flag("NewProjectsWithWizard", &CPlOptions::NewProjectsWithWizard),
        Flag("MainWndBackground", &CPlOptions::MainWndBackground),
        Flag("UseIntegratedCalc", &CPlOptions::UseIntegratedCalc),
        Flag("ConvertFeetInEdit", &CPlOptions::ConvertFeetInEdit),
        Flag("AntiAliasing", &CPlOptions::AntiAliasing),
        Number("Open3DViewMode", &CPlOptions::Open3DViewMode),
        Number("AutoSaveInterval", &CPlOptions::AutoSaveInterval),
        Number("AutoCheckVersionInterval", &CPlOptions::AutoCheckVersionInterval),
        Number("AutoCheckNewVersionLast", &CPlOptions::AutoCheckNewVersionLast),
        Flag("PropFormShowExtInfo", &CPlOptions::PropFormShowExtInfo),
        Flag("AutoSaveFileWasModified", &CPlOptions::AutoSaveFileWasModified),
        Text("AutoSaveFileRevision", &CPlOptions::AutoSaveFileRevision),
        Flag("CrashWhileAppStart", &CPlOptions::CrashWhileAppStart),
        Library("LibAddCount"),
        Recent("Recent0", 0),
        Recent("Recent1", 1),
        Recent("Recent2", 2),
        Recent("Recent3", 3),
        Flag("DrawFloorTextures", &CPlOptions::DrawFloorTextures),
        Flag("ShowGrid", &CPlOptions::ShowGrid),
        Flag("ShowGridLabels", &CPlOptions::ShowGridLabels),
        Flag("ShowCaptions", &CPlOptions::ShowCaptions),
        Flag("Lib3DChecked", &CPlOptions::Lib3DChecked),
        Flag("ShowLibTab", &CPlOptions::ShowLibTab),
        Flag("WallEditShowObjects", &CPlOptions::WallEditShowObjects),
        Flag("PolyEditShowObjects", &CPlOptions::PolyEditShowObjects),
        Number("LastVersion", &CPlOptions::LastVersion),
        Number("Language", &CPlOptions::Language),
        Text("Country", &CPlOptions::Country),
        Text("TextureServer", &CPlOptions::TextureServer),
        Number("TextureServerPort", &CPlOptions::TextureServerPort),
        Text("UpdateServer", &CPlOptions::UpdateServer),
        Number("UpdateServerPort", &CPlOptions::UpdateServerPort),
        Number("DownloadLimitMB", &CPlOptions::DownloadLimitMB),
        Flag("MainWndMax", &CPlOptions::MainWndMax),
        Number("MainWndLeft", &CPlOptions::MainWndLeft, true),
        Number("MainWndTop", &CPlOptions::MainWndTop, true),
        Number("MainWndWidth", &CPlOptions::MainWndWidth, true),
        Number("MainWndHeight", &CPlOptions::MainWndHeight, true),
        Number("MainWndLeftDockHeight", &CPlOptions::MainWndLeftDockHeight),
        Number("LeftDockWidth", &CPlOptions::LeftDockWidth),
        Number("RightDockWidth", &CPlOptions::RightDockWidth),
        Flag("CalcNotFeetConv", &CPlOptions::CalcNotFeetConv),
        Flag("HomeHideBuildSection", &CPlOptions::HomeHideBuildSection),
        Flag("TouchInterface", &CPlOptions::TouchInterface),
        Text("FavColors", &CPlOptions::FavColors, true),
    };
    return table;
}
