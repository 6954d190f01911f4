// The VRML 97 scene of the project for the 3D viewer, other VRML viewers and the web
// page: world information, sky and ground, viewpoints, lights, the prototype
// declarations, then the floors with their walls, rooms and objects.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/application_core.h"
#include "core/vrml_scene.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "project/wall_side_appearances.h"
#include "drawing/draw_helpers.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_refs.h"
#include "foundation/options.h"
#include "foundation/polygon.h"
#include "foundation/url_text.h"
#include "objects/part.h"
#include "objects/vrml_writer.h"
#include "walls/floor_plan.h"
#include "walls/wall_vrml.h"

namespace {

// The fixed prototypes of the library file beside the basic shapes; "%s" is the
// library reference.
constexpr const char* kFixedPrototypes[] = {
    "EXTERNPROTO UserPicLibraryObject93 [field SFColor color field MFString urlTexture] "
    "\"%sUserPicLibraryObject93\"\r\n",
    "EXTERNPROTO UserPicLibraryObject171 [field SFColor color field MFString urlTexture] "
    "\"%sUserPicLibraryObject171\"\r\n",
    "EXTERNPROTO UserPicLibraryObject172 [field SFColor color field MFString urlTexture] "
    "\"%sUserPicLibraryObject172\"\r\n",
    "EXTERNPROTO UserPicLibraryObject267 [field SFColor color field MFString urlTexture] "
    "\"%sUserPicLibraryObject267\"\r\n",
    "EXTERNPROTO OverlayLibraryObject267 [field SFNode appearance field MFString urlTexture] "
    "\"%sOverlayLibraryObject267\"\r\n",
    "EXTERNPROTO Wall [field SFColor colorL field SFColor colorR field MFString urlTexture] \"%sWall\"\r\n",
    "EXTERNPROTO TriWall [field SFNode appearL field SFNode appearR field MFVec3f points field MFVec2f texPoints] "
    "\"%sTriWall\"\r\n",
    "EXTERNPROTO OpenDoorST [field SFRotation OpenRot field SFFloat ClosedRot field SFVec3f scale field MFNode "
    "doormodel field MFNode handlemodel] \"%sOpenDoorST\"\r\n",
    "EXTERNPROTO SlidingDoorST [field SFVec3f OpenRot field SFFloat ClosedRot field SFVec3f scale field MFNode "
    "doormodel field MFNode handlemodel] \"%sSlidingDoorST\"\r\n",
    "EXTERNPROTO FoldingDoorST [field SFRotation OpenRot field SFFloat ClosedRot field SFVec3f scale field SFRotation "
    "OpenRot2 field SFVec3f shift2 field MFNode doormodel field MFNode handlemodel] \"%sFoldingDoorST\"\r\n",
    "EXTERNPROTO FoldingDoorST3 [field SFRotation OpenRot field SFFloat ClosedRot field SFVec3f scale field SFRotation "
    "OpenRot2 field SFVec3f shift2 field MFNode doormodel field MFNode handlemodel] \"%sFoldingDoorST3\"\r\n",
    "EXTERNPROTO FoldingDoorST4 [field SFRotation OpenRot field SFFloat ClosedRot field SFVec3f scale field SFRotation "
    "OpenRot2 field SFVec3f shift2 field MFNode doormodel field MFNode handlemodel] \"%sFoldingDoorST4\"\r\n",
    "EXTERNPROTO GarageDoor [field SFRotation OpenRot field SFFloat ClosedRot field SFVec3f scale field SFNode "
    "appearance] \"%sGarageDoor\"\r\n",
    "EXTERNPROTO GarageDoor1 [field SFRotation OpenRot field SFFloat ClosedRot field SFVec3f scale field SFNode "
    "appearance] \"%sGarageDoor1\"\r\n",
    "EXTERNPROTO GarageDoor2 [field SFRotation OpenRot field SFFloat ClosedRot field SFVec3f scale field SFVec3f "
    "shift2 field SFNode appearance] \"%sGarageDoor2\"\r\n",
};

// The library reference of the scene: a file URL is made well-formed (one absolute,
// percent-encoded path), any other reference is percent-encoded as it stands; then "#".
CPlStringW LibraryReference(const CPlStringW& baseUrl)
{
    const CPlStringW scheme = baseUrl.Left(5);
    if (scheme.EqualsNoCase(u"file:"))
        return FileUrlFromPath(baseUrl.Mid(5)) + CPlStringW(u"#");
    return PercentEncodePath(baseUrl) + CPlStringW(u"#");
}

class CPlVrmlSceneWriter {
public:
    CPlVrmlSceneWriter(std::FILE* stream, CPlProject& project, const SPlSceneLayout& layout,
                       const CPlStringW& libraryRef, const CPlStringW& texturesFolder, bool withWalls)
        : m_out(stream), m_project(project), m_layout(layout), m_libraryRef(libraryRef),
          m_quotedRef(VrmlQuotedText(libraryRef)), m_folder(texturesFolder), m_withWalls(withWalls)
    {
    }

    void WriteFrame(bool includeUserViewpoints, bool rotatedDown);
    void WriteSingleFloor(CPlFloorPlan& plan);
    void WriteAllFloors();
    void WriteTrailer() { Put(m_state.GetVrmlRoutes()); }

private:
    void Put(const CPlStringA& text) { FilePutText(m_out, text.c_str()); }
    void WriteHeaderAndSky();
    void WriteGround();
    void WriteLights();
    void WritePrototypes();
    // The floor whose vertical span holds the ground loses its buildings' outlines.
    void CutGround(CPlDPolygon& ground, double& groundZ) const;
    void AssignSideAppearances(CPlFloor& floor, CPlFloorPlan& plan);
    void DeclareObjectPrototypes(const CPlFloor& floor);
    void WriteFloorContent(CPlFloor& floor, CPlFloorPlan& plan, const SPlWallStacking& stacking, bool floorAbove);

    std::FILE* m_out;
    CPlProject& m_project;
    const SPlSceneLayout& m_layout;
    CPlStringW m_libraryRef;
    CPlStringA m_quotedRef;
    CPlStringW m_folder;
    bool m_withWalls;
    CPlVrmlWriterState m_state;
    double m_lightTop = 0.0;
};

void CPlVrmlSceneWriter::WriteFrame(bool includeUserViewpoints, bool rotatedDown)
{
    m_state.ResetVrmlWriterState();
    WriteHeaderAndSky();
    WriteGround();
    Put(SceneViewpointsText(m_project, m_layout, includeUserViewpoints, rotatedDown));
    WriteLights();
    WritePrototypes();
    CPlStringA marker;
    marker.Format("Transform {translation 0 %.2f 0 scale .01 .01 .01 children Rectangle {appearance Appearance "
                  "{material Material {transparency 1}}}}\r\n",
                  m_lightTop + 2.0);
    Put(marker);
}

void CPlVrmlSceneWriter::WriteHeaderAndSky()
{
    CPlStringA text;
    text.Format(
        "#VRML V2.0 utf8\r\nWorldInfo {\r\n  title \"Mirvale 3D scene\"\r\n  info [\"Author: Mirvale, %s\"]\r\n}\r\n",
        kPlProductWebSite);
    Put(text);
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ColorToFloats(m_project.SkyColor, r, g, b);
    text.Format("Background { skyColor [%.2f %.2f %.2f, %.2f %.2f %.2f", r, g, b, 0.4 * r + 0.6, 0.2 * g + 0.8,
                0.3 * b + 0.7);
    Put(text);
    ColorToFloats(m_project.GroundAppear.color, r, g, b);
    text.Format(", 1 1 1] skyAngle [1.5, 1.57] groundColor [0.7 0.8 0, %.2f %.2f %.2f] groundAngle [1.57]}\r\n", r, g,
                b);
    Put(text);
}

void CPlVrmlSceneWriter::CutGround(CPlDPolygon& ground, double& groundZ) const
{
    const double s = m_layout.scale;
    const CPlFloor* found = nullptr;
    if (!m_layout.allFloors) {
        // The current floor stands at height 0 in the scene, and so does the ground.
        if (m_project.CurrentFloor != 0)
            groundZ = 0.0;
        const CPlFloor* floor = m_project.GetCurrentFloor();
        if (groundZ >= 0.0 && groundZ <= floor->RoomWalls.MaxHeight())
            found = floor;
    } else {
        const int n = m_project.GetFloorCount();
        for (int i = 0; i < n && !found; ++i) {
            const double from = m_layout.base[static_cast<size_t>(i)] / s;
            const double to = (i + 1 < n ? m_layout.base[static_cast<size_t>(i) + 1] : m_layout.top) / s;
            if (from <= groundZ && groundZ <= to)
                found = m_project.GetFloor(i);
        }
    }
    if (!found)
        return;
    CPlFloorPlan plan;
    found->RebuildPlan(plan);
    // An outline that meets the ground's cut so far in a way the walk cannot close (walls
    // touching where earlier outlines were cut) leaves the ground as it is: cut again by
    // the next outline, a ring repeating one stretch would only grow.
    for (const CPlFloorRegion& outline : plan.outlines) {
        bool closed = false;
        CPlDPolygon cut = CPlDPolygon::Clip(ground, outline.outline, closed);
        if (closed)
            ground = std::move(cut);
    }
}

void CPlVrmlSceneWriter::WriteGround()
{
    const double s = m_layout.scale;
    CPlDRect bounds = m_project.GetSceneBounds();
    const double margin = 5.0 / s;
    const double minX = bounds.left - margin;
    const double minY = bounds.top - margin;
    const double maxX = bounds.right + margin;
    const double maxY = bounds.bottom + margin;
    const double extent = maxX - minX;

    CPlPart surface;
    surface.Type = EPlPartType::Polygon;
    surface.AppearFill = m_project.GroundAppear;
    surface.EmissiveColor = 255;
    const CPlStringA appearance = surface.VrmlAppearanceText(m_folder, extent, extent, m_state);

    CPlDPolygon ground;
    ground.Points = {CPlDPoint(minX, minY), CPlDPoint(minX, maxY), CPlDPoint(maxX, maxY), CPlDPoint(maxX, minY)};
    ground.Orientation = 1;
    double groundZ = m_project.GroundPosZ;
    CutGround(ground, groundZ);

    CPlStringA text = "Transform {translation 0 -.02 0\r\n children Shape {";
    text += appearance;
    text += "\r\n  geometry IndexedFaceSet {\r\n    coord Coordinate {point [";
    CPlStringA number;
    for (const CPlDPoint& p : ground.Points) {
        number.Format("%.3f %.2f %.3f, ", p.x * s, groundZ * s, p.y * s);
        text += number;
    }
    if (m_project.GroundAppear.tiles != 0) {
        text += "]}\r\n    texCoord TextureCoordinate { point [";
        for (const CPlDPoint& p : ground.Points) {
            number.Format("%.5f %.5f, ", (p.x - minX) / extent, (p.y - minY) / extent);
            text += number;
        }
    }
    text += "]}\r\n    coordIndex [";
    for (int i = 0; i < ground.Count(); ++i) {
        number.Format("%d ", i);
        text += number;
    }
    text += "-1]\r\n    ccw TRUE solid TRUE convex FALSE}}}\r\n";
    Put(text);
}

void CPlVrmlSceneWriter::WriteLights()
{
    const double s = m_layout.scale;
    const double ex = m_project.GetExtentX() * s;
    const double ey = m_project.GetExtentY() * s;
    const double l = std::max(ex, ey) * 0.25 + m_layout.top;
    m_lightTop = l;
    struct SLight {
        const char* intensity;
        double x, y, z;
        bool ambient;
    };
    const SLight lights[] = {
        {".29", -2.0, l + 1.0, -2.0, true},         {".19", -2.0, l + 1.0, ey + 2.0, true},
        {".24", ex + 2.0, l + 1.0, ey + 2.0, true}, {".26", ex + 2.0, l + 1.0, -2.0, true},
        {".20", ex / 2.0, -1.0, -2.0, false},       {".18", -2.0, -1.0, ey / 2.0, false},
        {".15", ex / 2.0, -1.0, ey + 2.0, false},   {".23", ex + 2.0, -1.0, ey / 2.0, false},
    };
    CPlStringA text;
    for (const SLight& light : lights) {
        text.Format("PointLight {radius 500 intensity %s location %.2f %.2f %.2f%s}\r\n", light.intensity, light.x,
                    light.y, light.z, light.ambient ? " ambientIntensity .16" : "");
        Put(text);
    }
}

void CPlVrmlSceneWriter::WritePrototypes()
{
    const char* ref = m_quotedRef.c_str();
    CPlStringA text;
    for (EPlPartType type : EnumMembers<EPlPartType>()) {
        if (type > EPlPartType::Arrow)
            break;
        const CPlStringA keyword(CPlPart::TypeKeyword(type));
        text.Format("EXTERNPROTO %s [field SFNode appearance] \"%s%s\"\r\n", keyword.c_str(), ref, keyword.c_str());
        Put(text);
    }
    for (const char* format : kFixedPrototypes) {
        text.Format(format, ref);
        Put(text);
    }
    for (int i = 0; i < CPlPart::SubTypeCount(EPlPartType::Door, 0); ++i) {
        text.Format("EXTERNPROTO DoorModel%d [field SFNode appearance] \"%sDoorModel%d\"\r\n", i, ref, i);
        Put(text);
    }
    for (int i = 0; i < CPlPart::SubTypeCount(EPlPartType::Window, 0); ++i) {
        text.Format("EXTERNPROTO WindowSub%d [field SFNode appearance field SFColor colorW] \"%sWindowSub%d\"\r\n", i,
                    ref, i);
        Put(text);
    }
    for (int i = 0; i < CPlPart::HandleTypeCount(EPlPartType::Door, 0); ++i) {
        text.Format("EXTERNPROTO DoorHandleModel%d [] \"%sDoorHandleModel%d\"\r\n", i, ref, i);
        Put(text);
    }
}

void CPlVrmlSceneWriter::DeclareObjectPrototypes(const CPlFloor& floor)
{
    for (const CPlPart& part : floor.Parts)
        if (floor.ViewLayers.IsLayerShownIn3D(part.Layer))
            part.DeclareVrmlPrototypes(m_out, m_libraryRef, m_folder, m_state);
}

// Every wall side facing a room or the outside gets an appearance before it is
// written; renumbered sides move their wall-mounted objects along.
void CPlVrmlSceneWriter::AssignSideAppearances(CPlFloor& floor, CPlFloorPlan& plan)
{
    if (AssignWallSideAppearances(floor, plan))
        floor.RelinkWalls(&plan);
}

void CPlVrmlSceneWriter::WriteFloorContent(CPlFloor& floor, CPlFloorPlan& plan, const SPlWallStacking& stacking,
                                           bool floorAbove)
{
    const double s = m_layout.scale;
    if (m_withWalls) {
        SPlWallVrmlParams params;
        params.stream = m_out;
        params.texturesFolder = m_folder;
        params.scale = s;
        params.millimetre = 0.1 / UnitCentimetres(m_project.UnitIndex);
        params.stacking = stacking;
        params.state = &m_state;
        SPlVrmlFloorContent content;
        content.parts = &floor.Parts;
        content.layers = &floor.ViewLayers;
        content.exteriorAppearance = &floor.WallExtAppear;
        floor.RoomWalls.WriteVrml(params, content, floorAbove);
    }
    plan.WriteVrml(m_out, m_folder, s, floor.FloorThickness * s, floor.RoomWalls, m_state);
    for (const CPlPart& part : floor.Parts)
        if (floor.ViewLayers.IsLayerShownIn3D(part.Layer))
            part.WriteVrml(m_out, m_libraryRef, m_folder, s, floor.RoomWalls, nullptr, m_state);
}

void CPlVrmlSceneWriter::WriteSingleFloor(CPlFloorPlan& plan)
{
    CPlFloor& floor = *m_project.GetCurrentFloor();
    DeclareObjectPrototypes(floor);
    AssignSideAppearances(floor, plan);
    WriteFloorContent(floor, plan, SPlWallStacking(), false);
}

void CPlVrmlSceneWriter::WriteAllFloors()
{
    const int n = m_project.GetFloorCount();
    for (int i = 0; i < n; ++i)
        DeclareObjectPrototypes(*m_project.GetFloor(i));
    for (int i = 0; i < n; ++i) {
        CPlFloor& floor = *m_project.GetFloor(i);
        const double base = m_layout.base[static_cast<size_t>(i)];
        if (base > 0.0) {
            CPlStringA text;
            text.Format("\r\n#next floor\r\nTransform {translation 0 %.3f 0 children [\r\n", base);
            Put(text);
        }
        CPlFloorPlan plan;
        floor.RebuildPlan(plan);
        AssignSideAppearances(floor, plan);
        if (m_withWalls)
            floor.RoomWalls.UpdateJoins();
        SPlWallStacking stacking;
        stacking.upperFloor = i > 0;
        stacking.halfFloorThickness = floor.FloorThickness / 2.0;
        stacking.halfUpperFloorThickness = i + 1 < n ? m_project.GetFloor(i + 1)->FloorThickness / 2.0 : 0.0;
        WriteFloorContent(floor, plan, stacking, i + 1 < n);
        if (base > 0.0)
            Put("]}\r\n");
    }
}

// Closes the stream; false when anything written did not reach the file.
bool CloseChecked(std::FILE* stream)
{
    const bool writeFailed = std::ferror(stream) != 0;
    return std::fclose(stream) == 0 && !writeFailed;
}

}  // namespace

SPlSceneLayout ComputeSceneLayout(const CPlProject& project, int zoomPercent, double avatarCm, int viewerMode)
{
    SPlSceneLayout layout;
    layout.scale = zoomPercent * UnitCentimetres(project.UnitIndex) * 0.0001;
    layout.allFloors = project.Viewpoints.AllFloors && project.GetFloorCount() >= 2;
    layout.avatarHeight = avatarCm * 0.01;
    layout.viewerMode = viewerMode;
    layout.base.push_back(0.0);
    if (!layout.allFloors) {
        layout.top = project.GetCurrentFloor()->MaxHeight() * layout.scale;
        return layout;
    }
    // A floor without walls adds no height of its own to the stack.
    double sum = 0.0;
    const int n = project.GetFloorCount();
    for (int i = 0; i + 1 < n; ++i) {
        sum += std::max(0.0, project.GetFloor(i)->RoomWalls.MaxHeight()) + project.GetFloor(i + 1)->FloorThickness;
        layout.base.push_back(sum * layout.scale);
    }
    layout.top = (project.GetFloor(n - 1)->MaxHeight() + sum) * layout.scale;
    return layout;
}

bool CPlAppCore::ExportVrmlScene(const CPlStringW& path, CPlStringW baseUrl, int viewerMode, bool includeUserViewpoints,
                                 CPlStringW texturesFolder)
{
    EnsureStartViewpoint(nullptr);
    const CPlOptions& options = *CPlOptions::GetInstance();
    const SPlSceneLayout layout =
        ComputeSceneLayout(m_project, options.Opt3DZoom, options.Opt3DAvatarHeight, viewerMode);

    // Written beside the target and renamed when complete, so that a viewer reloading
    // the scene never reads half of it.
    IPlAppHelperCallback& helper = *CurrentAppHelper();
    const CPlStringW partial = path + CPlStringW(u".part");
    std::FILE* stream = helper.OpenFile(partial, true);
    if (!stream)
        return false;
    // The scene goes out in many small pieces.
    std::setvbuf(stream, nullptr, _IOFBF, 1 << 16);

    CPlVrmlSceneWriter writer(stream, m_project, layout, LibraryReference(baseUrl), texturesFolder,
                              options.Opt3DWallsTransp == 0);
    writer.WriteFrame(includeUserViewpoints, options.Opt3DViewRotatedDown);
    if (layout.allFloors) {
        writer.WriteAllFloors();
    } else {
        if (!m_floorPlan) {
            m_floorPlan = std::make_unique<CPlFloorPlan>();
            CurrentFloor().RebuildPlan(*m_floorPlan);
        }
        writer.WriteSingleFloor(*m_floorPlan);
    }
    writer.WriteTrailer();

    if (!CloseChecked(stream) || !helper.MoveFile(partial, path)) {
        helper.DeleteFile(partial);
        return false;
    }
    return true;
}
