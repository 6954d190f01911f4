// Memory for one octree's nodes and item lists, handed out in chunks and
// freed all at once with the tree: a large tree makes hundreds of thousands
// of small blocks, far too many for an allocation each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

class TOctreeArena;

// One thread's part of an arena: carves the chunks it takes without
// locking; its chunks grow with what it carves, so that a small part takes little.
class TOctreeArenaShare {
public:
    explicit TOctreeArenaShare(TOctreeArena& arena);

    std::byte* Allocate(std::size_t bytes);
    template <class T> T* AllocateArray(std::size_t count);

private:
    TOctreeArena& m_arena;
    std::byte* m_at = nullptr;
    std::byte* m_end = nullptr;
    std::size_t m_nextChunkBytes;
};

class TOctreeArena {
public:
    // Every block is aligned for any type.
    static constexpr std::size_t Alignment = alignof(std::max_align_t);

    TOctreeArena();
    // Its large chunks stay for the arenas to come, as many as are kept.
    ~TOctreeArena();
    TOctreeArena(const TOctreeArena&) = delete;
    TOctreeArena& operator=(const TOctreeArena&) = delete;

    // A block of at least this many bytes; callable from several threads.
    std::byte* Allocate(std::size_t bytes);
    // A new chunk of at least this many bytes for one thread to carve;
    // callable from several threads.
    std::span<std::byte> NewChunk(std::size_t bytes);

private:
    // m_mutex guards the chunk list, m_allocateMutex the share Allocate carves.
    std::mutex m_mutex;
    std::mutex m_allocateMutex;
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    std::vector<std::size_t> m_chunkBytes;
    TOctreeArenaShare m_own;
};

template <class T> T* TOctreeArenaShare::AllocateArray(std::size_t count)
{
    static_assert(alignof(T) <= TOctreeArena::Alignment);
    return reinterpret_cast<T*>(Allocate(sizeof(T) * count));
}
