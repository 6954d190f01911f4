#include "viewer/engine/ui/input_shortcuts.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/ui/ui_controls.h"

#include <algorithm>
#include <array>

namespace {

struct TShortcutRegistry {
    TInputShortcutList All{true};
    std::array<TInputShortcutList, 3> Groups{TInputShortcutList(false), TInputShortcutList(false),
                                             TInputShortcutList(false)};

    TShortcutRegistry()
    {
        // Config() exists before the registry, so it is destroyed after it.
        Config().OnLoad.Add(LoadEvent());
        Config().OnSave.Add(SaveEvent());
    }
    ~TShortcutRegistry()
    {
        Config().OnLoad.Remove(LoadEvent());
        Config().OnSave.Remove(SaveEvent());
        Alive = false;
        for (TInputShortcutList& group : Groups)
            while (group.Count() > 0)
                group.Remove(group[0]);
    }
    TZidariConfigEvent LoadEvent()
    {
        return TZidariConfigEvent::Of<TInputShortcutList, &TInputShortcutList::LoadFromConfig>(&All);
    }
    TZidariConfigEvent SaveEvent()
    {
        return TZidariConfigEvent::Of<TInputShortcutList, &TInputShortcutList::SaveToConfig>(&All);
    }

    static inline bool Alive = true;
};

TShortcutRegistry& Registry()
{
    static TShortcutRegistry registry;
    return registry;
}

const char* const ConflictWarning =
    "Your key/mouse shortcuts layout has conflicts. This can happen if you just upgraded the game to newer "
    "version, and the newer version has new key/mouse shortcuts or has different default key/mouse shortcuts "
    "than previous version. It can also happen if you manually edited the configuration file. I will reset your "
    "key/mouse shortcuts to default now.";

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

}  // namespace

TInputShortcutList& AllInputShortcuts()
{
    return Registry().All;
}

TInputShortcutList& GroupInputShortcuts(TInputGroup group)
{
    if (group < igBasic || group > igOther)
        throw EInternalError::CreateFmt("GroupInputShortcuts: no list for group %d", static_cast<int>(group));
    return Registry().Groups[static_cast<std::size_t>(group - igBasic)];
}

bool InputShortcutsAvailable()
{
    return TShortcutRegistry::Alive;
}

// TInputShortcut ------------------------------------------------------------

TInputShortcut::TInputShortcut(TComponent* owner) : TInputShortcut(owner, std::string(), std::string(), igLocal) { }

TInputShortcut::TInputShortcut(TComponent* owner, const std::string& caption, const std::string& name,
                               TInputGroup group)
    : TComponent(owner), Caption(caption), Group(group)
{
    SetName(name);
    if (group != igLocal) {
        TInputShortcutList& groupList = GroupInputShortcuts(group);
        Index = AllInputShortcuts().Count();
        AllInputShortcuts().Add(this);
        groupList.Add(this);
    }
}

TInputShortcut::~TInputShortcut()
{
    if (Group == igLocal || !TShortcutRegistry::Alive)
        return;
    AllInputShortcuts().Remove(this);
    GroupInputShortcuts(Group).Remove(this);
}

void TInputShortcut::SetKey1(TKey value)
{
    m_key1 = value;
    Changed();
}
void TInputShortcut::SetKey2(TKey value)
{
    m_key2 = value;
    Changed();
}
void TInputShortcut::SetCharacter(char value)
{
    m_character = value;
    Changed();
}
void TInputShortcut::SetMouseButtonUse(bool value)
{
    m_mouseButtonUse = value;
    Changed();
}
void TInputShortcut::SetMouseButton(TMouseButton value)
{
    m_mouseButton = value;
    Changed();
}
void TInputShortcut::SetMouseWheel(TMouseWheelDirection value)
{
    m_mouseWheel = value;
    Changed();
}

void TInputShortcut::Assign(TKey key1, TKey key2, char character, bool mouseButtonUse, TMouseButton mouseButton,
                            TMouseWheelDirection mouseWheel)
{
    DefaultKey1 = key1;
    DefaultKey2 = key2;
    DefaultCharacter = character;
    DefaultMouseButtonUse = mouseButtonUse;
    DefaultMouseButton = mouseButton;
    DefaultMouseWheel = mouseWheel;
    MakeDefault();
}

void TInputShortcut::MakeDefault()
{
    m_key1 = DefaultKey1;
    m_key2 = DefaultKey2;
    m_character = DefaultCharacter;
    m_mouseButtonUse = DefaultMouseButtonUse;
    m_mouseButton = DefaultMouseButton;
    m_mouseWheel = DefaultMouseWheel;
    Changed();
}

void TInputShortcut::Assign(const TInputShortcut& source, bool copyDefaults)
{
    if (copyDefaults) {
        DefaultKey1 = source.DefaultKey1;
        DefaultKey2 = source.DefaultKey2;
        DefaultCharacter = source.DefaultCharacter;
        DefaultMouseButtonUse = source.DefaultMouseButtonUse;
        DefaultMouseButton = source.DefaultMouseButton;
        DefaultMouseWheel = source.DefaultMouseWheel;
    }
    m_key1 = source.m_key1;
    m_key2 = source.m_key2;
    m_character = source.m_character;
    m_mouseButtonUse = source.m_mouseButtonUse;
    m_mouseButton = source.m_mouseButton;
    m_mouseWheel = source.m_mouseWheel;
    Changed();
}

void TInputShortcut::MakeClear()
{
    m_key1 = m_key2 = K_None;
    m_character = 0;
    m_mouseButtonUse = false;
    m_mouseWheel = mwNone;
    Changed();
}

bool TInputShortcut::IsPressed(const TKeysPressed* pressed, TMouseButtons mousePressed) const
{
    if (pressed && (pressed->Key(m_key1) || pressed->Key(m_key2) || pressed->Character(m_character)))
        return true;
    return m_mouseButtonUse && (mousePressed & MouseButtonBit(m_mouseButton)) != 0;
}

bool TInputShortcut::IsPressed(TUIContainer& container) const
{
    return IsPressed(container.Pressed(), container.MousePressed());
}

bool TInputShortcut::IsKey(TKey key, char character) const
{
    return (key != K_None && (key == m_key1 || key == m_key2)) || (m_character != 0 && character == m_character);
}

bool TInputShortcut::IsMouseButton(TMouseButton button) const
{
    return m_mouseButtonUse && button == m_mouseButton;
}

bool TInputShortcut::IsMouseWheel(TMouseWheelDirection direction) const
{
    return direction != mwNone && direction == m_mouseWheel;
}

bool TInputShortcut::IsEvent(const TInputEvent& event) const
{
    switch (event.EventType) {
    case itKey: return IsKey(event.Key, event.KeyCharacter);
    case itMouseButton: return IsMouseButton(event.MouseButton);
    case itMouseWheel: return IsMouseWheel(event.MouseWheel());
    }
    return false;
}

TModifierKeys TInputShortcut::Modifiers() const
{
    TModifierKeys result = 0;
    for (TKey key : {m_key1, m_key2}) {
        if (key == K_Ctrl)
            result |= mksCtrl;
        if (key == K_Shift)
            result |= mksShift;
        if (key == K_Alt)
            result |= mksAlt;
    }
    return result;
}

std::string TInputShortcut::Description(const std::string& noneText) const
{
    std::string result;
    const auto add = [&result](const std::string& part) {
        if (!result.empty())
            result += " or ";
        result += part;
    };
    if (m_key1 != K_None && m_key2 != K_None)
        add("key " + Quoted(KeyToStr(m_key1)) + " or " + Quoted(KeyToStr(m_key2)));
    else if (m_key1 != K_None || m_key2 != K_None)
        add("key " + Quoted(KeyToStr(m_key1 != K_None ? m_key1 : m_key2)));
    if (m_character != 0)
        add("char " + Quoted(CharToNiceStr(m_character, 0, true)));
    if (m_mouseButtonUse)
        add("mouse " + Quoted(MouseButtonStr(m_mouseButton)));
    if (m_mouseWheel != mwNone)
        add("wheel " + Quoted(MouseWheelDirectionStr(m_mouseWheel)));
    return result.empty() ? noneText : result;
}

std::string TInputShortcut::Description() const
{
    return Description(Quoted(Caption) + " key");
}

// TInputShortcutList --------------------------------------------------------

TInputShortcutList::~TInputShortcutList()
{
    if (!m_ownsObjects)
        return;
    // Each shortcut leaves the list itself while being freed; pop first so
    // that this holds for any shortcut.
    while (!m_items.empty()) {
        TInputShortcut* item = m_items.back();
        m_items.pop_back();
        delete item;
    }
}

bool TInputShortcutList::Contains(const TInputShortcut* shortcut) const
{
    return std::find(m_items.begin(), m_items.end(), shortcut) != m_items.end();
}

void TInputShortcutList::Remove(TInputShortcut* shortcut)
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), shortcut), m_items.end());
}

void TInputShortcutList::SortByGroupOrder()
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const TInputShortcut* a, const TInputShortcut* b) {
        return a->GroupOrder != b->GroupOrder ? a->GroupOrder < b->GroupOrder : a->Index < b->Index;
    });
}

TInputShortcut* TInputShortcutList::FindName(const std::string& name) const
{
    for (TInputShortcut* s : m_items)
        if (s->Name() == name)
            return s;
    return nullptr;
}

bool TInputShortcutList::SeekConflict(std::string& text) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const TInputShortcut& a = *m_items[i];
        for (std::size_t j = i + 1; j < m_items.size(); ++j) {
            const TInputShortcut& b = *m_items[j];
            if (b.IsKey(a.Key1(), 0) || b.IsKey(a.Key2(), 0)
                || (a.MouseButtonUse() && b.IsMouseButton(a.MouseButton()))) {
                text = Quoted(a.Caption) + " conflicts with " + Quoted(b.Caption);
                return true;
            }
        }
    }
    return false;
}

void TInputShortcutList::RestoreDefaults()
{
    for (TInputShortcut* s : m_items)
        s->MakeDefault();
}

void TInputShortcutList::LoadFromConfig(TZidariConfig& config)
{
    std::string conflict;
    if (SeekConflict(conflict))
        throw EInternalError("Default key/mouse shortcuts layout has conflicts: " + conflict);
    if (this == &AllInputShortcuts())
        for (TInputGroup group : {igBasic, igItems, igOther})
            GroupInputShortcuts(group).SortByGroupOrder();
    for (TInputShortcut* s : m_items) {
        const std::string path = "inputs/" + s->Name();
        s->SetKey1(config.GetKey(path + "/key1", s->DefaultKey1));
        s->SetKey2(config.GetKey(path + "/key2", s->DefaultKey2));
        s->SetMouseButtonUse(config.GetValueBool(path + "/mouse_button_use", s->DefaultMouseButtonUse));
        // A number outside the enumeration (an edited file) keeps the default.
        const std::int32_t button = config.GetValueInt(path + "/mouse_button", s->DefaultMouseButton);
        s->SetMouseButton(button >= mbLeft && button <= mbRight ? static_cast<TMouseButton>(button)
                                                                : s->DefaultMouseButton);
        const std::int32_t wheel = config.GetValueInt(path + "/mouse_wheel", s->DefaultMouseWheel);
        s->SetMouseWheel(wheel >= mwNone && wheel <= mwRight ? static_cast<TMouseWheelDirection>(wheel)
                                                             : s->DefaultMouseWheel);
    }
    if (SeekConflict(conflict)) {
        WarningWrite(std::string(ConflictWarning) + "\r\n\r\nDetailed conflict description: " + conflict);
        RestoreDefaults();
    }
}

void TInputShortcutList::SaveToConfig(TZidariConfig& config)
{
    for (TInputShortcut* s : m_items) {
        const std::string path = "inputs/" + s->Name();
        config.SetDeleteKey(path + "/key1", s->Key1(), s->DefaultKey1);
        config.SetDeleteKey(path + "/key2", s->Key2(), s->DefaultKey2);
        config.SetDeleteValueBool(path + "/mouse_button_use", s->MouseButtonUse(), s->DefaultMouseButtonUse);
        config.SetDeleteValueInt(path + "/mouse_button", s->MouseButton(), s->DefaultMouseButton);
        config.SetDeleteValueInt(path + "/mouse_wheel", s->MouseWheel(), s->DefaultMouseWheel);
    }
}
