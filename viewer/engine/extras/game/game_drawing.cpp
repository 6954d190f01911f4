// The drawing of the creatures, the items lying in the world and the
// player: their debug aids, the captions' font over the OpenGL context's
// life, the player's drawing over the world, and the items' pictures.
#include "viewer/engine/extras/game/game_drawing.h"

#include "viewer/engine/base/gl/builtin_outline_fonts.h"
#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/image_files.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/extras/game/creatures.h"
#include "viewer/engine/extras/game/items.h"
#include "viewer/engine/extras/game/player.h"
#include "viewer/engine/extras/game/walk_attack_creature.h"
#include "viewer/engine/render/renderer_context_cache.h"
#include "viewer/engine/render/simple_drawing.h"
#include "viewer/engine/scene/render_params.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/view/scene_rendering_attributes.h"

#include <cmath>

namespace {

struct TSavedMatrix {
    TSavedMatrix() { glPushMatrix(); }
    ~TSavedMatrix() { glPopMatrix(); }
    TSavedMatrix(const TSavedMatrix&) = delete;
    TSavedMatrix& operator=(const TSavedMatrix&) = delete;
};

TVector3Single GravityUpOf(T3D& object)
{
    T3DWorld* world = object.World();
    return world ? world->GetGravityUp() : TVector3Single{0, 1, 0};
}

// The rotation part of a transform.
TMatrix4Single RotationOf(TMatrix4Single transform)
{
    transform[3] = {0, 0, 0, 1};
    return transform;
}

}  // namespace

bool DebugAidsPass(const TRenderParams& params)
{
    return !params.TransparentPass && params.ShadowReceiversPass;
}

void DrawDebugAids(const TRenderParams& params, const std::function<void()>& draw)
{
    struct TRestore {
        TRestore()
        {
            glPushAttrib(GL_ENABLE_BIT);
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
        }
        ~TRestore()
        {
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
            glPopAttrib();
        }
        TRestore(const TRestore&) = delete;
        TRestore& operator=(const TRestore&) = delete;
    } restore;
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    GLLoadMatrix(params.ModelViewTransform());
    draw();
}

void DrawDebugWireSphere(const TVector3Single& middle, float radius, const TMatrix4Single& rotation)
{
    TSavedMatrix saved;
    glTranslatef(middle[0], middle[1], middle[2]);
    GLMultMatrix(RotationOf(rotation));
    DrawQuadricSphere(radius, 10, 10, false, GLU_NONE, GLU_OUTSIDE, GLU_LINE);
}

// --- the captions' font

TGLOutlineFont* DebugCaptionsFont = nullptr;

namespace {

void TakeDebugCaptionsFont()
{
    if (!DebugCaptionsFont)
        DebugCaptionsFont = &SharedRendererContextCache().OutlineFont_IncReference(OutlineFontSans());
}

void GiveBackDebugCaptionsFont()
{
    if (!DebugCaptionsFont)
        return;
    DebugCaptionsFont = nullptr;
    SharedRendererContextCache().OutlineFont_DecReference(OutlineFontSans());
}

}  // namespace

void AddDebugCaptionsFontEvents()
{
    GLContextOpenEvents().Add(&TakeDebugCaptionsFont);
    GLContextCloseEvents().Add(&GiveBackDebugCaptionsFont);
}

void RemoveDebugCaptionsFontEvents()
{
    GLContextOpenEvents().Remove(&TakeDebugCaptionsFont);
    GLContextCloseEvents().Remove(&GiveBackDebugCaptionsFont);
}

// --- creatures

void TCreature::Render(const TFrustum& frustum, TRenderParams& params)
{
    T3DAlive::Render(frustum, params);
    if ((!RenderDebugCaptions && !RenderDebug3D) || !GetExists() || !DebugAidsPass(params))
        return;
    const TBox3D box = BoundingBox();
    if (!frustum.BoxMayCollide(box))
        return;
    DrawDebugAids(params, [&] {
        if (RenderDebugCaptions)
            DrawDebugCaption(box);
        if (RenderDebug3D) {
            SetGLColorRGBA(DebugBoxColor);
            DrawBoxWireframe(box);
            float radius = 0;
            if (Sphere(radius))
                DrawDebugWireSphere(Middle(), radius, TransformMatrix());
            SetGLColorRGBA(DebugAxisColor);
            DrawAxisCross(Middle(), box.AverageSize(true, 0));
        }
    });
}

void TCreature::DrawDebugCaption(const TBox3D& box)
{
    TGLOutlineFont* font = DebugCaptionsFont;
    if (!font || font->RowHeight <= 0 || box.IsEmpty())
        return;
    const TVector3Single up = Normalized(GravityUpOf(*this));
    const int g = MaxAbsVectorCoord(up);
    // Text runs along the creature's right, rows climb along gravity up.
    TVector3Single right = VectorProduct(Direction(), up);
    if (IsZeroVector(right))
        right = AnyOrthogonalVector(up);
    right = Normalized(right);
    const TVector3Single back = VectorProduct(right, up);
    const float top = up[g] > 0 ? box.Data[1][g] : box.Data[0][g];
    const float lift = (top - Position()[g]) / up[g];
    const float scale = (box.Data[1][g] - box.Data[0][g]) / 8 / font->RowHeight;

    TSavedMatrix saved;
    GLMultMatrix(TransformToCoordsMatrix(Position(), right, up, back));
    glTranslatef(0, lift, 0);
    glScalef(scale, scale, scale);
    SetGLColorRGBA({1, 1, 1, 0});
    const std::vector<std::string> lines = DebugCaption();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        font->Print(*line);
        glTranslatef(0, font->RowHeight, 0);
    }
}

void TWalkAttackCreature::Render(const TFrustum& frustum, TRenderParams& params)
{
    TCreature::Render(frustum, params);
    if (!RenderDebug3D || !GetExists() || !DebugAidsPass(params))
        return;
    if (!HasAlternativeTarget && !HasLastSensedEnemy)
        return;
    const float size = BoundingBox().AverageSize(true, 0);
    DrawDebugAids(params, [&] {
        if (HasAlternativeTarget) {
            SetGLColorRGBA({0, 0, 1, 1});
            DrawAxisCross(AlternativeTarget, size);
        }
        if (HasLastSensedEnemy) {
            SetGLColorRGBA({1, 0, 0, 1});
            DrawAxisCross(LastSensedEnemy, size);
        }
    });
}

// --- items

void TItemOnWorld::Render(const TFrustum& frustum, TRenderParams& params)
{
    T3DOrient::Render(frustum, params);
    if (!RenderDebug3D || !GetExists() || !DebugAidsPass(params) || !m_item || !m_item->Resource)
        return;
    const TBox3D rotated = m_item->Resource->BoundingBoxRotated.Translate(Position());
    if (!frustum.BoxMayCollide(rotated))
        return;
    DrawDebugAids(params, [&] {
        SetGLColorRGBA(DebugBoxColor);
        DrawBoxWireframe(BoundingBox());
        DrawBoxWireframe(rotated);
        SetGLColorRGBA(DebugAxisColor);
        DrawAxisCross(Middle(), rotated.AverageSize(true, 0));
    });
}

TItemResource::~TItemResource() = default;

TZidariImage* TItemResource::Image()
{
    if (!m_image && !m_imageFailed) {
        try {
            m_image = LoadImage(ImageURL);
        } catch (const std::exception& error) {
            // A missing picture leaves the item without one; the game goes on.
            m_imageFailed = true;
            OnWarning(wtMajor, "Item",
                      Format("Cannot load the picture of item \"%s\": %s", {Name(), std::string(error.what())}));
        }
    }
    return m_image.get();
}

TGLImage* TItemResource::GLImage()
{
    if (!m_glImage)
        if (TZidariImage* image = Image())
            m_glImage = std::make_unique<TGLImage>(*image, true);
    return m_glImage.get();
}

void TItemResource::ReleaseCore()
{
    m_glImage.reset();
    m_image.reset();
    m_imageFailed = false;
    T3DResource::ReleaseCore();
}

void TItemResource::GLContextClose()
{
    m_glImage.reset();
    T3DResource::GLContextClose();
}

// --- player

void TPlayerBox::Render(const TFrustum& frustum, TRenderParams& params)
{
    if (!RenderDebug3D || !GetExists() || !DebugAidsPass(params))
        return;
    const TBox3D box = BoundingBox();
    if (!frustum.BoxMayCollide(box))
        return;
    DrawDebugAids(params, [&] {
        SetGLColorRGBA(DebugBoxColor);
        DrawBoxWireframe(box);
    });
}

void TPlayer::Render(const TFrustum& frustum, TRenderParams& params)
{
    if (!RenderOnTop || ActiveRenderingCamera().TargetKind == ctVarianceShadowMap) {
        T3DAliveWithInventory::Render(frustum, params);
        return;
    }
    // The children land in front of the world; what comes after lands behind them.
    struct TFarAfter {
        ~TFarAfter() { SetCurrentDepthRange(TDepthRangeMode::drmFar); }
    } farAfter;
    SetCurrentDepthRange(TDepthRangeMode::drmNear);
    T3DAliveWithInventory::Render(frustum, params);
}
