#include <cmath>

#include "core/application_core.h"

CPlStringW CPlAppCore::GetGridCellName(double x, double y)
{
    const double grid = m_project.GridSize;
    // Without a grid there are no cells to name.
    if (!(grid > 0.0))
        return CPlStringW();
    const double x0 = -std::floor(m_project.SpaceAround[0] / grid) * grid;
    const double y0 = -std::floor(m_project.SpaceAround[1] / grid) * grid;
    const double columnValue = std::trunc((x - x0) / grid);
    const double rowValue = std::trunc((y - y0) / grid);
    // Cells beyond the reach of an int have no name either.
    if (!(columnValue >= 0.0) || !(rowValue >= 0.0) || columnValue > 2e9 || rowValue > 2e9)
        return CPlStringW();
    long long column = static_cast<long long>(columnValue);
    char16_t letters[8];
    int count = 0;
    while (count < 8) {
        letters[7 - count] = static_cast<char16_t>(u'A' + column % 26);
        ++count;
        if (column / 26 == 0)
            break;
        column = column / 26 - 1;
    }
    CPlStringW name(letters + 8 - count, count);
    CPlStringW row;
    row.Format(u"%d", static_cast<int>(rowValue) + 1);
    return name + row;
}
