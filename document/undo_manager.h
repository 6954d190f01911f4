#pragma once
// Snapshot undo: every state the user can go back to is a whole copy of the document,
// kept in a list with an index into it. There is no command log; undoing hands back a
// whole document for the caller to copy into the live one.

#include <cstdint>
#include <memory>
#include <vector>

// What a snapshot needs of the document it copies (the project implements it).
class IPlUndoDocument {
public:
    virtual ~IPlUndoDocument() = default;
    // A new document of the same kind with its defaults; the caller owns it.
    virtual IPlUndoDocument* NewDocument() const = 0;
    // A deep copy of this document into the target, a document of the same kind: the
    // target shares nothing with this one afterwards.
    virtual void CopyTo(IPlUndoDocument& target) const = 0;
    // Back to the defaults.
    virtual void Reset() = 0;
    virtual void SetModified(bool modified) = 0;
};

class CPlUndoManager {
public:
    // One snapshot, a copy of the document; nothing to undo; no limit in practice.
    explicit CPlUndoManager(const IPlUndoDocument& document);
    // Deletes the snapshots, the newest first.
    ~CPlUndoManager();

    CPlUndoManager(const CPlUndoManager&) = delete;
    CPlUndoManager& operator=(const CPlUndoManager&) = delete;

    // Keeps only the first snapshot, a copy of the document or, without one, reset.
    void Reset(const IPlUndoDocument* document);
    // Forgets the states after the current one (the newest first).
    void DropRedo();
    // Before every change of the live document: the undone states are forgotten, the
    // live state is copied into the current snapshot, and a placeholder for the state
    // after the change is appended and becomes current.
    void RecordState(const IPlUndoDocument& live);
    // The snapshot to copy into the live document. From the newest position the live
    // state (when given) is kept first, so that redo can return to it.
    const IPlUndoDocument* Undo(const IPlUndoDocument* live);
    // The snapshot to copy into the live document. A placeholder that never received a
    // state is not stepped onto: the current snapshot is returned again.
    const IPlUndoDocument* Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    // 1 and 2 become 3 (one state and its placeholder are always kept); 0 means no limit.
    void SetLimit(uint32_t limit);
    // Drops the oldest snapshots beyond the limit; the index never goes below 0.
    void Trim();
    // After a successful save: a state restored later counts as modified.
    void SetAllModified();

    int GetIndex() const { return Index; }
    uint32_t GetLimit() const { return Limit; }
    int GetSnapshotCount() const { return static_cast<int>(Snapshots.size()); }
    // Null for an index outside the list.
    const IPlUndoDocument* GetSnapshot(int index) const;

private:
    struct SSnapshot {
        std::unique_ptr<IPlUndoDocument> document;
        // False for a placeholder that no state was copied into yet.
        bool captured = false;
    };

    void DropAfter(size_t count);
    bool IsLast() const { return static_cast<size_t>(Index) + 1 == Snapshots.size(); }

    std::vector<SSnapshot> Snapshots;  // oldest first, never empty
    uint32_t Limit = 0xFFFFFFFF;  // 0 means no limit
    int Index = 0;  // the snapshot of the live document's current state
};
