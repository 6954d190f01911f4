// The memory in which a node keeps the fields and events made from its
// class tables: a read scene makes thousands of nodes of a dozen or more
// fields each, and one allocation per node costs far less than one per
// field. The block only hands out and frees memory; the node constructs
// the objects in it and destroys them in place.
//
// Threads and what each may touch when:
// - A block belongs to its node: it is filled on the thread that makes the
//   node and read by whoever uses the node, as the node's other members are;
//   it has no lock of its own.
// - While a TSharedSlabs scope lives on a thread, the pieces of the blocks
//   made there are cut, in order, from that thread's current slab (a
//   thread_local cursor: no other thread ever sees it). Each piece counts
//   as one user of its slab, and the scope itself as one more until it
//   moves to a new slab or ends.
// - A node may be freed on any thread: freeing a piece only drops its
//   slab's user count (an atomic, acquire-release), and whoever drops the
//   last user gives the slab's memory to the process-wide list of free
//   slab memory, which a mutex guards and a later slab takes again.
//   Nothing else of a slab is shared, so no piece is ever written by two
//   threads.
#pragma once

#include <cstddef>

class TX3DNodeFieldBlock {
public:
    // Every object starts at a multiple of this: what fields and events
    // need (pointers, doubles). Rounding each of a node's dozen objects up
    // to the sixteen bytes of the widest type would waste some 50 bytes a
    // node; a class that needs more is made on the heap.
    static constexpr std::size_t Grain = 8;
    static_assert(alignof(void*) <= Grain && alignof(double) <= Grain && alignof(long long) <= Grain);
    // The room an object of that size takes.
    static constexpr std::size_t Room(std::size_t size) { return (size + Grain - 1) / Grain * Grain; }

    // While one lives on a thread, the blocks made there take their memory
    // from slabs shared by many nodes: a block is a kilobyte or more, and
    // thousands of such allocations and frees, each of a size the heap
    // keeps sorted, cost a file's reading more than the fields themselves.
    // A slab goes when the last node in it goes. Meant for reading, whose
    // nodes mostly live and die together; scopes may nest.
    class TSharedSlabs {
    public:
        TSharedSlabs();
        // Out of line: inlined before a cleanup loop on an error path, GCC 12 may
        // drop the store that ends the scope, and the thread would go on sharing slabs.
        [[gnu::noinline]] ~TSharedSlabs();
        TSharedSlabs(const TSharedSlabs&) = delete;
        TSharedSlabs& operator=(const TSharedSlabs&) = delete;
    };

    TX3DNodeFieldBlock() = default;
    TX3DNodeFieldBlock(const TX3DNodeFieldBlock&) = delete;
    TX3DNodeFieldBlock& operator=(const TX3DNodeFieldBlock&) = delete;
    // The objects in the block must be destroyed by then.
    ~TX3DNodeFieldBlock();

    // Makes sure that that many bytes of room (the sum of Room of the
    // objects to come) lie in one piece of memory.
    void Reserve(std::size_t bytes);
    // Memory for one object, aligned to the grain; a new piece when the
    // present one is short.
    void* Allocate(std::size_t size);
    // Memory for an object outside any block (a node itself), taken from
    // the thread's shared slab while a TSharedSlabs scope lives, else from
    // the heap; aligned for any type. Given back with FreeLoose, on any thread.
    static void* AllocateLoose(std::size_t size);
    static void FreeLoose(void* memory) noexcept;

    // Asks for the memory handed out to be brought near the processor: a
    // node's items are last read long after they were written, and asking
    // for all of their lines at once lets the waits overlap. (Memory about
    // to be handed out is asked for by the slab as it goes.)
    void PrefetchUsed() const;

    // The address lies in memory handed out by this block.
    bool Holds(const void* address) const;
    // Some piece of the block lies in a shared slab.
    bool InSharedSlab() const;
    // The memory taken from the system for slabs: in use, free or not yet
    // cut.
    static std::size_t SlabMemoryHeld();

private:
    struct TPiece;
    struct TSlab;
    struct TLooseHeader;
    struct TSlabCursor;
    // The slab this thread fills while a TSharedSlabs scope lives.
    static thread_local TSlabCursor s_slabCursor;

    void AddPiece(std::size_t bytes);

    TPiece* m_pieces = nullptr;
    char* m_free = nullptr;
    char* m_end = nullptr;
};
