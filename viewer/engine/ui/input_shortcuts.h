// Named user actions (move forward, zoom in ...) and the inputs that
// trigger them: up to two keys, a character, a mouse button and a wheel
// direction, each with a default. Cameras own their local shortcuts; the
// global ones (those of a group) are listed, saved to and loaded from the
// configuration, and checked for conflicts.
#pragma once

#include "viewer/engine/base/component.h"
#include "viewer/engine/ui/keys.h"

#include <cstdint>
#include <string>
#include <vector>

class TUIContainer;
class TZidariConfig;

enum TInputGroup : std::int32_t { igLocal, igBasic, igItems, igOther };

class TInputShortcut : public TComponent {
public:
    // A local shortcut.
    explicit TInputShortcut(TComponent* owner);
    // A shortcut of a group other than igLocal is registered: Index is its
    // position in AllInputShortcuts, which owns and frees it, and it joins
    // its group's list. Such shortcuts are made without owner.
    TInputShortcut(TComponent* owner, const std::string& caption, const std::string& name, TInputGroup group);
    // Leaves the global lists, so they never hold a freed shortcut.
    ~TInputShortcut() override;

    std::string Caption;
    TInputGroup Group = igLocal;
    // Lower sorts first within a group.
    std::int32_t GroupOrder = 0;
    // Position in AllInputShortcuts at registration; -1 for a local shortcut.
    std::int32_t Index = -1;

    TKey DefaultKey1 = K_None;
    TKey DefaultKey2 = K_None;
    char DefaultCharacter = 0;
    bool DefaultMouseButtonUse = false;
    TMouseButton DefaultMouseButton = mbLeft;
    TMouseWheelDirection DefaultMouseWheel = mwNone;

    TKey Key1() const { return m_key1; }
    TKey Key2() const { return m_key2; }
    char Character() const { return m_character; }
    bool MouseButtonUse() const { return m_mouseButtonUse; }
    TMouseButton MouseButton() const { return m_mouseButton; }
    TMouseWheelDirection MouseWheel() const { return m_mouseWheel; }
    void SetKey1(TKey value);
    void SetKey2(TKey value);
    void SetCharacter(char value);
    void SetMouseButtonUse(bool value);
    void SetMouseButton(TMouseButton value);
    void SetMouseWheel(TMouseWheelDirection value);

    // After every change of the current binding.
    virtual void Changed() { }

    // Sets the defaults, then MakeDefault.
    void Assign(TKey key1, TKey key2 = K_None, char character = 0, bool mouseButtonUse = false,
                TMouseButton mouseButton = mbLeft, TMouseWheelDirection mouseWheel = mwNone);
    void Assign(const TInputShortcut& source, bool copyDefaults);
    void MakeDefault();
    // Uses nothing; MouseButton keeps its value for a later MouseButtonUse.
    void MakeClear();

    bool IsPressed(const TKeysPressed* pressed, TMouseButtons mousePressed) const;
    bool IsPressed(TUIContainer& container) const;
    bool IsKey(TKey key, char character) const;
    bool IsMouseButton(TMouseButton button) const;
    bool IsMouseWheel(TMouseWheelDirection direction) const;
    bool IsEvent(const TInputEvent& event) const;
    // The modifiers among the two keys.
    TModifierKeys Modifiers() const;

    // Such as key "Space" or mouse "left"; noneText when nothing is used.
    std::string Description(const std::string& noneText) const;
    // With the caption in quotes and " key" as the text for nothing used.
    std::string Description() const;

private:
    TKey m_key1 = K_None;
    TKey m_key2 = K_None;
    char m_character = 0;
    bool m_mouseButtonUse = false;
    TMouseButton m_mouseButton = mbLeft;
    TMouseWheelDirection m_mouseWheel = mwNone;
};

class TInputShortcutList {
public:
    explicit TInputShortcutList(bool ownsObjects) : m_ownsObjects(ownsObjects) { }
    ~TInputShortcutList();
    TInputShortcutList(const TInputShortcutList&) = delete;
    TInputShortcutList& operator=(const TInputShortcutList&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    TInputShortcut* Items(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)); }
    TInputShortcut* operator[](std::int32_t index) const { return Items(index); }
    bool Contains(const TInputShortcut* shortcut) const;
    void Add(TInputShortcut* shortcut) { m_items.push_back(shortcut); }
    // Takes it out without freeing it.
    void Remove(TInputShortcut* shortcut);
    // By GroupOrder, then by Index.
    void SortByGroupOrder();

    // Exact, case-sensitive name; none when absent.
    TInputShortcut* FindName(const std::string& name) const;
    // The first pair (list order) whose keys or mouse buttons overlap, as
    // "<caption>" conflicts with "<caption>"; characters and wheel
    // directions never conflict.
    bool SeekConflict(std::string& text) const;
    void RestoreDefaults();
    // Reads every shortcut's keys, mouse button and wheel under "inputs/"
    // and its name. Conflicting defaults are EInternalError; a conflicting
    // stored layout is reported and replaced by the defaults.
    void LoadFromConfig(TZidariConfig& config);
    // Writes what differs from the defaults and removes the rest.
    void SaveToConfig(TZidariConfig& config);

private:
    std::vector<TInputShortcut*> m_items;
    bool m_ownsObjects;
};

// The global shortcuts; owns them. Its configuration handlers are in the
// process-wide configuration from the first use on.
TInputShortcutList& AllInputShortcuts();
// The global shortcuts of igBasic, igItems or igOther; does not own them.
TInputShortcutList& GroupInputShortcuts(TInputGroup group);
// False after the lists were freed at program end.
bool InputShortcutsAvailable();
