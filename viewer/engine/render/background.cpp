#include "viewer/engine/render/background.h"

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/render/gl_shape.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/nodes/x3d_cad_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_environmental_effects_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int RingSegments = 24;
constexpr float Pi = std::numbers::pi_v<float>;

void WarnBackground(const std::string& message)
{
    OnWarning(wtMajor, "VRML/X3D", "Background node incorrect: " + message);
}

// Appends the caps and rings of the sphere to one per-vertex-coloured IndexedFaceSet.
class TSphereBuilder {
public:
    TSphereBuilder(TCoordinateNode& coord, TColorNode& color, TIndexedFaceSetNode& faces, float radius)
        : m_points(coord.FdPoint->Items()), m_colors(color.FdColor->Items()), m_index(faces.FdCoordIndex->Items()),
          m_radius(radius)
    {
    }

    void AddPoleCap(const TVector3Single& poleColor, const TVector3Single& ringColor, float ringAngle, float poleAngle)
    {
        const std::int32_t pole =
            AddPoint(poleAngle == 0 ? TVector3Single{0, m_radius, 0} : TVector3Single{0, -m_radius, 0}, poleColor);
        const std::int32_t ring = AddRingPoints(ringColor, ringAngle);
        for (std::int32_t k = 0; k < RingSegments; ++k)
            AddFace({pole, ring + k, ring + (k + 1) % RingSegments});
    }

    void AddRing(const TVector3Single& color, float angle)
    {
        const std::int32_t previous = m_points.Count() - RingSegments;
        const std::int32_t ring = AddRingPoints(color, angle);
        for (std::int32_t k = 0; k < RingSegments; ++k) {
            const std::int32_t next = (k + 1) % RingSegments;
            AddFace({ring + k, ring + next, previous + next, previous + k});
        }
    }

    void CloseWithPole(const TVector3Single& color)
    {
        const std::int32_t previous = m_points.Count() - RingSegments;
        const std::int32_t pole = AddPoint({0, -m_radius, 0}, color);
        for (std::int32_t k = 0; k < RingSegments; ++k)
            AddFace({pole, previous + (k + 1) % RingSegments, previous + k});
    }

private:
    std::int32_t AddPoint(const TVector3Single& point, const TVector3Single& color)
    {
        m_points.Add(point);
        m_colors.Add(color);
        return m_points.Count() - 1;
    }
    std::int32_t AddRingPoints(const TVector3Single& color, float angle)
    {
        const std::int32_t first = m_points.Count();
        const float ringRadius = m_radius * std::sin(angle), y = m_radius * std::cos(angle);
        for (std::int32_t k = 0; k < RingSegments; ++k) {
            const float a = 2 * Pi * static_cast<float>(k) / RingSegments;
            AddPoint({std::cos(a) * ringRadius, y, std::sin(a) * ringRadius}, color);
        }
        return first;
    }
    void AddFace(std::initializer_list<std::int32_t> corners)
    {
        for (std::int32_t corner : corners)
            m_index.Add(corner);
        m_index.Add(-1);
    }

    TVector3SingleList& m_points;
    TVector3SingleList& m_colors;
    TLongIntList& m_index;
    float m_radius;
};

// Corners of each cube side in QuadSet order, sides in TBackgroundSide order.
constexpr float SideCorners[BackgroundSidesCount][4][3] = {
    {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},  // back
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},  // bottom
    {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},  // front
    {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}},  // left
    {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},  // right
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},  // top
};

}  // namespace

// ---------------------------------------------------------------------------
// The private scene: its own renderer, shapes drawn with depth testing off.

class TBackground::TScene : public TZidariSceneCore {
public:
    class TShapeOfScene : public TGLShape {
    public:
        TShapeOfScene(TZidariSceneCore* scene, TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                      const TTraverseParentInfo* parentInfo, TGLRenderer& renderer)
            : TGLShape(scene, geometry, state, parentInfo), m_renderer(renderer)
        {
        }
        TGLRenderer& OwnerRenderer() override { return m_renderer; }
        void RequestPrepare() override { }

    private:
        TGLRenderer& m_renderer;
    };

    TScene() : TZidariSceneCore(nullptr), Renderer(&TRenderingAttributes::Create, &ContextCache)
    {
        Renderer.Attributes().DepthTestEnabled = false;
    }
    ~TScene() override
    {
        Renderer.UnprepareAll();
        LoadRootNode(nullptr, true);
    }

    TShape* MakeShape(TAbstractGeometryNode* geometry, TX3DGraphTraverseState* state,
                      const TTraverseParentInfo* parentInfo) override
    {
        return new TShapeOfScene(this, geometry, state, parentInfo, Renderer);
    }

    using TZidariSceneCore::Render;
    void Render(const TMatrix4Single& viewMatrix, bool blendedPass)
    {
        glMatrixMode(GL_MODELVIEW);
        GLLoadMatrix(viewMatrix);
        TShapeList list(ShapeTree(), true, true, false);
        Renderer.BeginPass(nullptr, nullptr, 0);
        for (std::int32_t i = 0; i < list.Count(); ++i) {
            auto& shape = static_cast<TShapeOfScene&>(*list.GetItem(i));
            shape.PrepareResources(false);
            if (shape.BlendingNeeded != blendedPass)
                continue;
            Renderer.DrawShape(shape, nullptr);
        }
        Renderer.EndPass();
    }

    TGLRendererContextCache ContextCache;
    TGLRenderer Renderer;
};

TBackground::TBackground() : m_scene(std::make_unique<TScene>()) { }

TBackground::~TBackground() = default;

float TBackground::SkySphereRadiusFor(float projectionNear, float projectionFar, float suggestedRadius)
{
    const float m = projectionNear * 2 * 0.8660254037844386f;
    const float low = m + 0.1f * (projectionFar - m);
    const float high = m + 0.9f * (projectionFar - m);
    if (low <= suggestedRadius && suggestedRadius <= high)
        return suggestedRadius;
    return (m + projectionFar) / 2;
}

void TBackground::BuildFromNode(TAbstractBackgroundNode& node, float sphereRadius)
{
    const std::string& baseUrl = node.BaseUrl;
    auto* root = new TX3DRootNode("", baseUrl);
    m_transform = new TMatrixTransformNode("", baseUrl);
    m_transform->FdMatrix->SetValue(node.RotationOnlyTransform());
    root->FdChildren->Add(m_transform);

    TCoordinateNode* coord = nullptr;
    TColorNode* color = nullptr;
    TIndexedFaceSetNode* faces = nullptr;
    std::unique_ptr<TSphereBuilder> sphere;
    const auto ensureColorShape = [&]() -> TSphereBuilder& {
        if (!sphere) {
            auto* shape = new TShapeNode("", baseUrl);
            faces = new TIndexedFaceSetNode("", baseUrl);
            faces->FdSolid->SetValue(false);
            coord = new TCoordinateNode("", baseUrl);
            color = new TColorNode("", baseUrl);
            faces->FdCoord->SetValue(coord);
            faces->FdColor->SetValue(color);
            shape->FdGeometry->SetValue(faces);
            m_transform->FdChildren->Add(shape);
            sphere = std::make_unique<TSphereBuilder>(*coord, *color, *faces, sphereRadius);
        }
        return *sphere;
    };

    // Sky, from the zenith down.
    const TMFFloat& skyAngle = *node.FdSkyAngle;
    const TMFColor& skyColor = *node.FdSkyColor;
    const TMFFloat& groundAngle = *node.FdGroundAngle;
    const TMFColor& groundColor = *node.FdGroundColor;
    const float groundTop = groundAngle.Count() > 0 ? Pi - groundAngle.Item(groundAngle.Count() - 1) : Pi + 1;
    std::int32_t c = skyColor.Count(), a = skyAngle.Count();
    m_clearColor = {0, 0, 0, 0};
    if (c == 0) {
        WarnBackground("Sky must have at least one color");
    } else {
        if (a + 1 != c) {
            WarnBackground("Sky must have exactly one more Color than Angles");
            if (c < a + 1)
                a = c - 1;
            else
                c = a + 1;
        }
        const TVector3Single& first = skyColor.Item(0);
        m_clearColor = {first[0], first[1], first[2], 1};
        if (c >= 2) {
            TSphereBuilder& builder = ensureColorShape();
            builder.AddPoleCap(skyColor.Item(0), skyColor.Item(1), skyAngle.Item(0), 0);
            for (std::int32_t j = 1; j <= a - 1; ++j) {
                if (skyAngle.Item(j - 1) > groundTop)
                    break;
                builder.AddRing(skyColor.Item(j + 1), skyAngle.Item(j));
            }
            if (!(skyAngle.Item(a - 1) > groundTop))
                builder.CloseWithPole(skyColor.Item(c - 1));
        }
    }

    // Ground, from the nadir up; open at its top ring.
    a = groundAngle.Count();
    c = groundColor.Count();
    if (a > 0) {
        if (a + 1 != c) {
            WarnBackground("Ground must have exactly one more Color than Angles");
            if (c < a + 1)
                a = c - 1;
            else
                c = a + 1;
        }
        if (c >= 2) {
            TSphereBuilder& builder = ensureColorShape();
            builder.AddPoleCap(groundColor.Item(0), groundColor.Item(1), Pi - groundAngle.Item(0), Pi);
            for (std::int32_t i = 1; i <= a - 1; ++i)
                builder.AddRing(groundColor.Item(i + 1), Pi - groundAngle.Item(i));
        }
    }

    // Sides.
    const float half = sphereRadius * 1.1547005383792515f / 2;
    for (int side = 0; side < BackgroundSidesCount; ++side) {
        TAbstractTextureNode* texture = node.Texture(side);
        if (!texture)
            continue;
        if (auto* texture2D = dynamic_cast<TAbstractTexture2DNode*>(texture)) {
            // A face whose picture cannot be read (its loading warned) is left
            // out, so that the sky and ground show through it, not a white face.
            if (!texture2D->IsTextureImage() && !texture2D->IsTextureVideo() && !texture2D->TextureComposite()) {
                TX3DNode::FreeWhenUnreferenced(texture);
                continue;
            }
            texture2D->SetRepeatS(false);
            texture2D->SetRepeatT(false);
        }
        auto* shape = new TShapeNode("", baseUrl);
        auto* quads = new TQuadSetNode("", baseUrl);
        auto* quadCoord = new TCoordinateNode("", baseUrl);
        for (const auto& corner : SideCorners[side])
            quadCoord->FdPoint->Items().Add({corner[0] * half, corner[1] * half, corner[2] * half});
        auto* texCoord = new TTextureCoordinateNode("", baseUrl);
        for (const TVector2Single& point :
             {TVector2Single{0, 0}, TVector2Single{1, 0}, TVector2Single{1, 1}, TVector2Single{0, 1}})
            texCoord->FdPoint->Items().Add(point);
        quads->FdCoord->SetValue(quadCoord);
        quads->FdTexCoord->SetValue(texCoord);
        auto* appearance = new TAppearanceNode("", baseUrl);
        appearance->FdTexture->SetValue(texture);
        appearance->FdShaders->AssignValue(*node.FdShaders);
        appearance->FdEffects->AssignValue(*node.FdEffects);
        shape->FdAppearance->SetValue(appearance);
        shape->FdGeometry->SetValue(quads);
        m_transform->FdChildren->Add(shape);
    }

    m_scene->LoadRootNode(root, true, true);
}

void TBackground::SetRotationMatrix(const TMatrix4Single& matrix)
{
    if (m_transform)
        m_transform->FdMatrix->Send(matrix);
}

void TBackground::Render(bool wireframe, const TMatrix4Single& viewMatrix)
{
    ClearBuffers(cbClearColor, m_clearColor);
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    m_scene->Render(viewMatrix, false);
    m_scene->Render(viewMatrix, true);
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void TBackground::FreeResources()
{
    m_scene->Renderer.UnprepareAll();
    TShapeList list(m_scene->ShapeTree(), false, true, false);
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        auto& shape = static_cast<TGLShape&>(*list.GetItem(i));
        shape.RendererPrepared = false;
        if (auto* texture = dynamic_cast<TAbstractTexture2DNode*>(shape.State(true)->GetTexture()))
            texture->SetIsTextureLoaded(false);
    }
}
