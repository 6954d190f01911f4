#include "viewer/engine/render/coordinate_renderers.h"

#include "viewer/engine/render/gl_renderer.h"

TMeshRenderer::TMeshRenderer(TGLRenderer& renderer, TX3DRendererShape& shape)
    : OwnerRenderer(renderer),
      DrawnShape(shape),
      DrawnGeometry(shape.Geometry(true)),
      DrawnState(shape.State(true)),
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
    if (Attributes.DrawMode() == dmComplete) OwnerRenderer.ApplySmoothShading(!arrays.FlatShadingRequired);
}

void TBaseCoordinateRenderer::Draw()
{
    DrawBegin();
    try {
        if (!PrepareOnly) DrawArrays();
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
    if (BufferIds[bkCoordinate] != 0) GLExt.glBindBuffer(GL_ARRAY_BUFFER, BufferIds[bkCoordinate]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, TGeometryArrays::CoordinateStride, arrays.PositionBase());
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, TGeometryArrays::CoordinateStride, arrays.NormalBase());

    if (BufferIds[bkAttribute] != 0) GLExt.glBindBuffer(GL_ARRAY_BUFFER, BufferIds[bkAttribute]);
    if (ColorArrayInUse()) {
        if (arrays.HasColors) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, attributeStride, arrays.ColorAddress(0));
        } else {
            SetGLColorRGBA(arrays.FixedColor);
        }
    }
    const bool fogCoords = arrays.HasFogCoords && GLFeatures->HasFogCoord && GLExt.glFogCoordPointer;
    if (fogCoords) {
        glEnableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
        GLExt.glFogCoordPointer(GL_FLOAT, attributeStride, arrays.FogCoordAddress(0));
    }
    std::vector<std::int32_t> texCoordUnits;
    const auto units = static_cast<std::int32_t>(arrays.TexCoords.size());
    for (std::int32_t unit = 0; unit < units; ++unit) {
        const TGeometryTexCoord* entry = arrays.TexCoords[static_cast<std::size_t>(unit)].get();
        if (!entry || entry->GenerationKind != tcgExplicit) continue;
        if (GLFeatures->MultiTextureEnabled)
            GLExt.glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        else if (unit != 0)
            continue;
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(entry->Dimensions, GL_FLOAT, attributeStride, arrays.TexCoordAddress(unit, 0));
        texCoordUnits.push_back(unit);
    }

    const GLenum mode = PrimitiveGL(arrays.PrimitiveKind);
    if (arrays.Indexed) {
        if (BufferIds[bkIndex] != 0) GLExt.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, BufferIds[bkIndex]);
        if (arrays.RunCounts) {
            std::int32_t index = 0;
            for (std::int32_t run = 0; run < arrays.RunCounts->Count(); ++run) {
                const auto count = static_cast<GLsizei>(arrays.RunCounts->Items(run));
                glDrawElements(mode, count, GL_UNSIGNED_INT, arrays.IndexAddress(index));
                index += count;
            }
        } else {
            glDrawElements(mode, arrays.IndexCount, GL_UNSIGNED_INT, arrays.IndexAddress(0));
        }
    } else if (arrays.RunCounts) {
        GLint first = 0;
        for (std::int32_t run = 0; run < arrays.RunCounts->Count(); ++run) {
            const auto count = static_cast<GLsizei>(arrays.RunCounts->Items(run));
            glDrawArrays(mode, first, count);
            first += count;
        }
    } else {
        glDrawArrays(mode, 0, arrays.VertexCount());
    }

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (Attributes.DrawMode() == dmComplete) glDisableClientState(GL_COLOR_ARRAY);
    if (fogCoords) glDisableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
    for (std::int32_t unit : texCoordUnits) {
        if (GLFeatures->MultiTextureEnabled) GLExt.glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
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
    TBaseCoordinateRenderer::DrawBegin();
    if (!FogCoordsGiven()) return;
    if (!OwnerRenderer.FogIsVolumetric()) glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
    glPushAttrib(GL_FOG_BIT);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
}

void TFogCoordinateRenderer::DrawEnd()
{
    if (FogCoordsGiven()) {
        glPopAttrib();
        if (!OwnerRenderer.FogIsVolumetric()) glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FRAGMENT_DEPTH_EXT);
    }
    TBaseCoordinateRenderer::DrawEnd();
}

// ---------------------------------------------------------------------------
// TMaterialFromColorCoordinateRenderer

void TMaterialFromColorCoordinateRenderer::DrawBegin()
{
    TFogCoordinateRenderer::DrawBegin();
    m_colorDrivesMaterial = ColorArrayInUse() && IsLit;
    if (m_colorDrivesMaterial) glEnable(GL_COLOR_MATERIAL);
}

void TMaterialFromColorCoordinateRenderer::DrawEnd()
{
    if (m_colorDrivesMaterial) glDisable(GL_COLOR_MATERIAL);
    TFogCoordinateRenderer::DrawEnd();
}
