// The long runs of plain numbers in the classic lexer's window, scanned by
// helper threads while the lexer reads on: where a helper has scanned a
// piece before the lexer gets there, the lexer hands out the piece's tokens
// from here instead of scanning each; where it has not, the lexer reads the
// piece itself and the helpers leave it, so the lexer never waits for them.
//
// A run is a series of number words, each followed by a blank, read as the
// lexer's own number scan reads them; what is not such a word (a name, a
// comment, a string, a number the scan declines) ends the run, and the
// lexer reads it itself. Runs inside comments or strings are found too, and
// never used: the lexer only enters a run at a token's start that is the
// run's start.
//
// Threads and what each may read when:
// - The lexer's thread alone calls Start, Stop and TakePiece. Start copies
//   the block into memory of this object (never the stream's buffer, which
//   the lexer refills) and cuts it into pieces before any helper may look:
//   helpers sleep on m_blockStarted until m_blockNumber moves, and Start
//   moves it under m_mutex only after the pieces are written.
// - Each piece is claimed once, through its State: a helper takes it with a
//   compare-exchange psFree -> psScanning, writes its Runs and Tokens, and
//   publishes them with a release store of psScanned; the lexer takes a
//   piece it reaches with a compare-exchange psFree -> psLexerReads (then it
//   scans the piece itself and no helper touches it), or reads a piece's
//   Runs and Tokens only after an acquire load saw psScanned. No piece's
//   vectors are ever written and read at the same time.
// - A helper in a block that the lexer has left (Stop, a new Start) finishes
//   the piece it holds and takes no other; Start refuses to reuse the block's
//   memory while m_busyHelpers, counted under m_mutex, says a helper is
//   still inside, and the lexer then reads the next window alone.
#pragma once

#include "viewer/engine/x3d/reading/x3d_lexer.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

// The tokens [First, Last) of a piece's run whose first token starts at
// Start, from the block's start.
struct TReadAheadRun {
    std::uint32_t Start = 0;
    std::uint32_t First = 0;
    std::uint32_t Last = 0;
};

// When the lexer reads ahead, and in what pieces.
struct TClassicReadAheadLimits {
    // The numbers the lexer reads in its window, one by one, before it
    // considers reading ahead: short lists take no thread.
    std::int32_t NumbersBeforeReadAhead = 64;
    // A window with fewer bytes left than this is read by the lexer alone.
    std::size_t MinBlockBytes = 256 * 1024;
    // The text one helper takes at a time.
    std::size_t PieceBytes = 32768;
    // The lexer waits for the helpers' pieces instead of reading them itself:
    // for tests, which must reach the runs however busy the machine is.
    bool WaitForHelpers = false;
};

class TClassicNumbersReadAhead {
public:
    TClassicNumbersReadAhead() = default;
    ~TClassicNumbersReadAhead();
    TClassicNumbersReadAhead(const TClassicNumbersReadAhead&) = delete;
    TClassicNumbersReadAhead& operator=(const TClassicNumbersReadAhead&) = delete;

    // Copies the block (the helpers must not read the stream's buffer, which
    // the lexer's reading refills) and sets that many helpers scanning its
    // pieces: started when first needed, they wait for each next block (a
    // thread's start costs more than a piece). The block ends with a blank,
    // so that no number at its end may go on past it. The first piece is left
    // to the lexer unless it waits. False, with the last block given up,
    // while a helper is still in that.
    bool Start(std::string_view block, const TClassicReadAheadLimits& limits, std::int32_t helpers);
    // Gives up the block: no helper takes another piece of it.
    void Stop();

    std::size_t PieceCount() const { return m_pieceCount; }
    // Just past the piece, from the block's start.
    std::uint32_t PieceEnd(std::size_t piece) const { return m_pieces[piece]->End; }
    // The piece's runs and their tokens once a helper has scanned it; false
    // when none has, and then no helper will (the lexer reads it itself),
    // unless the lexer waits for the helpers.
    bool TakePiece(std::size_t piece, const std::vector<TReadAheadRun>*& runs, const TReadAheadNumber*& tokens);

private:
    enum TPieceState : std::uint8_t { psFree, psScanning, psScanned, psLexerReads };
    struct TPiece {
        std::uint32_t Begin = 0;
        std::uint32_t End = 0;
        std::atomic<std::uint8_t> State{psFree};
        std::vector<TReadAheadRun> Runs;
        std::vector<TReadAheadNumber> Tokens;
    };
    void Help(std::int32_t index);
    void ScanPieces();
    void ScanPiece(TPiece& piece) const;

    // The copy of the block, kept from block to block with its room.
    std::unique_ptr<char[]> m_block;
    std::size_t m_blockCapacity = 0;
    std::size_t m_blockSize = 0;
    // The pieces, kept from block to block with the room of their vectors.
    std::vector<std::unique_ptr<TPiece>> m_pieces;
    std::size_t m_pieceCount = 0;
    bool m_waitForHelpers = false;
    std::atomic<std::size_t> m_nextPiece{0};
    // Set under the mutex: no helper takes another piece of the block.
    std::atomic<bool> m_stopped{true};
    std::mutex m_mutex;
    std::condition_variable m_blockStarted;
    std::uint64_t m_blockNumber = 0;
    std::int32_t m_busyHelpers = 0;
    std::int32_t m_activeHelpers = 0;
    bool m_quitting = false;
    std::vector<std::jthread> m_helpers;
};

// The read-ahead of the process, for one lexer at a time: its helpers and
// room are kept from lexer to lexer. Null while another lexer has it (a file
// read inside another's reading); given back by TClassicReadAheadRelease.
TClassicNumbersReadAhead* LeaseClassicReadAhead();

// The limits every lexer reads ahead by, for tests that make small texts read ahead.
const TClassicReadAheadLimits& ClassicReadAheadLimits();
void SetClassicReadAheadLimits(const TClassicReadAheadLimits& limits);
