// Mesh drawers: short-lived objects made for one shape and one draw. They
// set the last per-shape state, point OpenGL at the shape's vertex arrays
// (offsets into buffer objects, or client memory), issue the draw calls
// and restore what they changed. Each class of the chain adds one concern
// to DrawBegin and DrawEnd.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/scene/geometry_arrays.h"

#include <cstdint>
#include <vector>

class TGLRenderer;
class TX3DRendererShape;
class TRenderingAttributes;
class TAbstractGeometryNode;
class TX3DGraphTraverseState;
class TGLSLProgram;
class TShader;

class TMeshRenderer {
public:
    TMeshRenderer(TGLRenderer& renderer, TX3DRendererShape& shape);
    virtual ~TMeshRenderer() = default;
    TMeshRenderer(const TMeshRenderer&) = delete;
    TMeshRenderer& operator=(const TMeshRenderer&) = delete;

    virtual void Draw() = 0;
    // Prepare only: no client state, no draw call.
    bool PrepareOnly = false;

protected:
    TGLRenderer& OwnerRenderer;
    TX3DRendererShape& DrawnShape;
    TAbstractGeometryNode* DrawnGeometry;
    TX3DGraphTraverseState* DrawnState;
    const TRenderingAttributes& Attributes;
};

class TBaseCoordinateRenderer : public TMeshRenderer {
public:
    using TMeshRenderer::TMeshRenderer;

    TGeometryArrays* VertexArrays = nullptr;
    // Coordinate, attribute and index buffers; 0 when drawing from client memory.
    GLuint BufferIds[3] = {0, 0, 0};
    std::uint32_t UnitsBound = 0;
    // Fixed-function lighting is on for this shape.
    bool IsLit = false;

    // DrawBegin, the arrays (unless PrepareOnly), DrawEnd (also when drawing raises).
    void Draw() override;

protected:
    virtual void DrawBegin();
    virtual void DrawEnd() { }
    // Per-vertex or fixed colours apply (complete drawing only).
    bool ColorArrayInUse() const;

private:
    void DrawArrays();
    // The arrays' GLSL attributes of the current program; their locations are added to the list.
    void EnableAttributes(TGLSLProgram& program, std::vector<std::int32_t>& locations);
};

// Texture coordinates that OpenGL generates (bounds planes, sphere, object
// and eye space, cube-map normals and reflections, projection).
class TTextureCoordinateRenderer : public TBaseCoordinateRenderer {
public:
    using TBaseCoordinateRenderer::TBaseCoordinateRenderer;

protected:
    void DrawBegin() override;
    void DrawEnd() override;

private:
    void EnableTextureGen(std::int32_t unit, const TGeometryTexCoord& entry);
    void EnableObjectLinear(std::int32_t unit, int components, const TVector4Single* planes);
    // Eye- or object-linear generation of the first components, in OpenGL and in the shader.
    void EnablePlanar(std::int32_t unit, int components, GLint mode);
    void WorldSpaceTransformation(std::int32_t unit);
    bool m_resetTexCoordAfter = false;
};

// Fog coordinates of a FogCoordinate node are depths that map linearly
// from 0 to 1 onto the fog.
class TFogCoordinateRenderer : public TTextureCoordinateRenderer {
public:
    using TTextureCoordinateRenderer::TTextureCoordinateRenderer;

protected:
    void DrawBegin() override;
    void DrawEnd() override;

private:
    bool FogCoordsGiven() const;
};

// Per-vertex colours of a lit shape drive the material's ambient and diffuse colours.
class TMaterialFromColorCoordinateRenderer : public TFogCoordinateRenderer {
public:
    using TFogCoordinateRenderer::TFogCoordinateRenderer;

protected:
    void DrawBegin() override;
    void DrawEnd() override;

private:
    bool m_colorDrivesMaterial = false;
};

// Makes the shape's program current: the override program of the
// attributes, else the generated one when shaders are used (the linked
// program of the shader's code hash, kept per pass in the shape), else none.
class TShaderCoordinateRenderer : public TMaterialFromColorCoordinateRenderer {
public:
    using TMaterialFromColorCoordinateRenderer::TMaterialFromColorCoordinateRenderer;

protected:
    void DrawBegin() override;

private:
    // Null when linking the shader's code failed.
    TGLSLProgram* ShapeProgram(TShader& shader);
};

// The drawer the renderer makes for every geometry that has an arrays generator.
using TCoordinateRenderer = TShaderCoordinateRenderer;
