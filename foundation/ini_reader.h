#pragma once
// The read side of the INI-style text container that every document of the plan
// editor uses: a pull reader that hands the key=value lines of one section at a
// time to a client chosen by its owner, streaming the file in 2048-byte blocks.
//
// Format: FF FE starts UTF-16LE text, EF BB BF UTF-8 text, anything else 8-bit text in
// the opener's code page. A line ends at CR LF, at a lone CR or at a lone LF; the last
// line needs no end. "[name]..." starts a section; "key=value" (the first "=" at index
// 1 or later) is a key line, neither side trimmed; every other line is skipped.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/string_a.h"
#include "foundation/string_w.h"

// What kind of document a reader reads, as its owner tells the clients.
enum EPlSourceKind : int {
    kPlSourceNone = 0,  // not told
    kPlSourceProject = 1,  // a project file or the clipboard's text
    kPlSourceLibrary = 2,  // an object library file
    kPlSourceMainLibrary = 3,  // the program's main object library
};

class CPlIniFileReader;

// What a stored file reference stands for, so that a mapper that takes referenced files
// in can check that the file is of that kind: any file (attachments), a picture
// (textures, background scans, 3D images), a sound, or VRML text (prototypes).
enum class EPlFileKind { Any, Picture, Sound, Vrml };

// What a persistent class implements to receive the key lines of its sections, and,
// optionally, to map the file names stored in a document.
class IPlReadIniClient {
public:
    // One key line of the section the client was given. Keys compare byte for byte.
    virtual void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) = 0;
    // Reading: the full path of a stored file name of that kind; false leaves the path
    // alone and lets the reader apply the stored-path rule relative to the folder.
    virtual bool MapStoredFileName(CPlStringW& path, const CPlStringW& storedName, const CPlStringW& folder,
                                   EPlFileKind kind);
    // Writing: the name to store for a full path; false lets the writer apply the rule.
    virtual bool MapFileNameForStore(CPlStringW& storedName, const CPlStringW& fullPath, const CPlStringW& folder);

protected:
    // Clients are destroyed through their own classes, never through this interface.
    ~IPlReadIniClient() = default;
};

class CPlIniFileReader {
public:
    // The bytes of one block read from the file.
    static constexpr uint32_t kBlockSize = 2048;
    // The bytes read from the file at a time, handed out block by block.
    static constexpr uint32_t kChunkSize = 32 * kBlockSize;

    // Opens the file (through the platform services) and primes the first block. The code
    // page serves 8-bit text unless the file carries the UTF-8 mark; 0 is the ANSI code
    // page, 65001 UTF-8. A file that cannot be opened gives a closed reader.
    CPlIniFileReader(const CPlStringW& path, int codePage);
    // A reader without a file, for derived readers.
    explicit CPlIniFileReader(int codePage);
    virtual ~CPlIniFileReader();

    CPlIniFileReader(const CPlIniFileReader&) = delete;
    CPlIniFileReader& operator=(const CPlIniFileReader&) = delete;

    // The next block of the file into the buffer; false at the end or without a file.
    [[nodiscard]] virtual bool ReadBlock();
    virtual bool IsOpen() const;
    // Skips the lines before the first header; true when a section was found.
    virtual bool ReadFirstSection();
    // Feeds the key lines of the current section to the client (none: skips them) and
    // reads the next header: true with SectionName set, false at the end of the data
    // with SectionName empty.
    virtual bool ReadSection(IPlReadIniClient* client);
    // The mapper asked by MapFileName first; not owned, null by default.
    virtual void SetFileNameMapper(IPlReadIniClient* mapper);
    // The full path of a stored file reference: the mapper's answer, else the stored-path
    // rule relative to the file's folder.
    virtual CPlStringW MapFileName(const CPlStringW& storedName, EPlFileKind kind = EPlFileKind::Any);

    // The next line as wide text; empty at the end of the data (and for an empty line).
    CPlStringW ReadLine();

    // Applies to the values of the lines read after the change.
    void SetCodePage(int codePage) { m_codePage = codePage; }
    int GetCodePage() const { return m_codePage; }
    bool IsWide() const { return m_wide; }

    // The path given to the constructor and its folder (up to the last "/", or empty).
    const CPlStringW& GetPath() const { return m_path; }
    const CPlStringW& GetFolder() const { return m_folder; }

    // A real number scanned in the "C" conventions ("%lf"), or def.
    static double ValueToDouble(const CPlStringW& value, double def);
    // A decimal integer, or hexadecimal after "0x", or def.
    static int ValueToInt(const CPlStringW& value, int def);

    // Extraction of the count bytes that follow the current line (the data of a package
    // entry) into the target file; line reading continues after them. Only on a reader of
    // a byte-stream file. The bytes are consumed whatever happens. True when all count bytes
    // were there and the target was written completely.
    [[nodiscard]] bool CopyDataToFile(uint64_t count, const CPlStringW& target);
    // The same for count bytes of one zlib or gzip stream, inflated into the target. True
    // only when the stream ends within the count bytes, inflates to exactly
    // uncompressedSize bytes and the target was written completely; a stream that would
    // inflate beyond uncompressedSize is cut off there and fails. With inflated given, such
    // a stream is measured on, unwritten, up to just past measureLimit (InflateFile).
    [[nodiscard]] bool InflateDataToFile(uint64_t count, const CPlStringW& target, uint64_t uncompressedSize,
                                         uint64_t measureLimit = 0, uint64_t* inflated = nullptr);

    // Passes over count bytes that follow the current line; false when fewer remain.
    bool SkipData(uint64_t count);

    // The bytes of the data that remain after the current position (what a package entry
    // may claim at most).
    uint64_t RemainingBytes() const;

    // Name of the current section; empty before the first header and after the end.
    CPlStringA SectionName;
    // Never touched by the reader: a client that meets "FileVersion" stores it here for
    // the owner and the later clients.
    int FileVersion = 0;
    // Never touched by the reader: the owner tells its clients what they are reading.
    EPlSourceKind SourceKind = kPlSourceNone;

protected:
    // For a derived reader that holds all its data in one block.
    void SetSingleBlock(std::vector<char> data);

private:
    // Reads one line; false when the data had already ended. An 8-bit line is a view into
    // the block, or into the assembly buffer when it spans blocks; valid until the next read.
    // equals gets the index of the line's first "=", or npos.
    [[nodiscard]] bool Read8BitLine(std::string_view& line, size_t& equals);
    [[nodiscard]] bool ReadWideLine(std::u16string& line);
    // After a CR: consumes the LF that completes the pair, if there is one.
    void SkipLfAfterCr();
    // Hands one line to the client or takes it as the next header; true for a header.
    bool Handle8BitLine(std::string_view line, size_t equals, IPlReadIniClient* client);
    bool HandleWideLine(const std::u16string& line, IPlReadIniClient* client);
    // The assembled line as a view, with the padding the line scans read after it.
    std::string_view PadAssembly();
    // The assembled line as the line read, with its first "=".
    void FinishAssembly(std::string_view& line, size_t& equals);
    // The bytes decoded with the current code page, up to the first NUL.
    void DecodeInto(CPlStringW& out, std::string_view bytes);
    // Moves the file to just after the current position and empties the block.
    bool SeekFileToPosition(uint64_t& offset);

    std::FILE* m_file = nullptr;
    uint64_t m_consumed = 0;  // file offset just past the current block
    uint64_t m_size = 0;  // size of the data in bytes
    bool m_wide = false;
    int m_codePage = 0;
    IPlReadIniClient* m_mapper = nullptr;
    std::unique_ptr<char[]> m_chunk;  // what was read of the file; the current block lies in it
    size_t m_chunkCapacity = 0;
    std::vector<char> m_text;  // the whole data of a derived reader, its single block
    const char* m_block = nullptr;  // the current block
    size_t m_chunkLength = 0;  // bytes in the buffer
    size_t m_chunkUsed = 0;  // bytes of the buffer handed out as blocks
    uint32_t m_blockLength = 0;  // bytes in the current block
    uint32_t m_position = 0;  // read position inside the block
    bool m_noMoreBlocks = false;  // the last ReadBlock found nothing more
    CPlStringW m_path;
    CPlStringW m_folder;
    // Reused for every line, so that reading allocates only for long texts.
    std::string m_assembly;
    std::u16string m_wideLine;
    CPlStringA m_key;
    CPlStringW m_value;
    CPlStringA m_narrow;
};

// A reader over a narrow text held in memory (the clipboard); no mark is looked for.
class CPlStringReader : public CPlIniFileReader {
public:
    CPlStringReader(const CPlStringA& text, int codePage);
    ~CPlStringReader() override = default;

    // The text is a single block.
    [[nodiscard]] bool ReadBlock() override { return false; }
};
