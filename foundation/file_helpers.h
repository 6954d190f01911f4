#pragma once
// File helpers shared by every subsystem: free file and folder names (created
// exclusively, so that two writers never get the same one), CRC-32 and file comparison,
// and zlib compression of one open stream into another.

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/string_w.h"

// The path as the file system takes it: UTF-8 (the ANSI code page would garble every
// name outside Windows-1252).
std::string DiskPath(const CPlStringW& path);

// A regular file is at the path: what a referenced file (a texture, picture, sound or
// attachment) must be to be read or copied; a folder, pipe or device counts as missing.
bool IsRegularFile(const CPlStringW& path);

// The file the program knows by the name (a file name, or a path below the folder such
// as "Language/countries.ini") under the folder, found whatever its case on disk; the
// name as written where nothing matches.
CPlStringW FileInAnyCase(const CPlStringW& folder, const CPlStringW& name);

// Creates a new, empty file of a free name and returns its path: the wanted path itself
// when nothing exists there, else folder + title + "_" + n + extension with n a random
// number from 0 to 9999. Every candidate is created exclusively, so a name handed out is
// this caller's alone. Empty when no candidate could be created.
CPlStringW MakeUniqueFileName(const CPlStringW& wantedPath);
// The same for a folder: the wanted path, else path + "_" + n (n from 0 to 999), created
// exclusively; empty when none could be created.
CPlStringW MakeUniqueFolderName(const CPlStringW& wantedPath);

// Creates the file for writing only when nothing exists at the path (a byte stream
// whatever its extension); null otherwise.
std::FILE* CreateNewFile(const CPlStringW& path);

// A file written beside its target and renamed over it only when complete, so that a
// failed write never destroys the old file and readers never see half a document.
class CPlReplacingFile {
public:
    CPlReplacingFile() = default;
    ~CPlReplacingFile();  // abandons an uncommitted file
    CPlReplacingFile(const CPlReplacingFile&) = delete;
    CPlReplacingFile& operator=(const CPlReplacingFile&) = delete;

    // Creates the temporary file in the target's folder; false when it cannot, and for a
    // target that is read-only: renaming over it would replace what its owner protected.
    [[nodiscard]] bool Open(const CPlStringW& target);
    bool IsOpen() const { return m_file != nullptr; }
    // The open stream, for writers that seek; its failures count through Write or
    // MarkFailed, and ferror is checked at commit.
    std::FILE* Stream() const { return m_file; }
    // Writes the bytes; a short write marks the file failed.
    [[nodiscard]] bool Write(const void* bytes, size_t count);
    void MarkFailed() { m_failed = true; }
    bool Failed() const { return m_failed; }
    // Flushes, closes and, when every write succeeded, renames the file over the
    // target (first cut to length bytes when length is given). False, with the
    // temporary file removed and the target untouched, otherwise.
    [[nodiscard]] bool Commit(int64_t length = -1);
    // Closes and removes the temporary file.
    void Abandon();

private:
    std::FILE* m_file = nullptr;
    CPlStringW m_target;
    CPlStringW m_temp;
    bool m_failed = false;
};

// CRC-32 (ISO-HDLC, as zlib) continued from the running value, without the initial and
// final inversion.
uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t count);
// The CRC-32 of the whole stream from its start (0 for an empty file).
uint32_t FileCrc32(std::FILE* file);
// Both files open, are of equal size and have equal CRC-32.
bool FilesEqual(const CPlStringW& first, const CPlStringW& second);

// The rest of the input as one zlib stream (level 1, window bits 15, memory level 8)
// into the output; written counts the bytes written. False on any read, write or zlib
// failure; the output is left where writing stopped.
// read, when given, counts the bytes taken from the input.
[[nodiscard]] bool DeflateFile(std::FILE* input, std::FILE* output, uint64_t& written, uint64_t* read = nullptr);
// Inflates one zlib or gzip stream of at most compressedCount bytes from the input into
// the output. True only when the stream's end was reached, within maxOutput bytes of
// output when that is given (a stream that would inflate beyond it fails). produced, when
// given, counts the bytes written. With measured given, a stream that passes maxOutput
// (still a failure) is inflated on without being written until it ends or passes
// measureLimit, and measured receives all it inflated to: how far beyond its limit a
// stream goes, counted up to just past measureLimit.
[[nodiscard]] bool InflateFile(std::FILE* input, uint64_t compressedCount, std::FILE* output,
                               uint64_t maxOutput = UINT64_MAX, uint64_t* produced = nullptr, uint64_t measureLimit = 0,
                               uint64_t* measured = nullptr);
