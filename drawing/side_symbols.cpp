#include "drawing/side_symbols.h"

#include <array>
#include <cstddef>

#include "drawing/footprint.h"
#include "drawing/symbol_part.h"
#include "foundation/angles.h"

// One row per library object id, ascending.
const int32_t SideSymbolTable[kPlSideSymbolRows][kPlSideSymbolColumns] = {
    {20, 0, 1, 4, 2},          {21, 0, 1, 3, 2},          {22, 0, 1, 4, 2},          {23, 0, 6, 8, 7},
    {24, 0, 6, 8, 7},          {25, 9, 9, 9, 9},          {26, 10, 10, 10, 10},      {27, 11, 11, 11, 11},
    {28, 12, 13, 15, 14},      {29, 12, 13, 15, 14},      {30, 12, 13, 15, 14},      {31, 0, 16, 18, 17},
    {32, 19, 20, 22, 21},      {33, 23, 23, 23, 23},      {34, 24, 25, 24, 26},      {35, 27, 28, 30, 29},
    {36, 74, 74, 74, 74},      {37, 23, 23, 23, 23},      {38, 23, 23, 23, 23},      {43, 23, 23, 23, 23},
    {44, 23, 23, 23, 23},      {45, 47, 47, 47, 47},      {49, 31, 32, 31, 33},      {50, 34, 35, 37, 36},
    {51, 11, 38, 11, 39},      {53, 0, 1, 3, 2},          {54, 40, 40, 41, 40},      {55, 0, 1, 3, 2},
    {56, 0, 0, 42, 0},         {57, 0, 0, 43, 0},         {60, 0, 44, 46, 45},       {62, 0, 0, 48, 0},
    {63, 0, 49, 51, 50},       {64, 0, 18, 52, 18},       {66, 53, 54, 53, 54},      {67, 0, 1, 5, 2},
    {68, 55, 55, 55, 55},      {69, 56, 56, 56, 56},      {74, 57, 57, 57, 57},      {76, 74, 74, 74, 74},
    {78, 23, 23, 23, 23},      {79, 0, 0, 58, 0},         {81, 19, 20, 22, 21},      {82, 0, 1, 59, 2},
    {83, 60, 60, 60, 60},      {87, 61, 0, 62, 0},        {88, 0, 0, 63, 0},         {89, 0, 64, 66, 65},
    {90, 0, 0, 58, 0},         {91, 67, 68, 67, 68},      {93, 0, 0, 193, 0},        {94, 69, 69, 69, 69},
    {95, 70, 70, 70, 70},      {96, 71, 71, 71, 71},      {97, 11, 11, 11, 11},      {98, 72, 72, 72, 72},
    {99, 73, 73, 73, 73},      {100, 75, 0, 75, 0},       {101, 76, 76, 76, 76},     {102, 77, 77, 77, 77},
    {103, 78, 79, 81, 80},     {104, 82, 82, 82, 82},     {107, 83, 83, 83, 83},     {108, 84, 85, 84, 85},
    {113, 0, 0, 86, 0},        {114, 0, 87, 88, 0},       {115, 0, 87, 88, 0},       {116, 0, 1, 89, 2},
    {118, 67, 67, 67, 67},     {119, 67, 0, 67, 0},       {120, 75, 75, 75, 75},     {121, 75, 75, 75, 75},
    {123, 90, 0, 91, 0},       {124, 75, 0, 75, 0},       {125, 76, 76, 76, 76},     {126, 94, 67, 95, 67},
    {127, 96, 96, 96, 96},     {128, 97, 0, 98, 0},       {130, 0, 0, 99, 0},        {131, 0, 0, 100, 0},
    {132, 0, 0, 101, 0},       {135, 102, 103, 105, 104}, {136, 106, 107, 109, 108}, {137, 19, 20, 22, 21},
    {138, 23, 23, 23, 23},     {139, 110, 111, 112, 111}, {140, 111, 111, 111, 111}, {141, 113, 0, 113, 0},
    {143, 114, 0, 114, 0},     {152, 115, 115, 115, 115}, {153, 0, 0, 116, 0},       {162, 117, 0, 118, 0},
    {163, 67, 0, 119, 0},      {164, 0, 1, 86, 2},        {169, 120, 0, 121, 0},     {170, 92, 0, 93, 0},
    {174, 67, 67, 67, 67},     {176, 67, 0, 67, 0},       {177, 75, 75, 75, 75},     {178, 75, 75, 75, 75},
    {182, 90, 0, 91, 0},       {183, 75, 0, 75, 0},       {184, 92, 0, 93, 0},       {185, 76, 76, 76, 76},
    {186, 94, 67, 95, 67},     {187, 96, 96, 96, 96},     {188, 97, 0, 98, 0},       {191, 0, 122, 124, 123},
    {192, 125, 126, 128, 127}, {194, 129, 0, 129, 0},     {201, 130, 131, 133, 132}, {202, 0, 1, 134, 2},
    {203, 0, 1, 135, 2},       {204, 0, 1, 136, 2},       {205, 0, 1, 137, 2},       {206, 0, 1, 138, 2},
    {207, 0, 1, 139, 2},       {208, 0, 1, 140, 2},       {209, 0, 1, 141, 2},       {210, 0, 1, 142, 2},
    {211, 0, 1, 143, 2},       {212, 0, 1, 144, 2},       {213, 0, 1, 145, 2},       {214, 0, 1, 146, 2},
    {215, 0, 1, 147, 2},       {216, 0, 1, 148, 2},       {217, 0, 1, 149, 2},       {218, 0, 1, 150, 2},
    {219, 0, 1, 151, 2},       {220, 0, 1, 152, 2},       {222, 155, 153, 155, 154}, {223, 158, 156, 158, 157},
    {224, 159, 159, 159, 159}, {225, 160, 160, 160, 160}, {228, 0, 0, 161, 162},     {229, 0, 0, 163, 164},
    {230, 0, 0, 165, 166},     {231, 0, 1, 167, 2},       {232, 0, 1, 168, 2},       {233, 0, 1, 169, 2},
    {234, 0, 1, 170, 2},       {235, 0, 0, 171, 0},       {236, 0, 0, 172, 0},       {237, 0, 0, 173, 0},
    {238, 0, 0, 174, 0},       {239, 175, 0, 175, 0},     {240, 176, 0, 176, 0},     {241, 177, 0, 177, 0},
    {242, 178, 0, 178, 0},     {247, 179, 179, 179, 179}, {248, 179, 179, 179, 179}, {249, 180, 180, 180, 180},
    {250, 181, 181, 181, 181}, {252, 182, 0, 182, 0},     {253, 184, 183, 0, 0},     {254, 186, 0, 185, 0},
    {255, 188, 0, 187, 0},     {257, 190, 0, 189, 0},     {258, 192, 0, 191, 0},     {268, 180, 180, 180, 180},
    {269, 181, 181, 181, 181}, {270, 197, 194, 196, 195}, {271, 197, 194, 196, 195}, {273, 67, 0, 67, 0},
};

namespace {

using SideIndex = std::array<int32_t, kPlSideSymbolIndexSize>;

constexpr SideIndex EmptyIndex()
{
    SideIndex index{};
    for (int32_t& row : index)
        row = -1;
    return index;
}

// Built once at start-up and only read afterwards; empty until then, so that an early
// side drawing falls back to plain outlines rather than to wrong rows.
SideIndex g_index = EmptyIndex();

}  // namespace

void BuildSideSymbolIndex()
{
    g_index = EmptyIndex();
    for (int32_t row = 0; row < kPlSideSymbolRows; ++row) {
        int32_t id = SideSymbolTable[row][0];
        if (id >= 0 && id < kPlSideSymbolIndexSize)
            g_index[static_cast<std::size_t>(id)] = row;
    }
}

int32_t SideSymbolRow(int32_t libObjId)
{
    if (libObjId < 0 || libObjId >= kPlSideSymbolIndexSize)
        return -1;
    return g_index[static_cast<std::size_t>(libObjId)];
}

int32_t ChooseSideSymbol(int32_t libObjId, int viewDirection, double planRotation)
{
    int32_t row = SideSymbolRow(libObjId);
    if (row < 0)
        return 0;
    // The quarter turn of the object in the plan; the angle is negated before it is
    // brought into one turn, so 270 and -90 give the same quarter.
    int quarter = static_cast<int>(NormalizeAngle360(-planRotation)) / 90;
    int column = (viewDirection - quarter) % 4;
    if (column < 0)
        column += 4;
    return SideSymbolTable[row][1 + column];
}

bool DrawLibraryPartSide(IPlSymbolPart& part, CPlDC& dc, int32_t libObjId, int viewDirection, int32_t offsetX,
                         int32_t offsetY, double zoom)
{
    int32_t symbol = ChooseSideSymbol(libObjId, viewDirection, part.GetSidePlanRotation());
    if (symbol == 0)
        return false;
    return DrawSideSymbol(part, dc, symbol, offsetX, offsetY, zoom);
}

bool DrawSideSymbol(IPlSymbolPart& part, CPlDC& dc, int32_t symbol, int32_t offsetX, int32_t offsetY, double zoom)
{
    if (symbol < 1 || symbol > kPlLastSideSymbol)
        return false;
    const SPlWindowPoint* returned = part.GetScreenCorners(offsetX, offsetY, zoom);
    if (returned == nullptr)
        return false;
    // The side editor shows the object turned by 180 degrees, so its corners come back
    // starting at the bottom right; turned by two places they run from the top left.
    SPlWindowPoint corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = returned[(k + 2) % 4];
    CPlSideSymbolPainter painter(part, dc, corners, zoom);
    if (symbol < 100)
        return DrawSideSymbols1To99(painter, symbol);
    return DrawSideSymbols100To197(painter, symbol);
}

CPlSideSymbolPainter::CPlSideSymbolPainter(IPlSymbolPart& part, CPlDC& dc, const SPlWindowPoint* corners, double zoom)
    : CPlQuadSymbolPainter(part, dc, corners), m_zoom(zoom), m_width(part.GetWidth()),
      m_pixelWidth(zoom * part.GetWidth()), m_pixelHeight(zoom * part.GetHeight())
{
}

int32_t CPlSideSymbolPainter::WidthRadius(int32_t n, int32_t d) const
{
    return TruncToInt(m_zoom * m_width * n / d);
}

void CPlSideSymbolPainter::Ellipse(SPlWindowPoint topLeft, SPlWindowPoint bottomRight)
{
    m_dc.Ellipse(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void CPlSideSymbolPainter::EllipseBox(double left, double top, double right, double bottom)
{
    m_dc.Ellipse(TruncToInt(left), TruncToInt(top), TruncToInt(right), TruncToInt(bottom));
}

void CPlSideSymbolPainter::HalfDisc(double left, double top, double right, double bottom, SPlWindowPoint from,
                                    SPlWindowPoint to, float startAngle, float sweepAngle)
{
    m_dc.Pie(TruncToInt(left), TruncToInt(top), TruncToInt(right), TruncToInt(bottom), from.x, from.y, to.x, to.y,
             startAngle, sweepAngle);
}

void CPlSideSymbolPainter::FrontOutline()
{
    Front([&] { Outline(); });
}

void CPlSideSymbolPainter::FrontBlock(SPlFrac u0, SPlFrac u1, SPlFrac v0, SPlFrac v1)
{
    Front([&] { Block(u0, u1, v0, v1); });
}
