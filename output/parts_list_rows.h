#pragma once
// The content of the objects list: which objects of a floor become rows, the grouping of
// equal objects into one row, the text of every cell, the order of two rows under a sort
// column and the total price. The list window and the listing text both build on it; the
// core's coordinate, grid and side-view rules reach it through SPlPartsListServices.

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/string_w.h"
#include "objects/part.h"

class CPlAppCore;
class CPlFloor;
class CPlViewLayers;

// Column kinds of the list, each with its bit in the column mask (1 << kind).
constexpr int kPlListColCaption = 0;
constexpr int kPlListColId = 1;
constexpr int kPlListColSize = 2;
constexpr int kPlListColPosition = 3;
constexpr int kPlListColGrid = 4;
constexpr int kPlListColPrice = 5;
constexpr int kPlListColumnKinds = 6;

// The indexes of one group's objects in the floor's object vector, in floor order.
struct CPartGroupIds {
    std::vector<int32_t> Ids;
};

// What the cell texts need of the application core.
struct SPlPartsListServices {
    // Set while the side view is shown: rewrites a copy into the side view's values.
    std::function<void(CPlPart&)> toSideView;
    // Plan point to the coordinates shown to the user; none: unchanged.
    std::function<void(double&, double&)> toDisplay;
    // The plan grid cell of a point; none: no cell.
    std::function<CPlStringW(double, double)> gridCellName;
    // The display name of a type and library number; none: CPlPart::TypeDisplayName.
    std::function<CPlStringW(EPlPartType, int32_t)> typeName;
};

// The services of the core as it is now (side view, local coordinates, grid).
SPlPartsListServices PartsListServicesOf(CPlAppCore& core);

// A row's object: present, on a visible layer, and none of label, line, dimension
// line, compass and angle.
bool IsListedPart(const CPlPart& part, const CPlViewLayers& layers);

// The grouped rows (copies of each group's first object, the count in AppTag) and their
// member lists, from the floor's present objects on visible layers other than labels,
// lines, dimension lines and compasses.
void BuildGroupedList(const CPlFloor& floor, std::vector<CPlPart>& rows, std::vector<CPartGroupIds>& members);

// The objects a row stands for: one in the plain list, the group's count when grouped.
inline int RowCount(const CPlPart& part, bool grouped)
{
    return grouped ? part.AppTag : 1;
}

// The caption cell of the object at index of count objects; withCount adds " (n×)" to a
// group row of more than one object.
CPlStringW PartsListCaption(const CPlPart& part, int index, int count, bool grouped, bool withCount,
                            const SPlPartsListServices& services);

// The six cell texts of a row, indexed by column kind.
struct SPlPartsListCells {
    CPlStringW Text[kPlListColumnKinds];
};
SPlPartsListCells PartsListCells(const CPlPart& part, int index, int count, bool grouped,
                                 const SPlPartsListServices& services);

// Hundredths as the price cell shows them: two decimals, grouped, the user's separators.
CPlStringW PartsListPriceText(int64_t hundredths);

// -1, 0 or 1: the order of two rows under the sort column kind and direction. The texts
// are the rows' texts in the sort column (captions for kind 0 and any unknown kind).
int PartViewCompare(const CPlPart& a, const CPlPart& b, const CPlStringW& textA, const CPlStringW& textB, int kind,
                    bool ascending);

// The total of the rows' prices in hundredths, each times its count when grouped.
int64_t PartsListTotal(const std::vector<const CPlPart*>& rows, bool grouped);
// "Total price: " and the total, or "N/A" when it is not above 0.
CPlStringW TotalPriceLabel(int64_t total);
