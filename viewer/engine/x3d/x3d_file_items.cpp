#include "viewer/engine/x3d/x3d_file_items.h"

#include <algorithm>
#include <vector>

void TX3DFileItemList::Sort(const std::function<bool(const TX3DFileItem* a, const TX3DFileItem* b)>& less)
{
    std::vector<TX3DFileItem*> items(begin(), end());
    std::stable_sort(items.begin(), items.end(), less);
    for (std::int32_t i = 0; i < Count(); ++i)
        Slot(i) = items[static_cast<std::size_t>(i)];
}

void TX3DFileItemList::SortPositionInParent()
{
    // The sort is stable: equal positions keep the order they were added in.
    Sort([](const TX3DFileItem* a, const TX3DFileItem* b) { return a->PositionInParent() < b->PositionInParent(); });
}

void TX3DFileItemList::SaveToStream(TX3DWriter& writer)
{
    SortPositionInParent();
    for (TX3DFileItem* item : *this)
        item->SaveToStream(writer);
}
