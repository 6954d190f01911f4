#include "viewer/engine/render/coordinate_renderers.h"

#include "viewer/engine/base/logging.h"

#include "viewer/engine/render/gl_renderer.h"
#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/scene/rendering_camera.h"
#include "viewer/engine/render/shader_generation.h"
#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

TMeshRenderer::TMeshRenderer(TGLRenderer& renderer, TX3DRendererShape& shape)
    : OwnerRenderer(renderer), DrawnShape(shape), DrawnGeometry(shape.Geometry(true)), DrawnState(shape.State(true)),
      Attributes(renderer.Attributes())
{
}

// ---------------------------------------------------------------------------
// TBaseCoordinateRenderer

bool TBaseCoordinateRenderer::ColorArrayInUse() const
{
    return Attributes.DrawMode() == dmComplete && (VertexArrays->HasColors || VertexArrays->HasFixedColor);
}

void TBaseCoordinateRenderer::DrawBegin()
{
    const TGeometryArrays& arrays = *VertexArrays;
    if (!arrays.BackFaceCulling)
        OwnerRenderer.SetCullFace(0);
    else
        OwnerRenderer.SetCullFace(arrays.CounterClockwiseFront ? 1 : 2);
    if (Attributes.DrawMode() == dmComplete)
        OwnerRenderer.ApplySmoothShading(!arrays.FlatShadingRequired);
}

void TBaseCoordinateRenderer::Draw()
{
    DrawBegin();
    try {
        if (!PrepareOnly)
            DrawArrays();
    } catch (...) {
        DrawEnd();
        throw;
    }
    DrawEnd();
}

static GLenum PrimitiveGL(TPrimitiveKind kind)
{
    switch (kind) {
    case pkTriangles: return GL_TRIANGLES;
    case pkQuads: return GL_QUADS;
    case pkTriangleFan: return GL_TRIANGLE_FAN;
    case pkTriangleStrip: return GL_TRIANGLE_STRIP;
    case pkLineStrip: return GL_LINE_STRIP;
    case pkPoints: return GL_POINTS;
    }
    throw EInternalError("PrimitiveGL?");
}

void TBaseCoordinateRenderer::DrawArrays()
{
    TGeometryArrays& arrays = *VertexArrays;
    const GLsizei attributeStride = arrays.AttributeStride;
    OwnerRenderer.PointCoordinateArrays(BufferIds[bkCoordinate], arrays);

    // The attribute buffer is bound for the first array that lies in it
    // (client memory is read with no buffer bound, as for the coordinates).
    bool attributesBound = false;
    const auto bindAttributes = [&] {
        if (!attributesBound && BufferIds[bkAttribute] != 0)
            GLExt.glBindBuffer(GL_ARRAY_BUFFER, BufferIds[bkAttribute]);
        attributesBound = true;
    };
    if (ColorArrayInUse()) {
        if (arrays.HasColors) {
            bindAttributes();
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, attributeStride, arrays.ColorAddress(0));
        } else {
            SetGLColorRGBA(arrays.FixedColor);
        }
    }
    const bool fogCoords = arrays.HasFogCoords && GLFeatures->HasFogCoord && GLExt.glFogCoordPointer;
    if (fogCoords) {
        bindAttributes();
        glEnableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
        GLExt.glFogCoordPointer(GL_FLOAT, attributeStride, arrays.FogCoordAddress(0));
    }
    std::vector<std::int32_t> texCoordUnits;
    const auto units = static_cast<std::int32_t>(arrays.TexCoords.size());
    for (std::int32_t unit = 0; unit < units; ++unit) {
        const TGeometryTexCoord* entry = arrays.TexCoords[static_cast<std::size_t>(unit)].get();
        if (!entry || entry->GenerationKind != tcgExplicit)
            continue;
        if (GLFeatures->MultiTextureEnabled)
            GLExt.glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        else if (unit != 0)
            continue;
        bindAttributes();
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(entry->Dimensions, GL_FLOAT, attributeStride, arrays.TexCoordAddress(unit, 0));
        texCoordUnits.push_back(unit);
    }
    std::vector<std::int32_t> attributeLocations;
    if (!arrays.Attribs.empty())
        if (TGLSLProgram* program = TGLSLProgram::ActiveProgram()) {
            bindAttributes();
            EnableAttributes(*program, attributeLocations);
        }

    const GLenum mode = PrimitiveGL(arrays.PrimitiveKind);
    arrays.NoteRepeatedTriangles();
    const std::vector<TGeometryArrays::TTriangleRun>* unrepeated = nullptr;
    if (!arrays.UnrepeatedInTurnsRuns.empty() && OwnerRenderer.RepeatedTrianglesInvisible())
        unrepeated =
            OwnerRenderer.EarlierTrianglesRepeatsInvisible() ? &arrays.UnrepeatedInTurnsRuns : &arrays.UnrepeatedRuns;
    if (unrepeated && !unrepeated->empty()) {
        if (arrays.Indexed)
            OwnerRenderer.BindIndexBuffer(BufferIds[bkIndex]);
        std::int64_t drawn = 0;
        for (const TGeometryArrays::TTriangleRun& run : *unrepeated) {
            if (arrays.Indexed)
                glDrawElements(mode, run.Count, GL_UNSIGNED_INT, arrays.IndexAddress(run.First));
            else
                glDrawArrays(mode, run.First, run.Count);
            drawn += run.Count;
        }
        OwnerRenderer.RepeatedTrianglesLeftOut(((arrays.Indexed ? arrays.IndexCount : arrays.VertexCount()) - drawn)
                                               / 3);
    } else if (arrays.Indexed) {
        OwnerRenderer.BindIndexBuffer(BufferIds[bkIndex]);
        if (arrays.RunCounts) {
            arrays.ForEachRun([&](std::int32_t first, std::int32_t count) {
                glDrawElements(mode, count, GL_UNSIGNED_INT, arrays.IndexAddress(first));
            });
        } else {
            glDrawElements(mode, arrays.IndexCount, GL_UNSIGNED_INT, arrays.IndexAddress(0));
        }
    } else if (arrays.RunCounts) {
        arrays.ForEachRun([mode](std::int32_t first, std::int32_t count) { glDrawArrays(mode, first, count); });
    } else {
        glDrawArrays(mode, 0, arrays.VertexCount());
    }
    OwnerRenderer.VerticesDrawn(arrays.Indexed ? arrays.IndexCount : arrays.VertexCount(),
                                arrays.PrimitiveKind != pkLineStrip && arrays.PrimitiveKind != pkPoints);

    OwnerRenderer.CoordinateArraysDrawn();
    if (Attributes.DrawMode() == dmComplete)
        glDisableClientState(GL_COLOR_ARRAY);
    if (fogCoords)
        glDisableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
    for (std::int32_t unit : texCoordUnits) {
        if (GLFeatures->MultiTextureEnabled)
            GLExt.glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    for (std::int32_t location : attributeLocations)
        TGLSLProgram::UnbindAttributeArray(location);
}

void TBaseCoordinateRenderer::EnableAttributes(TGLSLProgram& program, std::vector<std::int32_t>& locations)
{
    TGeometryArrays& arrays = *VertexArrays;
    for (const auto& attrib : arrays.Attribs) {
        // Matrices take one location per column.
        std::int32_t columns = 1, components = 1;
        switch (attrib->AType) {
        case avkFloat: components = 1; break;
        case avkVec2: components = 2; break;
        case avkVec3: components = 3; break;
        case avkVec4: components = 4; break;
        case avkMat3: columns = components = 3; break;
        case avkMat4: columns = components = 4; break;
        default: throw EInternalError("Arrays.Attribs[I].AType?");
        }
        try {
            for (std::int32_t column = 0; column < columns; ++column)
                locations.push_back(program.BindAttributeArray(
                    attrib->Name, column, components, GL_FLOAT, false, arrays.AttributeStride,
                    arrays.AttributeSlotAddress(*attrib,
                                                column * components * static_cast<std::int32_t>(sizeof(float)))));
        } catch (const EGLSLAttributeNotFound& e) {
            if (!attrib->Internal)
                OwnerRenderer.WarnOnce(DrawnGeometry, wtMajor, e.what());
        }
    }
}

// ---------------------------------------------------------------------------
// TTextureCoordinateRenderer

namespace {

constexpr GLenum TexGenCoords[4] = {GL_S, GL_T, GL_R, GL_Q};
constexpr TVector4Single AxisPlanes[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

}  // namespace

void TTextureCoordinateRenderer::DrawBegin()
{
    TBaseCoordinateRenderer::DrawBegin();
    const auto units = static_cast<std::int32_t>(VertexArrays->TexCoords.size());
    for (std::int32_t unit = 0; unit < units; ++unit) {
        const TGeometryTexCoord* entry = VertexArrays->TexCoords[static_cast<std::size_t>(unit)].get();
        if (entry && entry->GenerationKind != tcgExplicit)
            EnableTextureGen(unit, *entry);
    }
}

void TTextureCoordinateRenderer::DrawEnd()
{
    const auto units = static_cast<std::int32_t>(VertexArrays->TexCoords.size());
    for (std::int32_t unit = 0; unit < units; ++unit) {
        const TGeometryTexCoord* entry = VertexArrays->TexCoords[static_cast<std::size_t>(unit)].get();
        if (!entry || entry->GenerationKind == tcgExplicit)
            continue;
        OwnerRenderer.ShaderBuilder().StopTexGen(unit);
        if (m_resetTexCoordAfter) {
            if (GLFeatures->MultiTextureEnabled)
                GLExt.glMultiTexCoord4f(GL_TEXTURE0 + static_cast<GLenum>(unit), 0, 0, 0, 1);
            else
                glTexCoord4f(0, 0, 0, 1);
        }
    }
    TBaseCoordinateRenderer::DrawEnd();
}

void TTextureCoordinateRenderer::EnableObjectLinear(std::int32_t unit, int components, const TVector4Single* planes)
{
    for (int i = 0; i < components; ++i)
        GLTexGenv(TexGenCoords[i], GL_OBJECT_PLANE, planes[i]);
    EnablePlanar(unit, components, GL_OBJECT_LINEAR);
}

void TTextureCoordinateRenderer::EnablePlanar(std::int32_t unit, int components, GLint mode)
{
    TShader& shader = OwnerRenderer.ShaderBuilder();
    for (int i = 0; i < components; ++i) {
        glTexGeni(TexGenCoords[i], GL_TEXTURE_GEN_MODE, mode);
        shader.EnableTexGen(unit, mode == GL_EYE_LINEAR ? 0 : 1, i);
    }
}

void TTextureCoordinateRenderer::WorldSpaceTransformation(std::int32_t unit)
{
    // The generated normal or reflection is a direction: only the camera's
    // rotation is undone. Its q stays 1, as the cube-map lookup divides by it.
    if (GLFeatures->MultiTextureEnabled)
        GLExt.glMultiTexCoord4f(GL_TEXTURE0 + static_cast<GLenum>(unit), 0, 0, 0, 1);
    else
        glTexCoord4f(0, 0, 0, 1);
    m_resetTexCoordAfter = true;
    glMatrixMode(GL_TEXTURE);
    OwnerRenderer.PushTexMatrixUnit(unit);
    ActiveRenderingCamera().EnsureInverseViewMatrix();
    TMatrix4Single inverseRotation = ActiveRenderingCamera().InverseViewMatrix();
    inverseRotation[3] = {0, 0, 0, 1};
    GLMultMatrix(inverseRotation);
    glMatrixMode(GL_MODELVIEW);
}

void TTextureCoordinateRenderer::EnableTextureGen(std::int32_t unit, const TGeometryTexCoord& entry)
{
    OwnerRenderer.SelectTextureUnit(unit);
    TShader& shader = OwnerRenderer.ShaderBuilder();
    // generation 1 normal map, 2 reflection map.
    const auto cubeMapGeneration = [&](std::int32_t generation, bool worldSpace, const char* x3dMode) {
        if (GLFeatures->CubeMapSupport != TGLSupportLevel::None) {
            if (worldSpace)
                WorldSpaceTransformation(unit);
            shader.EnableTexGen(unit, generation, worldSpace);
            return;
        }
        OwnerRenderer.WarnOnce(DrawnGeometry, wtMajor,
                               std::string("ARB_texture_cube_map not supported by your OpenGL implementation, cannot "
                                           "generate texture coordinates with mode = \"")
                                   + x3dMode + "\", will do \"COORD\" instead");
        EnableObjectLinear(unit, 3, AxisPlanes);
    };
    switch (entry.GenerationKind) {
    case tcgBounds2D: EnableObjectLinear(unit, 2, entry.BoundsPlanes); break;
    case tcgBounds3D: EnableObjectLinear(unit, 3, entry.BoundsPlanes); break;
    case tcgSphereMap: shader.EnableTexGen(unit, 0, false); break;
    case tcgObjectLinear: EnableObjectLinear(unit, 3, AxisPlanes); break;
    case tcgEyeLinear:
        glPushMatrix();
        glLoadIdentity();
        for (int i = 0; i < 3; ++i)
            GLTexGenv(TexGenCoords[i], GL_EYE_PLANE, AxisPlanes[i]);
        glPopMatrix();
        EnablePlanar(unit, 3, GL_EYE_LINEAR);
        break;
    case tcgCameraSpaceNormal: cubeMapGeneration(1, false, "CAMERASPACENORMAL"); break;
    case tcgWorldSpaceNormal: cubeMapGeneration(1, true, "CAMERASPACENORMAL"); break;
    case tcgCameraSpaceReflection: cubeMapGeneration(2, false, "CAMERASPACEREFLECTIONVECTOR"); break;
    case tcgWorldSpaceReflection: cubeMapGeneration(2, true, "CAMERASPACEREFLECTIONVECTOR"); break;
    case tcgProjection: {
        if (!entry.ProjectorMatrix)
            break;
        TMatrix4Single bias = IdentityMatrix4Single;
        bias[0][0] = bias[1][1] = bias[2][2] = 0.5f;
        bias[3] = {0.5f, 0.5f, 0.5f, 1};
        const TMatrix4Single m = bias * entry.ProjectorMatrix();
        glPushMatrix();
        GLLoadMatrix(ActiveRenderingCamera().ViewMatrix());
        for (int row = 0; row < 4; ++row)
            GLTexGenv(TexGenCoords[row], GL_EYE_PLANE, TVector4Single{m[0][row], m[1][row], m[2][row], m[3][row]});
        glPopMatrix();
        EnablePlanar(unit, 4, GL_EYE_LINEAR);
        break;
    }
    default: throw EInternalError("EnableTextureGen - Gen?");
    }
}

// ---------------------------------------------------------------------------
// TFogCoordinateRenderer

bool TFogCoordinateRenderer::FogCoordsGiven() const
{
    return VertexArrays->HasFogCoords && VertexArrays->FogCoordsGiven && GLFeatures->HasFogCoord;
}

void TFogCoordinateRenderer::DrawBegin()
{
    TTextureCoordinateRenderer::DrawBegin();
    if (!FogCoordsGiven())
        return;
    if (!OwnerRenderer.FogIsVolumetric())
        glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
    glPushAttrib(GL_FOG_BIT);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
    OwnerRenderer.ShaderBuilder().ReplaceFogParameters(sftLinear, sfsFogCoordinate, 1, 0);
}

void TFogCoordinateRenderer::DrawEnd()
{
    if (FogCoordsGiven()) {
        glPopAttrib();
        if (!OwnerRenderer.FogIsVolumetric())
            glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FRAGMENT_DEPTH_EXT);
    }
    TTextureCoordinateRenderer::DrawEnd();
}

// ---------------------------------------------------------------------------
// TMaterialFromColorCoordinateRenderer

void TMaterialFromColorCoordinateRenderer::DrawBegin()
{
    TFogCoordinateRenderer::DrawBegin();
    m_colorDrivesMaterial = ColorArrayInUse() && IsLit;
    if (m_colorDrivesMaterial)
        OwnerRenderer.ShaderBuilder().RequestColorMaterial();
}

void TMaterialFromColorCoordinateRenderer::DrawEnd()
{
    if (m_colorDrivesMaterial) {
        // The colours drawn were copied into the material.
        glDisable(GL_COLOR_MATERIAL);
        OwnerRenderer.ForgetSentMaterial();
    }
    TFogCoordinateRenderer::DrawEnd();
}

// ---------------------------------------------------------------------------
// TShaderCoordinateRenderer

void TShaderCoordinateRenderer::DrawBegin()
{
    TMaterialFromColorCoordinateRenderer::DrawBegin();
    TGLSLProgram* program = nullptr;
    if (Attributes.OverrideProgram) {
        program = Attributes.OverrideProgramAlphaTest && OwnerRenderer.AlphaTestOn()
            ? Attributes.OverrideProgramAlphaTest
            : Attributes.OverrideProgram;
    } else {
        TShader& shader = OwnerRenderer.ShaderBuilder();
        TAbstractShapeNode* shapeNode = DrawnShape.ShapeNode();
        TAppearanceNode* appearance = shapeNode ? shapeNode->GetAppearance() : nullptr;
        if (appearance)
            shader.SetAppearanceEffects(appearance->FdEffects);
        shader.SetGroupEffects(DrawnState->Effects());
        if (OwnerRenderer.ShadersUsed())
            program = ShapeProgram(shader);
    }
    TGLSLProgram::MakeCurrent(program);
    if (program) {
        std::uint32_t units = UnitsBound;
        program->BeforeDrawUniforms(units);
    }
}

TGLSLProgram* TShaderCoordinateRenderer::ShapeProgram(TShader& shader)
{
    TShaderProgramCache::TItem*& item = DrawnShape.PassPrograms[OwnerRenderer.PassIndex() == 1 ? 1 : 0];
    TGLRendererContextCache& cache = OwnerRenderer.ContextCache();
    if (!item || !(item->Hash == shader.FinalHash())) {
        if (item)
            cache.Program_DecReference(item);
        item = cache.Program_IncReference(OwnerRenderer, shader, DrawnShape.DescribeGeometry());
        DrawnShape.ProgramsCache = &cache;
    }
    TX3DShaderProgram* program = item->Program.get();
    if (program) {
        // The per-draw uniforms (fog) are set while the program is current.
        TGLSLProgram::MakeCurrent(program);
        shader.UpdateDrawUniforms(*program);
    }
    return program;
}
