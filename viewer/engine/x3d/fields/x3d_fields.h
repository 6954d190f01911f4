// What every X3D/VRML field and event has in common: names (with other names
// per file version and IS clauses), the exposed flag with its two events,
// the change flags the scene acts on, and the protocol of parsing, writing,
// comparing, assigning and interpolating values. Also the bases of the
// single- and multiple-value field classes and the reading context.
#pragma once

#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/x3d/fields/x3d_events_engine.h"
#include "viewer/engine/x3d/x3d_file_items.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/fields/x3d_time.h"
#include "viewer/engine/x3d/x3d_writer.h"

#include <pugixml.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

// ---------------------------------------------------------------------------
// Change flags: what the scene updates when a field's value changes.

enum TX3DChangeFlag : std::uint8_t {
    chRedrawGeometry,
    chRedrawAppearance,
    chCamera,
    chRedrawOnly,
    chTransform,
    chCoordPoints,
    chOldStateNode,
    chOldStateNodeShape,
    chMaterialNode,
    chTransparencyValue,
    chLightParameters,
    chLightPlacement,
    chShadowVolumeLight,
    chSwitchChoice,
    chColorValues,
    chTexCoords,
    chTexTransform,
    chGeometryNode,
    chSensorRegion,
    chTimeControls,
    chViewpointPose,
    chViewpointLens,
    chTextureSource,
    chTextureParameters,
    chTexturePropertiesValues,
    chShadowCasterFlag,
    chGeneratedTexture,
    chFontStyleValues,
    chHeadLightSwitch,
    chClipPlaneValues,
    chDragSensorSwitch,
    chNavigationValues,
    chScreenEffectSwitch,
    chBackgroundValues,
    chSceneStructure,
    chShadowMapSetup
};
inline constexpr int X3DChangeFlagCount = 36;

class TX3DChanges {
public:
    constexpr TX3DChanges() = default;
    constexpr TX3DChanges(std::initializer_list<TX3DChangeFlag> flags)
    {
        for (TX3DChangeFlag f : flags)
            Include(f);
    }
    constexpr bool Contains(TX3DChangeFlag f) const { return (m_bits >> f) & 1u; }
    constexpr void Include(TX3DChangeFlag f) { m_bits |= std::uint64_t(1) << f; }
    constexpr void Exclude(TX3DChangeFlag f) { m_bits &= ~(std::uint64_t(1) << f); }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr TX3DChanges operator+(const TX3DChanges& o) const
    {
        TX3DChanges r;
        r.m_bits = m_bits | o.m_bits;
        return r;
    }
    constexpr bool operator==(const TX3DChanges& o) const { return m_bits == o.m_bits; }

private:
    std::uint64_t m_bits = 0;
};
// What a change of a geometry node's field asks of the scene.
inline constexpr TX3DChanges GeometryFlags{chGeometryNode};

// ---------------------------------------------------------------------------
// Exceptions

// "Cannot assign VRML/X3D field %s (%s) from %s (%s)".
ZIDARI_EXCEPTION_CLASS(EX3DFieldAssignInvalidClass, EX3DError);
// "Different length of multiple-value fields ...".
ZIDARI_EXCEPTION_CLASS(EX3DMultFieldDifferentCount, EX3DError);
// A checked conversion to a class the object is not of.
ZIDARI_EXCEPTION_CLASS(EInvalidCast, Exception);

// ---------------------------------------------------------------------------
// Field classes. A field class is a descriptor: its X3D type name, its parent
// class, and the two operations that make a field or an event of it. Each
// field class has one (ClassInfo); the registry maps type names to them.

class TX3DField;
class TX3DEvent;
class TX3DEventReceiveList;
struct TX3DFieldRow;
class TX3DReader;
class TX3DNode;
class TX3DNodeList;

// How a field object of a class is made in memory given to it: a node keeps
// the fields of its class tables in one block rather than one allocation each.
struct TX3DFieldPlacement {
    TX3DField* (*Construct)(void* place, TX3DFileItem* parentNode, const std::string& name, bool exposed) = nullptr;
    std::uint32_t Size = 0;
    std::uint32_t Align = 0;
};

struct TX3DFieldClassInfo {
    const char* X3DType;
    const char* ClassName;
    const TX3DFieldClassInfo* Parent;
    // Null for the abstract classes.
    TX3DField* (*CreateUndefinedProc)(TX3DFileItem* parentNode, const std::string& name, bool exposed);
    // Made in the memory given (sizeof(TX3DEvent) bytes, aligned as a
    // TX3DEvent) when there is one, else on the heap.
    TX3DEvent* (*CreateEventProc)(const TX3DFieldClassInfo& fieldClass, TX3DFileItem* parentNode,
                                  const std::string& name, bool inEvent, void* place);
    // The class whose values the exposed events carry; null for this class.
    const TX3DFieldClassInfo* ExposedEventsClass;
    // Empty (no Construct) for the abstract classes and for those made only on the heap.
    TX3DFieldPlacement Placement{};

    // A new field of the type's zero value without a default; the caller owns
    // it. EInternalError for an abstract class.
    TX3DField* CreateUndefined(TX3DFileItem* parentNode, const std::string& name, bool exposed) const;
    // A new event carrying values of this class; the caller owns it (and
    // destroys it in place when it gave the memory).
    TX3DEvent* CreateEvent(TX3DFileItem* parentNode, const std::string& name, bool inEvent,
                           void* place = nullptr) const;
    const TX3DFieldClassInfo* ExposedEventsFieldClass() const { return ExposedEventsClass ? ExposedEventsClass : this; }
    // This class or a descendant of the other.
    bool InheritsFrom(const TX3DFieldClassInfo* other) const;
    // The row of a field or event of this class made outside any class
    // table: no name, flags nor default. Made on first need, on any thread.
    const TX3DFieldRow& PlainRow() const
    {
        const TX3DFieldRow* row = PlainRowMade.load(std::memory_order_acquire);
        return row ? *row : MakePlainRow();
    }

    // Set once by PlainRow; a member of the aggregate, so that the
    // descriptors stay constant-initialised.
    mutable std::atomic<const TX3DFieldRow*> PlainRowMade{nullptr};

private:
    const TX3DFieldRow& MakePlainRow() const;
};
using TX3DFieldClass = const TX3DFieldClassInfo*;

// The plain event of a field class (fields whose values have no typed event).
TX3DEvent* CreatePlainX3DEvent(const TX3DFieldClassInfo& fieldClass, TX3DFileItem* parentNode, const std::string& name,
                               bool inEvent, void* place);

// ---------------------------------------------------------------------------
// Handlers of events

// A receive handler: code and object. Value belongs to the sender and is
// valid only during the call.
struct TX3DEventReceive {
    using TCode = void (*)(void* data, TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    TCode Code = nullptr;
    void* Data = nullptr;

    bool operator==(const TX3DEventReceive& o) const { return Code == o.Code && Data == o.Data; }
    void operator()(TX3DEvent* event, const TX3DField& value, const TX3DTime& time) const
    {
        Code(Data, event, value, time);
    }
};

// The handler that calls Method of the object.
template <class TClass, void (TClass::*Method)(TX3DEvent* event, const TX3DField& value, const TX3DTime& time)>
TX3DEventReceive MakeEventReceive(TClass* object)
{
    TX3DEventReceive r;
    r.Code = [](void* data, TX3DEvent* event, const TX3DField& value, const TX3DTime& time) {
        (static_cast<TClass*>(data)->*Method)(event, value, time);
    };
    r.Data = object;
    return r;
}

// The placement of a concrete field class (which has a static PlaceUndefined).
template <class TField> constexpr TX3DFieldPlacement X3DFieldPlacementOf()
{
    return {&TField::PlaceUndefined, sizeof(TField), alignof(TField)};
}

// ---------------------------------------------------------------------------
// Fields and events

// The source as the class T of the object (self) when it is of the object's
// very class, as a field is assigned and compared from its own kind nearly
// always; else the general cast. A node's fields are made by assignment from
// their class table's defaults, where the general cast would be a tenth of
// the work.
template <class T> const T* X3DCastLike(const T& self, const TPersistent& source)
{
    if (typeid(source) == typeid(self))
        return static_cast<const T*>(&source);
    return dynamic_cast<const T*>(&source);
}

struct TX3DAllowedNodes;

// What the fields of one class table row have in common, kept once for all
// of them rather than in each of the thousands of fields a read scene makes
// of a row: name, class, change flags, default and the node types accepted.
// An event has one of its name and the class of the values it carries.
// Rows of class tables and plain rows last as long as the process; a field
// or event whose part differs from every lasting row (a name, flags or
// default of its own) keeps its own row in its extras.
struct TX3DFieldRow {
    // Never null.
    const std::string* Name = nullptr;
    TX3DFieldClass Class = nullptr;
    // What the scene updates when the value changes.
    TX3DChanges ChangeFlags{};
    // A field of the class whose value is the default; null when no default
    // is remembered.
    const TX3DField* Default = nullptr;
    // Node-valued fields: the node types accepted; null for any node.
    const TX3DAllowedNodes* AllowedNodes = nullptr;
};

// What few fields and events of a read scene have, gathered in one object
// made on first need: nearly every field shares the lasting row of its class
// table and has nothing of this, and a scene has millions of fields.
struct TX3DFieldOrEventExtras {
    static constexpr std::size_t AlternativeNameCount = 4;

    TX3DFieldOrEventExtras();
    ~TX3DFieldOrEventExtras();
    TX3DFieldOrEventExtras(const TX3DFieldOrEventExtras&) = delete;
    TX3DFieldOrEventExtras& operator=(const TX3DFieldOrEventExtras&) = delete;

    // Nothing is kept: the object can go.
    bool Unused(const TX3DFieldRow* row) const;

    // The names in files of each major version, empty where the usual name serves.
    std::array<std::string, AlternativeNameCount> AlternativeNames;
    TX3DFileItem* ParentInterfaceDeclaration = nullptr;
    // The row when no lasting one serves; the name and default it refers to
    // when they are no lasting ones either.
    TX3DFieldRow OwnRow;
    std::string OwnName;
    std::unique_ptr<TX3DField> OwnDefault;
    std::unique_ptr<TX3DAllowedNodes> OwnAllowedNodes;
    TZidariStringList IsClauseNames;
    // A field's exposed events once made: [0] out, [1] in.
    TX3DEvent* ExposedEvents[2] = {nullptr, nullptr};
    // An event's reusable value field, and the removals waiting for its sends to end.
    std::unique_ptr<TX3DField> Temp;
    std::unique_ptr<TX3DEventReceiveList> DeferredRemovals;
    // The default of an SFNode or MFNode, when it holds a node: the field
    // keeps the references to them.
    TX3DNode* DefaultNode = nullptr;
    std::unique_ptr<TX3DNodeList> DefaultNodes;
};

class TX3DFieldOrEvent : public TX3DFileItem {
public:
    static constexpr std::size_t AlternativeNameCount = TX3DFieldOrEventExtras::AlternativeNameCount;

    // The row is the plain row of the item's class.
    TX3DFieldOrEvent(TX3DFileItem* parentNode, const TX3DFieldRow& plainRow, const std::string& name);
    ~TX3DFieldOrEvent() override;

    const std::string& Name() const { return *m_row->Name; }
    void SetName(const std::string& name);

    // While one lives, the fields and events made on its thread with the
    // row's name and class take the row (which must last as long as they
    // do) instead of a plain one and a name of their own: a copy would cost
    // an allocation per field of every node read. Scopes nest.
    class TLastingRow {
    public:
        explicit TLastingRow(const TX3DFieldRow& row);
        ~TLastingRow();
        TLastingRow(const TLastingRow&) = delete;
        TLastingRow& operator=(const TLastingRow&) = delete;

    private:
        const TX3DFieldRow* m_previous;
    };
    // The row shared with other fields or events, or the own one.
    const TX3DFieldRow& Row() const { return *m_row; }

    // The node that owns this field or event; null for free-standing values.
    TX3DFileItem* ParentNode = nullptr;

    // The interface declaration that made this field or event, if one did.
    TX3DFileItem* ParentInterfaceDeclaration() const
    {
        return m_extras ? m_extras->ParentInterfaceDeclaration : nullptr;
    }
    void SetParentInterfaceDeclaration(TX3DFileItem* declaration);

    // The name used in files of that major version (index below
    // AlternativeNameCount); empty when the usual name serves.
    const std::string& AlternativeName(std::size_t index) const;
    bool HasAlternativeNames() const;
    // False for an empty text; true for Name or any alternative name (exact).
    bool IsName(std::string_view s) const;
    // The alternative name of the major version when there is one, else Name.
    // X3D versions above 3 use the X3D (3) entry.
    const std::string& NameForVersion(const TX3DVersionNumber& version) const;
    const std::string& NameForVersion(const TX3DWriter& writer) const { return NameForVersion(writer.Version()); }
    // std::out_of_range for an index from AlternativeNameCount on; an empty
    // name removes the entry.
    virtual void AddAlternativeName(const std::string& name, int index);

    // The interface names of IS clauses. Exception when there is none at all.
    const std::string& IsClauseNames(int index) const;
    int IsClauseNamesCount() const { return m_extras ? m_extras->IsClauseNames.Count() : 0; }
    // Copies the names; a null or empty list removes them all.
    void SetIsClauseNames(const TStringList* names);
    void AddIsClauseName(const std::string& name);
    // Reads "IS <name>" when the current token is the keyword IS.
    void ParseIsClause(TX3DLexer& lexer);

    // "<node display name>.<name>", or "<not named field>" for an empty name.
    std::string NiceName() const;
    // One line "<name> IS <interface name>" per IS clause.
    void WriteIsClausesClassic(TX3DWriter& writer) const;

    std::int32_t PositionInParent() const final { return m_positionInParent; }
    void SetPositionInParent(std::int32_t position) final { m_positionInParent = position; }

    const char* ClassName() const override { return "TX3DFieldOrEvent"; }

protected:
    // Name, IS names, file position and the alternative names.
    void AssignFieldOrEventCommon(const TX3DFieldOrEvent& source);
    // Null until something rare is kept.
    TX3DFieldOrEventExtras* ExtrasIfAny() const { return m_extras.get(); }
    // Made when missing.
    TX3DFieldOrEventExtras& Extras();
    // Frees the extras when they keep nothing any more.
    void DropUnusedExtras();
    // The row is the extras' own one.
    bool OwnsRow() const { return m_extras && m_row == &m_extras->OwnRow; }
    // The own row, a copy of the shared one when there was none: change its parts.
    TX3DFieldRow& OwnRow();
    // The row of the source when it lasts, else the parts of the source's
    // own: the name and default shared where they last, else copied.
    void TakeRow(const TX3DFieldOrEvent& source);
    // Takes a lasting row, dropping the own one.
    void ShareRow(const TX3DFieldRow& row);

private:
    // A lasting row or the own one (in the extras); never null.
    const TX3DFieldRow* m_row;
    std::unique_ptr<TX3DFieldOrEventExtras> m_extras;
    // Last: the derived classes' flags share its word.
    std::int32_t m_positionInParent = -1;
};

class TX3DField : public TX3DFieldOrEvent {
public:
    static const TX3DFieldClassInfo ClassInfo;  // "XFAny", abstract

    ~TX3DField() override;

    // The class of this object.
    TX3DFieldClass FieldClass() const { return Row().Class; }
    std::string X3DType() const { return FieldClass()->X3DType; }
    const char* ClassName() const override { return FieldClass()->ClassName; }
    // What the scene updates when the value changes: the row's, unless
    // set on this field.
    TX3DChanges ChangeFlags() const { return Row().ChangeFlags; }
    void SetChangeFlags(const TX3DChanges& flags);

    // An exposed field (inputOutput) owns the events "set_" + name and name +
    // "_changed"; switching it off frees them. Each is made when first asked
    // for: most fields of a read scene never send nor receive, and a node
    // would else make three objects for every exposed field.
    bool Exposed() const { return m_exposed; }
    void SetExposed(bool value);
    TX3DEvent* EventIn() const { return ExposedEvents(true); }
    TX3DEvent* EventOut() const { return ExposedEvents(false); }
    TX3DEvent* ExposedEvents(bool inEvent) const
    {
        TX3DEvent* event = MadeExposedEvent(inEvent);
        return event || !m_exposed ? event : MakeExposedEvent(inEvent);
    }
    // The exposed event of the direction when made already, else null
    // (asking EventIn or EventOut would make it).
    TX3DEvent* MadeExposedEvent(bool inEvent) const
    {
        const TX3DFieldOrEventExtras* extras = ExtrasIfAny();
        return extras ? extras->ExposedEvents[inEvent ? 1 : 0] : nullptr;
    }
    // While set (and exposed), EventIn delivers to ExposedEventReceive.
    bool ExposedEventsLinked() const { return m_exposedEventsLinked; }
    void SetExposedEventsLinked(bool value);
    // The receivers of EventOut (null while not exposed): they hear every
    // value arriving through the exposed events.
    TX3DEventReceiveList* OnReceive() const;

    // Writes the value only.
    virtual void SaveToStreamValue(TX3DWriter& writer) = 0;
    virtual TXmlSaveKind XmlValueSaveKind() const { return xsAttribute; }
    TX3DFieldClass ExposedEventsFieldClass() const { return FieldClass()->ExposedEventsFieldClass(); }
    // Installed on EventIn: assigns the value, sends it on EventOut, tells the
    // scene when it differed.
    virtual void ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time);
    // Reads one value in the classic encoding.
    virtual void ParseValue(TX3DLexer& lexer, TX3DReader& reader) = 0;
    // Reads a value from a lexer over an XML attribute's text.
    virtual void ParseXmlAttributeTokens(TX3DLexer& lexer, TX3DReader& reader) { ParseValue(lexer, reader); }
    // Reading errors become the warning "Error when reading field ...".
    virtual void ParseXmlAttribute(const std::string& text, TX3DReader& reader);
    // Warns when a node is given as the value of a field that holds none.
    virtual void ParseXmlElement(const pugi::xml_node& element, TX3DReader& reader);
    virtual bool EqualsDefaultValue() const { return false; }
    // Names and values equal; numbers within the epsilon (0: exactly).
    virtual bool Equals(const TX3DField& second, double equalityEpsilon) const { return second.Name() == Name(); }
    // True only when the value is certainly equal; names are not compared.
    virtual bool FastEqualsValue(const TX3DField& second) const { return false; }
    // Copies the value only. EX3DFieldAssignInvalidClass for another class.
    virtual void AssignValue(const TX3DField& source) { ValueFromIsClause = false; }
    // The current value becomes the default.
    virtual void AssignDefaultValueFromValue() { }
    // Value1 + a * (Value2 - Value1).
    virtual void AssignLerp(double a, const TX3DField& value1, const TX3DField& value2) { }
    virtual bool CanAssignLerp() const { return false; }
    // The flags the scene acts on.
    virtual TX3DChanges ChangesToExecute() const { return ChangeFlags(); }
    // The memory the value holds outside the field object (items, text,
    // pixels): what a copy of the field costs beyond the object itself.
    virtual std::size_t ValueBytes() const { return 0; }

    // An IS clause (when allowed and present) or a value.
    void Parse(TX3DLexer& lexer, TX3DReader& reader, bool isClauseAllowed);
    // The field line (classic) or attribute (XML); nothing for a value from an
    // IS clause, nor for the default value unless saveWhenDefault.
    void FieldSaveToStream(TX3DWriter& writer, bool fieldSaveWhenDefault = false,
                           bool xmlAvoidSavingNameBeforeValue = false);
    void SaveToStream(TX3DWriter& writer) override { FieldSaveToStream(writer, false, false); }
    TXmlSaveKind XmlSaveKind() const override;
    void AddAlternativeName(const std::string& name, int index) override;

    // Tells the parent node's scene that the value changed.
    void NotifyChanged();
    // A value from outside: through EventIn when exposed and in a scene,
    // else assigned here with change notification.
    void Send(const TX3DField& value);

    [[noreturn]] void RaiseAssignInvalidClass(const TX3DField& source) const;

protected:
    TX3DField(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name, bool exposed);
    // The common part of every Assign: names, IS names, position, exposed
    // state (events renamed to match), and the default when takeDefault.
    // The class, change flags and accepted node types stay this field's.
    void AssignCommon(const TX3DField& source, bool takeDefault = true);
    // The field holding the default as its value (of this field's class or
    // one it is assigned from); null when none is remembered.
    const TX3DField* DefaultField() const { return Row().Default; }
    // The default becomes this field's own, held by a field of its class,
    // which the caller fills.
    TX3DField& OwnDefaultField();
    // No default is remembered.
    void ForgetDefault();
    // Node-valued fields: the node types accepted, lasting ones (null for
    // any node) or the field's own.
    void SetAllowedNodes(const TX3DAllowedNodes* lasting);
    void SetOwnAllowedNodes(std::unique_ptr<TX3DAllowedNodes> own);

private:
    // The source's row, but this field's class, change flags and accepted
    // node types, and its default unless takeDefault.
    void TakeRowKeepingOwnParts(const TX3DField& source, bool takeDefault);
    void LinkExposedEvents(bool link);
    // The exposed event of the direction with the field's present names.
    TX3DEvent* MakeExposedEvent(bool inEvent) const;

    // Frees both exposed events.
    void DeleteExposedEvents();

    // The flags first: they share the word of the file position.
public:
    // The value was copied from a prototype's interface through IS; it is not written.
    bool ValueFromIsClause = false;

private:
    bool m_exposed = false;
    bool m_exposedEventsLinked = true;
};

// Base of the single-value field classes.
class TX3DSingleField : public TX3DField {
public:
    static const TX3DFieldClassInfo ClassInfo;

protected:
    using TX3DField::TX3DField;
};

// Base of the multiple-value field classes.
class TX3DMultField : public TX3DField {
public:
    static const TX3DFieldClassInfo ClassInfo;

    virtual std::int32_t Count() const = 0;
    virtual void SetCount(std::int32_t value) = 0;
    // EX3DMultFieldDifferentCount when the counts differ.
    void CheckCountEqual(const TX3DMultField& second) const;

protected:
    using TX3DField::TX3DField;
};

// A multiple-value field whose items are plain values, read and printed one
// by one through a single-value field of ItemClass.
class TX3DSimpleMultField : public TX3DMultField {
public:
    static const TX3DFieldClassInfo ClassInfo;

    // Invalid-index warnings already given for this field, up to the
    // notice that ends them; first, to take the room the base leaves.
    std::uint8_t InvalidIndexWarnings = 0;
    // The single-value class that parses and prints one item.
    virtual TX3DFieldClass ItemClass() const = 0;

    void Clear() { SetCount(0); }

    void SaveToStreamValue(TX3DWriter& writer) override;
    void ParseValue(TX3DLexer& lexer, TX3DReader& reader) override;
    void ParseXmlAttributeTokens(TX3DLexer& lexer, TX3DReader& reader) override;
    bool Equals(const TX3DField& second, double equalityEpsilon) const override;

    // A new item of ItemClass (owned by the caller) that parses one item.
    virtual TX3DSingleField* CreateItemBeforeParse();
    // Appends the value of a parsed item.
    virtual void RawItemsAdd(const TX3DSingleField& item) = 0;
    // The text of one item.
    virtual std::string RawItemToString(std::int32_t itemIndex, TX3DEncoding encoding) const = 0;
    // Whether the classic output ends the line after this item.
    virtual bool SaveToStreamDoNewLineAfterRawItem(std::int32_t itemIndex) const { return true; }

    // At most 9 warnings and one notice per field.
    void WarnInvalidIndex(std::int32_t index, std::int32_t actualCount);

protected:
    using TX3DMultField::TX3DMultField;
    // The classic value: a bracketed list or one item. parseItem reads one
    // item at the current token and appends it.
    template <class TParseItem> void ParseClassicItems(TX3DLexer& lexer, const TParseItem& parseItem)
    {
        Clear();
        if (lexer.TokenKind() != tkOpenBracket) {
            parseItem();
            return;
        }
        lexer.NextToken();
        RawItemsReserve(64);
        while (lexer.TokenKind() != tkCloseBracket) {
            parseItem();
            if (lexer.TokenKind() == tkCloseBracket)
                break;
            // Commas are whitespace from VRML 97 on, separators before.
            if (lexer.MajorVersion() < 2) {
                lexer.RequireToken(tkComma);
                lexer.NextToken();
            }
        }
        lexer.NextToken();
    }
    // Reserves room before a list is read (nothing for string lists).
    virtual void RawItemsReserve(std::int32_t capacity) = 0;
};

// ---------------------------------------------------------------------------
// Parsing helpers of the field classes

// A float or integer token ("float number"); the next token is read.
long double ParseFloatToken(TX3DLexer& lexer);
// As many numbers as the array has elements.
void ParseFloatArray(float* values, int count, TX3DLexer& lexer);
void ParseFloatArray(double* values, int count, TX3DLexer& lexer);
// An integer token, truncated to 32 bits; the next token is read.
std::int32_t ParseIntegerToken(TX3DLexer& lexer);

// ---------------------------------------------------------------------------
// The reading context of one file or PROTO body

class TX3DReader {
public:
    TX3DReader(const std::string& baseUrl, const TX3DVersionNumber& version) : Version(version), BaseUrl(baseUrl) { }
    // Base URL, version and both factors.
    TX3DReader(const TX3DReader& source) = default;
    TX3DReader& operator=(const TX3DReader& source) = default;
    virtual ~TX3DReader() = default;

    TX3DVersionNumber Version;
    // Relative URLs of the file are resolved against it.
    std::string BaseUrl;
    long double AngleConversionFactor = 1;
    long double LengthConversionFactor = 1;

    // An X3D UNIT statement; the name is not used.
    void UnitConversion(const std::string& category, const std::string& name, long double conversionFactor);
};
