// Callbacks that run when the first OpenGL context opens or the last one
// closes, so that process-wide OpenGL names (shared buffers, the driver
// records, the UI theme's textures) are made and released while a context
// is current.
#pragma once

#include <vector>

class TGLContextEventList {
public:
    using TCallback = void (*)();

    // A callback added twice runs twice.
    void Add(TCallback callback);
    // Removes the last entry of the callback, when there is one.
    void Remove(TCallback callback);
    // Runs every callback, the first added first.
    void ExecuteForward() const;
    // Runs every callback, the last added first.
    void ExecuteBackward() const;
    int Count() const { return static_cast<int>(m_callbacks.size()); }

private:
    std::vector<TCallback> m_callbacks;
};

// The list the window control runs when its first context opens.
TGLContextEventList& GLContextOpenEvents();
// The list the window control runs when its (last) context closes.
TGLContextEventList& GLContextCloseEvents();
