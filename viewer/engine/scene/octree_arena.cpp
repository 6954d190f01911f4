#include "viewer/engine/scene/octree_arena.h"

#include <algorithm>

namespace {

// The first chunk is small for the many small trees; each next one is
// twice as large up to the most, large enough that taking a chunk is rare,
// small enough that the last, partly used chunk of each thread wastes little.
constexpr std::size_t FirstChunkBytes = std::size_t{4} << 10;
constexpr std::size_t ChunkBytes = std::size_t{256} << 10;

// Chunks of arenas gone, for the next arenas to take: a rebuilt tree then
// writes into memory the process has, not into fresh pages the system must
// clear first, which costs more than building the nodes on some machines.
struct TSpareChunks {
    static constexpr std::size_t Most = 256;
    std::mutex Mutex;
    std::vector<std::unique_ptr<std::byte[]>> Chunks;
};

// Never destroyed: trees may still go while the process ends.
TSpareChunks& Spare()
{
    static auto* spare = new TSpareChunks;
    return *spare;
}

std::size_t Aligned(std::size_t bytes)
{
    return (bytes + TOctreeArena::Alignment - 1) / TOctreeArena::Alignment * TOctreeArena::Alignment;
}

// The block at the front of [at, end), taking a new chunk when it does not fit.
std::byte* Carve(std::byte*& at, std::byte*& end, std::size_t bytes, TOctreeArena& arena)
{
    bytes = Aligned(std::max<std::size_t>(bytes, 1));
    if (static_cast<std::size_t>(end - at) < bytes) {
        // A block larger than a quarter of the largest chunk gets a chunk of its own, and the current one stays.
        if (bytes > ChunkBytes / 4)
            return arena.NewChunk(bytes).data();
        const std::span<std::byte> chunk = arena.NewChunk(bytes);
        at = chunk.data();
        end = at + chunk.size();
    }
    std::byte* block = at;
    at += bytes;
    return block;
}

}  // namespace

TOctreeArena::TOctreeArena() : m_nextChunkBytes(FirstChunkBytes) {}

TOctreeArena::~TOctreeArena()
{
    TSpareChunks& spare = Spare();
    const std::lock_guard<std::mutex> lock(spare.Mutex);
    for (std::size_t i = 0; i < m_chunks.size() && spare.Chunks.size() < TSpareChunks::Most; ++i)
        if (m_chunkBytes[i] == ChunkBytes)
            spare.Chunks.push_back(std::move(m_chunks[i]));
}

std::span<std::byte> TOctreeArena::NewChunk(std::size_t bytes)
{
    std::unique_ptr<std::byte[]> chunk;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (bytes <= m_nextChunkBytes) {
            bytes = m_nextChunkBytes;
            m_nextChunkBytes = std::min(2 * m_nextChunkBytes, ChunkBytes);
        }
    }
    if (bytes == ChunkBytes) {
        TSpareChunks& spare = Spare();
        const std::lock_guard<std::mutex> lock(spare.Mutex);
        if (!spare.Chunks.empty()) {
            chunk = std::move(spare.Chunks.back());
            spare.Chunks.pop_back();
        }
    }
    if (!chunk)
        chunk.reset(new std::byte[Aligned(bytes)]);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_chunks.push_back(std::move(chunk));
    m_chunkBytes.push_back(bytes);
    return {m_chunks.back().get(), bytes};
}

std::byte* TOctreeArena::Allocate(std::size_t bytes)
{
    const std::lock_guard<std::mutex> lock(m_allocateMutex);
    return Carve(m_at, m_end, bytes, *this);
}

std::byte* TOctreeArenaShare::Allocate(std::size_t bytes)
{
    return Carve(m_at, m_end, bytes, m_arena);
}
