#include "viewer/engine/x3d/x3d_file_items.h"

#include <algorithm>
#include <vector>

std::int32_t TX3DFileItemList::Add(TX3DFileItem* item)
{
    item->PositionOnList = Count();
    return TZidariObjectList<TX3DFileItem>::Add(item);
}

void TX3DFileItemList::Sort(const std::function<bool(const TX3DFileItem* a, const TX3DFileItem* b)>& less)
{
    std::vector<TX3DFileItem*> items(begin(), end());
    std::stable_sort(items.begin(), items.end(), less);
    for (std::int32_t i = 0; i < Count(); ++i)
        Slot(i) = items[static_cast<std::size_t>(i)];
}

void TX3DFileItemList::SortPositionInParent()
{
    Sort([](const TX3DFileItem* a, const TX3DFileItem* b) {
        if (a->PositionInParent != b->PositionInParent)
            return a->PositionInParent < b->PositionInParent;
        return a->PositionOnList < b->PositionOnList;
    });
}

void TX3DFileItemList::SaveToStream(TX3DWriter& writer)
{
    SortPositionInParent();
    for (TX3DFileItem* item : *this)
        item->SaveToStream(writer);
}
