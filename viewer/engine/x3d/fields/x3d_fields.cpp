#include "viewer/engine/x3d/fields/x3d_fields.h"

#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/fields/x3d_events.h"
#include "viewer/engine/x3d/fields/x3d_node_fields.h"
#include "viewer/engine/x3d/x3d_node.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

// ---------------------------------------------------------------------------
// Field classes

TX3DField* TX3DFieldClassInfo::CreateUndefined(TX3DFileItem* parentNode, const std::string& name, bool exposed) const
{
    if (!CreateUndefinedProc)
        throw EInternalError(std::string("Cannot create a field of the abstract class ") + ClassName);
    return CreateUndefinedProc(parentNode, name, exposed);
}

TX3DEvent* TX3DFieldClassInfo::CreateEvent(TX3DFileItem* parentNode, const std::string& name, bool inEvent,
                                           void* place) const
{
    return CreateEventProc(*this, parentNode, name, inEvent, place);
}

bool TX3DFieldClassInfo::InheritsFrom(const TX3DFieldClassInfo* other) const
{
    for (const TX3DFieldClassInfo* c = this; c; c = c->Parent)
        if (c == other)
            return true;
    return false;
}

namespace {

// The name of the fields and events made without one; never freed, as the
// other lasting texts.
const std::string& NoName()
{
    static const std::string& none = *new std::string;
    return none;
}

}  // namespace

const TX3DFieldRow& TX3DFieldClassInfo::MakePlainRow() const
{
    // Never freed: fields may outlive the statics. Two threads may both make
    // one; the first stays.
    auto* made = new TX3DFieldRow{.Name = &NoName(), .Class = this};
    const TX3DFieldRow* expected = nullptr;
    if (PlainRowMade.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
        return *made;
    delete made;
    return *expected;
}

TX3DEvent* CreatePlainX3DEvent(const TX3DFieldClassInfo& fieldClass, TX3DFileItem* parentNode, const std::string& name,
                               bool inEvent, void* place)
{
    TX3DFieldClass carried = fieldClass.ExposedEventsFieldClass();
    return place ? new (place) TX3DEvent(parentNode, name, carried, inEvent)
                 : new TX3DEvent(parentNode, name, carried, inEvent);
}

constinit const TX3DFieldClassInfo TX3DField::ClassInfo = {"XFAny", "TX3DField",          nullptr,
                                                           nullptr, &CreatePlainX3DEvent, nullptr};
constinit const TX3DFieldClassInfo TX3DSingleField::ClassInfo = {"XFAny", "TX3DSingleField",    &TX3DField::ClassInfo,
                                                                 nullptr, &CreatePlainX3DEvent, nullptr};
constinit const TX3DFieldClassInfo TX3DMultField::ClassInfo = {"XFAny", "TX3DMultField",      &TX3DField::ClassInfo,
                                                               nullptr, &CreatePlainX3DEvent, nullptr};
constinit const TX3DFieldClassInfo TX3DSimpleMultField::ClassInfo = {
    "XFAny", "TX3DSimpleMultField", &TX3DMultField::ClassInfo, nullptr, &CreatePlainX3DEvent, nullptr};

// ---------------------------------------------------------------------------
// Fields and events

TX3DFieldOrEventExtras::TX3DFieldOrEventExtras() = default;

TX3DFieldOrEventExtras::~TX3DFieldOrEventExtras() = default;

bool TX3DFieldOrEventExtras::Unused(const TX3DFieldRow* row) const
{
    if (row == &OwnRow || ParentInterfaceDeclaration || IsClauseNames.Count() > 0 || ExposedEvents[0]
        || ExposedEvents[1] || Temp || DeferredRemovals || DefaultNode || DefaultNodes)
        return false;
    for (const std::string& a : AlternativeNames)
        if (!a.empty())
            return false;
    return true;
}

namespace {

// The row TLastingRow scopes on this thread, if any.
thread_local const TX3DFieldRow* t_lastingRow = nullptr;

}  // namespace

TX3DFieldOrEvent::TLastingRow::TLastingRow(const TX3DFieldRow& row) : m_previous(t_lastingRow)
{
    t_lastingRow = &row;
}

TX3DFieldOrEvent::TLastingRow::~TLastingRow()
{
    t_lastingRow = m_previous;
}

TX3DFieldOrEvent::TX3DFieldOrEvent(TX3DFileItem* parentNode, const TX3DFieldRow& plainRow, const std::string& name)
    : ParentNode(parentNode), m_row(&plainRow)
{
    const TX3DFieldRow* lasting = t_lastingRow;
    if (lasting && lasting->Class == plainRow.Class && (&name == lasting->Name || name == *lasting->Name))
        m_row = lasting;
    else if (!name.empty())
        SetName(name);
}

TX3DFieldOrEvent::~TX3DFieldOrEvent() = default;

TX3DFieldOrEventExtras& TX3DFieldOrEvent::Extras()
{
    if (!m_extras)
        m_extras = std::make_unique<TX3DFieldOrEventExtras>();
    return *m_extras;
}

void TX3DFieldOrEvent::DropUnusedExtras()
{
    if (m_extras && m_extras->Unused(m_row))
        m_extras.reset();
}

TX3DFieldRow& TX3DFieldOrEvent::OwnRow()
{
    TX3DFieldOrEventExtras& extras = Extras();
    if (m_row != &extras.OwnRow) {
        extras.OwnRow = *m_row;
        m_row = &extras.OwnRow;
    }
    return extras.OwnRow;
}

void TX3DFieldOrEvent::ShareRow(const TX3DFieldRow& row)
{
    if (m_row == &row)
        return;
    m_row = &row;
    if (m_extras) {
        m_extras->OwnName.clear();
        m_extras->OwnDefault.reset();
        m_extras->OwnAllowedNodes.reset();
        DropUnusedExtras();
    }
}

void TX3DFieldOrEvent::SetName(const std::string& name)
{
    TX3DFieldRow& row = OwnRow();
    m_extras->OwnName = name;
    row.Name = &m_extras->OwnName;
}

void TX3DFieldOrEvent::TakeRow(const TX3DFieldOrEvent& source)
{
    if (m_row == source.m_row)
        return;
    if (!source.OwnsRow()) {
        ShareRow(*source.m_row);
        return;
    }
    const TX3DFieldRow& from = *source.m_row;
    const TX3DFieldOrEventExtras& sourceExtras = *source.m_extras;
    // The own parts of this row go before the ones copied take their place.
    std::unique_ptr<TX3DField> oldDefault = m_extras ? std::move(m_extras->OwnDefault) : nullptr;
    std::unique_ptr<TX3DAllowedNodes> oldAllowed = m_extras ? std::move(m_extras->OwnAllowedNodes) : nullptr;
    TX3DFieldRow& row = OwnRow();
    row.Class = from.Class;
    row.ChangeFlags = from.ChangeFlags;
    if (from.Name == &sourceExtras.OwnName) {
        m_extras->OwnName = sourceExtras.OwnName;
        row.Name = &m_extras->OwnName;
    } else {
        row.Name = from.Name;
        m_extras->OwnName.clear();
    }
    row.Default = from.Default;
    if (from.Default && from.Default == sourceExtras.OwnDefault.get()) {
        m_extras->OwnDefault.reset(from.Default->FieldClass()->CreateUndefined(nullptr, "", false));
        m_extras->OwnDefault->AssignValue(*from.Default);
        row.Default = m_extras->OwnDefault.get();
    }
    row.AllowedNodes = from.AllowedNodes;
    if (from.AllowedNodes && from.AllowedNodes == sourceExtras.OwnAllowedNodes.get()) {
        m_extras->OwnAllowedNodes = std::make_unique<TX3DAllowedNodes>(*from.AllowedNodes);
        row.AllowedNodes = m_extras->OwnAllowedNodes.get();
    }
}

void TX3DFieldOrEvent::SetParentInterfaceDeclaration(TX3DFileItem* declaration)
{
    if (declaration) {
        Extras().ParentInterfaceDeclaration = declaration;
    } else if (m_extras) {
        m_extras->ParentInterfaceDeclaration = nullptr;
        DropUnusedExtras();
    }
}

const std::string& TX3DFieldOrEvent::AlternativeName(std::size_t index) const
{
    if (index >= AlternativeNameCount)
        throw std::out_of_range("alternative name index " + std::to_string(index));
    return m_extras ? m_extras->AlternativeNames[index] : NoName();
}

bool TX3DFieldOrEvent::HasAlternativeNames() const
{
    if (m_extras)
        for (const std::string& a : m_extras->AlternativeNames)
            if (!a.empty())
                return true;
    return false;
}

bool TX3DFieldOrEvent::IsName(std::string_view s) const
{
    if (s.empty())
        return false;
    if (s == Name())
        return true;
    // Fields are looked up by name among all of a node's: most have no other name.
    if (!m_extras)
        return false;
    for (const std::string& a : m_extras->AlternativeNames)
        if (s == a)
            return true;
    return false;
}

const std::string& TX3DFieldOrEvent::NameForVersion(const TX3DVersionNumber& version) const
{
    if (version.Major < 0 || !m_extras)
        return Name();
    const std::size_t index = version.Major > 3 ? 3 : static_cast<std::size_t>(version.Major);
    const std::string& a = m_extras->AlternativeNames[index];
    return a.empty() ? Name() : a;
}

void TX3DFieldOrEvent::AddAlternativeName(const std::string& name, int index)
{
    const auto i = static_cast<std::size_t>(index);
    if (index < 0 || i >= AlternativeNameCount)
        throw std::out_of_range("alternative name index " + std::to_string(index));
    if (!name.empty()) {
        Extras().AlternativeNames[i] = name;
    } else if (m_extras) {
        m_extras->AlternativeNames[i].clear();
        DropUnusedExtras();
    }
}

const std::string& TX3DFieldOrEvent::IsClauseNames(int index) const
{
    if (IsClauseNamesCount() == 0)
        throw Exception(Format("IsClauseNames item index %d does not exist, because IsClauseNames is empty", {index}));
    return m_extras->IsClauseNames.Strings(index);
}

void TX3DFieldOrEvent::SetIsClauseNames(const TStringList* names)
{
    if (names && names->Count() > 0) {
        Extras().IsClauseNames.Assign(*names);
    } else if (m_extras) {
        m_extras->IsClauseNames.Clear();
        DropUnusedExtras();
    }
}

void TX3DFieldOrEvent::AddIsClauseName(const std::string& name)
{
    Extras().IsClauseNames.Add(name);
}

void TX3DFieldOrEvent::ParseIsClause(TX3DLexer& lexer)
{
    if (!lexer.IsKeywordToken(vkIS))
        return;
    lexer.NextToken();
    // Without this check a stale name of an earlier token would be taken.
    lexer.RequireToken(tkName);
    AddIsClauseName(lexer.TokenNameText());
    lexer.NextToken();
}

std::string TX3DFieldOrEvent::NiceName() const
{
    std::string result;
    if (const auto* node = dynamic_cast<const IX3DFieldParentNode*>(ParentNode))
        result = node->DisplayName() + ".";
    result += Name().empty() ? std::string("<not named field>") : Name();
    return result;
}

void TX3DFieldOrEvent::WriteIsClausesClassic(TX3DWriter& writer) const
{
    const std::string& n = NameForVersion(writer);
    for (int i = 0; i < IsClauseNamesCount(); ++i) {
        if (!n.empty())
            writer.WriteIndent(n + " ");
        writer.Writeln("IS " + IsClauseNames(i));
    }
}

void TX3DFieldOrEvent::AssignFieldOrEventCommon(const TX3DFieldOrEvent& source)
{
    // Each part only where it differs: every field of a new node is
    // assigned from its row's prototype, of the same row and nothing else set.
    if (m_row != source.m_row && Name() != source.Name()) {
        // A lasting text stays shared; an own name is copied.
        const TX3DFieldOrEventExtras* sourceExtras = source.m_extras.get();
        if (!sourceExtras || source.m_row->Name != &sourceExtras->OwnName) {
            OwnRow().Name = source.m_row->Name;
            m_extras->OwnName.clear();
        } else {
            SetName(source.Name());
        }
    }
    SetPositionInParent(source.PositionInParent());
    if (!m_extras && !source.m_extras)
        return;
    SetIsClauseNames(source.m_extras ? &source.m_extras->IsClauseNames : nullptr);
    // This class's own: a field's events follow in its AssignCommon.
    for (std::size_t i = 0; i < AlternativeNameCount; ++i)
        TX3DFieldOrEvent::AddAlternativeName(source.AlternativeName(i), static_cast<int>(i));
    DropUnusedExtras();
}

// ---------------------------------------------------------------------------
// TX3DField

namespace {

void ExposedEventReceiveThunk(void* data, TX3DEvent* event, const TX3DField& value, const TX3DTime& time)
{
    static_cast<TX3DField*>(data)->ExposedEventReceive(event, value, time);
}

}  // namespace

TX3DField::TX3DField(TX3DFieldClass fieldClass, TX3DFileItem* parentNode, const std::string& name, bool exposed)
    : TX3DFieldOrEvent(parentNode, fieldClass->PlainRow(), name)
{
    SetExposed(exposed);
}

void TX3DField::SetChangeFlags(const TX3DChanges& flags)
{
    if (flags != ChangeFlags())
        OwnRow().ChangeFlags = flags;
}

TX3DField& TX3DField::OwnDefaultField()
{
    TX3DFieldRow& row = OwnRow();
    std::unique_ptr<TX3DField>& own = ExtrasIfAny()->OwnDefault;
    if (!own)
        own.reset(FieldClass()->CreateUndefined(nullptr, "", false));
    row.Default = own.get();
    return *own;
}

void TX3DField::ForgetDefault()
{
    if (!DefaultField())
        return;
    OwnRow().Default = nullptr;
    ExtrasIfAny()->OwnDefault.reset();
}

void TX3DField::SetAllowedNodes(const TX3DAllowedNodes* lasting)
{
    if (Row().AllowedNodes == lasting)
        return;
    OwnRow().AllowedNodes = lasting;
    ExtrasIfAny()->OwnAllowedNodes.reset();
}

void TX3DField::SetOwnAllowedNodes(std::unique_ptr<TX3DAllowedNodes> own)
{
    TX3DFieldRow& row = OwnRow();
    row.AllowedNodes = own.get();
    ExtrasIfAny()->OwnAllowedNodes = std::move(own);
}

TX3DField::~TX3DField()
{
    DeleteExposedEvents();
}

void TX3DField::DeleteExposedEvents()
{
    TX3DFieldOrEventExtras* extras = ExtrasIfAny();
    if (!extras)
        return;
    delete extras->ExposedEvents[0];
    delete extras->ExposedEvents[1];
    extras->ExposedEvents[0] = extras->ExposedEvents[1] = nullptr;
    DropUnusedExtras();
}

namespace {

std::string ExposedEventName(const std::string& fieldName, bool inEvent)
{
    return inEvent ? "set_" + fieldName : fieldName + "_changed";
}

// The row of an exposed event, kept once for the process: a read scene
// makes the events of hundreds of thousands of fields, of a few hundred
// names, and a name of its own would be an allocation each. Made on any
// thread; never freed (nodes may go after the statics).
const TX3DFieldRow& LastingExposedEventRow(const std::string& fieldName, bool inEvent, TX3DFieldClass carried)
{
    static std::mutex mutex;
    static auto& rows = *new std::map<std::pair<std::string, TX3DFieldClass>, TX3DFieldRow>;
    thread_local std::pair<std::string, TX3DFieldClass> key;
    key.first.assign(inEvent ? "set_" : "");
    key.first.append(fieldName);
    if (!inEvent)
        key.first.append("_changed");
    key.second = carried;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = rows.find(key);
    if (found == rows.end()) {
        found = rows.emplace(key, TX3DFieldRow{}).first;
        found->second.Name = &found->first.first;
        found->second.Class = carried;
    }
    return found->second;
}

// The same for a field whose row lasts (its class table's, shared by the
// fields of every node of the class), looked up once per row on each
// thread: expanding a prototype instance makes the events of each of its IS
// clauses, and the lookup builds the name and takes the lock. A lasting row
// is never freed, so its address names it for good.
const TX3DFieldRow& LastingExposedEventRowOf(const TX3DFieldRow& fieldRow, bool inEvent, TX3DFieldClass carried)
{
    struct TEntry {
        const TX3DFieldRow* FieldRow = nullptr;
        TX3DFieldClass Carried = nullptr;
        const TX3DFieldRow* EventRow = nullptr;
    };
    // Even places for the output events, odd ones for the input events.
    thread_local std::array<TEntry, 256> entries;
    TEntry& entry =
        entries[((reinterpret_cast<std::uintptr_t>(&fieldRow) >> 3) * 2 + (inEvent ? 1 : 0)) % entries.size()];
    if (entry.FieldRow != &fieldRow || entry.Carried != carried) {
        entry.EventRow = &LastingExposedEventRow(*fieldRow.Name, inEvent, carried);
        entry.FieldRow = &fieldRow;
        entry.Carried = carried;
    }
    return *entry.EventRow;
}

}  // namespace

void TX3DField::LinkExposedEvents(bool link)
{
    // An event not made yet gets the link when it is made.
    TX3DEvent* in = MadeExposedEvent(true);
    if (!in)
        return;
    TX3DEventReceive handler{&ExposedEventReceiveThunk, this};
    if (link)
        in->OnReceive().Add(handler);
    else
        in->RemoveHandler(handler);
}

TX3DEvent* TX3DField::MakeExposedEvent(bool inEvent) const
{
    auto* self = const_cast<TX3DField*>(this);
    const TX3DFieldRow& row = OwnsRow() ? LastingExposedEventRow(Name(), inEvent, ExposedEventsFieldClass())
                                        : LastingExposedEventRowOf(Row(), inEvent, ExposedEventsFieldClass());
    const TLastingRow lasting(row);
    std::unique_ptr<TX3DEvent> event(FieldClass()->CreateEvent(ParentNode, *row.Name, inEvent));
    event->ParentExposedField = self;
    if (HasAlternativeNames())
        for (std::size_t i = 0; i < AlternativeNameCount; ++i)
            if (const std::string& a = AlternativeName(i); !a.empty())
                event->AddAlternativeName(ExposedEventName(a, inEvent), static_cast<int>(i));
    TX3DEvent* made = event.release();
    self->Extras().ExposedEvents[inEvent ? 1 : 0] = made;
    if (inEvent && m_exposedEventsLinked)
        self->LinkExposedEvents(true);
    return made;
}

void TX3DField::SetExposed(bool value)
{
    if (value == m_exposed)
        return;
    if (!value) {
        if (m_exposedEventsLinked)
            LinkExposedEvents(false);
        DeleteExposedEvents();
    }
    m_exposed = value;
}

void TX3DField::SetExposedEventsLinked(bool value)
{
    if (value == m_exposedEventsLinked)
        return;
    m_exposedEventsLinked = value;
    if (m_exposed)
        LinkExposedEvents(value);
}

TX3DEventReceiveList* TX3DField::OnReceive() const
{
    return m_exposed ? &EventOut()->OnReceive() : nullptr;
}

void TX3DField::ExposedEventReceive(TX3DEvent* event, const TX3DField& value, const TX3DTime& time)
{
    const bool changed = !FastEqualsValue(value);
    AssignValue(value);
    // Routes from "_changed" and OnReceive hear the value also when it did not change.
    EventOut()->Send(value, time);
    if (changed)
        NotifyChanged();
}

void TX3DField::ParseXmlAttribute(const std::string& text, TX3DReader& reader)
{
    // The lexer reads the first token when made, so making it can fail too.
    try {
        TX3DLexer lexer(text, reader.Version);
        ParseXmlAttributeTokens(lexer, reader);
    } catch (const EX3DClassicReadError& e) {
        OnWarning(wtMajor, "VRML/X3D", "Error when reading field \"" + Name() + "\" value: " + e.Message());
    }
}

void TX3DField::ParseXmlElement(const pugi::xml_node& element, TX3DReader& reader)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) {
            OnWarning(wtMajor, "VRML/X3D",
                      Format("X3D field \"%s\" is not SFNode or MFNode, but a node value (XML element \"%s\") is "
                             "specified",
                             {Name(), std::string(child.name())}));
            return;
        }
}

void TX3DField::Parse(TX3DLexer& lexer, TX3DReader& reader, bool isClauseAllowed)
{
    if (isClauseAllowed && lexer.IsKeywordToken(vkIS))
        ParseIsClause(lexer);
    else
        ParseValue(lexer, reader);
}

void TX3DField::FieldSaveToStream(TX3DWriter& writer, bool fieldSaveWhenDefault, bool xmlAvoidSavingNameBeforeValue)
{
    const std::string& n = NameForVersion(writer);
    if (ValueFromIsClause)
        return;
    if (!fieldSaveWhenDefault && EqualsDefaultValue())
        return;
    switch (writer.Encoding()) {
    case TX3DEncoding::xeClassic:
        if (!n.empty())
            writer.WriteIndent(n + " ");
        SaveToStreamValue(writer);
        writer.Writeln();
        break;
    case TX3DEncoding::xeXml: {
        if (n.empty() && !xmlAvoidSavingNameBeforeValue)
            return;
        const TXmlSaveKind kind = XmlValueSaveKind();
        const bool attribute = kind == xsAttribute || kind == xsAttributeOwnQuotes;
        if (attribute && !xmlAvoidSavingNameBeforeValue) {
            writer.Writeln();
            writer.WriteIndent(n + "=");
        }
        if (kind == xsAttribute)
            writer.Write("\"");
        SaveToStreamValue(writer);
        if (kind == xsAttribute)
            writer.Write("\"");
        break;
    }
    default: throw EInternalError("TX3DField.FieldSaveToStream Encoding?");
    }
}

TXmlSaveKind TX3DField::XmlSaveKind() const
{
    if (ValueFromIsClause || EqualsDefaultValue())
        return xsNone;
    return XmlValueSaveKind();
}

void TX3DField::AddAlternativeName(const std::string& name, int index)
{
    TX3DFieldOrEvent::AddAlternativeName(name, index);
    for (bool inEvent : {false, true})
        if (TX3DEvent* event = MadeExposedEvent(inEvent))
            event->AddAlternativeName(ExposedEventName(name, inEvent), index);
}

void TX3DField::AssignCommon(const TX3DField& source, bool takeDefault)
{
    // Only events made already need the comparison (a new node's have none yet).
    const bool hasEvents = MadeExposedEvent(false) || MadeExposedEvent(true);
    const bool nameChanged = hasEvents && Name() != source.Name();
    const bool exposedDiffers = m_exposed != source.m_exposed;
    if (&Row() != &source.Row())
        TakeRowKeepingOwnParts(source, takeDefault);
    AssignFieldOrEventCommon(source);
    ValueFromIsClause = source.ValueFromIsClause;
    SetExposed(source.m_exposed);
    // Events made already follow the names; the others take them when made.
    for (bool inEvent : {false, true}) {
        TX3DEvent* event = MadeExposedEvent(inEvent);
        if (!event)
            continue;
        if (nameChanged && !exposedDiffers)
            event->SetName(ExposedEventName(Name(), inEvent));
        for (std::size_t i = 0; i < AlternativeNameCount; ++i) {
            const std::string& a = AlternativeName(i);
            event->AddAlternativeName(a.empty() ? std::string() : ExposedEventName(a, inEvent), static_cast<int>(i));
        }
    }
}

void TX3DField::TakeRowKeepingOwnParts(const TX3DField& source, bool takeDefault)
{
    const TX3DFieldRow kept = Row();
    std::unique_ptr<TX3DField> keptOwnDefault;
    std::unique_ptr<TX3DAllowedNodes> keptOwnAllowed;
    if (OwnsRow()) {
        if (!takeDefault)
            keptOwnDefault = std::move(ExtrasIfAny()->OwnDefault);
        keptOwnAllowed = std::move(ExtrasIfAny()->OwnAllowedNodes);
    }
    TakeRow(source);
    const TX3DFieldRow& taken = Row();
    if (taken.Class == kept.Class && taken.ChangeFlags == kept.ChangeFlags && taken.AllowedNodes == kept.AllowedNodes
        && (takeDefault || taken.Default == kept.Default))
        return;
    TX3DFieldRow& row = OwnRow();
    row.Class = kept.Class;
    row.ChangeFlags = kept.ChangeFlags;
    row.AllowedNodes = kept.AllowedNodes;
    ExtrasIfAny()->OwnAllowedNodes = std::move(keptOwnAllowed);
    if (!takeDefault) {
        ExtrasIfAny()->OwnDefault = std::move(keptOwnDefault);
        row.Default = kept.Default;
    }
}

void TX3DField::RaiseAssignInvalidClass(const TX3DField& source) const
{
    throw EX3DFieldAssignInvalidClass(Format("Cannot assign VRML/X3D field %s (%s) from %s (%s)",
                                             {Name(), X3DType(), source.Name(), source.X3DType()}));
}

void TX3DField::NotifyChanged()
{
    if (TX3DEventsEngine* scene = ParentNodeScene(ParentNode))
        scene->ChangedField(this);
}

void TX3DField::Send(const TX3DField& value)
{
    TX3DEventsEngine* scene = ParentNodeScene(ParentNode);
    if (m_exposed && scene) {
        EventIn()->Send(value, scene->CurrentTime());
    } else {
        const bool changed = !FastEqualsValue(value);
        AssignValue(value);
        if (changed)
            NotifyChanged();
    }
}

// ---------------------------------------------------------------------------
// Multiple-value bases

void TX3DMultField::CheckCountEqual(const TX3DMultField& second) const
{
    if (Count() != second.Count())
        throw EX3DMultFieldDifferentCount(
            Format("Different length of multiple-value fields \"%s\" and \"%s\": \"%d\" and \"%d\"",
                   {Name(), second.Name(), Count(), second.Count()}));
}

TX3DSingleField* TX3DSimpleMultField::CreateItemBeforeParse()
{
    TX3DField* item = ItemClass()->CreateUndefined(ParentNode, "", false);
    return static_cast<TX3DSingleField*>(item);
}

void TX3DSimpleMultField::ParseValue(TX3DLexer& lexer, TX3DReader& reader)
{
    std::unique_ptr<TX3DSingleField> item(CreateItemBeforeParse());
    ParseClassicItems(lexer, [&] {
        item->ParseValue(lexer, reader);
        RawItemsAdd(*item);
    });
}

void TX3DSimpleMultField::ParseXmlAttributeTokens(TX3DLexer& lexer, TX3DReader& reader)
{
    Clear();
    std::unique_ptr<TX3DSingleField> item(CreateItemBeforeParse());
    RawItemsReserve(64);
    while (lexer.TokenKind() != tkEndOfStream) {
        item->ParseValue(lexer, reader);
        RawItemsAdd(*item);
    }
}

void TX3DSimpleMultField::SaveToStreamValue(TX3DWriter& writer)
{
    const std::int32_t count = Count();
    switch (writer.Encoding()) {
    case TX3DEncoding::xeClassic: {
        if (count == 0) {
            writer.Write("[]");
        } else if (count == 1) {
            writer.Write(RawItemToString(0, TX3DEncoding::xeClassic));
        } else {
            writer.Writeln("[");
            writer.IncIndent();
            // Long lists are not indented, to keep big files smaller.
            bool indented = count <= 10;
            for (std::int32_t i = 0; i < count; ++i) {
                if (indented)
                    writer.WriteIndent("");
                writer.Write(RawItemToString(i, TX3DEncoding::xeClassic) + ",");
                if (i == count - 1 || SaveToStreamDoNewLineAfterRawItem(i)) {
                    writer.Writeln();
                    indented = count <= 10;
                } else {
                    writer.Write(" ");
                    indented = false;
                }
            }
            writer.DecIndent();
            writer.WriteIndent("]");
        }
        break;
    }
    case TX3DEncoding::xeXml:
        for (std::int32_t i = 0; i < count; ++i) {
            if (i > 0)
                writer.Write(" ");
            writer.Write(RawItemToString(i, TX3DEncoding::xeXml));
        }
        break;
    default: throw EInternalError("TX3DSimpleMultField.SaveToStreamValue Encoding?");
    }
}

bool TX3DSimpleMultField::Equals(const TX3DField& second, double equalityEpsilon) const
{
    if (!TX3DMultField::Equals(second, equalityEpsilon))
        return false;
    const auto* s = dynamic_cast<const TX3DSimpleMultField*>(&second);
    return s && s->Count() == Count() && s->ItemClass() == ItemClass();
}

void TX3DSimpleMultField::WarnInvalidIndex(std::int32_t index, std::int32_t actualCount)
{
    constexpr std::uint32_t maxWarnings = 10;
    // Nothing is said after the notice: the count stops there.
    if (InvalidIndexWarnings > maxWarnings)
        return;
    ++InvalidIndexWarnings;
    if (InvalidIndexWarnings < maxWarnings)
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Invalid index for VRML field %s (%s): index is %d, but we have only %d items",
                         {NiceName(), X3DType(), index, actualCount}));
    else if (InvalidIndexWarnings == maxWarnings)
        OnWarning(wtMajor, "VRML/X3D",
                  Format("Invalid index for VRML field %s (%s) reported for the %dth time. Further warnings "
                         "regarding this field will not be reported (to avoid wasting time on printing countless "
                         "warnings...)",
                         {NiceName(), X3DType(), static_cast<int>(maxWarnings)}));
}

// ---------------------------------------------------------------------------
// Parsing helpers

long double ParseFloatToken(TX3DLexer& lexer)
{
    static const TX3DTokenKinds numbers{tkFloat, tkInteger};
    static const std::string description = "float number";
    lexer.RequireToken(numbers, description);
    const long double result = lexer.TokenRealValue();
    lexer.NextToken();
    return result;
}

void ParseFloatArray(float* values, int count, TX3DLexer& lexer)
{
    for (int i = 0; i < count; ++i)
        values[i] = static_cast<float>(ParseFloatToken(lexer));
}

void ParseFloatArray(double* values, int count, TX3DLexer& lexer)
{
    for (int i = 0; i < count; ++i)
        values[i] = static_cast<double>(ParseFloatToken(lexer));
}

std::int32_t ParseIntegerToken(TX3DLexer& lexer)
{
    lexer.RequireToken(tkInteger);
    const auto result = static_cast<std::int32_t>(static_cast<std::uint32_t>(lexer.TokenIntValue()));
    lexer.NextToken();
    return result;
}

// ---------------------------------------------------------------------------
// TX3DReader

void TX3DReader::UnitConversion(const std::string& category, const std::string& name, long double conversionFactor)
{
    if (Version.Major < 3 || (Version.Major == 3 && Version.Minor < 3))
        OnWarning(wtMajor, "X3D", "UNIT declaration found, but X3D version is < 3.3");
    // Lengths are divided by the factor (Inline scales), so only a positive finite one is usable.
    if (!(conversionFactor > 0) || !std::isfinite(conversionFactor)) {
        OnWarning(wtMajor, "X3D",
                  Format("UNIT conversion factor %s must be positive and finite, ignored",
                         {FloatToStr(static_cast<double>(conversionFactor))}));
        return;
    }
    if (category == "angle")
        AngleConversionFactor = conversionFactor;
    else if (category == "length")
        LengthConversionFactor = conversionFactor;
    else if (category == "force" || category == "mass") {
        // Base units the engine has no use for.
    } else
        OnWarning(wtMajor, "X3D",
                  Format("UNIT category \"%s\" unknown. Only the categories listed in X3D specification as base "
                         "units are allowed",
                         {category}));
}
