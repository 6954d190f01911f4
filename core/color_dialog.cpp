#include <cmath>

#include "core/application_core.h"
#include "document/color_use.h"
#include "project/floor.h"
#include "project/group_colors.h"
#include "drawing/pic_repos.h"
#include "drawing/texture_colors.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "objects/part_types.h"

namespace {

bool IsHollow(uint32_t colour)
{
    return (colour >> 24) == 0xEF;
}

}  // namespace

bool CPlAppCore::RunColorDialog(const CPlStringW& title, uint32_t* colour, int* fillStyle, int styleMode,
                                int* transparency, CPlStringW* textureFile, uint32_t lineColor,
                                CPlAppearance* appearance, int options)
{
    if (colour == nullptr)
        return false;
    CPlColorDialogParams params;
    params.Color = static_cast<int32_t>(*colour);
    if (fillStyle != nullptr) {
        params.FillStyle = *fillStyle;
        params.OfferStyle = true;
    }
    if (transparency != nullptr) {
        params.Transparency = *transparency;
        params.OfferTransparency = true;
    }
    if (textureFile != nullptr) {
        params.Texture = *textureFile;
        params.OfferTexture = true;
    }
    if (appearance != nullptr) {
        params.Appearance = *appearance;
        params.OfferAppearance = true;
    }
    params.EightStyles = styleMode;
    params.HatchColor = lineColor;
    params.Title = title;
    params.Options = options;
    if (!ShowColorDialog(params))
        return false;
    *colour = static_cast<uint32_t>(params.Color);
    if (fillStyle != nullptr)
        *fillStyle = params.FillStyle;
    if (transparency != nullptr)
        *transparency = params.Transparency;
    if (textureFile != nullptr)
        *textureFile = params.Texture;
    if (appearance != nullptr)
        *appearance = params.Appearance;
    return true;
}

bool CPlAppCore::ShowColorDialog(CPlColorDialogParams& params)
{
    CPlFloor& floor = CurrentFloor();
    for (const CPlPart& part : floor.Parts) {
        if (!part.Present)
            continue;
        AddColorUse(part.LineColor, 0, CPlStringW(), false, true);
        AddAppearanceUse(part.AppearFill, false, true);
        AddColorUse(part.TextColor, 0, CPlStringW(), false, true);
        AddAppearanceUse(*part.AppearFront, false, true);
    }
    if (params.OfferAppearance) {
        if (m_floorPlan) {
            for (const CPlFloorRegion& room : m_floorPlan->rooms)
                AddAppearanceUse(room.floorAppearance, false, true);
        }
        for (const CPlAppearance& wallAppearance : floor.RoomWalls.appearances)
            AddAppearanceUse(wallAppearance, false, true);
    }
    if (CurrentAppHelper()->ChooseColor(params) != 0)
        return false;
    RecordColorChoice(params);
    return true;
}

void CPlAppCore::RecordColorChoice(CPlColorDialogParams& params)
{
    // The project keeps its own copies of the textures it uses.
    if (params.OfferAppearance) {
        if (!params.Appearance.texture.IsEmpty())
            params.Appearance.texture = m_project.ImportFileToTemp(params.Appearance.texture);
        if (!params.Appearance.texture2.IsEmpty())
            params.Appearance.texture2 = m_project.ImportFileToTemp(params.Appearance.texture2);
    } else if (params.OfferTexture && !params.Texture.IsEmpty()) {
        params.Texture = m_project.ImportFileToTemp(params.Texture);
    }
    if (params.OfferAppearance) {
        if (!IsHollow(params.Appearance.color))
            AddAppearanceUse(params.Appearance, true, false);
        return;
    }
    const uint32_t colour = static_cast<uint32_t>(params.Color);
    if (IsHollow(colour))
        return;
    AddColorUse(colour, static_cast<int16_t>(params.OfferTransparency ? params.Transparency : 0),
                params.OfferTexture ? params.Texture : CPlStringW(), true, false);
}

void CPlAppCore::ApplyObjectPicture(CPlPart& part, double width)
{
    const bool full = part.HasCapability(EPlCapability::PictureBearing);
    CPlPicBuf* picture = nullptr;
    if (!part.AppearFill.texture.IsEmpty())
        picture = LoadPicture(part.AppearFill.texture.CStr(), !full, CPlOptions::GetInstance()->AntiAliasing);
    CPlFloor& floor = CurrentFloor();
    IPlAppHelperCallback* helper = CurrentAppHelper();
    auto takePicture = [&part, &picture] {
        part.Picture.Adopt(picture);
        picture = nullptr;
    };
    if (part.Type == EPlPartType::Logo) {
        if (picture == nullptr)
            return;
        if (picture->Width() > 0)
            part.Height = part.Width * picture->Height() / picture->Width();
        takePicture();
        part.InvalidateCache();
        m_selection.Build(floor, m_zoom);
        helper->RedrawPlan();
        return;
    }
    uint32_t average = 0;
    if (!part.AppearFill.texture.IsEmpty() && GetTextureAverageColor(part.AppearFill.texture, average))
        part.AppearFill.color = average;
    if (picture == nullptr)
        return;
    if (width > 0.0) {
        part.Width = width;
        part.InvalidateCache();
    }
    // A picture without a width has no proportions to follow.
    const double aspect = picture->Width() > 0 ? static_cast<double>(picture->Height()) / picture->Width() : 0.0;
    if (part.LibObjID == 93) {
        takePicture();
        if (aspect > 0.0)
            part.ZHeight = std::round(aspect * part.Width * 100.0) / 100.0;
    } else {
        if (aspect > 0.0)
            part.Height = aspect * part.Width;
        part.InvalidateCache();
        if (full)
            takePicture();
    }
    if (picture != nullptr)
        picture->Release();
    m_selection.Build(floor, m_zoom);
    helper->RedrawPlan();
}

void CPlAppCore::ChangeHomeEditColor(const CPlStringW& caption)
{
    const CPlStringW oldTexture = m_editInfoAppearance.texture;
    const int kind = m_editInfoKind;
    const int index = m_editInfoIndex;
    CPlFloor& floor = CurrentFloor();
    int variant = 0;
    int fillStyle = m_editInfoFillStyle;
    uint32_t lineColor = m_editInfoLineColor;
    if (kind == 1 || kind == 2) {
        if (index < 0 || index >= static_cast<int>(floor.Parts.size())) {
            ShowSelectionInfo(0, -1);
            return;
        }
        if (kind == 2)
            lineColor = kPlNoColorValue;
        variant = floor.Parts[index].HasCapability(EPlCapability::PolygonLike) ? 0 : 8;
    } else if (kind == 3) {
        variant = 1;
    }
    uint32_t colour = m_editInfoAppearance.color;
    int transparency = m_editInfoAppearance.transparency;
    CPlStringW texture = m_editInfoAppearance.texture;
    if (!RunColorDialog(caption, &colour, kind == 1 ? &fillStyle : nullptr, 1, &transparency, &texture, lineColor,
                        &m_editInfoAppearance, variant))
        return;
    RecordUndo(true);
    const bool fileChanged = m_editInfoAppearance.texture != oldTexture;
    IPlAppHelperCallback* helper = CurrentAppHelper();
    if (kind == 1) {
        CPlPart& part = floor.Parts[index];
        part.AppearFill = m_editInfoAppearance;
        m_editInfoFillStyle = fillStyle;
        part.FillStyle = fillStyle;
        if (fileChanged && part.HasCapability(EPlCapability::PictureBearing)) {
            CPlPicBuf* picture =
                LoadPicture(m_editInfoAppearance.texture.CStr(), false, CPlOptions::GetInstance()->AntiAliasing);
            if (picture != nullptr) {
                part.Picture.Adopt(picture);
                if (part.KeepsAspectRatio() && picture->Width() > 0)
                    part.Height = static_cast<double>(picture->Height()) * part.Width / picture->Width();
                part.InvalidateCache();
            }
        }
        if (part.Type == EPlPartType::Complex)
            part.PropagateDefaultsToSubParts();
    } else if (kind == 2) {
        floor.Parts[index].AppearFront = m_editInfoAppearance;
    } else if (kind == 3) {
        if (!m_floorPlan || index < 0 || index >= m_floorPlan->GetRoomCount()) {
            ShowSelectionInfo(0, -1);
            return;
        }
        m_floorPlan->rooms[index].floorAppearance = m_editInfoAppearance;
        floor.FloorPlanDef = m_floorPlan->ExportDefinitions();
        if (m_floorPlan->GetRoomCount() == 1)
            floor.FloorAppear = m_editInfoAppearance;
    }
    helper->RedrawPlan();
    helper->UpdateHomeEditPicker(CPlStringW(), CPlStringW());
}

void CPlAppCore::OpenHomeEditProperties()
{
    if (m_editInfoKind == 1 || m_editInfoKind == 2)
        ShowProperties(nullptr);
    else if (m_editInfoKind == 3)
        ShowRoomsInProject(m_editInfoIndex);
}
