#pragma once
// Two small process-wide memories about colours that the colour dialog draws on: the
// average colour of a texture picture, cached by file, modification time and size, so
// that a texture can stand in for a plain colour; and the colour-use list, which counts
// and time-stamps every colour the user chooses or the project uses, from which the
// dialog builds its palette of recent and frequent colours.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "drawing/pic_buf.h"
#include "foundation/app_helper.h"
#include "foundation/string_w.h"

// The colour given when no average can be had: grey (100, 100, 100).
constexpr uint32_t kPlTextureNoColor = 0x646464;

// One cache entry.
struct SPlTextureColor {
    CPlStringW file;  // texture file path exactly as asked
    uint32_t colour = kPlTextureNoColor;  // Windows RGB, red in the low byte
    int time = 0;  // last-write time in seconds when the colour was computed
    int64_t nanoseconds = 0;  // the same to the nanosecond, so a rewrite within a second counts
    int64_t size = 0;
};

// The average of the picture's colour bytes over every pixel of every fourth row
// (rows 0, 4, 8, ...), each channel summed in 32 bits and divided by the pixels visited.
// False for a picture without pixels, which has no average.
bool AveragePictureColor(const CPlPicBuf& picture, uint8_t& red, uint8_t& green, uint8_t& blue);

// Average colours by texture file, computed once per file state. The list keeps the
// order entries were added and is never trimmed during a run.
class CPlTextureColorCache {
public:
    // The process-wide cache. User-interface thread only.
    static CPlTextureColorCache& Instance();

    // The file's average colour (passed through the colour hook of the platform
    // services). The same path (exact spelling) with the same stamp answers from the
    // cache; a changed file is read again and its entry updated in place. False with
    // kPlTextureNoColor for a missing file, one with last-write time 0, an unreadable
    // picture or one without pixels.
    bool GetAverageColor(const CPlStringW& path, uint32_t& colour);

    const std::vector<SPlTextureColor>& Entries() const { return m_entries; }

private:
    std::vector<SPlTextureColor> m_entries;
};

// CPlTextureColorCache::GetAverageColor of the process-wide cache.
bool GetTextureAverageColor(const CPlStringW& path, uint32_t& colour);

// A colour whose high byte is 0xEF marks "unset" or "hollow" and is never recorded.
inline bool IsMarkerColor(uint32_t colour)
{
    return (colour >> 24) == 0xEF;
}

// One entry of the colour-use list.
template <class TItem> struct CPlColorFreqItem {
    TItem item;
    uint32_t count = 0;  // recorded uses
    uint32_t tick = 0;  // millisecond tick of the last choice; 0 when only counted
};

// The colour-use list over the document's named appearances. TTraits tells what it needs
// of them: static uint32_t Colour(const TItem&) and static bool SameAppearance(const TItem&,
// const TItem&), only the appearance taking part. Ticks come from the platform services
// and are compared as unsigned 32-bit numbers. User-interface thread only.
template <class TItem, class TTraits> class CPlColorUseList {
public:
    // One use of the item: with count one more use, with stamp the user has just chosen
    // it (its tick becomes the current tick). A new entry starts with count 1 and tick 0
    // whatever the count flag. Marker colours are not recorded.
    void Add(const TItem& item, bool stamp, bool count)
    {
        if (IsMarkerColor(TTraits::Colour(item)))
            return;
        for (CPlColorFreqItem<TItem>& entry : m_entries) {
            if (TTraits::SameAppearance(entry.item, item)) {
                if (count)
                    ++entry.count;
                if (stamp)
                    entry.tick = CurrentAppHelper()->GetTickCount();
                return;
            }
        }
        CPlColorFreqItem<TItem> entry{item, 1, 0};
        if (stamp)
            entry.tick = CurrentAppHelper()->GetTickCount();
        m_entries.push_back(std::move(entry));
    }

    // The palette of n entries, handed to append in order: first up to n / 2 of the most
    // recently chosen items, newest first, then the others by falling count (equal counts
    // in the order they were first recorded). The list keeps the count order afterwards.
    template <class TAppend> void GetRecent(int n, TAppend&& append)
    {
        std::stable_sort(
            m_entries.begin(), m_entries.end(),
            [](const CPlColorFreqItem<TItem>& a, const CPlColorFreqItem<TItem>& b) { return a.count > b.count; });
        int taken = 0;
        // Ticks within the next 100 ms count as now, against a clock read a moment ago.
        uint32_t limit = CurrentAppHelper()->GetTickCount() + 100;
        for (int round = 0; round < n / 2; ++round) {
            const CPlColorFreqItem<TItem>* newest = nullptr;
            for (const CPlColorFreqItem<TItem>& entry : m_entries) {
                if (entry.tick > 0 && entry.tick < limit && (newest == nullptr || entry.tick > newest->tick))
                    newest = &entry;
            }
            if (newest == nullptr)
                break;
            append(newest->item);
            ++taken;
            limit = newest->tick;
        }
        for (const CPlColorFreqItem<TItem>& entry : m_entries) {
            if (taken >= n)
                break;
            if (entry.tick < limit) {
                append(entry.item);
                ++taken;
            }
        }
    }

    const std::vector<CPlColorFreqItem<TItem>>& Entries() const { return m_entries; }

private:
    std::vector<CPlColorFreqItem<TItem>> m_entries;
};
