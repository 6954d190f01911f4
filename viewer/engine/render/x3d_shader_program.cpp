#include "viewer/engine/render/x3d_shader_program.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/fields/x3d_events_engine.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <algorithm>

namespace {

// The field's value converted to single precision, element by element.
template <class TTarget, class TSource> TTarget ToSingle(const TSource& value)
{
    TTarget result{};
    const auto* from = reinterpret_cast<const double*>(&value);
    auto* to = reinterpret_cast<float*>(&result);
    for (std::size_t i = 0; i < sizeof(TTarget) / sizeof(float); ++i)
        to[i] = static_cast<float>(from[i]);
    return result;
}

template <class TTargetList, class TSourceList> void ToSingleList(const TSourceList& source, TTargetList& target)
{
    using TItem = std::remove_reference_t<decltype(target[0])>;
    target.SetCount(source.Count());
    for (std::int32_t i = 0; i < source.Count(); ++i)
        target[i] = ToSingle<TItem>(source.L()[i]);
}

// Sets the uniform when the field is of class TField; false otherwise.
template <class TField, class TSet> bool SetIf(const TX3DField& field, const TSet& set)
{
    const auto* f = dynamic_cast<const TField*>(&field);
    if (!f)
        return false;
    set(*f);
    return true;
}

}  // namespace

TX3DShaderProgram::~TX3DShaderProgram()
{
    for (TX3DEvent* event : m_watchedEvents)
        event->RemoveHandler(MakeEventReceive<TX3DShaderProgram, &TX3DShaderProgram::FieldChanged>(this));
}

void TX3DShaderProgram::ConnectNodeFields(TX3DNode& node, bool enableDisable)
{
    const TX3DInterfaceDeclarationList* declarations = node.InterfaceDeclarations();
    if (!declarations)
        return;
    for (std::int32_t i = 0; i < declarations->Count(); ++i) {
        TX3DInterfaceDeclaration* declaration = declarations->Items(i);
        TX3DField* field = declaration->Field;
        if (field && (dynamic_cast<TSFNode*>(field) || dynamic_cast<TMFNode*>(field)))
            m_textureFields.push_back(field);
        else if (field || declaration->Event)
            ConnectValueField(field, declaration->Event, enableDisable);
    }
}

void TX3DShaderProgram::ConnectNodeFieldsList(const std::vector<TX3DNode*>& nodes, bool enableDisable)
{
    for (TX3DNode* node : nodes)
        ConnectNodeFields(*node, enableDisable);
}

void TX3DShaderProgram::UniformFromField(const std::string& name, const TX3DField& field, bool enableDisable)
{
    TGLSLProgram* previous = nullptr;
    if (enableDisable) {
        previous = ActiveProgram();
        Enable();
    }
    struct TRestore {
        bool Active;
        TGLSLProgram* Previous;
        ~TRestore()
        {
            if (Active)
                MakeCurrent(Previous);
        }
    } restore{enableDisable, previous};
    (void)restore;

    const auto set = [&](const auto& value) { SetUniform(name, value, true); };
    const bool done = SetIf<TSFBool>(field, [&](const TSFBool& f) { set(f.Value()); })
        || SetIf<TSFLong>(field, [&](const TSFLong& f) { set(f.Value()); })
        || SetIf<TSFVec2f>(field, [&](const TSFVec2f& f) { set(f.Value()); })
        || SetIf<TSFColor>(field,
                           [&](const TSFColor& f) {
                               set(TVector4Single{f.Value()[0], f.Value()[1], f.Value()[2], 1});
                           })
        || SetIf<TSFVec3f>(field, [&](const TSFVec3f& f) { set(f.Value()); })
        || SetIf<TSFVec4f>(field, [&](const TSFVec4f& f) { set(f.Value()); })
        || SetIf<TSFRotation>(field, [&](const TSFRotation& f) { set(TVector4Single(f.Value())); })
        || SetIf<TSFMatrix3f>(field, [&](const TSFMatrix3f& f) { set(f.Value()); })
        || SetIf<TSFMatrix4f>(field, [&](const TSFMatrix4f& f) { set(f.Value()); })
        || SetIf<TSFFloat>(field, [&](const TSFFloat& f) { set(f.Value()); })
        || SetIf<TSFDouble>(field, [&](const TSFDouble& f) { set(static_cast<float>(f.Value())); })
        || SetIf<TSFVec2d>(field, [&](const TSFVec2d& f) { set(ToSingle<TVector2Single>(f.Value())); })
        || SetIf<TSFVec3d>(field, [&](const TSFVec3d& f) { set(ToSingle<TVector3Single>(f.Value())); })
        || SetIf<TSFVec4d>(field, [&](const TSFVec4d& f) { set(ToSingle<TVector4Single>(f.Value())); })
        || SetIf<TSFMatrix3d>(field, [&](const TSFMatrix3d& f) { set(ToSingle<TMatrix3Single>(f.Value())); })
        || SetIf<TSFMatrix4d>(field, [&](const TSFMatrix4d& f) { set(ToSingle<TMatrix4Single>(f.Value())); })
        || SetIf<TMFBool>(field, [&](const TMFBool& f) { set(f.Items()); })
        || SetIf<TMFLong>(field, [&](const TMFLong& f) { set(f.Items()); })
        || SetIf<TMFVec2f>(field, [&](const TMFVec2f& f) { set(f.Items()); })
        || SetIf<TMFColor>(field,
                           [&](const TMFColor& f) {
                               TVector4SingleList colors;
                               colors.SetCount(f.Items().Count());
                               for (std::int32_t i = 0; i < f.Items().Count(); ++i) {
                                   const TVector3Single& c = f.Items().L()[i];
                                   colors[i] = {c[0], c[1], c[2], 1};
                               }
                               set(colors);
                           })
        || SetIf<TMFVec3f>(field, [&](const TMFVec3f& f) { set(f.Items()); })
        || SetIf<TMFVec4f>(field, [&](const TMFVec4f& f) { set(f.Items()); })
        || SetIf<TMFRotation>(field, [&](const TMFRotation& f) { set(f.Items()); })
        || SetIf<TMFMatrix3f>(field, [&](const TMFMatrix3f& f) { set(f.Items()); })
        || SetIf<TMFMatrix4f>(field, [&](const TMFMatrix4f& f) { set(f.Items()); })
        || SetIf<TMFFloat>(field, [&](const TMFFloat& f) { set(f.Items()); })
        || SetIf<TMFDouble>(field,
                            [&](const TMFDouble& f) {
                                TSingleList values;
                                values.SetCount(f.Items().Count());
                                for (std::int32_t i = 0; i < f.Items().Count(); ++i)
                                    values[i] = static_cast<float>(f.Items().L()[i]);
                                set(values);
                            })
        || SetIf<TMFVec2d>(field,
                           [&](const TMFVec2d& f) {
                               TVector2SingleList values;
                               ToSingleList(f.Items(), values);
                               set(values);
                           })
        || SetIf<TMFVec3d>(field,
                           [&](const TMFVec3d& f) {
                               TVector3SingleList values;
                               ToSingleList(f.Items(), values);
                               set(values);
                           })
        || SetIf<TMFVec4d>(field,
                           [&](const TMFVec4d& f) {
                               TVector4SingleList values;
                               ToSingleList(f.Items(), values);
                               set(values);
                           })
        || SetIf<TMFMatrix3d>(field,
                              [&](const TMFMatrix3d& f) {
                                  TMatrix3SingleList values;
                                  ToSingleList(f.Items(), values);
                                  set(values);
                              })
        || SetIf<TMFMatrix4d>(field, [&](const TMFMatrix4d& f) {
                          TMatrix4SingleList values;
                          ToSingleList(f.Items(), values);
                          set(values);
                      });
    if (!done)
        OnWarning(1, "VRML/X3D",
                  "Setting uniform GLSL variable from X3D field type \"" + field.X3DType() + "\" not supported");
}

void TX3DShaderProgram::ConnectValueField(TX3DField* field, TX3DEvent* event, bool enableDisable)
{
    if (field) {
        try {
            UniformFromField(field->Name(), *field, enableDisable);
        } catch (const EGLSLUniformInvalid& e) {
            OnWarning(0, "VRML/X3D", e.Message());
            return;
        }
    }
    TX3DEvent* watched = nullptr;
    if (field && field->Exposed())
        watched = field->EventOut();
    else if (!field && event && event->InEvent())
        watched = event;
    if (!watched)
        return;
    watched->OnReceive().Add(MakeEventReceive<TX3DShaderProgram, &TX3DShaderProgram::FieldChanged>(this));
    m_watchedEvents.push_back(watched);
}

void TX3DShaderProgram::StopWatching(TX3DEvent* event)
{
    event->RemoveHandler(MakeEventReceive<TX3DShaderProgram, &TX3DShaderProgram::FieldChanged>(this));
    m_watchedEvents.erase(std::remove(m_watchedEvents.begin(), m_watchedEvents.end(), event), m_watchedEvents.end());
}

void TX3DShaderProgram::FieldChanged(TX3DEvent* event, const TX3DField& value, const TX3DTime& /*time*/)
{
    const std::string& name = event->ParentExposedField ? event->ParentExposedField->Name() : event->Name();
    try {
        UniformFromField(name, value, true);
    } catch (const EGLSLUniformInvalid& e) {
        OnWarning(0, "VRML/X3D", e.Message());
        StopWatching(event);
        return;
    }
    // Both kinds: the shader may move vertices as well as change colours.
    if (auto* scene = dynamic_cast<TZidariSceneCore*>(event->ParentScene()))
        scene->VisibleChangeHere(vcVisibleGeometry | vcVisibleNonGeometry);
    else if (TX3DEventsEngine* engine = event->ParentScene())
        engine->VisibleChangeHere();
}
