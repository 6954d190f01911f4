#include "viewer/engine/x3d/fields/x3d_node_field_block.h"

#include "viewer/engine/base/address_sanitizer.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#include <sanitizer/asan_interface.h>

#ifndef MIRVALE_ADDRESS_SANITIZER
#include <sys/mman.h>
#endif

namespace {

// The memory of one slab, its header included. Large enough that the heap
// sees few slabs per file; small enough that nodes kept from a file freed
// otherwise hold little.
constexpr std::size_t SlabMemoryBytes = std::size_t(64) << 10;
constexpr std::size_t SlabHeaderBytes = alignof(std::max_align_t);

#ifdef MIRVALE_ADDRESS_SANITIZER

// The sanitizer build takes every slab from the heap, so that the memory
// checker's bounds and the leak checker's reports cover slabs one by one.
// The memory of the last slabs freed is kept for the next ones, which the
// checker sees as freed until it is taken again.
class TSlabMemory {
public:
    static constexpr std::size_t Kept = 32;

    void* Take()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_count > 0) {
                void* memory = m_memory[--m_count];
                ASAN_UNPOISON_MEMORY_REGION(memory, SlabMemoryBytes);
                return memory;
            }
            m_held += SlabMemoryBytes;
        }
        return ::operator new(SlabMemoryBytes);
    }
    void Give(void* memory)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_count < Kept) {
                ASAN_POISON_MEMORY_REGION(memory, SlabMemoryBytes);
                m_memory[m_count++] = memory;
                return;
            }
            m_held -= SlabMemoryBytes;
        }
        ::operator delete(memory);
    }
    std::size_t Held()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }

private:
    std::mutex m_mutex;
    void* m_memory[Kept] = {};
    std::size_t m_count = 0;
    std::size_t m_held = 0;
};

#else

// Slabs are cut from regions mapped apart from the heap, aligned to and
// sized as a huge page and marked for one: a large scene's nodes fill
// hundreds of megabytes, and a fault for every 4 KiB page costs it more
// than a tenth of its reading (tens of microseconds each on a virtual
// machine). A region is cut slab by slab as slabs are needed, so that its
// untouched rest costs nothing where the system gives no huge pages.
// Freed slabs serve the next ones, the last freed first (its memory is
// the likeliest still in the caches); a region none of whose slabs is used
// goes back to the system, but for the one freed last, which the next
// file's nodes take again rather than meet fresh pages.
class TSlabMemory {
public:
    static constexpr std::size_t RegionBytes = std::size_t(2) << 20;
    static constexpr std::uint32_t SlabsPerRegion = RegionBytes / SlabMemoryBytes;

    struct TRegion {
        char* Base = nullptr;
        // Slabs cut from the region so far, and of them in use.
        std::uint32_t Cut = 0;
        std::uint32_t Used = 0;
        // Freed slabs, linked through their first bytes.
        void* FreeSlabs = nullptr;
        // The list of regions with room, the one freed into last first.
        TRegion* Previous = nullptr;
        TRegion* Next = nullptr;
    };

    // Memory for a slab, and the region it lies in.
    void* Take(TRegion*& region)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        region = m_withRoom ? m_withRoom : MapRegion();
        if (region->Used++ == 0 && region == m_empty)
            m_empty = nullptr;
        void* memory;
        if (region->FreeSlabs) {
            memory = region->FreeSlabs;
            region->FreeSlabs = *static_cast<void**>(memory);
        } else {
            memory = region->Base + std::size_t(region->Cut++) * SlabMemoryBytes;
        }
        if (region->Used == SlabsPerRegion)
            Unlink(region);
        return memory;
    }
    void Give(void* memory, TRegion* region)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        *static_cast<void**>(memory) = region->FreeSlabs;
        region->FreeSlabs = memory;
        if (region->Used-- < SlabsPerRegion)
            Unlink(region);
        LinkFirst(region);
        if (region->Used > 0)
            return;
        if (m_empty) {
            Unlink(m_empty);
            UnmapRegion(m_empty);
        }
        m_empty = region;
    }
    std::size_t Held()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_regions * RegionBytes;
    }

private:
    TRegion* MapRegion()
    {
        // Twice the size, so that an aligned region lies within; the rest
        // goes back at once.
        void* mapped = mmap(nullptr, 2 * RegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (begin + RegionBytes - 1) & ~(RegionBytes - 1);
        if (aligned > begin)
            munmap(mapped, aligned - begin);
        if (const std::uintptr_t tail = begin + 2 * RegionBytes - (aligned + RegionBytes))
            munmap(reinterpret_cast<void*>(aligned + RegionBytes), tail);
        auto* base = reinterpret_cast<char*>(aligned);
        // Only advice: where the system has no huge pages, small ones serve.
        madvise(base, RegionBytes, MADV_HUGEPAGE);
        TRegion* region;
        try {
            region = new TRegion;
        } catch (...) {
            munmap(base, RegionBytes);
            throw;
        }
        region->Base = base;
        ++m_regions;
        LinkFirst(region);
        return region;
    }
    void UnmapRegion(TRegion* region)
    {
        munmap(region->Base, RegionBytes);
        delete region;
        --m_regions;
    }
    void LinkFirst(TRegion* region)
    {
        region->Previous = nullptr;
        region->Next = m_withRoom;
        if (m_withRoom)
            m_withRoom->Previous = region;
        m_withRoom = region;
    }
    void Unlink(TRegion* region)
    {
        (region->Previous ? region->Previous->Next : m_withRoom) = region->Next;
        if (region->Next)
            region->Next->Previous = region->Previous;
        region->Previous = region->Next = nullptr;
    }

    std::mutex m_mutex;
    TRegion* m_withRoom = nullptr;
    // The region kept though none of its slabs is used.
    TRegion* m_empty = nullptr;
    std::size_t m_regions = 0;
};

#endif

// Never destroyed: nodes may be freed after the statics.
TSlabMemory& SlabMemory()
{
    static TSlabMemory& memory = *new TSlabMemory;
    return memory;
}

}  // namespace

// Memory shared by the blocks of many nodes: this header, then their pieces.
// A node may be freed on another thread than the one that made it.
struct alignas(std::max_align_t) TX3DNodeFieldBlock::TSlab {
    std::atomic<std::uint32_t> Users{1};
#ifndef MIRVALE_ADDRESS_SANITIZER
    // The TSlabMemory::TRegion the slab lies in (a type of this file only).
    void* Region;
#endif

    static TSlab* Make()
    {
        static_assert(sizeof(TSlab) == SlabHeaderBytes);
#ifdef MIRVALE_ADDRESS_SANITIZER
        return new (SlabMemory().Take()) TSlab;
#else
        TSlabMemory::TRegion* region = nullptr;
        auto* slab = new (SlabMemory().Take(region)) TSlab;
        slab->Region = region;
        return slab;
#endif
    }
    char* Begin()
    {
        return reinterpret_cast<char*>(this + 1);
    }
    void Release()
    {
        if (Users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
#ifdef MIRVALE_ADDRESS_SANITIZER
            this->~TSlab();
            SlabMemory().Give(this);
#else
            auto* region = static_cast<TSlabMemory::TRegion*>(Region);
            this->~TSlab();
            SlabMemory().Give(this, region);
#endif
        }
    }
};

namespace {

// Room for pieces in a slab, after its header.
constexpr std::size_t SlabBytes = SlabMemoryBytes - SlabHeaderBytes;

// Larger pieces have a slab no fuller than one allocation of their own.
constexpr std::size_t LargestSharedPiece = SlabBytes / 4;
constexpr std::size_t CacheLine = 64;

}  // namespace

// The scope's reference keeps the slab until a new slab takes its place or
// the scope ends.
struct TX3DNodeFieldBlock::TSlabCursor {
    // The nodes to come take the slab's memory in order: the next few
    // kilobytes are asked for ahead of their first writes, which would
    // otherwise each wait for memory unused since the last file.
    static constexpr std::size_t WriteAhead = 4096;

    int Scopes = 0;
    TSlab* Slab = nullptr;
    char* Free = nullptr;
    char* End = nullptr;
    // Lines up to here have been asked for.
    char* Asked = nullptr;

    void Drop()
    {
        if (Slab)
            Slab->Release();
        Slab = nullptr;
        Free = End = Asked = nullptr;
    }
    // Room of that many bytes in the present slab, else in a new one;
    // aligned for any type, as pieces and loose objects begin with headers
    // that are.
    char* Take(std::size_t bytes, TSlab*& slab)
    {
        bytes = (bytes + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
        if (static_cast<std::size_t>(End - Free) < bytes) {
            Drop();
            Slab = TSlab::Make();
            Free = Asked = Slab->Begin();
            End = Free + SlabBytes;
        }
        char* place = Free;
        Free += bytes;
        Slab->Users.fetch_add(1, std::memory_order_relaxed);
        slab = Slab;
        AskAhead();
        return place;
    }
    void AskAhead()
    {
        char* const until = static_cast<std::size_t>(End - Free) > WriteAhead ? Free + WriteAhead : End;
        for (; Asked < until; Asked += CacheLine)
            __builtin_prefetch(Asked, 1);
    }
};

thread_local TX3DNodeFieldBlock::TSlabCursor TX3DNodeFieldBlock::s_slabCursor;

// A piece of memory: this header, then the objects.
struct alignas(std::max_align_t) TX3DNodeFieldBlock::TPiece {
    TPiece* Next;
    std::size_t Size;
    // The slab the piece lies in; null for a piece of its own.
    TSlab* Slab;

    char* Begin() { return reinterpret_cast<char*>(this + 1); }
    std::uintptr_t BeginAddress() const { return reinterpret_cast<std::uintptr_t>(this + 1); }
};

// Put before the memory AllocateLoose hands out.
struct alignas(std::max_align_t) TX3DNodeFieldBlock::TLooseHeader {
    // The slab the memory lies in; null for memory of its own.
    TSlab* Slab;
};

void* TX3DNodeFieldBlock::AllocateLoose(std::size_t size)
{
    const std::size_t total = sizeof(TLooseHeader) + Room(size);
    TSlab* slab = nullptr;
    void* memory =
        s_slabCursor.Scopes > 0 && total <= LargestSharedPiece ? s_slabCursor.Take(total, slab) : ::operator new(total);
    auto* header = static_cast<TLooseHeader*>(memory);
    header->Slab = slab;
    return header + 1;
}

void TX3DNodeFieldBlock::FreeLoose(void* memory) noexcept
{
    if (!memory)
        return;
    TLooseHeader* header = static_cast<TLooseHeader*>(memory) - 1;
    if (header->Slab)
        header->Slab->Release();
    else
        ::operator delete(header);
}

TX3DNodeFieldBlock::TSharedSlabs::TSharedSlabs()
{
    ++s_slabCursor.Scopes;
}

TX3DNodeFieldBlock::TSharedSlabs::~TSharedSlabs()
{
    if (--s_slabCursor.Scopes == 0)
        s_slabCursor.Drop();
}

TX3DNodeFieldBlock::~TX3DNodeFieldBlock()
{
    while (m_pieces) {
        TPiece* next = m_pieces->Next;
        if (m_pieces->Slab)
            m_pieces->Slab->Release();
        else
            ::operator delete(m_pieces);
        m_pieces = next;
    }
}

void TX3DNodeFieldBlock::AddPiece(std::size_t bytes)
{
    bytes = Room(bytes);
    const std::size_t total = sizeof(TPiece) + bytes;
    TSlab* slab = nullptr;
    void* memory =
        s_slabCursor.Scopes > 0 && total <= LargestSharedPiece ? s_slabCursor.Take(total, slab) : ::operator new(total);
    auto* piece = static_cast<TPiece*>(memory);
    piece->Next = m_pieces;
    piece->Size = bytes;
    piece->Slab = slab;
    m_pieces = piece;
    m_free = piece->Begin();
    m_end = m_free + bytes;
}

void TX3DNodeFieldBlock::Reserve(std::size_t bytes)
{
    if (static_cast<std::size_t>(m_end - m_free) < bytes)
        AddPiece(bytes);
}

void* TX3DNodeFieldBlock::Allocate(std::size_t size)
{
    const std::size_t room = Room(size);
    Reserve(room);
    char* place = m_free;
    m_free += room;
    return place;
}

void TX3DNodeFieldBlock::PrefetchUsed() const
{
    for (const TPiece* piece = m_pieces; piece; piece = piece->Next) {
        const char* begin = reinterpret_cast<const char*>(piece->BeginAddress());
        // The present piece is used up to the free room, the others whole.
        const char* end = piece == m_pieces ? m_free : begin + piece->Size;
        for (const char* line = begin; line < end; line += CacheLine)
            __builtin_prefetch(line, 0);
    }
}

bool TX3DNodeFieldBlock::Holds(const void* address) const
{
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    for (const TPiece* piece = m_pieces; piece; piece = piece->Next)
        if (a >= piece->BeginAddress() && a < piece->BeginAddress() + piece->Size)
            return true;
    return false;
}

bool TX3DNodeFieldBlock::InSharedSlab() const
{
    for (const TPiece* piece = m_pieces; piece; piece = piece->Next)
        if (piece->Slab)
            return true;
    return false;
}

std::size_t TX3DNodeFieldBlock::SlabMemoryHeld()
{
    return SlabMemory().Held();
}
