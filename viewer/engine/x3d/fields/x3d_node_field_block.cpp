#include "viewer/engine/x3d/fields/x3d_node_field_block.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#include <sanitizer/asan_interface.h>

namespace {

// Large enough that the heap sees few slabs per file; small enough that
// nodes kept from a file freed otherwise hold little.
constexpr std::size_t SlabBytes = std::size_t(64) << 10;

// The memory of the last slabs freed, kept for the next ones: when a read
// graph goes, the heap gives the top of its memory back to the system, and
// the next file's nodes would meet it again as fresh pages, a fault every
// 4 KiB (microseconds each on a virtual machine). A few MiB at most.
// Every slab's memory has the one size. The sanitizer sees kept memory as
// freed until it is taken again.
class TFreeSlabMemory {
public:
    static constexpr std::size_t Kept = 32;

    void* Take(std::size_t bytes)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_count > 0) {
                void* memory = m_memory[--m_count];
                ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
                return memory;
            }
        }
        return ::operator new(bytes);
    }
    void Give(void* memory, std::size_t bytes)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_count < Kept) {
                ASAN_POISON_MEMORY_REGION(memory, bytes);
                m_memory[m_count++] = memory;
                return;
            }
        }
        ::operator delete(memory);
    }

private:
    std::mutex m_mutex;
    void* m_memory[Kept] = {};
    std::size_t m_count = 0;
};

// Never destroyed: nodes may be freed after the statics.
TFreeSlabMemory& FreeSlabMemory()
{
    static TFreeSlabMemory& memory = *new TFreeSlabMemory;
    return memory;
}

}  // namespace

// Memory shared by the blocks of many nodes: this header, then their pieces.
// A node may be freed on another thread than the one that made it.
struct alignas(std::max_align_t) TX3DNodeFieldBlock::TSlab {
    std::atomic<std::uint32_t> Users{1};

    char* Begin() { return reinterpret_cast<char*>(this + 1); }
    void Release()
    {
        if (Users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~TSlab();
            FreeSlabMemory().Give(this, sizeof(TSlab) + SlabBytes);
        }
    }
};

namespace {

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
            Slab = new (FreeSlabMemory().Take(sizeof(TSlab) + SlabBytes)) TSlab;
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
