#include "viewer/engine/x3d/x3d_node_field_block.h"

#include <cstdint>
#include <new>

// A piece of memory: this header, then the objects.
struct alignas(std::max_align_t) TX3DNodeFieldBlock::TPiece {
    TPiece* Next;
    std::size_t Size;

    char* Begin() { return reinterpret_cast<char*>(this + 1); }
    std::uintptr_t BeginAddress() const { return reinterpret_cast<std::uintptr_t>(this + 1); }
};

TX3DNodeFieldBlock::~TX3DNodeFieldBlock()
{
    while (m_pieces) {
        TPiece* next = m_pieces->Next;
        ::operator delete(m_pieces);
        m_pieces = next;
    }
}

void TX3DNodeFieldBlock::AddPiece(std::size_t bytes)
{
    auto* piece = static_cast<TPiece*>(::operator new(sizeof(TPiece) + bytes));
    piece->Next = m_pieces;
    piece->Size = bytes;
    m_pieces = piece;
    m_free = piece->Begin();
    m_end = m_free + bytes;
}

void TX3DNodeFieldBlock::Reserve(std::size_t bytes)
{
    if (static_cast<std::size_t>(m_end - m_free) < bytes) AddPiece(bytes);
}

void* TX3DNodeFieldBlock::Allocate(std::size_t size)
{
    const std::size_t room = Room(size);
    Reserve(room);
    char* place = m_free;
    m_free += room;
    return place;
}

bool TX3DNodeFieldBlock::Holds(const void* address) const
{
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    for (const TPiece* piece = m_pieces; piece; piece = piece->Next)
        if (a >= piece->BeginAddress() && a < piece->BeginAddress() + piece->Size) return true;
    return false;
}
