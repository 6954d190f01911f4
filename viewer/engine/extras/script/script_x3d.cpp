#include "viewer/engine/extras/script/script_x3d.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/extras/script/script_arrays.h"
#include "viewer/engine/extras/script/script_images.h"
#include "viewer/engine/extras/script/script_parser.h"
#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_events_engine.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/nodes/x3d_script_nodes.h"
#include "viewer/engine/x3d/fields/x3d_single_fields.h"

#include <memory>
#include <type_traits>

namespace {

// How values of one field class travel to and from their script class.
struct TFieldBinding {
    TX3DFieldClass Field;
    TCasScriptValueClass Value;
    void (*ToScript)(TCasScriptValue& value, const TX3DField& field);
    void (*ToField)(const TCasScriptValue& value, TX3DField& field);
};

// Fields with Value and SetValue: numbers, booleans, strings, vectors,
// matrices and rotations (whose 4-vector is axis and angle).
template <class TField, class TValue> TFieldBinding Plain()
{
    return {&TField::ClassInfo, &TValue::ClassInfo,
            [](TCasScriptValue& value, const TX3DField& field) {
                auto& v = static_cast<TValue&>(value);
                using TScriptType = std::decay_t<decltype(v.Value())>;
                v.SetValue(static_cast<TScriptType>(static_cast<const TField&>(field).Value()));
            },
            [](const TCasScriptValue& value, TX3DField& field) {
                using TFieldType = std::decay_t<decltype(static_cast<TField&>(field).Value())>;
                // An integer gives its low 32 bits.
                static_cast<TField&>(field).SetValue(
                    static_cast<TFieldType>(static_cast<const TValue&>(value).Value()));
            }};
}

// Multiple-valued fields: the whole list.
template <class TField, class TArray> TFieldBinding List()
{
    return {&TField::ClassInfo, &TArray::ClassInfo,
            [](TCasScriptValue& value, const TX3DField& field) {
                static_cast<TArray&>(value).SetValue(static_cast<const TField&>(field).Items());
            },
            [](const TCasScriptValue& value, TX3DField& field) {
                static_cast<TField&>(field).SetItems(static_cast<const TArray&>(value).Value());
            }};
}

// Scripts paint 8-bit images: another pixel class is converted first, so
// its pixels are never read with the wrong layout.
std::unique_ptr<TZidariImage> EightBitCopy(const TZidariImage& image)
{
    if (const auto* floats = dynamic_cast<const TRGBFloatImage*>(&image))
        return floats->ToRGBImage();
    return image.MakeCopy();
}

TFieldBinding Image()
{
    return {&TSFImage::ClassInfo, &TCasScriptImage::ClassInfo,
            [](TCasScriptValue& value, const TX3DField& field) {
                static_cast<TCasScriptImage&>(value).SetValue(
                    EightBitCopy(static_cast<const TSFImage&>(field).Value()));
            },
            [](const TCasScriptValue& value, TX3DField& field) {
                static_cast<TSFImage&>(field).SetValue(static_cast<const TCasScriptImage&>(value).Value().MakeCopy());
            }};
}

// In order: the first entry the field class is (or descends from) decides.
const std::vector<TFieldBinding>& Bindings()
{
    static const std::vector<TFieldBinding> bindings{
        Plain<TSFEnum, TCasScriptInteger>(),          Plain<TSFLong, TCasScriptInteger>(),
        List<TMFLong, TCasScriptLongIntArray>(),      Plain<TSFFloat, TCasScriptFloat>(),
        Plain<TSFDouble, TCasScriptFloat>(),          List<TMFFloat, TCasScriptSingleArray>(),
        List<TMFDouble, TCasScriptDoubleArray>(),     Plain<TSFBool, TCasScriptBoolean>(),
        List<TMFBool, TCasScriptBooleanArray>(),      Plain<TSFString, TCasScriptString>(),
        List<TMFString, TCasScriptStringArray>(),     Plain<TSFVec2f, TCasScriptVec2f>(),
        List<TMFVec2f, TCasScriptVec2fArray>(),       Plain<TSFVec3f, TCasScriptVec3f>(),
        List<TMFVec3f, TCasScriptVec3fArray>(),       Plain<TSFVec4f, TCasScriptVec4f>(),
        List<TMFVec4f, TCasScriptVec4fArray>(),       Plain<TSFVec2d, TCasScriptVec2d>(),
        List<TMFVec2d, TCasScriptVec2dArray>(),       Plain<TSFVec3d, TCasScriptVec3d>(),
        List<TMFVec3d, TCasScriptVec3dArray>(),       Plain<TSFVec4d, TCasScriptVec4d>(),
        List<TMFVec4d, TCasScriptVec4dArray>(),       Plain<TSFRotation, TCasScriptVec4f>(),
        List<TMFRotation, TCasScriptVec4fArray>(),    Plain<TSFMatrix3f, TCasScriptMatrix3f>(),
        List<TMFMatrix3f, TCasScriptMatrix3fArray>(), Plain<TSFMatrix4f, TCasScriptMatrix4f>(),
        List<TMFMatrix4f, TCasScriptMatrix4fArray>(), Plain<TSFMatrix3d, TCasScriptMatrix3d>(),
        List<TMFMatrix3d, TCasScriptMatrix3dArray>(), Plain<TSFMatrix4d, TCasScriptMatrix4d>(),
        List<TMFMatrix4d, TCasScriptMatrix4dArray>(), Image(),
    };
    return bindings;
}

const TFieldBinding* BindingFor(TX3DFieldClass fieldClass)
{
    for (const TFieldBinding& binding : Bindings())
        if (fieldClass->InheritsFrom(binding.Field))
            return &binding;
    return nullptr;
}

TX3DFieldClass FieldClassOf(const TX3DFieldOrEvent& fieldOrEvent)
{
    if (const auto* event = dynamic_cast<const TX3DEvent*>(&fieldOrEvent))
        return event->FieldClass();
    return static_cast<const TX3DField&>(fieldOrEvent).FieldClass();
}

}  // namespace

TCasScriptValue* CreateValueForField(const TX3DFieldOrEvent& fieldOrEvent)
{
    const TX3DFieldClass fieldClass = FieldClassOf(fieldOrEvent);
    TCasScriptValue* value = nullptr;
    if (const TFieldBinding* binding = BindingFor(fieldClass)) {
        value = binding->Value->Create(true);
    } else {
        OnWarning(wtMajor, "VRML/X3D",
                  std::string("Note that RedeveZudaro is not yet suitable to process values of type ")
                      + fieldClass->X3DType);
        value = new TCasScriptFloat(true);
    }
    value->Name = fieldOrEvent.Name();
    return value;
}

void AssignValueFromField(TCasScriptValue& value, const TX3DFieldOrEvent& fieldOrEvent)
{
    if (const auto* field = dynamic_cast<const TX3DField*>(&fieldOrEvent))
        if (const TFieldBinding* binding = BindingFor(field->FieldClass()); binding && value.Class() == binding->Value)
            binding->ToScript(value, *field);
    value.ValueAssigned = false;
}

void SendValueToField(TCasScriptValue& value, TX3DFieldOrEvent& fieldOrEvent, TX3DTime& lastEventTime)
{
    if (!value.ValueAssigned)
        return;
    value.ValueAssigned = false;

    TX3DEvent* event = dynamic_cast<TX3DEvent*>(&fieldOrEvent);
    auto* ownField = event ? nullptr : static_cast<TX3DField*>(&fieldOrEvent);
    if (ownField && ownField->Exposed())
        event = ownField->EventIn();
    const TFieldBinding* binding = BindingFor(event ? event->FieldClass() : ownField->FieldClass());
    // A value of a type scripts cannot handle is never sent.
    if (!binding || value.Class() != binding->Value)
        return;

    if (!event) {
        binding->ToField(value, *ownField);
        return;
    }
    std::unique_ptr<TX3DField> temp(
        event->FieldClass()->CreateUndefined(fieldOrEvent.ParentNode, event->Name(), false));
    binding->ToField(value, *temp);
    TX3DEventsEngine* scene = ParentNodeScene(fieldOrEvent.ParentNode);
    if (!scene)
        return;
    const TX3DTime now = scene->CurrentTime();
    if (X3DTimeIsLater(now, lastEventTime)) {
        lastEventTime = now;
        event->Send(*temp, now);
    } else if (Log()) {
        WritelnLogFormat("VRML Script",
                         "Sending event %s from Script ignored at <= timestamp (%f, while last event was on %f). "
                         "Potential loop avoided",
                         {event->Name(), now.Seconds, lastEventTime.Seconds});
    }
}

void TCasScriptX3DValueList::Add(TX3DFieldOrEvent* fieldOrEvent)
{
    TCasScriptValueList::Add(CreateValueForField(*fieldOrEvent));
    m_fieldsOrEvents.push_back(fieldOrEvent);
    m_lastEventTimes.push_back(EarliestX3DTime);
}

void TCasScriptX3DValueList::BeforeExecute()
{
    if (m_insideAfterExecute)
        return;
    for (std::size_t i = 0; i < Count(); ++i)
        AssignValueFromField(*(*this)[i], *m_fieldsOrEvents[i]);
}

void TCasScriptX3DValueList::AfterExecute()
{
    if (m_insideAfterExecute)
        return;
    m_insideAfterExecute = true;
    try {
        bool someAssigned = true;
        while (someAssigned) {
            someAssigned = false;
            for (std::size_t i = 0; i < Count(); ++i) {
                someAssigned = someAssigned || (*this)[i]->ValueAssigned;
                SendValueToField(*(*this)[i], *m_fieldsOrEvents[i], m_lastEventTimes[i]);
            }
        }
    } catch (...) {
        m_insideAfterExecute = false;
        throw;
    }
    m_insideAfterExecute = false;
}

void TCasScriptX3DValueList::ResetLastEventTimes()
{
    for (TX3DTime& time : m_lastEventTimes)
        time = EarliestX3DTime;
}

namespace {

class TCasScriptX3DProgram final : public IScriptLanguageProgram {
public:
    TCasScriptX3DProgram(TAbstractScriptNode& node, const std::string& text)
    {
        // Declared fields first, then the declared events that send.
        for (std::int32_t i = 0; i < node.Fields().Count(); ++i)
            if (TX3DField* field = node.Fields().Items(i); field->ParentInterfaceDeclaration())
                m_variables.Add(field);
        for (std::int32_t i = 0; i < node.Events().Count(); ++i)
            if (TX3DEvent* event = node.Events().Items(i); event->ParentInterfaceDeclaration() && !event->InEvent())
                m_variables.Add(event);
        m_program.reset(ParseProgram(text, m_variables));
        m_program->Environment->BaseUrl = node.BaseUrl;
    }

    void Run(const std::string& functionName, const TX3DField* value, const TX3DTime& time) override
    {
        std::unique_ptr<TCasScriptValue> received;
        if (value) {
            received.reset(CreateValueForField(*value));
            AssignValueFromField(*received, *value);
        }
        TCasScriptFloat seconds(true, time.Seconds);
        std::vector<TCasScriptValue*> parameters;
        if (received)
            parameters.push_back(received.get());
        parameters.push_back(&seconds);

        m_variables.BeforeExecute();
        try {
            m_program->ExecuteFunction(functionName, parameters, true);
        } catch (const ECasScriptError& e) {
            OnWarning(wtMajor, "VRML/X3D", "Error when executing RedeveZudaro: " + e.Message());
        }
        m_variables.AfterExecute();
    }

    void ClearEventTimes() override { m_variables.ResetLastEventTimes(); }

private:
    TCasScriptX3DValueList m_variables;
    std::unique_ptr<TCasScriptProgram> m_program;
};

}  // namespace

void RegisterCasScriptX3DLanguage()
{
    RegisterScriptLanguage(
        [](TAbstractScriptNode& node, const std::string& text) -> std::unique_ptr<IScriptLanguageProgram> {
            return std::make_unique<TCasScriptX3DProgram>(node, text);
        });
}
