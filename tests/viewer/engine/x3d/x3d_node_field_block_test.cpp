#include "viewer/engine/x3d/fields/x3d_node_field_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct TPlaced {
    unsigned char* Address;
    std::size_t Size;
};

// Fills every object with its own byte, then reads them all back: objects
// that overlap, or lie outside the block's memory, show (under the
// sanitizers too).
void ExpectApartAndHeld(const TX3DNodeFieldBlock& block, const std::vector<TPlaced>& placed)
{
    for (std::size_t i = 0; i < placed.size(); ++i)
        std::memset(placed[i].Address, int(i + 1), placed[i].Size);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        const TPlaced& p = placed[i];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p.Address) % TX3DNodeFieldBlock::Grain, 0u);
        EXPECT_TRUE(block.Holds(p.Address));
        EXPECT_TRUE(block.Holds(p.Address + p.Size - 1));
        for (std::size_t b = 0; b < p.Size; ++b)
            if (p.Address[b] != static_cast<unsigned char>(i + 1)) {
                ADD_FAILURE() << "byte " << b << " overwritten";
                break;
            }
    }
}

}  // namespace

TEST(X3DNodeFieldBlock, ObjectsLieApartAlignedAndHeldWhateverWasReserved)
{
    struct TCase {
        const char* Name;
        std::size_t Reserved;
        std::vector<std::size_t> Sizes;
    };
    const TCase cases[] = {
        {"nothing reserved", 0, {200, 8, 1, 344}},
        {"exactly the room", TX3DNodeFieldBlock::Room(248) + TX3DNodeFieldBlock::Room(17) + 16, {248, 17, 16}},
        {"less than the room", 64, {256, 256, 24, 5}},
        {"more than the room", 4096, {304, 320, 1}},
        {"an object larger than the reservation", 32, {8, 1000, 8}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TX3DNodeFieldBlock block;
        block.Reserve(c.Reserved);
        std::vector<TPlaced> placed;
        for (std::size_t size : c.Sizes)
            placed.push_back({static_cast<unsigned char*>(block.Allocate(size)), size});
        ExpectApartAndHeld(block, placed);
    }
}

TEST(X3DNodeFieldBlock, ReservedRoomIsOnePieceFollowingTheObjectsBefore)
{
    TX3DNodeFieldBlock block;
    block.Allocate(100);
    const std::size_t room = TX3DNodeFieldBlock::Room(40) + TX3DNodeFieldBlock::Room(72);
    block.Reserve(room);
    auto* first = static_cast<unsigned char*>(block.Allocate(40));
    auto* second = static_cast<unsigned char*>(block.Allocate(72));
    // Objects of one reservation follow each other in one piece.
    EXPECT_EQ(second, first + TX3DNodeFieldBlock::Room(40));
}

TEST(X3DNodeFieldBlock, HoldsNothingOutsideItsObjects)
{
    TX3DNodeFieldBlock block;
    const int outside = 0;
    EXPECT_FALSE(block.Holds(&outside)) << "an empty block";
    block.Reserve(64);
    auto* object = static_cast<unsigned char*>(block.Allocate(64));
    EXPECT_FALSE(block.Holds(&outside));
    EXPECT_FALSE(block.Holds(object + 64)) << "just past the piece";
    EXPECT_FALSE(block.Holds(object - 1)) << "the piece's own header";
}

namespace {

// A block with one object filled with a byte of its own.
struct TFilledBlock {
    std::unique_ptr<TX3DNodeFieldBlock> Block = std::make_unique<TX3DNodeFieldBlock>();
    TPlaced Object{};
    unsigned char Byte = 0;

    TFilledBlock(std::size_t size, unsigned char byte) : Byte(byte)
    {
        Object = {static_cast<unsigned char*>(Block->Allocate(size)), size};
        std::memset(Object.Address, byte, size);
    }
    bool Intact() const
    {
        for (std::size_t b = 0; b < Object.Size; ++b)
            if (Object.Address[b] != Byte)
                return false;
        return true;
    }
};

// Frees every other block, then checks the rest (the sanitizers see a slab
// freed while a block still lies in it).
void FreeHalfAndExpectTheRestIntact(std::vector<TFilledBlock>& blocks)
{
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        blocks[i].Block.reset();
    for (std::size_t i = 1; i < blocks.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(blocks[i].Intact());
    }
}

}  // namespace

TEST(X3DNodeFieldBlock, BlocksOfASharedSlabsScopeLieApartAndOutliveTheScopeAndEachOther)
{
    std::vector<TFilledBlock> blocks;
    {
        const TX3DNodeFieldBlock::TSharedSlabs slabs;
        // Sizes of usual nodes, past several slabs.
        for (int i = 0; i < 400; ++i)
            blocks.emplace_back(std::size_t(200 + (i * 37) % 3000), static_cast<unsigned char>(i));
        for (const TFilledBlock& b : blocks)
            EXPECT_TRUE(b.Block->InSharedSlab());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(blocks[i].Intact()) << "blocks overlap";
        }
    }
    FreeHalfAndExpectTheRestIntact(blocks);
    TX3DNodeFieldBlock after;
    after.Allocate(64);
    EXPECT_FALSE(after.InSharedSlab()) << "a block made after the scope";
}

TEST(X3DNodeFieldBlock, LargeBlockAndNestedScopes)
{
    const TX3DNodeFieldBlock::TSharedSlabs outer;
    TFilledBlock large(100000, 1);
    EXPECT_FALSE(large.Block->InSharedSlab()) << "a block too large to share a slab";
    std::vector<TFilledBlock> blocks;
    {
        const TX3DNodeFieldBlock::TSharedSlabs inner;
        blocks.emplace_back(500, 2);
    }
    // The inner scope's end leaves the outer one sharing.
    blocks.emplace_back(500, 3);
    EXPECT_TRUE(blocks.back().Block->InSharedSlab());
    EXPECT_TRUE(large.Intact());
    EXPECT_TRUE(blocks[0].Intact());
}

TEST(X3DNodeFieldBlock, BlocksOfASharedSlabFreedOnOtherThreadsWhileTheScopeGoesOn)
{
    const TX3DNodeFieldBlock::TSharedSlabs slabs;
    std::vector<TFilledBlock> blocks;
    for (int i = 0; i < 600; ++i)
        blocks.emplace_back(std::size_t(700), static_cast<unsigned char>(i));
    std::vector<std::thread> freers;
    for (int t = 0; t < 3; ++t)
        freers.emplace_back([&blocks, t] {
            for (std::size_t i = std::size_t(t); i < blocks.size(); i += 3)
                blocks[i].Block.reset();
        });
    // Meanwhile this thread goes on taking room from the slabs.
    std::vector<TFilledBlock> more;
    for (int i = 0; i < 600; ++i)
        more.emplace_back(std::size_t(700), static_cast<unsigned char>(i));
    for (std::thread& t : freers)
        t.join();
    FreeHalfAndExpectTheRestIntact(more);
}

namespace {

// Memory from AllocateLoose filled with a byte of its own.
struct TLoose {
    unsigned char* Address;
    std::size_t Size;
    unsigned char Byte;

    bool Intact() const
    {
        for (std::size_t b = 0; b < Size; ++b)
            if (Address[b] != Byte)
                return false;
        return true;
    }
};

TLoose FilledLoose(std::size_t size, unsigned char byte)
{
    auto* address = static_cast<unsigned char*>(TX3DNodeFieldBlock::AllocateLoose(size));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(address) % TX3DNodeFieldBlock::Grain, 0u);
    std::memset(address, byte, size);
    return {address, size, byte};
}

}  // namespace

// Nodes themselves: loose memory among the blocks of a scope, too large
// for a slab, and outside any scope, freed in any order on any thread.
TEST(X3DNodeFieldBlock, LooseMemoryLiesApartFromBlocksAndOutlivesTheScope)
{
    std::vector<TLoose> loose;
    std::vector<TFilledBlock> blocks;
    {
        const TX3DNodeFieldBlock::TSharedSlabs slabs;
        for (int i = 0; i < 300; ++i) {
            loose.push_back(FilledLoose(std::size_t(500 + (i * 53) % 900), static_cast<unsigned char>(i)));
            blocks.emplace_back(std::size_t(300 + (i * 37) % 2000), static_cast<unsigned char>(i + 1));
        }
        loose.push_back(FilledLoose(100000, 7));
    }
    loose.push_back(FilledLoose(640, 9));
    std::vector<std::thread> freers;
    for (int t = 0; t < 2; ++t)
        freers.emplace_back([&loose, t] {
            for (std::size_t i = std::size_t(t); i < loose.size(); i += 4)
                TX3DNodeFieldBlock::FreeLoose(loose[i].Address);
        });
    for (std::thread& t : freers)
        t.join();
    FreeHalfAndExpectTheRestIntact(blocks);
    for (std::size_t i = 0; i < loose.size(); ++i) {
        if (i % 4 < 2)
            continue;
        SCOPED_TRACE(i);
        EXPECT_TRUE(loose[i].Intact());
        TX3DNodeFieldBlock::FreeLoose(loose[i].Address);
    }
    TX3DNodeFieldBlock::FreeLoose(nullptr);
}

// The slabs of a freed graph serve the next file's nodes, the last freed
// first: memory the heap would have given back to the system, which the
// next file would have met again as fresh pages.
TEST(X3DNodeFieldBlock, TheNextScopeTakesTheSlabFreedLast)
{
    // Four blocks to a slab: three slabs.
    constexpr std::size_t Size = 15000;
    std::vector<std::unique_ptr<TX3DNodeFieldBlock>> blocks;
    std::vector<unsigned char*> before;
    {
        const TX3DNodeFieldBlock::TSharedSlabs slabs;
        for (int i = 0; i < 12; ++i) {
            blocks.push_back(std::make_unique<TX3DNodeFieldBlock>());
            before.push_back(static_cast<unsigned char*>(blocks.back()->Allocate(Size)));
        }
    }
    for (std::unique_ptr<TX3DNodeFieldBlock>& block : blocks)
        block.reset();
    const TX3DNodeFieldBlock::TSharedSlabs slabs;
    TX3DNodeFieldBlock next;
    auto* first = static_cast<unsigned char*>(next.Allocate(Size));
    EXPECT_EQ(first, before[8]) << "the first block of the last slab freed";
    std::memset(first, 1, Size);
    EXPECT_TRUE(next.Holds(first + Size - 1));
}

// A large graph's slab memory goes back to the system once the graph goes,
// but for a little kept for the next file, whichever thread frees it.
TEST(X3DNodeFieldBlock, SlabMemoryOfAFreedGraphGoesBackButForALittle)
{
    const std::size_t heldBefore = TX3DNodeFieldBlock::SlabMemoryHeld();
    constexpr std::size_t Blocks = 3000;
    constexpr std::size_t Size = 3000;
    std::vector<TFilledBlock> blocks;
    {
        const TX3DNodeFieldBlock::TSharedSlabs slabs;
        for (std::size_t i = 0; i < Blocks; ++i)
            blocks.emplace_back(Size, static_cast<unsigned char>(i));
    }
    const std::size_t heldFull = TX3DNodeFieldBlock::SlabMemoryHeld();
    EXPECT_GE(heldFull, Blocks * Size) << "slab memory is counted";
    // Freed on two threads, interleaved, so regions empty out of order.
    std::vector<std::thread> freers;
    for (std::size_t t = 0; t < 2; ++t)
        freers.emplace_back([&blocks, t] {
            for (std::size_t i = t; i < blocks.size(); i += 2)
                blocks[i].Block.reset();
        });
    for (std::thread& t : freers)
        t.join();
    const std::size_t heldAfter = TX3DNodeFieldBlock::SlabMemoryHeld();
    EXPECT_LE(heldAfter, std::max(heldBefore, std::size_t(4) << 20)) << "of " << heldFull;
    // What is kept serves the next graph.
    {
        const TX3DNodeFieldBlock::TSharedSlabs slabs;
        TFilledBlock next(Size, 1);
        EXPECT_TRUE(next.Block->InSharedSlab());
        EXPECT_TRUE(next.Intact());
        EXPECT_LE(TX3DNodeFieldBlock::SlabMemoryHeld(), std::max(heldAfter, std::size_t(4) << 20));
    }
}
