#include "viewer/engine/x3d/fields/x3d_events.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

std::int32_t TX3DEventReceiveList::Add(const TX3DEventReceive& handler)
{
    Insert(m_count, handler);
    return m_count - 1;
}

void TX3DEventReceiveList::Insert(std::int32_t index, const TX3DEventReceive& handler)
{
    if (index < 0 || index > m_count)
        RaiseListIndexError(index);
    if (m_count == m_capacity) {
        if (m_capacity > INT32_MAX / 2)
            RaiseListCapacityError(m_capacity);
        const std::int32_t capacity = std::max(4, m_capacity * 2);
        std::unique_ptr<TX3DEventReceive[]> more(new TX3DEventReceive[static_cast<std::size_t>(capacity)]);
        std::copy(begin(), end(), more.get());
        m_more = std::move(more);
        m_capacity = capacity;
    }
    TX3DEventReceive* items = Items();
    std::copy_backward(items + index, items + m_count, items + m_count + 1);
    items[index] = handler;
    ++m_count;
}

void TX3DEventReceiveList::Delete(std::int32_t index)
{
    if (index < 0 || index >= m_count)
        RaiseListIndexError(index);
    TX3DEventReceive* items = Items();
    std::copy(items + index + 1, items + m_count, items + index);
    --m_count;
}

std::int32_t TX3DEventReceiveList::IndexOf(const TX3DEventReceive& handler) const
{
    const TX3DEventReceive* items = Items();
    for (std::int32_t i = 0; i < m_count; ++i)
        if (items[i] == handler)
            return i;
    return -1;
}

std::int32_t TX3DEventReceiveList::Remove(const TX3DEventReceive& handler)
{
    const std::int32_t index = IndexOf(handler);
    if (index >= 0)
        Delete(index);
    return index;
}

void TX3DEventReceiveList::Clear()
{
    m_more.reset();
    m_count = 0;
    m_capacity = 1;
}

void TX3DEventReceiveList::RemoveAll(const std::function<bool(const TX3DEventReceive&)>& predicate)
{
    TX3DEventReceive* const first = Items();
    TX3DEventReceive* const last = first + m_count;
    m_count -= static_cast<std::int32_t>(last - std::remove_if(first, last, predicate));
}

void TX3DEventReceiveList::ExecuteAll(TX3DEvent* event, const TX3DField& value, const TX3DTime& time) const
{
    const std::int32_t count = Count();
    // The second bound guards against a receiver that shortens the list
    // directly instead of through RemoveHandler.
    for (std::int32_t i = 0; i < count && i < Count(); ++i) {
        // A copy: a receiver that adds handlers may move the list's items.
        const TX3DEventReceive handler = (*this)[i];
        handler(event, value, time);
    }
}

TX3DEventsEngine* ParentNodeScene(const TX3DFileItem* parentNode)
{
    const auto* node = dynamic_cast<const IX3DFieldParentNode*>(parentNode);
    return node ? node->Scene() : nullptr;
}

TX3DEvent::~TX3DEvent() = default;

TX3DEventsEngine* TX3DEvent::ParentScene() const
{
    return ParentNodeScene(ParentNode);
}

void TX3DEvent::Assign(const TPersistent& source)
{
    const auto* e = X3DCastLike(*this, source);
    if (!e)
        return;
    TakeRow(*e);
    AssignFieldOrEventCommon(*e);
    m_inEvent = e->m_inEvent;
}

void TX3DEvent::Send(const TX3DField& value, const TX3DTime& time)
{
    ++m_sendLevel;
    try {
        m_onReceive.ExecuteAll(this, value, time);
    } catch (...) {
        EndSend();
        throw;
    }
    EndSend();
}

void TX3DEvent::EndSend()
{
    --m_sendLevel;
    if (m_sendLevel > 0)
        return;
    TX3DFieldOrEventExtras* extras = ExtrasIfAny();
    if (extras && extras->DeferredRemovals) {
        // Taken out first: the extras may go with the last of their contents.
        const std::unique_ptr<TX3DEventReceiveList> removals = std::move(extras->DeferredRemovals);
        for (const TX3DEventReceive& handler : *removals)
            m_onReceive.Remove(handler);
        DropUnusedExtras();
    }
}

void TX3DEvent::Send(const TX3DField& value)
{
    if (TX3DEventsEngine* scene = ParentScene())
        Send(value, scene->CurrentTime());
}

void TX3DEvent::RemoveHandler(const TX3DEventReceive& handler)
{
    if (m_sendLevel == 0) {
        m_onReceive.Remove(handler);
    } else {
        std::unique_ptr<TX3DEventReceiveList>& removals = Extras().DeferredRemovals;
        if (!removals)
            removals = std::make_unique<TX3DEventReceiveList>();
        removals->Add(handler);
    }
}

void TX3DEvent::RemoveHandlers(const std::function<bool(const TX3DEventReceive&)>& predicate)
{
    if (m_sendLevel == 0) {
        m_onReceive.RemoveAll(predicate);
        return;
    }
    std::vector<TX3DEventReceive> found;
    std::copy_if(m_onReceive.begin(), m_onReceive.end(), std::back_inserter(found), predicate);
    for (const TX3DEventReceive& handler : found)
        RemoveHandler(handler);
}

TX3DField* TX3DEvent::CreateTemp()
{
    if (m_tempInUse)
        return FieldClass()->CreateUndefined(ParentNode, Name(), false);
    std::unique_ptr<TX3DField>& temp = Extras().Temp;
    if (!temp)
        temp.reset(FieldClass()->CreateUndefined(ParentNode, Name(), false));
    m_tempInUse = true;
    return temp.get();
}

void TX3DEvent::FreeTemp(TX3DField* field)
{
    const TX3DFieldOrEventExtras* extras = ExtrasIfAny();
    if (extras && field == extras->Temp.get())
        m_tempInUse = false;
    else
        delete field;
}
