#include "viewer/engine/scene/octree_arena.h"

#include "platform/large_pages.h"

#include <algorithm>
#include <utility>

namespace {

// Each carver's first chunk is small for the many small trees; each next
// one is twice as large up to the most, so that a carver's last, partly
// used chunk wastes at most about what it used. The largest chunks are
// backed by large pages: a large tree then fills fresh memory with a fault
// per 2 MiB rather than per 4 KiB, and the faults, not the bytes, are most
// of the cost of fresh memory on some machines.
constexpr std::size_t FirstChunkBytes = std::size_t{4} << 10;
constexpr std::size_t ChunkBytes = std::size_t{32} << 20;

std::size_t Aligned(std::size_t bytes)
{
    return (bytes + TOctreeArena::Alignment - 1) / TOctreeArena::Alignment * TOctreeArena::Alignment;
}

// Chunks of a size in the doubling (1 MiB and up) of arenas gone, for the
// next arenas to take: a rebuilt tree then writes into memory the process
// has, not into fresh pages, which on some machines cost far more than
// building the nodes. At most as many bytes as a tree of a million
// triangles takes.
struct TSpareChunks {
    static constexpr std::size_t SmallestBytes = std::size_t{1} << 20;
    static constexpr std::size_t MostBytes = std::size_t{64} << 20;
    std::mutex Mutex;
    std::vector<std::pair<std::size_t, std::unique_ptr<std::byte[]>>> Chunks;
    std::size_t Bytes = 0;
};

// Never destroyed: trees may still go while the process ends.
TSpareChunks& Spare()
{
    static auto* spare = new TSpareChunks;
    return *spare;
}

bool KeptSize(std::size_t bytes)
{
    return bytes >= TSpareChunks::SmallestBytes && bytes <= ChunkBytes && (bytes & (bytes - 1)) == 0;
}

}  // namespace

TOctreeArena::TOctreeArena() : m_own(*this) { }

TOctreeArena::~TOctreeArena()
{
    TSpareChunks& spare = Spare();
    const std::lock_guard<std::mutex> lock(spare.Mutex);
    for (std::size_t i = 0; i < m_chunks.size(); ++i)
        if (KeptSize(m_chunkBytes[i]) && spare.Bytes + m_chunkBytes[i] <= TSpareChunks::MostBytes) {
            spare.Bytes += m_chunkBytes[i];
            spare.Chunks.emplace_back(m_chunkBytes[i], std::move(m_chunks[i]));
        }
}

std::span<std::byte> TOctreeArena::NewChunk(std::size_t bytes)
{
    bytes = Aligned(bytes);
    std::unique_ptr<std::byte[]> chunk;
    if (KeptSize(bytes)) {
        TSpareChunks& spare = Spare();
        const std::lock_guard<std::mutex> lock(spare.Mutex);
        const auto kept = std::find_if(spare.Chunks.begin(), spare.Chunks.end(),
                                       [bytes](const auto& entry) { return entry.first == bytes; });
        if (kept != spare.Chunks.end()) {
            chunk = std::move(kept->second);
            spare.Bytes -= bytes;
            spare.Chunks.erase(kept);
        }
    }
    if (!chunk) {
        chunk.reset(new std::byte[bytes]);
        platform::AdviseLargePages(chunk.get(), bytes);
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_chunks.push_back(std::move(chunk));
    m_chunkBytes.push_back(bytes);
    return {m_chunks.back().get(), bytes};
}

std::byte* TOctreeArena::Allocate(std::size_t bytes)
{
    const std::lock_guard<std::mutex> lock(m_allocateMutex);
    return m_own.Allocate(bytes);
}

TOctreeArenaShare::TOctreeArenaShare(TOctreeArena& arena) : m_arena(arena), m_nextChunkBytes(FirstChunkBytes) { }

std::byte* TOctreeArenaShare::Allocate(std::size_t bytes)
{
    bytes = Aligned(std::max<std::size_t>(bytes, 1));
    if (static_cast<std::size_t>(m_end - m_at) < bytes) {
        // A block larger than a quarter of the largest chunk gets a chunk of its own, and the current one stays.
        if (bytes > ChunkBytes / 4)
            return m_arena.NewChunk(bytes).data();
        const std::span<std::byte> chunk = m_arena.NewChunk(std::max(bytes, m_nextChunkBytes));
        m_nextChunkBytes = std::min(2 * m_nextChunkBytes, ChunkBytes);
        m_at = chunk.data();
        m_end = m_at + chunk.size();
    }
    std::byte* block = m_at;
    m_at += bytes;
    return block;
}
