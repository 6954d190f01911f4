#include "document/undo_manager.h"

CPlUndoManager::CPlUndoManager(const IPlUndoDocument& document)
{
    SSnapshot first;
    first.document.reset(document.NewDocument());
    document.CopyTo(*first.document);
    first.captured = true;
    Snapshots.push_back(std::move(first));
}

CPlUndoManager::~CPlUndoManager()
{
    DropAfter(0);
}

void CPlUndoManager::DropAfter(size_t count)
{
    while (Snapshots.size() > count)
        Snapshots.pop_back();
}

void CPlUndoManager::Reset(const IPlUndoDocument* document)
{
    DropAfter(1);
    Index = 0;
    SSnapshot& first = Snapshots.front();
    if (document != nullptr)
        document->CopyTo(*first.document);
    else
        first.document->Reset();
    first.captured = true;
}

void CPlUndoManager::DropRedo()
{
    DropAfter(static_cast<size_t>(Index) + 1);
}

void CPlUndoManager::RecordState(const IPlUndoDocument& live)
{
    DropRedo();
    SSnapshot& current = Snapshots[static_cast<size_t>(Index)];
    live.CopyTo(*current.document);
    current.captured = true;
    SSnapshot placeholder;
    placeholder.document.reset(live.NewDocument());
    Snapshots.push_back(std::move(placeholder));
    ++Index;
    Trim();
}

const IPlUndoDocument* CPlUndoManager::Undo(const IPlUndoDocument* live)
{
    if (live != nullptr && IsLast()) {
        SSnapshot& newest = Snapshots.back();
        live->CopyTo(*newest.document);
        newest.captured = true;
    }
    if (Index > 0)
        --Index;
    return Snapshots[static_cast<size_t>(Index)].document.get();
}

const IPlUndoDocument* CPlUndoManager::Redo()
{
    if (CanRedo())
        ++Index;
    return Snapshots[static_cast<size_t>(Index)].document.get();
}

bool CPlUndoManager::CanUndo() const
{
    return Index > 0;
}

bool CPlUndoManager::CanRedo() const
{
    size_t next = static_cast<size_t>(Index) + 1;
    return next < Snapshots.size() && Snapshots[next].captured;
}

void CPlUndoManager::SetLimit(uint32_t limit)
{
    Limit = (limit == 1 || limit == 2) ? 3 : limit;
    Trim();
}

void CPlUndoManager::Trim()
{
    if (Limit == 0)
        return;
    size_t excess = Snapshots.size() > Limit ? Snapshots.size() - Limit : 0;
    if (excess == 0)
        return;
    Snapshots.erase(Snapshots.begin(), Snapshots.begin() + static_cast<std::ptrdiff_t>(excess));
    Index = Index > static_cast<int>(excess) ? Index - static_cast<int>(excess) : 0;
}

void CPlUndoManager::SetAllModified()
{
    for (SSnapshot& snapshot : Snapshots)
        snapshot.document->SetModified(true);
}

const IPlUndoDocument* CPlUndoManager::GetSnapshot(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= Snapshots.size())
        return nullptr;
    return Snapshots[static_cast<size_t>(index)].document.get();
}
