// The lists in which nodes keep their fields and events, the registry that
// maps X3D field type names ("SFVec3f", "MFString") to field classes, and
// the text of a set of change flags.
#pragma once

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/value_lists.h"
#include "viewer/engine/x3d/x3d_events.h"
#include "viewer/engine/x3d/x3d_fields.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TX3DFieldOrEventList : public TZidariObjectList<TX3DFieldOrEvent> {
public:
    explicit TX3DFieldOrEventList(bool ownsItems) : TZidariObjectList<TX3DFieldOrEvent>(ownsItems) {}
};

class TX3DFieldList : public TZidariObjectList<TX3DField> {
public:
    explicit TX3DFieldList(bool ownsItems) : TZidariObjectList<TX3DField>(ownsItems) {}

    // The first field that answers to the name (IsName), -1 when none.
    std::int32_t IndexOfName(std::string_view name) const;
    // "set_<field>" finds the field's in event, "<field>_changed" its out
    // event (both case-sensitive); -1 when there is no such exposed field.
    std::int32_t IndexOfExposedEvent(std::string_view eventName, TX3DEvent*& event) const;
};

class TX3DEventList : public TZidariObjectList<TX3DEvent> {
public:
    explicit TX3DEventList(bool ownsItems) : TZidariObjectList<TX3DEvent>(ownsItems) {}

    std::int32_t IndexOfName(std::string_view name) const;
};

// The field classes by X3D type name, in registration order; the first
// registration of a name wins.
class TX3DFieldsManager {
public:
    void RegisterClass(TX3DFieldClass fieldClass);
    void RegisterClasses(std::initializer_list<TX3DFieldClass> fieldClasses);
    // Exact (case-sensitive) name; null when not registered.
    TX3DFieldClass X3DTypeToClass(std::string_view typeName) const;

private:
    TStringListCaseSens m_classes;
};

// The process-wide registry, made on first use. The field classes of this
// folder, SFNode and MFNode last, are registered when the program starts.
TX3DFieldsManager& FieldsManagerInstance();
// Registers the single- and multiple-value classes and the node-valued
// ones (done once at start).
void InitializeX3DFieldsUnit();
// Frees the registry.
void FinalizeX3DFieldsUnit();

// The display text of a change flag.
const char* X3DChangeFlagText(TX3DChangeFlag flag);
// "[" + the texts of the set flags in bit order joined by "," + "]".
std::string ChangeFlagsToStr(const TX3DChanges& flags);
