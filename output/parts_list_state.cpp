#include "output/parts_list_state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The kinds of the width fields 6 to 11.
constexpr int kWidthKinds[6] = {0, 2, 3, 4, 5, 1};

}  // namespace

CPlStringA SPlPartsListState::Build() const
{
    char text[256];
    std::snprintf(text, sizeof text, "%d~%d~%d~%d~%d~%d~%d~%d~%d~%d~%d~", ColumnMask | (Grouped ? 0x8000 : 0), Left,
                  Top, Width, Height, Widths[0], Widths[2], Widths[3], Widths[4], Widths[5], Widths[1]);
    return CPlStringA(text);
}

bool SPlPartsListState::Read(const CPlStringA& text, int screenWidth, int screenHeight)
{
    if (text.Length() <= 15)
        return false;
    int fields[11];
    int count = 0;
    int at = 0;
    while (count < 11) {
        const int end = text.FindChar('~', at);
        if (end < 0)
            break;
        const CPlStringA field = text.Mid(at, end - at);
        char* stop = nullptr;
        errno = 0;
        const long value = std::strtol(field.CStr(), &stop, 10);
        if (field.IsEmpty() || *stop != 0 || errno != 0 || value < -2147483647L - 1 || value > 2147483647L)
            break;
        fields[count++] = static_cast<int>(value);
        at = end + 1;
    }
    for (int i = count; i < 11; ++i)
        fields[i] = -1;
    if (count >= 5) {
        int left = fields[1] < 0 ? 0 : fields[1];
        int top = fields[2] < 0 ? 0 : fields[2];
        const int width = fields[3];
        const int height = fields[4];
        if (static_cast<long long>(left) + width > screenWidth)
            left = screenWidth - width;
        if (static_cast<long long>(top) + height > screenHeight)
            top = screenHeight - height;
        // A window larger than the screen keeps its top-left corner on it.
        Left = left < 0 ? 0 : left;
        Top = top < 0 ? 0 : top;
        Width = width;
        Height = height;
    }
    if (count == 0)
        return true;
    int first = fields[0];
    if (count < 11)
        first = 5;
    for (int i = 5; i < 11; ++i)
        if (fields[i] > 0)
            Widths[kWidthKinds[i - 5]] = fields[i];
    if (first != 0)
        ColumnMask = (first | 1) & 0x3F;
    Grouped = (first & 0x8000) != 0;
    return true;
}
