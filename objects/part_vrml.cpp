// A placed object in the exported VRML 97 scene: a Transform that places, turns and
// stretches the object's unit-sized model (a library prototype, a prototype file of its
// own, or an extrusion or box written inline), inside an Anchor for a link or a touch
// sensor group for a sound. Doors go to the door writer.

#include <cmath>
#include <initializer_list>
#include <utility>

#include "drawing/draw_helpers.h"
#include "foundation/code_page.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "foundation/polygon.h"
#include "foundation/segments.h"
#include "objects/part.h"
#include "objects/vrml_placement.h"
#include "objects/vrml_writer.h"

namespace {

// Text written before and after the object, and the ROUTE it needs at the end of the
// scene; all empty when the object has neither link nor sound.
struct SPlVrmlWrapper {
    CPlStringA prefix;
    CPlStringA suffix;
    CPlStringA route;
};

SPlVrmlWrapper MakeWrapper(const CPlPart& part, bool member, const CPlStringW& exportFolder, CPlVrmlWriterState& state)
{
    SPlVrmlWrapper wrapper;
    if (!part.FileLink.IsEmpty() && CPlOptions::GetInstance()->Opt3DExportFileLinks) {
        CPlStringW url = part.FileLink;
        if (!IsWebLink(url))
            url = CPlStringW(u"file://") + url;
        // Escaping doubles the backslashes of a Windows path as the viewer expects.
        wrapper.prefix.Format("Anchor { url \"%s\" parameter \"target=_blank\" children\r\n",
                              VrmlQuotedText(url).CStr());
        wrapper.suffix = "}\r\n";
        return wrapper;
    }
    if (part.SoundClip.IsEmpty() || member)
        return wrapper;
    const CPlStringA url = VrmlQuotedText(LinkToUrl(part.SoundClip, exportFolder));
    if (url.IsEmpty())
        return wrapper;
    const int n = state.NextSoundNumber();
    wrapper.prefix.Format("Group { children [\r\n DEF PL_SNDTOUCH_%d TouchSensor {}\r\n Sound { source DEF "
                          "PL_SND_%d AudioClip { url \"%s\"}}\r\n ",
                          n, n, url.CStr());
    wrapper.suffix = "]}\r\n";
    wrapper.route.Format("ROUTE PL_SNDTOUCH_%d.touchTime TO PL_SND_%d.startTime\r\n", n, n);
    return wrapper;
}

void CloseWrapper(std::FILE* stream, const SPlVrmlWrapper& wrapper, CPlVrmlWriterState& state)
{
    PutVrmlText(stream, wrapper.suffix);
    state.AddVrmlRoute(wrapper.route);
}

// At least a thousandth of a scene unit, judged as the writer always has: the
// thousandfold truncated toward zero.
bool LargeEnough(double size)
{
    return std::trunc(size * 1000.0) >= 1.0;
}

bool AllFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Whether every number of the object's own that reaches the scene is finite. A spoilt
// file or import can leave inf or nan in a field; one such number written into the
// scene turns the viewer's whole picture black.
bool HasFiniteFields(const CPlPart& part)
{
    const CPlAppearance& fill = part.AppearFill;
    const CPlAppearance& front = *part.AppearFront;
    if (!AllFinite({part.PosX, part.PosY, part.PosZ, part.Width, part.Height, part.ZHeight, part.Rotation,
                    part.Rotation3D, part.Angle, part.WrlProtoWidth, part.WrlProtoHeight, part.WrlProtoZHeight,
                    fill.tileWidth, fill.tileHeight, front.tileWidth, front.tileHeight}))
        return false;
    for (const CPlDPoint& point : part.Polygon.Points)
        if (!AllFinite({point.x, point.y}))
            return false;
    return true;
}

// The object stays out of the scene rather than spoil it.
void LogLeftOut(const CPlPart& part)
{
    LogPrintf("Export VRML - object \"%s\" left out, a value of it is no finite number\n",
              WideToUtf8(part.Caption).CStr());
}

// The factor that brings an own prototype's natural size along one axis to the unit
// box; a size of 0 stands for the prototype's own size.
double PrototypeScale(double size)
{
    return size == 0.0 ? 1.0 : 1.0 / size;
}

bool IsCurved(const CPlDPolygon& polygon, int i)
{
    return polygon.Flags.size() == polygon.Points.size() && polygon.Flags[i];
}

// The extrusion of the object's outline; empty when fewer than 3 distinct points are
// left or a curve overflows. The stored outline is not touched.
CPlStringA PolygonShapeText(const CPlPart& part, const CPlStringA& appearance)
{
    CPlDPolygon polygon = part.Polygon;
    polygon.RemoveDuplicatePoints();
    const int n = polygon.Count();
    if (n < 3)
        return CPlStringA();
    auto proportional = [&](int i) {
        const CPlDPoint& p = polygon.Points[((i % n) + n) % n];
        return CPlDPoint(p.x * 0.001 * part.Width, p.y * 0.001 * part.Height);
    };
    CPlStringA section;
    CPlStringA first;
    for (int i = 0; i < n; ++i) {
        CPlStringA point;
        point.Format("%.3f %.3f ", polygon.Points[i].x * 0.001, polygon.Points[i].y * 0.001);
        if (i == 0)
            first = point;
        section += point;
        if (!IsCurved(polygon, i))
            continue;
        CPlDPoint c1;
        CPlDPoint c2;
        const CPlDPoint start = proportional(i);
        const CPlDPoint end = proportional(i + 1);
        CurveControlPoints(c1, c2, proportional(i - 1), start, end, proportional(i + 2),
                           IsCurved(polygon, (i + n - 1) % n), IsCurved(polygon, (i + 1) % n));
        for (int k = 1; k <= 9; ++k) {
            CPlDPoint on;
            BezierPoint(on, start, c1, c2, end, static_cast<float>(0.1 * k));
            if (!AllFinite({on.x / part.Width, on.y / part.Height})) {
                LogLeftOut(part);  // a point far out overflows on its curve
                return CPlStringA();
            }
            CPlStringA text;
            text.Format("%.3f %.3f ", on.x / part.Width, on.y / part.Height);
            section += text;
        }
    }
    section += first;
    CPlStringA shape;
    shape.Format("Shape { %s geometry Extrusion { crossSection [%s] convex FALSE ccw %s }}\r\n", appearance.CStr(),
                 section.CStr(), polygon.Orientation == 1 ? "TRUE" : "FALSE");
    return shape;
}

// A unit box whose texture keeps the tiles' proportions on every face; empty when the
// proportions overflow.
CPlStringA TexturedBoxText(const CPlPart& part, const SPlVrmlFactors& factors, bool member,
                           const CPlStringA& appearance)
{
    double a = part.ZHeight / part.Height;
    const double b = part.Height / part.Width;
    // A member's height and depth are thousandths of different sizes of its owner.
    if (member)
        a *= factors.sz / factors.sx;
    if (!AllFinite({a, b}))
        return CPlStringA();
    CPlStringA coordinates;
    coordinates.Format("texCoord TextureCoordinate { point [1 1, 0 1, 0 0, 1 0, 0 %.3f, 1 %.3f, %.3f %.3f, %.3f 0] }",
                       a, a, b, a, b);
    CPlStringA shape;
    shape.Format("Shape { %s geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 0 0 1, 1 0 1, 1 0 0, 0 1 0, "
                 "0 1 1, 1 1 1, 1 1 0 ]} coordIndex [3 2 1 0 -1, 4 5 6 7 -1, 0 1 5 4 -1, 2 3 7 6 -1, 3 0 4 7 -1, "
                 "1 2 6 5 -1] %s %s solid TRUE }}\r\n",
                 appearance.CStr(), coordinates.CStr(),
                 "texCoordIndex [3 0 1 2 -1, 3 0 1 2 -1, 6 4 2 7 -1, 6 4 2 7 -1, 5 4 2 3 -1, 5 4 2 3 -1]");
    return shape;
}

bool IsPictureNumber(int32_t libObjId)
{
    return libObjId == kPlLibUprightPicture || libObjId == kPlLibPicture || libObjId == kPlLibPictureFlat
        || libObjId == kPlLibOverlayPicture;
}

struct SPlVrmlCall {
    std::FILE* stream;
    const CPlStringW& libraryRef;
    const CPlStringW& exportFolder;
    double scale;
    const IPlSnapWalls& walls;
    CPlVrmlWriterState& state;
};

void WritePart(const CPlPart& part, const SPlVrmlCall& call, const SPlVrmlFactors& factors, bool member);

// A complex object's Transform with its members inside, placed in its own frame.
void WriteComplex(const CPlPart& part, const SPlVrmlCall& call, const SPlVrmlFactors& factors, bool member)
{
    if (part.SubParts.empty())
        return;
    SPlVrmlFactors inner;
    inner.sx = inner.sy = part.Width * factors.sx * 0.001;
    inner.sz = part.ZHeight * factors.sz * 0.001;
    if (!AllFinite({part.PosX * factors.sx, part.PosZ * factors.sz, part.PosY * factors.sy, inner.sx, inner.sz})) {
        LogLeftOut(part);
        return;
    }
    const SPlVrmlWrapper wrapper = MakeWrapper(part, member, call.exportFolder, call.state);
    PutVrmlText(call.stream, wrapper.prefix);
    CPlStringA text;
    text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f children [\r\n", part.PosX * factors.sx,
                part.PosZ * factors.sz, part.PosY * factors.sy, -part.Rotation * kPlVrmlDegree);
    PutVrmlText(call.stream, text);
    // The members' coordinates are thousandths of this object's width (both plan axes)
    // and height, in whatever frame this object itself lies.
    for (const CPlPart& sub : part.SubParts)
        WritePart(sub, call, inner, true);
    PutVrmlText(call.stream, "]}\r\n");
    CloseWrapper(call.stream, wrapper, call.state);
}

void WritePart(const CPlPart& part, const SPlVrmlCall& call, const SPlVrmlFactors& factors, bool member)
{
    if (!part.HasCapability(EPlCapability::In3DScene))
        return;
    if (!HasFiniteFields(part)) {
        LogLeftOut(part);
        return;
    }
    if (!(part.Width > 0) || !(part.Height > 0) || !(part.ZHeight > 0))
        return;
    if (part.Type == EPlPartType::Complex) {
        WriteComplex(part, call, factors, member);
        return;
    }

    const bool doorLike = part.HasCapability(EPlCapability::DoorLike);
    SPlVrmlPlacement at;
    at.factors = factors;
    at.x = part.PosX * factors.sx;
    at.y = part.PosY * factors.sy;
    at.z = part.PosZ * factors.sz;
    at.w = part.Width * factors.sx;
    at.d = part.Height * factors.sy;
    at.h = part.ZHeight * factors.sz;
    if (doorLike && part.Type != EPlPartType::Door)
        at.d = kPlVrmlLibraryDoorThickness;
    // Own prototypes are brought from their natural size to the unit box.
    const bool ownPrototype = !part.WrlProto.IsEmpty();
    const double protoX = ownPrototype ? PrototypeScale(part.WrlProtoWidth) : 1.0;
    const double protoY = ownPrototype ? PrototypeScale(part.WrlProtoHeight) : 1.0;
    const double protoZ = ownPrototype ? PrototypeScale(part.WrlProtoZHeight) : 1.0;
    // Finite fields can still overflow on the way (a member far out in a large owner, a
    // prototype size too small to invert).
    if (!AllFinite({at.x, at.y, at.z, at.w, at.d, at.h, protoX, protoY, protoZ})) {
        LogLeftOut(part);
        return;
    }
    if (!LargeEnough(at.w) || !LargeEnough(at.d) || !LargeEnough(at.h))
        return;

    CPlStringA pictureUrl;
    CPlStringA overlayUrl;
    bool picture = false;
    bool overlay = false;
    if (IsPictureNumber(part.LibObjID) && !part.AppearFill.texture.IsEmpty()) {
        CPlAppearance fill = part.AppearFill;
        pictureUrl = VrmlQuotedText(LinkToUrl(fill.GetExportTextureFile(), call.exportFolder));
        picture = true;
    }
    if (part.LibObjID == kPlLibOverlayPicture && !part.OverlayTexture.IsEmpty()) {
        overlayUrl = VrmlQuotedText(LinkToUrl(part.OverlayTexture, call.exportFolder));
        overlay = true;
    }

    CPlStringA appearance;
    if (!picture && (part.WrlProto.IsEmpty() || part.WrlProtoStd)) {
        double tileX = at.w / call.scale;
        double tileY = at.d / call.scale;
        if (part.LibObjID == kPlLibPolygonShape) {
            std::swap(tileX, tileY);
            tileY *= 1.4142;
        }
        appearance = part.VrmlAppearanceText(call.exportFolder, tileX, tileY, call.state);
    }

    if (doorLike) {
        WriteVrmlDoor(part, call.stream, at, appearance, call.scale, call.walls, member, call.exportFolder, call.state);
        return;
    }

    const CPlStringA name = part.VrmlPrototypeName(call.stream, call.libraryRef, call.exportFolder, call.state);
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    ColorToFloats(part.AppearFill.color, red, green, blue);
    CPlStringA shape = name + " {" + appearance + "}";
    const CPlAppearance& fill = part.AppearFill;
    if (part.Type == EPlPartType::Polygon) {
        shape = PolygonShapeText(part, appearance);
        if (shape.IsEmpty())
            return;
    } else if (part.Type == EPlPartType::Rectangle && (part.LibObjID == 0 || part.LibObjID == kPlLibPolygonBox)
               && fill.tiles != 0 && fill.tileWidth > 0) {
        shape = TexturedBoxText(part, factors, member, appearance);
        if (shape.IsEmpty()) {
            LogLeftOut(part);
            return;
        }
    }
    if (protoX != 1.0 || protoY != 1.0 || protoZ != 1.0) {
        CPlStringA inner;
        inner.Format("Transform {scale %.3f %.3f %.3f children %s }", protoX, protoY, protoZ, shape.CStr());
        shape = inner;
    }

    const SPlVrmlWrapper wrapper = MakeWrapper(part, member, call.exportFolder, call.state);
    PutVrmlText(call.stream, wrapper.prefix);
    const double angle = -part.Rotation * kPlVrmlDegree;
    CPlStringA text;
    if (part.Type == EPlPartType::Window && part.LibObjID != kPlLibWindowLike) {
        text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f scale %.3f %.3f %.3f\r\n"
                    " children WindowSub%d {%s colorW %.2f %.2f %.2f}}\r\n",
                    at.x, at.z, at.y, angle, at.w, at.h, at.d, static_cast<int>(part.SubType), appearance.CStr(), red,
                    green, blue);
    } else if (overlay) {
        text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f scale %.3f %.3f %.3f\r\n"
                    "  children Overlay%s {%s urlTexture \"%s\"}}\r\n",
                    at.x, at.z, at.y, angle, at.w, at.h, at.d, name.CStr(), appearance.CStr(), overlayUrl.CStr());
    } else if (picture) {
        text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f scale %.3f %.3f %.3f\r\n"
                    "  children UserPic%s {color %.2f %.2f %.2f urlTexture \"%s\"}}\r\n",
                    at.x, at.z, at.y, angle, at.w, at.h, at.d, name.CStr(), red, green, blue, pictureUrl.CStr());
    } else if (std::fabs(part.Rotation3D) < 1e-7) {
        text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f scale %.3f %.3f %.3f\r\n"
                    " children %s}\r\n",
                    at.x, at.z, at.y, angle, at.w, at.h, at.d, shape.CStr());
    } else {
        text.Format("Transform {translation %.3f %.3f %.3f rotation 0 1 0 %.4f\r\n"
                    " children Transform {rotation 1 0 0 %.4f scale %.3f %.3f %.3f\r\n"
                    "  children %s}}\r\n",
                    at.x, at.z, at.y, angle, part.Rotation3D * kPlVrmlDegree, at.w, at.h, at.d, shape.CStr());
    }
    PutVrmlText(call.stream, text);
    if (part.HasCapability(EPlCapability::DoorOrLibraryWindow) && !member)
        part.WriteVrmlDoorFrame(call.stream, call.scale, call.walls, call.exportFolder, call.state);
    CloseWrapper(call.stream, wrapper, call.state);
}

}  // namespace

void CPlPart::WriteVrml(std::FILE* stream, const CPlStringW& libraryRef, const CPlStringW& exportFolder, double scale,
                        const IPlSnapWalls& walls, const CPlPart* parent, CPlVrmlWriterState& state) const
{
    SPlVrmlFactors factors;
    factors.sx = factors.sy = factors.sz = scale;
    if (parent != nullptr) {
        factors.sx = factors.sy = parent->Width * scale * 0.001;
        factors.sz = parent->ZHeight * scale * 0.001;
    }
    const SPlVrmlCall call{stream, libraryRef, exportFolder, scale, walls, state};
    WritePart(*this, call, factors, parent != nullptr);
}
