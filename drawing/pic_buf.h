#pragma once
// The plan editor's picture in memory: 24-bit or 32-bit pixels with a reference count,
// drawn by the drawing contexts, shared through the picture repository and resized by
// point sampling or by a separable filter with fixed-point weights.

#include <cstdint>
#include <vector>

#include "foundation/d_rect.h"

// The filter taps of one output pixel of CPlPicBuf::ResampleFrom.
struct CPlFilterItem {
    std::vector<int32_t> offsets;  // byte offset of each tap (a column times the pixel size, or a row start)
    std::vector<int32_t> weights;  // 16.16 fixed point; they add up to 65536
    int count = 0;
};

// Alignment flags of FitRect and CropRectToAspect.
constexpr int kPlAlignHCenter = 0x20;
constexpr int kPlAlignRight = 0x40;
constexpr int kPlAlignVCenter = 0x02;
constexpr int kPlAlignBottom = 0x04;

class CPlPicBuf {
public:
    CPlPicBuf(const CPlPicBuf&) = delete;
    CPlPicBuf& operator=(const CPlPicBuf&) = delete;

    // Holders: a picture is born with one (its maker) and dies at the last Release,
    // which also takes it out of the picture repository.
    int AddRef();
    int Release();
    int RefCount() const { return m_refCount; }

    // Rows run from the top; pixel bytes are blue, green, red (and alpha, not
    // premultiplied). None when the picture is empty.
    uint8_t* Pixels() { return m_pixels; }
    const uint8_t* Pixels() const { return m_pixels; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int RowLength() const { return m_rowLength; }
    bool HasAlpha() const { return m_alpha; }
    int BytesPerPixel() const { return m_alpha ? 4 : 3; }
    // Chooses the pixel format of the next Allocate.
    void SetAlpha(bool alpha) { m_alpha = alpha; }

    // Width × 4 with alpha; without, width × 3 padded to a multiple of 4.
    static int32_t RowLengthFor(int32_t width, bool alpha);

    void FreePixels();
    // Sets the size and allocates height × row length bytes, not initialised; for a
    // picture without pixels.
    void Allocate(int width, int height);
    // Takes over the pixels, size and format that the other picture owns; the other is
    // left empty. Pixels this picture held are freed first.
    void TakePixelsFrom(CPlPicBuf& other);
    // Takes ownership of a block allocated with new[] for that size and format.
    void AdoptPixels(uint8_t* pixels, int width, int height, int rowLength, bool alpha);
    // Points at a part of another picture's pixels without owning them; DetachPixels
    // must follow before the view is released.
    void ShareView(CPlPicBuf& source, int x, int y, int width, int height);
    void DetachPixels();

    // The block operations do no clipping: callers keep blocks inside the pictures.
    void FillRect(int x, int y, int width, int height, uint32_t colour, uint8_t alpha);
    // Copies nothing when the two pixel formats differ.
    void CopyRect(int dx, int dy, const CPlPicBuf& source, int sx, int sy, int width, int height);
    // The whole source scaled into the whole picture by point sampling; same format.
    void ScaleFrom(const CPlPicBuf& source);
    // The source part filtered into the whole picture; same format.
    void ResampleFrom(const CPlPicBuf& source, int sx, int sy, int sw, int sh);

    // Where the picture goes in the destination: aspect kept, never enlarged.
    void FitRect(CPlIntRect& out, const CPlIntRect& destination, int flags) const;
    // The part of the picture with the destination's aspect ratio; a wanted width
    // between 1 and the picture's width fixes the part's width.
    void CropRectToAspect(CPlIntRect& out, const CPlIntRect& destination, int wantedWidth, int flags) const;

    // Reads an image file (any format the image reader knows); false when the picture
    // already has pixels or the file cannot be read, the picture staying empty then.
    [[nodiscard]] bool LoadFromFile(const char16_t* fileName, bool small, bool keepAlpha);
    // Writes the picture as a PNG file.
    [[nodiscard]] bool SavePng(const char16_t* fileName) const;

private:
    friend CPlPicBuf* CreatePicBuf();
    CPlPicBuf() = default;
    ~CPlPicBuf();

    uint8_t* m_pixels = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_rowLength = 0;
    bool m_alpha = false;
    int32_t m_refCount = 1;
    bool m_ownsPixels = false;
};

// One counted reference to a picture, or none: a copy holds one more reference, the end
// of the holder lets its reference go.
class CPlPicRef {
public:
    CPlPicRef() = default;
    CPlPicRef(const CPlPicRef& other) : m_picture(other.m_picture)
    {
        if (m_picture != nullptr)
            m_picture->AddRef();
    }
    CPlPicRef(CPlPicRef&& other) noexcept : m_picture(other.m_picture) { other.m_picture = nullptr; }
    // Through a copy, so that taking the own picture again keeps it alive.
    CPlPicRef& operator=(CPlPicRef other) noexcept
    {
        CPlPicBuf* const mine = m_picture;
        m_picture = other.m_picture;
        other.m_picture = mine;
        return *this;
    }
    ~CPlPicRef() { Reset(); }

    // Takes over the caller's reference to the picture and lets go of the one held so far
    // (after the taking, so that the same picture handed in again stays alive).
    void Adopt(CPlPicBuf* picture)
    {
        CPlPicBuf* const held = m_picture;
        m_picture = picture;
        if (held != nullptr)
            held->Release();
    }
    void Reset()
    {
        if (m_picture != nullptr)
            m_picture->Release();
        m_picture = nullptr;
    }

    CPlPicBuf* Get() const { return m_picture; }
    CPlPicBuf* operator->() const { return m_picture; }
    operator CPlPicBuf*() const { return m_picture; }

private:
    CPlPicBuf* m_picture = nullptr;
};

// A new empty picture with one reference.
CPlPicBuf* CreatePicBuf();

// The point-sampling scaler: the source part (px, py, pw, ph) into the destination block
// (x, y, width, height); both of the same pixel size.
void PointSampleScale(uint8_t* destination, int destinationRowLength, int x, int y, int width, int height,
                      const uint8_t* source, int sourceRowLength, int sourceWidth, int sourceHeight, int px, int py,
                      int pw, int ph, int bytesPerPixel);

// The tent of the filter: max(0, (b - |a - b|) / (2b)).
double TentWeight(double a, double b);

// Taps per output pixel for a source-to-output size ratio: 2 when enlarging (linear
// weights), else truncate(ratio + 2).
int FilterTapCount(double ratio);

// The taps of one output pixel at source position p with n taps over positions 0..limit - 1;
// a tap's offset is its position times stride.
void BuildFilterItem(CPlFilterItem& item, double position, int taps, int limit, int stride);
