#pragma once
// The document of the plan editor: its floors, viewpoints and attachments, the plan area
// with its margins and grid, the 3D ground and sky, the length unit and rounding, the
// print texts and fonts, and the project file in its plain and package forms with the
// working folder that packages are unpacked into and referenced files are copied into.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/appearance.h"
#include "document/attachments.h"
#include "document/length_units.h"
#include "document/undo_manager.h"
#include "document/viewpoints.h"
#include "drawing/font.h"
#include "foundation/compress_ini.h"
#include "foundation/d_rect.h"
#include "foundation/ini_reader.h"
#include "foundation/string_w.h"

class CPlFloor;

// Why the last Load of a project failed.
enum class EPlLoadFault {
    None,
    Unreadable,  // the file could not be opened
    NoWorkingFolder,  // no working folder could be made for it
    NoProject,  // the file holds no "[Room]" section: it is no project file
    Package,  // the package was refused (SPlLoadFailure::package says why)
};

struct SPlLoadFailure {
    EPlLoadFault fault = EPlLoadFault::None;
    EPlPackageFault package = EPlPackageFault::None;
    CPlStringW entry;  // the package entry it failed on, when it was one
};

class CPlProject : public IPlReadIniClient, public IPlUndoDocument, public IPlPackageProject, public CPlProjectUnits {
public:
    static constexpr int kFileVersion = 720;

    CPlProject();
    ~CPlProject() override;
    CPlProject(const CPlProject&) = delete;
    CPlProject& operator=(const CPlProject&) = delete;

    // The default empty project: one floor, no working folder.
    void Reset() override;
    // The target becomes a deep copy; no floor is shared.
    void CopyTo(CPlProject& target) const;
    bool IsModified() const { return Modified; }

    // Out of range: the first floor (GetCurrentFloor), the current floor (GetFloor).
    CPlFloor* GetCurrentFloor() const;
    CPlFloor* GetFloor(int index) const;
    int GetFloorCount() const { return static_cast<int>(Floors.size()); }
    // Appends a floor reset with this project's defaults.
    CPlFloor* AddFloor();

    // The unit and its grid, margins and base scale; every floor gets its default sizes.
    void SetUnit(int unitIndex);
    double GetExtentX() const { return Width + SpaceAround[0] + SpaceAround[2]; }
    double GetExtentY() const { return Height + SpaceAround[1] + SpaceAround[3]; }
    CPlDRect GetContentBounds() const;
    CPlDRect GetSceneBounds() const;
    void ApplyFloorDefaults(CPlFloor& floor) const;
    CPlAppearance* FindAppearanceByTexture(const CPlStringW& file);
    // Every floor's walls and wall-mounted objects linked again (floor_operations.cpp).
    void RelinkWalls();

    // ---- Transforms of every floor and the viewpoints (floor_transforms.cpp); the plan
    // area then ends at the content's far corner. Rotate and Flip move the content back so
    // that it starts at 0, 0.

    void Translate(double dx, double dy, double dz);
    // Without keepDefaults the grid, default wall sizes and margins are scaled too.
    void Scale(double sx, double sy, double sz, bool keepDefaults, bool scaleTextures);
    void Rotate(int degrees);
    void Flip(bool vertical);

    // ---- The project file

    // Package form (compressed) or plain form. The old file is replaced only when the
    // whole file was written; then Modified is cleared.
    [[nodiscard]] bool Save(const CPlStringW& path, bool compressed);
    // Reads a file of either form. A file that cannot be read, that holds no project, or
    // a package refused by its reader fails and leaves this project as it was.
    [[nodiscard]] bool Load(const CPlStringW& path, bool inner = false);
    // Why the last Load failed.
    const SPlLoadFailure& LoadFailure() const { return m_loadFailure; }
    // The Room section.
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;
    // While loading: each referenced file of the kind its key stands for is copied into
    // the working folder when the file comes from outside the working folders; a file of
    // another kind, or from a hidden folder of the home folder, is refused (logged once,
    // remembered in RefusedFiles) and its reference left as it is. A package's text may
    // name only its own entries (and the program's own data): a file outside its working
    // folder is refused too. A name is found as FindStoredFile finds it, and in a
    // package's text also by the name of its entry; a reference to no file is remembered
    // in MissingFiles with the name it was stored as.
    bool MapStoredFileName(CPlStringW& path, const CPlStringW& storedName, const CPlStringW& folder,
                           EPlFileKind kind) override;
    // While saving: a reference to a file that is still missing, or that was refused,
    // keeps the name it was read as, and a local copy of a file from outside names that file again in the
    // plain form, so that no save points a reference into the working folder where it
    // did not point before.
    bool MapFileNameForStore(CPlStringW& storedName, const CPlStringW& fullPath, const CPlStringW& folder) override;

    // The working folder exists afterwards (named "NewProj" when it had to be made).
    void CreateTempFolder();
    // The path of the local copy in the working folder; a path inside the working
    // folder, a missing file or a path of two characters or fewer comes back unchanged.
    CPlStringW ImportFileToTemp(const CPlStringW& path) override;
    CPlStringW GetTempFolder() override;
    // Whether a package save may embed the file: a file of the working folder, or one
    // from outside that holds what the reference's kind says (checked once, a refusal
    // logged and remembered); never a file refused while reading, nor one that is no
    // plain file.
    bool MayCarryFile(const CPlStringW& path, EPlFileKind kind) override;
    // Deletes the working folder's files and the folder, only below the unpack root.
    void DeleteTempFolder();

    // ---- Undo snapshots
    IPlUndoDocument* NewDocument() const override { return new CPlProject(); }
    void CopyTo(IPlUndoDocument& target) const override;
    void SetModified(bool modified) override { Modified = modified; }

    // ---- Fields
    std::vector<std::unique_ptr<CPlFloor>> Floors;  // never empty
    int32_t CurrentFloor = 0;
    CPlViewpointSet Viewpoints;
    CPlAttachments Attachments;
    double Width = 500.0;
    double Height = 300.0;
    uint32_t GridColor = 0xE0E0E0;
    double GridSize = 50.0;
    int32_t GridLineStyle = 0;  // 0 solid, 1 dotted, 2 dash-dot
    double SpaceAround[4] = {60.0, 60.0, 60.0, 60.0};  // left, top, right, bottom
    bool UserCoord = false;
    CPlStringW PrintSetup;
    CPlStringW PrintTitle;
    CPlStringW PrintNote1;
    CPlStringW PrintNote2;
    CPlStringW PrintTitleFont;
    CPlStringW PrintNotesFont;
    CPlFont CaptionFont;
    CPlFont CaptionPrintFont;
    bool Modified = false;
    double GroundPosZ = 0.0;
    CPlAppearance GroundAppear;
    uint32_t SkyColor = 0xFF0000;
    CPlStringW WorkingFolder;  // with a final "/", or empty
    std::vector<std::pair<CPlStringW, CPlStringW>> ImportedFiles;  // (source, copy)
    // References not taken in while reading or saving, with the name a read one was
    // stored as (empty for one refused on saving).
    struct SPlRefusedFile {
        CPlStringW path;
        EPlFileKind kind;
        CPlStringW storedName;
    };
    std::vector<SPlRefusedFile> RefusedFiles;
    std::unordered_map<CPlStringW, CPlStringW> MissingFiles;  // path looked for -> the name it was stored as
    uint32_t DefFloorColor = 0;
    uint32_t DefWallsColor = 0;
    uint32_t DefWallsColor3D = 0xFFFFFF;
    double DefWallThickness = 10.0;
    double DefWallZHeight = 265.0;
    bool IsPackage = false;
    // Set when the file's "BaseZoom" lay outside the zoom range and the unit's scale was
    // taken instead: the plan then opens at the zoom that fits the window.
    bool ZoomRefused = false;

private:
    [[nodiscard]] bool LoadFile(const CPlStringW& path, bool inner);
    SPlLoadFailure m_loadFailure;
    // Whether the referenced file may be used as a file of the kind; a refusal is
    // remembered with the name the reference was stored as and logged once, the action
    // ("Load", "Save") leading its line.
    bool AdmitReferencedFile(const CPlStringW& path, EPlFileKind kind, const CPlStringW& storedName,
                             const char* action);
    // Whether the path was refused, as any kind.
    bool IsRefused(const CPlStringW& path) const;
    // Remembers and logs a refused reference.
    void RefuseReference(const CPlStringW& path, EPlFileKind kind, const CPlStringW& storedName, const char* action,
                         const char* reason);
    // The copy of the file in ImportedFiles, or null.
    const CPlStringW* FindImportedCopy(const CPlStringW& source) const;
    [[nodiscard]] bool ReadPackage(const CPlStringW& path);
    void WriteRoom(CPlIniWriter& writer);

    bool m_copyReferencedFiles = false;  // while reading a file from outside the working folders
    const CPlCompressIniReader* m_package = nullptr;  // while reading the text of this package
};
