// Objects in an owner tree: an owner frees the components it owns, and a
// component can ask to be told when another one is destroyed, so that it
// drops its references to it. Components are created with new and freed
// with delete (by their owner, or by whoever holds them when unowned).
#pragma once

#include <string>
#include <vector>

#include "viewer/engine/base/core_utils.h"

ZIDARI_EXCEPTION_CLASS(EComponentError, Exception);

enum TOperation { opInsert, opRemove };

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const { return m_components.at(static_cast<std::size_t>(index)); }

    const std::string& Name() const { return m_name; }
    // Empty, or an identifier (a letter or "_", then letters, digits, "_")
    // that no other component of the same owner has (case-insensitive);
    // otherwise EComponentError.
    void SetName(const std::string& name);

    // other's Notification (this, opRemove) runs when this is destroyed,
    // and the other way round; so neither keeps a dangling pointer.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

protected:
    // Told about components being destroyed (after FreeNotification) and
    // about owned components being inserted or removed.
    virtual void Notification(TComponent* component, TOperation operation) { }

    // Sends the free notifications and leaves the owner. A subclass whose
    // Notification receivers need to see it whole calls this at the start
    // of its destructor; the base destructor calls it when nobody did.
    void SendFreeNotifications();

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* m_owner = nullptr;
    std::string m_name;
    std::vector<TComponent*> m_components;
    std::vector<TComponent*> m_freeNotifies;
    bool m_freeNotificationsSent = false;
};
