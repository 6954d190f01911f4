#include "viewer/engine/base/component.h"

#include <algorithm>

namespace {

bool IsIdentifier(const std::string& name)
{
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

void Erase(std::vector<TComponent*>& list, TComponent* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    SendFreeNotifications();
    // Owned components leave m_components themselves while being freed.
    while (!m_components.empty())
        delete m_components.back();
}

void TComponent::SendFreeNotifications()
{
    if (m_freeNotificationsSent)
        return;
    m_freeNotificationsSent = true;
    while (!m_freeNotifies.empty()) {
        TComponent* other = m_freeNotifies.back();
        m_freeNotifies.pop_back();
        Erase(other->m_freeNotifies, this);
        other->Notification(this, opRemove);
    }
    if (m_owner)
        m_owner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name)
{
    if (name == m_name)
        return;
    if (!name.empty() && !IsIdentifier(name))
        throw EComponentError("Component name \"" + name + "\" is not a valid identifier");
    if (!name.empty() && m_owner)
        for (const TComponent* sibling : m_owner->m_components)
            if (sibling != this && SameNameIgnoringCase(sibling->m_name, name))
                throw EComponentError("A component named " + name + " already exists");
    m_name = name;
}

void TComponent::FreeNotification(TComponent* other)
{
    if (!other || other == this)
        return;
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), other) == m_freeNotifies.end()) {
        m_freeNotifies.push_back(other);
        other->m_freeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* other)
{
    if (!other)
        return;
    Erase(m_freeNotifies, other);
    Erase(other->m_freeNotifies, this);
}

void TComponent::InsertComponent(TComponent* component)
{
    m_components.push_back(component);
    component->m_owner = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    Notification(component, opRemove);
    Erase(m_components, component);
    component->m_owner = nullptr;
}
