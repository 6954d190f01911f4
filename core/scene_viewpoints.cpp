// The viewpoints of the VRML scene and the start viewpoint every project gets.

#include <algorithm>
#include <limits>
#include <numbers>

#include "core/application_core.h"
#include "core/vrml_scene.h"
#include "foundation/number_text.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/angles.h"
#include "foundation/axis_rotation.h"
#include "foundation/localize.h"
#include "objects/vrml_writer.h"

namespace {

// The standard views' names are Messages items 50 to 54.
struct SPlStandardView {
    const char16_t* name;
    const char* format;
};

CPlStringA NavigationText(int navigation, int number, const SPlSceneLayout& layout)
{
    CPlStringA text;
    if (navigation == 0)
        text.Format("DEF FLY_NAV%d NavigationInfo { headlight FALSE avatarSize [.05, %.2f, .60]  type [\"FLY\", "
                    "\"ANY\"]}\r\nROUTE USER_VIEW%d.isBound TO FLY_NAV%d.set_bind\r\n",
                    number, layout.avatarHeight, number, number);
    else if (navigation == 1)
        text.Format("DEF WALK_NAV%d NavigationInfo { headlight FALSE avatarSize [.05, %.2f, .60] type [\"WALK\", "
                    "\"ANY\"]}\r\nROUTE USER_VIEW%d.isBound TO WALK_NAV%d.set_bind\r\n",
                    number, layout.avatarHeight, number, number);
    else
        text.Format("DEF EXAM_NAV%d NavigationInfo { headlight FALSE avatarSize [.05, %.2f, .60]  type [\"%s\", "
                    "\"ANY\"]}\r\nROUTE USER_VIEW%d.isBound TO EXAM_NAV%d.set_bind\r\n",
                    number, layout.avatarHeight, layout.viewerMode == 0 ? "ARCHITECTURE" : "EXAMINE", number, number);
    return text;
}

CPlStringA UserViewpointsText(const CPlProject& project, const SPlSceneLayout& layout, bool rotatedDown)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const double s = layout.scale;
    CPlStringA all;
    const std::vector<CPlViewpoint>& list = project.Viewpoints.Viewpoints;
    for (size_t k = 0; k < list.size(); ++k) {
        const CPlViewpoint& vp = list[k];
        const int number = static_cast<int>(k) + 1;
        // Skipped viewpoints keep their numbers, so the viewer's names stay those of the list.
        if (!layout.allFloors && vp.Floor != project.CurrentFloor)
            continue;
        CPlFloor& floor = *project.GetFloor(vp.Floor);
        CPlStringW name = vp.Caption;
        if (name.IsEmpty())
            name = texts.GetText(texts.Explore3DDlgSection, 14, u"Viewpoint") + CPlStringW(u" ") + CPlStringW(number);
        double base = vp.AutomaticHeight ? GetObjectTopAt(vp.Position.x, vp.Position.y, floor) * s : vp.Height * s;
        if (layout.allFloors && vp.Floor >= 0 && vp.Floor < static_cast<int>(layout.base.size()))
            base += layout.base[static_cast<size_t>(vp.Floor)];
        double tilt = 0.0;
        if (vp.NavigationType == 1 && rotatedDown)
            tilt = 10.0;
        if (vp.Pitch != -1.0)
            tilt = vp.Pitch;
        SPlVector3f axis{0.0f, 1.0f, 0.0f};
        float angle = static_cast<float>(-vp.Heading * kDegree);
        if (tilt != 0.0)
            CombineAxisRotations('x', static_cast<float>(-tilt * kDegree), 'y',
                                 static_cast<float>(-vp.Heading * kDegree), axis, angle);
        CPlStringA text;
        text.Format("DEF USER_VIEW%d Viewpoint {description \"%s\" jump FALSE position %.2f %.2f %.2f orientation "
                    "%.3f %.3f %.3f %.3f fieldOfView .9}\r\n",
                    number, VrmlQuotedText(name).c_str(), vp.Position.x * s, base + layout.avatarHeight,
                    vp.Position.y * s, axis.x, axis.y, axis.z, angle);
        all += text;
        all += NavigationText(vp.NavigationType, number, layout);
    }
    return all;
}

CPlStringA StandardViewsText(const CPlProject& project, const SPlSceneLayout& layout)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const double w = project.Width * layout.scale;
    const double h = project.Height * layout.scale;
    const double y = std::max(w, h) / 2.0 + layout.top + 2.0;
    auto name = [&](int item, const char16_t* english) { return VrmlQuotedText(texts.GetMessageText(item, english)); };
    CPlStringA all;
    CPlStringA text;
    text.Format("DEF MV_VIEW2 Viewpoint {description \"%s\" jump FALSE position %.2f %.2f %.2f orientation 1 0 0 -1 "
                "fieldOfView .9}\r\n",
                name(50, u"Front View").c_str(), w / 2.0, y, h + 2.0);
    all += text;
    text.Format("DEF MV_VIEW3 Viewpoint {description \"%s\" jump FALSE position -2 %.2f %.2f orientation .5 1 .5 -1.77 "
                "fieldOfView .9}\r\n",
                name(51, u"Left View").c_str(), y, h / 2.0);
    all += text;
    text.Format("DEF MV_VIEW4 Viewpoint {description \"%s\" jump FALSE position %.2f %.2f -2 orientation 0 1 .5 -3.14 "
                "fieldOfView .9}\r\n",
                name(52, u"Back View").c_str(), w / 2.0, y);
    all += text;
    text.Format("DEF MV_VIEW5 Viewpoint {description \"%s\" jump FALSE position %.2f %.2f %.2f orientation -.5 1 .5 "
                "1.77 fieldOfView .9}\r\n",
                name(53, u"Right View").c_str(), w + 2.0, y, h / 2.0);
    all += text;
    text.Format("DEF MV_VIEW6 Viewpoint {description \"%s\" jump FALSE position %.2f %.2f %.2f orientation 1 0 0 -1.45 "
                "fieldOfView .9}\r\n",
                name(54, u"Center View").c_str(), w / 2.0, y + 2.0, h / 2.0 + 0.4);
    all += text;
    for (int i = 2; i <= 6; ++i) {
        text.Format("DEF FLY_NAV_STD%d NavigationInfo { headlight FALSE avatarSize [.05, %.2f, .60] type [\"%s\", "
                    "\"ANY\"]}\r\nROUTE MV_VIEW%d.isBound TO FLY_NAV_STD%d.set_bind\r\n",
                    i, layout.avatarHeight, layout.viewerMode == 0 ? "ARCHITECTURE" : "FLY", i, i);
        all += text;
    }
    return all;
}

}  // namespace

double GetObjectTopAt(double x, double y, CPlFloor& floor)
{
    // The whole units of the position; one beyond the integer range meets no object.
    constexpr int kOutside = std::numeric_limits<int>::min();
    const int wholeX = IntegerOrDefault(x, kOutside);
    const int wholeY = IntegerOrDefault(y, kOutside);
    if (wholeX == kOutside || wholeY == kOutside)
        return 0.0;
    // Only the first object hit counts, whatever lies under it.
    const CPlPart* part = floor.FindPartAtPoint(wholeX, wholeY, false);
    if (part == nullptr || part->Type == EPlPartType::Door || !part->HasCapability(EPlCapability::In3DScene))
        return 0.0;
    return std::max(0.0, part->PosZ + part->ZHeight);
}

CPlStringA SceneViewpointsText(const CPlProject& project, const SPlSceneLayout& layout, bool includeUserViewpoints,
                               bool rotatedDown)
{
    CPlStringA text;
    if (includeUserViewpoints)
        text += UserViewpointsText(project, layout, rotatedDown);
    if (project.Viewpoints.IncludeStandardViews)
        text += StandardViewsText(project, layout);
    return text;
}

void CPlAppCore::EnsureStartViewpoint(CPlViewpointSet* set)
{
    CPlViewpointSet& viewpoints = set ? *set : m_project.Viewpoints;
    if (!viewpoints.Viewpoints.empty())
        return;
    const CPlStringW name = CPlLocalize::GetInstance()->GetMessageText(49, u"Start");
    viewpoints.Viewpoints.emplace_back(CPlDPoint(m_project.Width / 2.0, m_project.Height / 2.0), 0.0, 0.0, true, true,
                                       0, name);
}
