#pragma once
// Notices when another program rewrites the project file that is open in the editor, so
// that the user can be offered to reload it. A worker thread watches the file's folder
// and, when the file has been finished with a new modification time (nanoseconds) or
// size, hands one message to the target, to be delivered on the user-interface thread.
// It is one-shot: after one message the worker ends and the receiver decides whether to
// reload or to watch again. The core stops the watch before its own saves and starts it
// again afterwards, so the program's own writes are never reported.

#include <cstdint>
#include <memory>

#include "foundation/string_w.h"

// The message number the main window binds the monitor to.
constexpr unsigned kPlFileChangedMessage = 1125;

// The receiver of the monitor's message (the main window). It is called on the monitor's
// worker thread and must only queue the message for the user-interface thread (a queued
// call) and return; the receiver learns which file changed from the core.
class IPlFileChangeTarget {
public:
    virtual void PostFileChange(unsigned message) = 0;

protected:
    ~IPlFileChangeTarget() = default;
};

class CPlFileChangeMonitor {
public:
    CPlFileChangeMonitor();
    // Stops an active watch.
    ~CPlFileChangeMonitor();
    CPlFileChangeMonitor(const CPlFileChangeMonitor&) = delete;
    CPlFileChangeMonitor& operator=(const CPlFileChangeMonitor&) = delete;

    // Replaces the receiver and the message number; a running watch keeps the ones it
    // started with.
    void SetTarget(IPlFileChangeTarget* target, unsigned message);
    // Watches the file (a running watch is stopped first). The file's state at this call
    // is the reference. False, leaving the monitor idle, without a target, for a path
    // without a folder, or a folder that cannot be watched.
    bool Start(const CPlStringW& path);
    // Ends the watch: waits at most 1000 ms for the worker, and no message is handed
    // over once this returns. Nothing when no watch is active.
    void Stop();

    // A watch exists (also after it fired, until Stop or Start).
    bool IsActive() const { return m_watch != nullptr; }
    const CPlStringW& File() const { return m_file; }

private:
    struct CPlWatch;
    // The worker: waits for the file to be finished with a new stamp, hands the message
    // over once and ends; ends without a message when told to stop or the folder goes.
    static void FileChangeWatchThread(CPlWatch& watch);

    IPlFileChangeTarget* m_target = nullptr;
    unsigned m_message = 0;
    CPlStringW m_file;
    std::shared_ptr<CPlWatch> m_watch;
};
