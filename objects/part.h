#pragma once
// The placed object of a floor: furniture and every other library item, doors and
// windows, plain shapes, lines, measurement lines, compasses, pictures, angles, labels,
// complex objects (groups), imported objects and page areas, all in one class. Floors
// hold objects by value and a complex object holds its members by value, so objects are
// copied whole and often: the font and the members are deep-copied, the pictures are
// shared by reference count.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "document/appearance.h"
#include "drawing/font.h"
#include "drawing/pic_buf.h"
#include "drawing/symbol_part.h"
#include "foundation/copied_ptr.h"
#include "foundation/d_point.h"
#include "foundation/d_rect.h"
#include "foundation/ini_reader.h"
#include "foundation/polygon.h"
#include "foundation/shared_value.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"
#include "objects/part_types.h"
#include "objects/wall_snapping.h"

class CPlDC;
class CPlIniWriter;
class CPlVrmlWriterState;

// The present flag of an object slot, read and set like a bool. Every slot that stops being
// present is counted, and so is every copy of a free slot, so that a floor can keep where
// its first free slot lies and tell when a slot may have been freed since.
class CPlPresentFlag {
public:
    CPlPresentFlag() = default;
    CPlPresentFlag(const CPlPresentFlag& other) : m_value(other.m_value)
    {
        if (!m_value)
            NoteFreed();
    }
    CPlPresentFlag& operator=(const CPlPresentFlag& other) { return *this = other.m_value; }
    CPlPresentFlag& operator=(bool value)
    {
        if (m_value && !value)
            NoteFreed();
        m_value = value;
        return *this;
    }
    operator bool() const { return m_value; }

    // The number of slots freed or copied while free so far, in the whole program.
    static uint64_t FreedCount();
    static void NoteFreed();

private:
    bool m_value = false;
};

class CPlPart;

// The values of a placed object (plan units, degrees, Windows RGB colours; high byte 0xEF:
// hollow). Every member owns what it holds, so that copies and moves stay member-wise: the
// font and the members are copied, the pictures shared by reference count, and the front
// and base appearances, which few objects change, shared until they are.
struct SPlPartFields {

    double PosX;  // reference corner (corner 0)
    double PosY;
    double PosZ;  // base above the floor
    double Width;  // along local x
    double Height;  // along local y: the depth in the plan, the length of a line
    double ZHeight;  // vertical extent
    double Rotation;  // about the reference corner, local +x towards +y
    double Rotation3D;  // tilt about the local x axis
    double Angle;  // opening angle of an angle object
    CPlStringW Caption;  // may hold CR LF
    uint32_t LineColor;
    uint32_t TextColor;
    CPlAppearance AppearFill;
    CPlSharedValue<CPlAppearance> AppearFront;  // used while FrontColorEnable is set
    CPlStringW OverlayTexture;  // picture drawn over a library object
    bool FrontColorEnable;
    int32_t EmissiveColor;  // 0..255
    int32_t LineStyle;
    int16_t LineEnds;  // end marks of a measurement line
    int32_t FillStyle;
    CPlPresentFlag Present;  // false: a free or deleted slot
    EPlPartType Type;
    int16_t SubType;  // 0 .. SubTypeCount - 1
    int16_t HandleType;
    bool Doorframe;
    bool SnapToWall;
    bool Opened;
    CPlCopiedPtr<CPlFont> Font;  // none: the default caption font
    int32_t Layer;
    int32_t WallLink;  // -1; else wall index (low 16 bits) and side angle (high 16 bits)
    int32_t Locked;  // 0 unlocked, 1 locked, 2 size locked
    bool Selected;
    int32_t GroupID;  // the complex object's number; 0 none
    std::vector<CPlPart> SubParts;  // members of a complex object, in relative units
    // The complex object's values as last handed to its members.
    uint32_t BaseLineColor;
    uint32_t BaseTextColor;
    int32_t BaseEmissiveColor;
    CPlSharedValue<CPlAppearance> BaseAppearFill;
    int32_t BaseLineStyle;
    int32_t BaseFillStyle;
    CPlStringW FileLink;
    CPlStringW SoundClip;
    int32_t AppTag;  // bits of editor tools (automatic dimension lines: 1 and 2)
    int32_t Price;
    CPlStringW CustomID;
    CPlPicRef Picture;
    CPlPicRef OverlayPicture;
    CPlStringW QrPictureText;  // what a QR code's Picture encodes, so a new text makes a new one
    CPlDPolygon Polygon;  // thousandths of Width (x) and of the depth (y)
    int32_t LibObjID;
    CPlStringW Library;  // the legacy "Library" text
    uint32_t LibraryPageTypes;  // bit n: listed on page type n
    int32_t UserLibID;
    CPlStringW WrlProto;  // prototype file, "/" separators
    CPlStringW WrlPrototype;  // prototype name in that file
    double WrlProtoWidth;
    double WrlProtoHeight;
    double WrlProtoZHeight;
    bool WrlProtoStd;
    int32_t Lib3DImgIdx;
    CPlStringW Lib3DImgPng;
    SPlWindowPoint ScreenCorners[4]{};  // cache: last pixel corners
    CPlDPoint Corners[4];  // cache: corners at CachedZoom
    double CachedZoom;  // 0: cache invalid
    double WallRotation;  // direction of the wall last snapped to
    // The plan Rotation of an object shown in a side view (not stored in files).
    double SavedRotation;
    // The name of the section the object was read from; empty for objects made otherwise
    // and after the members have been regrouped.
    CPlStringA LoadedSection;
};

class CPlPart final : public IPlReadIniClient, public IPlSymbolPart, public SPlPartFields {
public:
    // Every field at its default (ResetToDefaults).
    CPlPart();
    // Copies every field but the side picture.
    CPlPart(const CPlPart& other) = default;
    // Takes over the font, the members and the pictures; the source is left empty.
    CPlPart(CPlPart&& other) noexcept = default;
    // Both through a copy or move of the source first, since the source may lie inside
    // this object's members, which the assignment destroys.
    CPlPart& operator=(const CPlPart& other);
    CPlPart& operator=(CPlPart&& other) noexcept;
    virtual ~CPlPart() = default;

    // Every field to its default; the font, the members and the pictures are let go.
    void ResetToDefaults();
    // Holds the other object's pictures (one more reference each) instead of its own.
    void SharePicturesFrom(const CPlPart& other);

    // ---- Types and capabilities

    // The stored keyword.
    static CPlStringW TypeKeyword(EPlPartType type);
    // The type of a keyword (exact, case-sensitive); Rectangle for any other text.
    static EPlPartType ParseTypeKeyword(const CPlStringW& text);
    // The library item's name when it has one and the core is up, else the localised
    // name of the type.
    static CPlStringW TypeDisplayName(EPlPartType type, int32_t libObjId);
    static int SubTypeCount(EPlPartType type, int32_t libObjId);
    // Whether the type offers a choice of sub-types at all (callers also need more than
    // one sub-type and a library number other than 106).
    static bool HasSubTypePicker(EPlPartType type, int32_t libObjId);
    static int HandleTypeCount(EPlPartType type, int32_t libObjId);

    // The type that governs shape tests: Rectangle with the rectangle flag, a library
    // object's basic shape, else Type.
    EPlPartType EffectiveType(bool rectangle) const;
    // Resizing keeps Width to Height.
    bool KeepsAspectRatio() const;
    // Resizing keeps Width to ZHeight.
    bool KeepsUprightAspectRatio() const;
    bool HasCapability(EPlCapability capability) const;
    // Hands a complex object's colours and styles to the members that still hold the
    // unset marker or the value last handed down; then remembers the current values.
    void PropagateDefaultsToSubParts();

    // ---- Keys in documents

    // Writes the section and, for a complex object, its members' sections after it
    // ("<section>.1", "<section>.2", ...). library: written into an object library (no
    // position). parent: the complex object when this is one of its members. The writer's
    // file mapping may point the object's file names at local copies.
    void Save(CPlIniWriter& writer, const CPlStringA& section, bool library, const CPlPart* parent);
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;
    // Reads the reader's current section into this object, completes and repairs it, and
    // marks it present. The reader then stands at the next section.
    void LoadFromReader(CPlIniFileReader& reader);
    // Read from a section named after a complex object's section ("Part3.1"); such an
    // object waits for GroupLoadedMembers to put it inside its complex object.
    bool IsLoadedMember() const;
    // Gives the colours and styles that still hold the unset marker the defaults of an
    // object read from a document (from the main library with the user's defaults).
    void FillUnsetValues(bool mainLibrary);

    // ---- Geometry (x and y in plan units times the zoom)

    // The footprint's corners (0, 0), (W, 0), (W, D), (0, D) of the local frame at the
    // zoom; with round, every coordinate moved half a unit away from zero so that a
    // later truncation rounds.
    void GetCorners(CPlDPoint corners[4], double zoom, bool round) const;
    // The corners' bounds at the zoom; an extent of 0 becomes 0.0001.
    CPlDRect GetBounds(double zoom) const;
    // The corners in pixels at the offset, from the corner cache of that zoom.
    SPlWindowPoint* GetScreenCorners(double offsetX, double offsetY, double zoom) override;
    // The screen corners' bounds; an extent of 0 becomes 1.
    CPlIntRect GetScreenRect(int offsetX, int offsetY, double zoom);
    // For the swinging library doors, the square their leaf can sweep.
    CPlIntRect GetScreenRectWithSwing(int offsetX, int offsetY, double zoom);
    // Drops the corner cache of this object and of its direct members.
    void InvalidateCache();
    // Whether the point lies on the object; the tolerance is in plan units (below 1e-7
    // in size: three pixels; negative: the object shrinks).
    bool HitTest(double x, double y, double zoom, bool rectangle, double tolerance) const;
    // The vertex and the two arm ends of an angle object as fractions of W and D.
    void GetAngleGeometry(CPlDPoint& vertex, CPlDPoint& arm1, CPlDPoint& arm2) const;
    // Places an angle object so that its geometry gives these points; handle 4 or 6 is
    // the arm being dragged, which snaps to 45 degrees with snap.
    void SetAngleFromPoints(CPlDPoint vertex, CPlDPoint arm1, CPlDPoint arm2, int handle, bool snap);
    // Scales about the plan origin; members follow through their relative coordinates.
    void Scale(double fx, double fy, double fz, bool textures);
    // New width and depth, the members of a complex object staying in place.
    void SetSize(double width, double depth);

    // ---- Sitting in walls (wall_snap.cpp)

    // With SnapToWall set: links the object to the nearest wall and, for doors and
    // windows, turns it to the wall, slides it into the wall's run and (windows) gives it
    // the wall's depth. Other objects keep their place.
    void SnapToWalls(const IPlSnapWalls& walls);
    // The opening the object cuts in the wall, in the wall's frame; all zero when it
    // cuts none there (with clip also when it lies beyond either end).
    SPlWallOpening GetWallOpening(const IPlSnapWalls& walls, int32_t wallIndex, bool clip) const;

    // ---- Drawing (part_draw.cpp, part_texts.cpp, part_preview.cpp, part_side.cpp)

    // The whole object in the plan: pixel = origin + zoom × plan coordinate. Flags: 1
    // captions, 2 collision view (bare geometry with the caller's pen and brush), 4 link
    // and sound markers. Leaves the pen, brush and font stacks as found and, without
    // flag 2, the background colour and mode.
    void Draw(CPlDC& dc, double originX, double originY, double zoom, int flags, int layerTransparency,
              double unitScale);
    // The shape alone with the pen and brush that Draw pushed.
    void DrawShape(CPlDC& dc, double originX, double originY, double zoom, int flags, int layerTransparency,
                   double unitScale);
    // The caption inside the rectangle (not for labels, measurement lines, QR codes).
    void DrawCaption(CPlDC& dc, const CPlIntRect& rect);
    void DrawLabelText(CPlDC& dc, double originX, double originY, double zoom, double unitScale);
    void DrawMeasurementText(CPlDC& dc, double originX, double originY, double zoom, double unitScale);
    // The symbol of the sub-type in the box at (x, y): zoom × Width wide and zoom ×
    // ZHeight high (zoom × Height with planDepth).
    void DrawPreview(CPlDC& dc, double x, double y, double zoom, bool planDepth);
    // The window's frame and mullion blocks as fractions of the width: pairs (f0, f1),
    // (f2, f3), ...; the gaps between them are the panes.
    void GetWindowSashes(double fractions[8], int& count) const;
    // The object in a side view; the library side symbol's result.
    bool DrawSide(CPlDC& dc, int side, double originX, double originY, double zoom, int flags);
    // The hint shown while the pointer rests on the object.
    CPlStringW GetInfoText();
    // Opens an http(s) or mailto link or an existing document (never a program) after
    // the user has seen and confirmed the target; false when there is no link.
    bool OpenFileLink();

    // ---- The 3D scene (part_vrml*.cpp; the shared state in objects/vrml_writer.h)

    // Writes the object as VRML 97 into the scene file: a Transform that places, turns
    // and stretches its unit-sized model. libraryRef names the prototype library file and
    // ends with "#"; exportFolder receives copies of referenced files (empty for a local
    // scene); scale is scene units per plan unit; walls are those of the object's floor;
    // parent is the complex object holding this one (null at top level). Objects that
    // cannot be drawn write nothing. DeclareVrmlPrototypes must have run over the same
    // objects before.
    void WriteVrml(std::FILE* stream, const CPlStringW& libraryRef, const CPlStringW& exportFolder, double scale,
                   const IPlSnapWalls& walls, const CPlPart* parent, CPlVrmlWriterState& state) const;
    // Declares (EXTERNPROTO) the prototypes the object and its members use that this
    // scene has not declared yet. Door-like objects use the scene's door prototypes.
    void DeclareVrmlPrototypes(std::FILE* stream, const CPlStringW& libraryRef, const CPlStringW& exportFolder,
                               CPlVrmlWriterState& state) const;
    // The prototype the object is an instance of; declares it on its first request.
    CPlStringA VrmlPrototypeName(std::FILE* stream, const CPlStringW& libraryRef, const CPlStringW& exportFolder,
                                 CPlVrmlWriterState& state) const;
    // The "appearance ..." field text, shared through the state. tileX and tileY are the
    // object's plan size; 0 stands for Width and Height.
    CPlStringA VrmlAppearanceText(const CPlStringW& exportFolder, double tileX, double tileY,
                                  CPlVrmlWriterState& state) const;
    // The frame of a door or library window set into a wall; nothing unless Doorframe,
    // SnapToWall and a WallLink are set.
    void WriteVrmlDoorFrame(std::FILE* stream, double scale, const IPlSnapWalls& walls, const CPlStringW& exportFolder,
                            CPlVrmlWriterState& state) const;

    // ---- What the symbol painters read

    int32_t GetLibObjID() const override { return LibObjID; }
    double GetWidth() const override { return Width; }
    double GetHeight() const override { return Height; }
    double GetPosX() const override { return PosX; }
    double GetPosY() const override { return PosY; }
    double GetRotation() const override { return Rotation; }
    uint32_t GetLineColor() const override { return LineColor; }
    int32_t GetLineStyle() const override { return LineStyle; }
    uint32_t GetFillColor() const override { return AppearFill.color; }
    uint32_t GetFrontColor() const override { return AppearFront->color; }
    bool GetFrontColorEnable() const override { return FrontColorEnable; }
    CPlStringW GetOverlayTexture() const override { return OverlayTexture; }
    uint32_t GetLibraryPageTypes() const override { return LibraryPageTypes; }
    void SetCaption(const CPlStringW& caption) override { Caption = caption; }
    CPlPicBuf* GetPicture() const override { return Picture; }
    CPlPicBuf* GetOverlayPicture() const override { return OverlayPicture; }
    void SetOverlayPicture(CPlPicBuf* picture) override;
    CPlStringW GetFileLink() const override { return FileLink; }
    CPlStringW GetFillTextureFile() const override { return AppearFill.texture; }
    CPlPicBuf* GetFillPicture(bool& release, bool small, bool keepAlpha) override;
    CPlPicBuf* GetSidePicture() const override { return m_sidePicture; }
    void SetSidePicture(CPlPicBuf* picture) override;

private:
    // The side picture belongs to the object it was drawn for: a copy starts without it.
    class CPlOwnPicRef : public CPlPicRef {
    public:
        CPlOwnPicRef() = default;
        CPlOwnPicRef(const CPlOwnPicRef&) : CPlPicRef() { }
        CPlOwnPicRef(CPlOwnPicRef&&) noexcept = default;
        CPlOwnPicRef& operator=(const CPlOwnPicRef&)
        {
            Reset();
            return *this;
        }
        CPlOwnPicRef& operator=(CPlOwnPicRef&&) noexcept = default;
    };

    void ReleasePictures();
    // HitTest with the vertical extent that a complex object's frame gives this object.
    bool HitTestWithZHeight(double x, double y, double zoom, bool rectangle, double tolerance, double zHeight) const;
    // The footprint depth and its tilt shift along local y for that vertical extent.
    void FootprintDepth(double zHeight, double& depth, double& shift) const;

    CPlOwnPicRef m_sidePicture;
};

// Puts the members that LoadFromReader read as separate objects back inside their
// complex objects, following the section names ("Part3.1" joins "Part3", "Part3.1.1"
// joins "Part3.1"): each joins the latest earlier section of its owner's name when that
// is a complex object, and its slot's Present is cleared; the slots are not compacted.
// A member whose owner is missing, or that would nest more than 32 levels deep, stays
// where it is, its unset colours filled with the document defaults. Objects without a section name are left alone,
// whatever their GroupID. Every complex object that received members hands its values down (owners before their
// members), and the section names are forgotten afterwards.
void GroupLoadedMembers(std::vector<CPlPart>& slots);

// An http or https address, the scheme in any case.
bool IsWebLink(const CPlStringW& link);
// The URL of a link or file for an exported scene or page: web addresses as they are,
// files as file URLs or, with an export folder, copied into it and named relative to
// the export. Empty for a missing file.
CPlStringW LinkToUrl(const CPlStringW& link, const CPlStringW& exportFolder);
