#include "viewer/engine/base/gl/gl_context_events.h"

#include <algorithm>

void TGLContextEventList::Add(TCallback callback)
{
    m_callbacks.push_back(callback);
}

void TGLContextEventList::Remove(TCallback callback)
{
    auto it = std::find(m_callbacks.rbegin(), m_callbacks.rend(), callback);
    if (it != m_callbacks.rend())
        m_callbacks.erase(std::next(it).base());
}

void TGLContextEventList::ExecuteForward() const
{
    // A copy: a callback may change the list.
    std::vector<TCallback> callbacks = m_callbacks;
    for (TCallback callback : callbacks)
        callback();
}

void TGLContextEventList::ExecuteBackward() const
{
    // A copy: a callback may change the list.
    std::vector<TCallback> callbacks = m_callbacks;
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it)
        (*it)();
}

TGLContextEventList& GLContextOpenEvents()
{
    static TGLContextEventList* list = new TGLContextEventList();
    return *list;
}

TGLContextEventList& GLContextCloseEvents()
{
    // Never destroyed: contexts may close from other objects' destructors at exit.
    static TGLContextEventList* list = new TGLContextEventList();
    return *list;
}
