#pragma once
// The plan editor's settings: defaults for new objects and projects, the choices of the
// options, print and 3D-setup dialogs, window placements, the recent files, the
// additional object libraries and a few remembered states. One process-wide object,
// read from the key store at start-up (machine-wide values first, the user's over them)
// and written to the user's key when the main window closes. Other parts read and
// change the members directly; the members carry the names of their keys, except that
// the keys beginning with "3D" are the members beginning with "Opt3D".

#include <vector>

#include "foundation/ini_reader.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlIniWriter;
namespace platform {
class KeyStore;
}

// The product texts the settings keys are made of.
constexpr const char16_t* kPlCompanyKey = u"\\Software\\Korwen";
constexpr const char16_t* kPlProductFolderWord = u"Mirvale 5";
constexpr const char16_t* kPlProductName = u"Mirvale";

// "\Software\Korwen\Mirvale 5": the key of the settings.
CPlStringW SettingsKeyPath();

class CPlOptions : public IPlReadIniClient {
public:
    // The process-wide settings, created with the defaults on the first call; never null,
    // never destroyed before the process ends.
    static CPlOptions* GetInstance();

    // A settings object with the defaults (tests and tools; the program uses GetInstance).
    CPlOptions() = default;
    virtual ~CPlOptions() = default;

    // Reads the machine-wide key, then the user's key over it; when the user has no key
    // yet, the settings of the older version are migrated instead. Once at start-up.
    void Load();
    void Load(const platform::KeyStore& store);
    // Writes every setting to the user's key (created when missing); values already in
    // the key that are not written stay.
    void Save() const;
    void Save(const platform::KeyStore& store) const;

    // Takes one setting; keys are compared exactly, unknown keys are ignored.
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;
    // Writes every setting through the writer, in the save order.
    void WriteTo(CPlIniWriter& writer) const;

    // Takes the settings of the older version from "\Software\Korwen\" + product name.
    void MigrateOldKey(const CPlStringW& productName);
    void MigrateOldKey(const CPlStringW& productName, const platform::KeyStore& store);

    // Colours are Windows RGB values (red in the low byte); fonts and appearances are
    // their "|"-separated texts, kept without parsing; paths use "/".
    int DefFillColor = 0xD9FFFF;
    int DefTextColor = 0;
    int DefLineColor = 0;
    int DefWallColor = 0x808080;
    CPlStringW FloorAppear;
    int DefFillStyle = 0;
    int DefWallFillStyle = 0;
    int DefMeasLineEnds = 0;
    bool Autosize = true;
    bool OpenInBestFit = true;
    bool AutoOpenLastProject = true;
    bool ExpIn100 = true;
    bool ExpAddText = true;
    CPlStringW LastOpenFolder;
    int LastLibraryPage = 0;
    CPlStringW LabelFont = u"Tahoma|12|238|0|0";
    CPlStringW DefPrintTitleFont;
    CPlStringW DefPrintNoteFont;
    CPlStringW DefCaptionFont = u"Tahoma|8|238|0|0";
    CPlStringW DefCaptionPrintFont = u"Tahoma|10|238|0|0";
    CPlStringA DefaultUnit = "cm";
    bool AlignWithRespectToRoom = false;
    int PrintMethod = 0;  // 0 vector, 1 bitmapped
    int PaperOrientation = 0;  // 0 portrait, 1 landscape
    int PageBorder = 150;  // tenths of a millimetre
    bool PrintScale = true;
    bool PrintCustomLayout = false;
    CPlStringW PrintCustomLayoutFile;
    int Opt3DWallsTransp = 0;
    int Opt3DZoom = 100;
    double Opt3DAvatarHeight = 160;  // centimetres; stored as a whole number
    bool Opt3DViewRotatedDown = true;
    bool Opt3DExportFileLinks = true;
    bool MoveNonSelected = true;
    bool SubUnitMoves = false;
    int DecimalPrecision = 2;
    int InchesPrecision = 3;
    int FeetConvX = -1;
    int FeetConvY = -1;
    int AlignPaletteX = -1;
    int AlignPaletteY = -1;
    bool ShowAlignPalette = false;
    bool AlignPaletteDock = true;
    bool ShowUserLibCaptions = false;
    bool RotatedMeasLineCaption = true;
    CPlStringA TextureLibOptions;
    CPlStringA ListExportOptions = "111111~x~, ~";
    CPlStringA PartListingOptions;
    bool ShowPartListing = false;
    bool PartListingDocked = true;
    CPlStringA LayerFormOptions;
    bool LayerFormDocked = true;
    CPlStringW ExportHTMLOptions;
    CPlStringA View3DFormOptions;
    CPlStringA View3DFormSize;
    CPlStringA RoomStatUnit;
    bool NewProjectsWithWizard = true;
    bool UseIntegratedCalc = true;
    bool ConvertFeetInEdit = true;
    bool MainWndBackground = true;
    bool AntiAliasing = true;
    // "LibAddCount" and "LibAddLib0"...: the additional object library files, in order.
    std::vector<CPlStringW> LibAddLibs;
    int Open3DViewMode = 0;
    int AutoSaveInterval = 5;  // minutes; negative: autosave off
    bool AutoSaveFileWasModified = false;
    CPlStringW AutoSaveFileRevision;
    bool CrashWhileAppStart = false;
    int AutoCheckVersionInterval = 14;  // days; 0 or negative: no automatic check
    int AutoCheckNewVersionLast = 0;  // day number of the last check
    bool PropFormShowExtInfo = false;
    // "Recent0" to "Recent3": the most recent project files, newest first.
    CPlStringW Recent[4];
    CPlStringW FavColors;  // read, never saved
    bool DrawFloorTextures = true;
    bool ShowGrid = true;
    bool ShowGridLabels = false;
    bool ShowCaptions = true;
    bool Lib3DChecked = true;
    bool ShowLibTab = true;
    bool WallEditShowObjects = false;
    bool PolyEditShowObjects = true;
    int MainWndLeft = 0;
    int MainWndTop = 0;
    int MainWndWidth = 0;
    int MainWndHeight = 0;
    bool MainWndMax = false;
    int MainWndLeftDockHeight = 0;
    int LeftDockWidth = 0;
    int RightDockWidth = 0;
    int Language = 1;  // 1: no language chosen yet
    CPlStringW Country;
    // Host name of the update server that texture web links are redirected through.
    CPlStringW TextureServer = u"textures.korwen.example";
    // Its port for the texture list and the statistics requests.
    int TextureServerPort = 80;
    // Host name and port of the server that answers the program's version question.
    CPlStringW UpdateServer = u"mirvale.korwen.example";
    int UpdateServerPort = 80;
    // The longest body a download takes, in megabytes (texture libraries, their pictures
    // and the servers' replies).
    int DownloadLimitMB = 64;
    int LastVersion = 110;
    bool CalcNotFeetConv = true;
    bool HomeHideBuildSection = false;
    bool TouchInterface = false;

private:
    // "LibAddCount" as last read; -1 while none was read. Entries beyond it are left
    // from an earlier, longer list and are not taken.
    int m_libAddCountRead = -1;
};
