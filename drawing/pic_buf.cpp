#include "drawing/pic_buf.h"

#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

#include "drawing/pic_repos.h"
#include "foundation/app_helper.h"

namespace {

int32_t Truncate(double value)
{
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    if (!(value < 2147483648.0))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

CPlPicBuf* CreatePicBuf()
{
    return new CPlPicBuf();
}

CPlPicBuf::~CPlPicBuf()
{
    FreePixels();
}

int CPlPicBuf::AddRef()
{
    return ++m_refCount;
}

int CPlPicBuf::Release()
{
    if (m_refCount > 1)
        return --m_refCount;
    CPlPicRepos::Instance().Remove(this);
    delete this;
    return 0;
}

int32_t CPlPicBuf::RowLengthFor(int32_t width, bool alpha)
{
    int64_t length = alpha ? int64_t(width) * 4 : (int64_t(width) * 3 + 3) / 4 * 4;
    if (length > INT32_MAX)
        throw std::length_error("picture row too long");
    return static_cast<int32_t>(length);
}

void CPlPicBuf::FreePixels()
{
    if (m_ownsPixels)
        delete[] m_pixels;
    m_pixels = nullptr;
    m_ownsPixels = false;
}

void CPlPicBuf::Allocate(int width, int height)
{
    FreePixels();
    m_width = width;
    m_height = height;
    m_rowLength = RowLengthFor(width > 0 ? width : 0, m_alpha);
    if (width <= 0 || height <= 0)
        return;
    m_pixels = new uint8_t[static_cast<size_t>(height) * static_cast<size_t>(m_rowLength)];
    m_ownsPixels = true;
}

void CPlPicBuf::TakePixelsFrom(CPlPicBuf& other)
{
    if (&other == this)
        return;
    FreePixels();
    m_pixels = other.m_pixels;
    m_ownsPixels = other.m_ownsPixels;
    m_width = other.m_width;
    m_height = other.m_height;
    m_rowLength = other.m_rowLength;
    m_alpha = other.m_alpha;
    other.m_pixels = nullptr;
    other.m_ownsPixels = false;
}

void CPlPicBuf::AdoptPixels(uint8_t* pixels, int width, int height, int rowLength, bool alpha)
{
    FreePixels();
    m_pixels = pixels;
    m_ownsPixels = pixels != nullptr;
    m_width = width;
    m_height = height;
    m_rowLength = rowLength;
    m_alpha = alpha;
}

void CPlPicBuf::ShareView(CPlPicBuf& source, int x, int y, int width, int height)
{
    FreePixels();
    m_width = width;
    m_height = height;
    m_rowLength = source.m_rowLength;
    m_alpha = source.m_alpha;
    if (source.m_pixels != nullptr)
        m_pixels = source.m_pixels + static_cast<ptrdiff_t>(y) * source.m_rowLength
            + static_cast<ptrdiff_t>(x) * source.BytesPerPixel();
}

void CPlPicBuf::DetachPixels()
{
    m_pixels = nullptr;
    m_ownsPixels = false;
}

void CPlPicBuf::FillRect(int x, int y, int width, int height, uint32_t colour, uint8_t alpha)
{
    if (m_pixels == nullptr)
        return;
    uint8_t red = colour & 0xFF;
    uint8_t green = (colour >> 8) & 0xFF;
    uint8_t blue = (colour >> 16) & 0xFF;
    CurrentAppHelper()->Hook8(red, green, blue);
    int size = BytesPerPixel();
    for (int row = y; row < y + height; ++row) {
        uint8_t* pixel = m_pixels + static_cast<ptrdiff_t>(row) * m_rowLength + static_cast<ptrdiff_t>(x) * size;
        for (int i = 0; i < width; ++i, pixel += size) {
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
            if (m_alpha)
                pixel[3] = alpha;
        }
    }
}

void CPlPicBuf::CopyRect(int dx, int dy, const CPlPicBuf& source, int sx, int sy, int width, int height)
{
    if (source.m_alpha != m_alpha || m_pixels == nullptr || source.m_pixels == nullptr || width <= 0)
        return;
    int size = BytesPerPixel();
    for (int i = 0; i < height; ++i) {
        std::memmove(m_pixels + static_cast<ptrdiff_t>(dy + i) * m_rowLength + static_cast<ptrdiff_t>(dx) * size,
                     source.m_pixels + static_cast<ptrdiff_t>(sy + i) * source.m_rowLength
                         + static_cast<ptrdiff_t>(sx) * size,
                     static_cast<size_t>(width) * size);
    }
}

void PointSampleScale(uint8_t* destination, int destinationRowLength, int x, int y, int width, int height,
                      const uint8_t* source, int sourceRowLength, int sourceWidth, int sourceHeight, int px, int py,
                      int pw, int ph, int bytesPerPixel)
{
    if (destination == nullptr || source == nullptr || width <= 0 || height <= 0)
        return;
    std::vector<int32_t> columns(static_cast<size_t>(width));
    double stepX = static_cast<double>(pw) / width;
    for (int i = 0; i < width; ++i) {
        int32_t c = Truncate(stepX * (i + 0.5));
        if (px + c >= sourceWidth)
            c = sourceWidth - px - 1;
        columns[i] = c * bytesPerPixel;
    }
    double stepY = static_cast<double>(ph) / height;
    size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    int32_t previous = -1;
    for (int i = 0; i < height; ++i) {
        int32_t r = Truncate(stepY * (i + 0.5));
        if (py + r >= sourceHeight)
            r = sourceHeight - py - 1;
        uint8_t* out = destination + static_cast<ptrdiff_t>(y + i) * destinationRowLength
            + static_cast<ptrdiff_t>(x) * bytesPerPixel;
        if (i > 0 && r == previous) {
            std::memcpy(out, out - destinationRowLength, rowBytes);
            continue;
        }
        previous = r;
        const uint8_t* row =
            source + static_cast<ptrdiff_t>(py + r) * sourceRowLength + static_cast<ptrdiff_t>(px) * bytesPerPixel;
        for (int j = 0; j < width; ++j, out += bytesPerPixel)
            std::memcpy(out, row + columns[j], static_cast<size_t>(bytesPerPixel));
    }
}

void CPlPicBuf::ScaleFrom(const CPlPicBuf& source)
{
    if (source.m_alpha != m_alpha)
        return;
    PointSampleScale(m_pixels, m_rowLength, 0, 0, m_width, m_height, source.m_pixels, source.m_rowLength,
                     source.m_width, source.m_height, 0, 0, source.m_width, source.m_height, BytesPerPixel());
}

double TentWeight(double a, double b)
{
    double weight = (b - std::fabs(a - b)) / (2.0 * b);
    return weight > 0.0 ? weight : 0.0;
}

int FilterTapCount(double ratio)
{
    return ratio < 1.0 ? 2 : Truncate(ratio + 2.0);
}

void BuildFilterItem(CPlFilterItem& item, double position, int taps, int limit, int stride)
{
    item.count = taps;
    item.offsets.assign(static_cast<size_t>(taps), 0);
    item.weights.assign(static_cast<size_t>(taps), 0);
    double fraction = position - std::floor(position);
    int half = taps / 2;
    for (int j = 0; j < taps; ++j) {
        int32_t index = Truncate(position + j - half);
        if (index < 0)
            index = 0;
        if (index > limit - 1)
            index = limit - 1;
        item.offsets[j] = index * stride;
        item.weights[j] = Truncate(TentWeight(fraction + j, half) * 65536.0);
    }
    if (taps == 2) {
        item.weights[0] = Truncate(fraction * 65536.0);
        item.weights[1] = 65536 - item.weights[0];
        return;
    }
    int64_t sum = 0;
    for (int32_t weight : item.weights)
        sum += weight;
    if (sum <= 0) {
        // Not reached for tap counts from FilterTapCount; keeps the sum exact anyway.
        std::fill(item.weights.begin(), item.weights.end(), 0);
        item.weights[half] = 65536;
        return;
    }
    double scale = 65536.0 / static_cast<double>(sum);
    int64_t newSum = 0;
    for (int32_t& weight : item.weights) {
        weight = Truncate(weight * scale);
        newSum += weight;
    }
    item.weights[half] += static_cast<int32_t>(65536 - newSum);
}

void CPlPicBuf::ResampleFrom(const CPlPicBuf& source, int sx, int sy, int sw, int sh)
{
    if (source.m_alpha != m_alpha || m_pixels == nullptr || source.m_pixels == nullptr || m_width <= 0 || m_height <= 0)
        return;
    const int size = BytesPerPixel();
    const int width = m_width;
    const int height = m_height;

    CPlPicBuf* temporary = CreatePicBuf();
    temporary->SetAlpha(m_alpha);
    temporary->Allocate(width, source.m_height);

    std::vector<CPlFilterItem> columns(static_cast<size_t>(width));
    double g = static_cast<double>(sw) / width;
    int n = FilterTapCount(g);
    for (int i = 0; i < width; ++i)
        BuildFilterItem(columns[i], sx + g * (i + 0.5), n, source.m_width, size);

    for (int y = 0; y < source.m_height; ++y) {
        const uint8_t* in = source.m_pixels + static_cast<ptrdiff_t>(y) * source.m_rowLength;
        uint8_t* out = temporary->m_pixels + static_cast<ptrdiff_t>(y) * temporary->m_rowLength;
        for (int i = 0; i < width; ++i, out += size) {
            const CPlFilterItem& item = columns[i];
            for (int c = 0; c < size; ++c) {
                uint32_t sum = 0;
                for (int t = 0; t < item.count; ++t)
                    sum += static_cast<uint32_t>(item.weights[t]) * in[item.offsets[t] + c];
                out[c] = static_cast<uint8_t>(sum >> 16);
            }
        }
    }

    std::vector<CPlFilterItem> rows(static_cast<size_t>(height));
    double l = static_cast<double>(sh) / height;
    int m = FilterTapCount(l);
    for (int i = 0; i < height; ++i)
        BuildFilterItem(rows[i], sy + l * (i + 0.5), m, temporary->m_height, temporary->m_rowLength);

    for (int i = 0; i < height; ++i) {
        const CPlFilterItem& item = rows[i];
        uint8_t* out = m_pixels + static_cast<ptrdiff_t>(i) * m_rowLength;
        const uint8_t* in = temporary->m_pixels;
        for (int j = 0; j < width * size; ++j) {
            uint32_t sum = 0;
            for (int t = 0; t < item.count; ++t)
                sum += static_cast<uint32_t>(item.weights[t]) * in[item.offsets[t] + j];
            out[j] = static_cast<uint8_t>(sum >> 16);
        }
    }

    temporary->Release();
}

void CPlPicBuf::FitRect(CPlIntRect& out, const CPlIntRect& destination, int flags) const
{
    out = destination;
    int dw = destination.right - destination.left;
    int dh = destination.bottom - destination.top;
    if (dw >= m_width && dh >= m_height) {
        out.right = out.left + m_width;
        out.bottom = out.top + m_height;
    } else if (m_width <= 0 || m_height <= 0 || dw <= 0 || dh <= 0) {
        // No aspect to keep: an empty picture or destination stays where it is.
        return;
    } else if (static_cast<double>(m_width) / m_height < static_cast<double>(dw) / dh) {
        out.right = out.left + Truncate(static_cast<double>(dh) * m_width / m_height + 0.5);
    } else {
        out.bottom = out.top + Truncate(static_cast<double>(dw) * m_height / m_width + 0.5);
    }
    int slackX = dw - (out.right - out.left);
    int slackY = dh - (out.bottom - out.top);
    int moveX = (flags & kPlAlignHCenter) ? slackX / 2 : (flags & kPlAlignRight) ? slackX : 0;
    int moveY = (flags & kPlAlignVCenter) ? slackY / 2 : (flags & kPlAlignBottom) ? slackY : 0;
    IntRectOffset(out, moveX, moveY);
}

void CPlPicBuf::CropRectToAspect(CPlIntRect& out, const CPlIntRect& destination, int wantedWidth, int flags) const
{
    IntRectSet(out, 0, 0, m_width, m_height);
    double dw = destination.right - destination.left;
    double dh = destination.bottom - destination.top;
    if (dw <= 0 || dh <= 0 || m_width <= 0 || m_height <= 0)
        return;  // no aspect to take: the whole picture
    if (wantedWidth > 0 && wantedWidth <= m_width) {
        out.right = wantedWidth;
        int32_t h = Truncate(wantedWidth * dh / dw + 0.5);
        if (h > m_height) {
            out.bottom = m_height;
            out.right = Truncate(m_height * dw / dh + 0.5);
        } else {
            out.bottom = h;
        }
    } else if (static_cast<double>(m_width) / m_height > dw / dh) {
        out.right = Truncate(m_height * dw / dh + 0.5);
    } else {
        out.bottom = Truncate(m_width * dh / dw + 0.5);
    }
    int slackX = m_width - (out.right - out.left);
    int slackY = m_height - (out.bottom - out.top);
    int moveX = (flags & kPlAlignHCenter) ? slackX / 2 : (flags & kPlAlignRight) ? slackX : 0;
    int moveY = (flags & kPlAlignVCenter) ? slackY / 2 : (flags & kPlAlignBottom) ? slackY : 0;
    IntRectOffset(out, moveX, moveY);
}
