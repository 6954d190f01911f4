// The GLSL program into which generated and user shaders are linked. The
// user-declared fields of ComposedShader and Effect nodes become uniforms
// of the same name: set from the field at link time and again whenever the
// field changes (a route or a script), after which the scene redraws.
// Node-valued fields are collected for the renderer, which binds textures.
#pragma once

#include "viewer/engine/render/glsl_program.h"
#include "viewer/engine/x3d/fields/x3d_events.h"

#include <string>
#include <vector>

class TX3DNode;
class TX3DField;
class TX3DNodeList;

class TX3DShaderProgram : public TGLSLProgram {
public:
    TX3DShaderProgram() = default;
    ~TX3DShaderProgram() override;

    // Every user-declared field or event of the node, in declaration order.
    void ConnectNodeFields(TX3DNode& node, bool enableDisable);
    void ConnectNodeFieldsList(const std::vector<TX3DNode*>& nodes, bool enableDisable);
    // Sets the uniform from the field's value, errors forced; a field type
    // without a GLSL counterpart warns and sets nothing.
    void UniformFromField(const std::string& name, const TX3DField& field, bool enableDisable);

    const std::vector<TX3DEvent*>& WatchedEvents() const { return m_watchedEvents; }
    // SFNode and MFNode fields among the declarations (textures for the renderer).
    std::vector<TX3DField*>& TextureFields() { return m_textureFields; }

private:
    void ConnectValueField(TX3DField* field, TX3DEvent* event, bool enableDisable);
    void FieldChanged(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    void StopWatching(TX3DEvent* event);

    std::vector<TX3DEvent*> m_watchedEvents;
    std::vector<TX3DField*> m_textureFields;
};

// A value set every time the renderer draws with the program, not at link time.
class TDynamicUniform {
public:
    virtual ~TDynamicUniform() = default;
    std::string Name;
    // GLSL declaration text, may be empty.
    std::string Declaration;
    // No forced exception: a missing uniform follows the program's action.
    virtual void SetUniform(TGLSLProgram& program) = 0;
};

class TDynamicUniformSingle : public TDynamicUniform {
public:
    float Value = 0;
    void SetUniform(TGLSLProgram& program) override { program.SetUniform(Name, Value); }
};

class TDynamicUniformVec3 : public TDynamicUniform {
public:
    TVector3Single Value{0, 0, 0};
    void SetUniform(TGLSLProgram& program) override { program.SetUniform(Name, Value); }
};
