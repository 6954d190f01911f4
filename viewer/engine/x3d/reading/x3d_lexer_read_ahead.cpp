#include "viewer/engine/x3d/reading/x3d_lexer_read_ahead.h"

#include "viewer/engine/x3d/reading/x3d_xml_number_scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>

namespace {

TClassicReadAheadLimits LexerReadAheadLimits;

// The number as the lexer's token keeps it; false for a real that a double
// does not hold exactly (the lexer then reads that one itself).
bool ToReadAheadNumber(const TScannedNumber& number, TReadAheadNumber& token)
{
    token.Kind = number.Kind;
    token.IntIsNegativeZero = number.IntIsNegativeZero;
    if (number.Kind == tkInteger) {
        token.Bits = number.Int;
        return true;
    }
    const double value = static_cast<double>(number.Real);
    token.Bits = std::bit_cast<std::int64_t>(value);
    return static_cast<long double>(value) == number.Real;
}

std::atomic<bool> SharedReadAheadLeased{false};

TClassicNumbersReadAhead& SharedReadAhead()
{
    static TClassicNumbersReadAhead readAhead;
    return readAhead;
}

}  // namespace

TClassicNumbersReadAhead* LeaseClassicReadAhead()
{
    if (SharedReadAheadLeased.exchange(true))
        return nullptr;
    return &SharedReadAhead();
}

void TClassicReadAheadRelease::operator()(TClassicNumbersReadAhead* readAhead) const
{
    readAhead->Stop();
    SharedReadAheadLeased.store(false);
}

const TClassicReadAheadLimits& ClassicReadAheadLimits()
{
    return LexerReadAheadLimits;
}

void SetClassicReadAheadLimits(const TClassicReadAheadLimits& limits)
{
    LexerReadAheadLimits = limits;
}

TClassicNumbersReadAhead::~TClassicNumbersReadAhead()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_quitting = true;
        m_stopped.store(true);
    }
    m_blockStarted.notify_all();
    m_helpers.clear();
}

bool TClassicNumbersReadAhead::Start(std::string_view block, const TClassicReadAheadLimits& limits,
                                     std::int32_t helpers)
{
    {
        // A helper still in the last block (a busy machine may have stopped
        // it there) is not waited for: the lexer reads alone meanwhile.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped.store(true);
        if (m_busyHelpers > 0)
            return false;
        // The threads the lexer may use now (fewer inside a parallel part).
        m_activeHelpers = helpers;
    }
    if (block.size() > m_blockCapacity) {
        m_block.reset(new char[block.size()]);
        m_blockCapacity = block.size();
    }
    std::memcpy(m_block.get(), block.data(), block.size());
    m_blockSize = block.size();
    m_pieceCount = 0;
    x3d_xml_numbers::CutAtBlanks(m_block.get(), m_block.get() + m_blockSize,
                                 std::max<std::size_t>(limits.PieceBytes, 1),
                                 [this](const char* begin, const char* end) {
                                     if (m_pieceCount == m_pieces.size())
                                         m_pieces.push_back(std::make_unique<TPiece>());
                                     TPiece& piece = *m_pieces[m_pieceCount++];
                                     piece.Begin = static_cast<std::uint32_t>(begin - m_block.get());
                                     piece.End = static_cast<std::uint32_t>(end - m_block.get());
                                     piece.State.store(psFree, std::memory_order_relaxed);
                                 });
    m_waitForHelpers = limits.WaitForHelpers;
    // The lexer is at the first piece already.
    if (!m_waitForHelpers && m_pieceCount > 0)
        m_pieces[0]->State.store(psLexerReads, std::memory_order_relaxed);
    m_nextPiece.store(m_waitForHelpers ? 0 : 1);
    try {
        while (static_cast<std::int32_t>(m_helpers.size()) < helpers) {
            const auto index = static_cast<std::int32_t>(m_helpers.size());
            m_helpers.emplace_back([this, index] { Help(index); });
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the lexer reads what no helper takes.
    }
    if (m_helpers.empty())
        m_waitForHelpers = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped.store(false);
        ++m_blockNumber;
    }
    m_blockStarted.notify_all();
    return true;
}

void TClassicNumbersReadAhead::Stop()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped.store(true);
}

void TClassicNumbersReadAhead::Help(std::int32_t index)
{
    std::uint64_t blockSeen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_blockStarted.wait(lock, [&] { return m_quitting || m_blockNumber != blockSeen; });
            if (m_quitting)
                return;
            blockSeen = m_blockNumber;
            // A block stopped before this helper woke is not touched, nor one
            // that is to take fewer helpers.
            if (m_stopped.load() || index >= m_activeHelpers)
                continue;
            ++m_busyHelpers;
        }
        ScanPieces();
        const std::lock_guard<std::mutex> lock(m_mutex);
        --m_busyHelpers;
    }
}

void TClassicNumbersReadAhead::ScanPieces()
{
    while (!m_stopped.load(std::memory_order_relaxed)) {
        const std::size_t index = m_nextPiece.fetch_add(1);
        if (index >= m_pieceCount)
            return;
        TPiece& piece = *m_pieces[index];
        std::uint8_t expected = psFree;
        if (!piece.State.compare_exchange_strong(expected, psScanning))
            continue;
        ScanPiece(piece);
        piece.State.store(psScanned, std::memory_order_release);
    }
}

bool TClassicNumbersReadAhead::TakePiece(std::size_t index, const std::vector<TReadAheadRun>*& runs,
                                         const TReadAheadNumber*& tokens)
{
    TPiece& piece = *m_pieces[index];
    std::uint8_t state = piece.State.load(std::memory_order_acquire);
    if (m_waitForHelpers)
        while (state != psScanned) {
            std::this_thread::yield();
            state = piece.State.load(std::memory_order_acquire);
        }
    if (state == psFree && piece.State.compare_exchange_strong(state, psLexerReads, std::memory_order_acquire))
        return false;
    if (state != psScanned)
        return false;
    runs = &piece.Runs;
    tokens = piece.Tokens.data();
    return true;
}

// The scanner sees the block up to its end, as the lexer's scan sees its
// window: a number at the piece's end is followed by the blank it was cut at.
void TClassicNumbersReadAhead::ScanPiece(TPiece& piece) const
{
    piece.Runs.clear();
    piece.Tokens.clear();
    const char* const block = m_block.get();
    const char* const pieceEnd = block + piece.End;
    x3d_xml_numbers::TNumberScanner scanner(std::string_view(block + piece.Begin, m_blockSize - piece.Begin));
    bool inRun = false;
    auto endRun = [&] {
        if (inRun)
            piece.Runs.back().Last = static_cast<std::uint32_t>(piece.Tokens.size());
        inRun = false;
    };
    TScannedNumber number;
    TReadAheadNumber token;
    for (;;) {
        scanner.SkipBlanks();
        const char* const wordStart = scanner.Position();
        if (wordStart >= pieceEnd)
            break;
        if (!scanner.Next(number)) {
            endRun();
            scanner.SkipWord();
            continue;
        }
        if (!ToReadAheadNumber(number, token)) {
            endRun();
            continue;
        }
        if (!inRun) {
            inRun = true;
            const auto first = static_cast<std::uint32_t>(piece.Tokens.size());
            piece.Runs.push_back({static_cast<std::uint32_t>(wordStart - block), first, first});
        }
        token.End = static_cast<std::uint32_t>(scanner.Position() - block);
        piece.Tokens.push_back(token);
    }
    endRun();
}
