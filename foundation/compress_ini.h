#pragma once
// The project package: one file that carries the project text together with every file
// it refers to. It is INI-style text itself: a "[Room]" header section, then one "[File]"
// section per embedded file whose bytes (raw, or one zlib stream) follow its "DataSize"
// line, and the project text last, as an entry of its own.
//
//   [Room], FileVersion=720, Encoding=utf-8, Compression=zlib, an empty line
//   [File], Name=oak.jpg, DataSize=5120, the 5120 bytes, CR LF CR LF
//   [File], Name=hall.wav, UncpSize=9000, DataSize=4711 and eight spaces, the 4711
//   bytes of one zlib stream, CR LF CR LF
//
// The DataSize of a compressed entry is a 12-character field, filled in after the data;
// raw entries (pictures that are compressed already, among others) have no UncpSize.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/file_helpers.h"
#include "foundation/ini_reader.h"
#include "foundation/ini_writer.h"

// What the package needs of the project document: its local copies of referenced files
// and the folder that holds them.
class IPlPackageProject {
public:
    // The path of the project's local copy of the file, copied into the temporary folder
    // on first use; a path inside that folder, or of no existing file, comes back as is.
    virtual CPlStringW ImportFileToTemp(const CPlStringW& path) = 0;
    // The project's temporary folder (with a trailing "/"), created when missing: where a
    // package is unpacked.
    virtual CPlStringW GetTempFolder() = 0;
    // Whether the package may embed the file, which the reference names as a file of the
    // kind; a file the project declines keeps a stored path.
    virtual bool MayCarryFile(const CPlStringW& path, EPlFileKind kind) { return true; }

protected:
    ~IPlPackageProject() = default;
};

class CPlCompressIniWriter : public CPlIniWriter {
public:
    // The inherited writer writes the project text to textPath; the package is written
    // beside packagePath and replaces it only when Close completes it.
    CPlCompressIniWriter(const CPlStringW& packagePath, const CPlStringW& textPath, int formatVersion,
                         IPlPackageProject* project);
    // Without Close the package is abandoned: an incomplete package never replaces a file.
    ~CPlCompressIniWriter() override;

    // Both the text file and the package are open.
    bool IsOpen() const override;
    // Finishes the project text, appends it as the last entry and puts the package in
    // place. True when the whole package was written.
    [[nodiscard]] bool Close() override;
    // Points the path at the project's local copy, embeds that file once and returns the
    // name it is stored under; a file that cannot be opened, or that the project
    // declines to carry, keeps a stored path.
    CPlStringW MapFileName(CPlStringW& path, EPlFileKind kind = EPlFileKind::Any) override;

    // Appends one entry with the rest of the source's bytes; storedName receives the entry
    // name. False when the entry could not be written: the package is then failed, which
    // Close reports, so that a caller may go on without looking.
    bool EmbedFile(std::FILE* source, const CPlStringW& path, CPlStringW* storedName = nullptr);

private:
    // False when the text could not be written; the package is then failed (Close reports it).
    bool PutPackage(const CPlStringA& text);
    [[nodiscard]] bool WriteRawData(std::FILE* source, uint64_t length);
    CPlStringW FreeEntryName(const CPlStringW& name);

    CPlReplacingFile m_package;
    std::vector<CPlStringW> m_embedded;  // full paths, in embedding order
    std::unordered_map<CPlStringW, CPlStringW> m_storedNames;  // full path -> entry name
    std::unordered_set<CPlStringW> m_usedNames;
    IPlPackageProject* m_project;
    CPlStringW m_textPath;
    int64_t m_end = 0;  // where the package's last entry ends
    int64_t m_furthest = 0;  // the furthest byte ever written (an abandoned attempt may lie past m_end)
    bool m_packageFailed = false;
    bool m_closed = false;
};

// Why a package was refused.
enum class EPlPackageFault {
    None,
    NotPackage,  // no "[Room]" header with "Compression=zlib"
    UnusableName,  // an entry whose name leaves no file name to store it under
    DamagedEntry,  // a size that is no number or runs past the end, a stream that does not inflate to its size
    EntryTooLarge,  // an entry that inflates beyond the entry limit
    TooLarge,  // all entries together beyond the output limit
    NotWritten,  // an entry that could not be written into the folder
    NoProjectText,  // no entry whose name ends in ".mvp"
};

// Unpacks a package into a folder. The package is outside data: every entry lands under
// its bare file name directly in the folder, every size must fit the bytes that remain,
// inflated entries must match their "UncpSize" and stay below the entry limit, and all
// output together stays below a limit. An entry whose name repeats an earlier one (case
// ignored, as the file systems the packages come from ignore it) is passed over: the first
// stays. Anything else makes the whole package fail, says why, and the files already
// extracted are removed again.
class CPlCompressIniReader : private IPlReadIniClient {
public:
    static constexpr uint64_t kDefaultOutputLimit = uint64_t(2) << 30;
    // What one entry may inflate to: far more than the text of any real project (a plan of
    // 100,000 walls is some 10 MB) or any sound it carries.
    static constexpr uint64_t kDefaultEntryLimit = uint64_t(512) << 20;

    explicit CPlCompressIniReader(uint64_t outputLimit = kDefaultOutputLimit, uint64_t entryLimit = kDefaultEntryLimit);

    // True when the package was read to its end and every entry restored, the project text
    // among them.
    [[nodiscard]] bool Extract(const CPlStringW& packagePath, const CPlStringW& folder);
    [[nodiscard]] bool Extract(const CPlStringW& packagePath, IPlPackageProject& project);

    // The header carried "Compression=zlib" (a plain project file does not).
    bool IsPackage() const { return m_isPackage; }
    int GetFileVersion() const { return m_fileVersion; }
    // The extracted project text: the last entry whose name ends in ".mvp".
    const CPlStringW& GetProjectTextPath() const { return m_projectText; }
    // Every extracted file, in package order.
    const std::vector<CPlStringW>& GetExtractedFiles() const { return m_extracted; }
    // The extracted file of the entry of that name as the package gives it ("Sub/Tex.JPG"),
    // case ignored; empty when there is none.
    CPlStringW FindEntry(const CPlStringW& name) const;

    // Why the last Extract failed, and the name of the entry it failed on (when it was one).
    EPlPackageFault GetFault() const { return m_fault; }
    const CPlStringW& GetFaultEntry() const { return m_faultEntry; }
    // The package failed on an entry that would inflate beyond the entry limit.
    bool EntryTooLarge() const { return m_fault == EPlPackageFault::EntryTooLarge; }
    uint64_t GetEntryLimit() const { return m_entryLimit; }

    // The file name an entry is stored under: the text after its last "/" or "", as the
    // format reads it; empty when that is no file name (empty, "." or "..", control
    // characters), so that no entry lands outside the folder.
    static CPlStringW EntryFileName(const CPlStringW& name);

private:
    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;
    void ExtractEntry(uint64_t dataSize, CPlIniFileReader& reader);
    void Fail(CPlIniFileReader& reader, EPlPackageFault fault);
    static CPlStringW NameKey(const CPlStringW& name);

    uint64_t m_limit;
    uint64_t m_entryLimit;
    EPlPackageFault m_fault = EPlPackageFault::None;
    CPlStringW m_faultEntry;
    uint64_t m_total = 0;
    CPlStringW m_folder;
    bool m_inHeader = false;
    bool m_isPackage = false;
    int m_fileVersion = 0;
    // The entry being read.
    CPlStringW m_name;
    bool m_hasUncompressedSize = false;
    uint64_t m_uncompressedSize = 0;
    bool m_entryEnded = true;  // the last "[File]" reached its data
    CPlStringW m_projectText;
    std::vector<CPlStringW> m_extracted;
    std::unordered_set<CPlStringW> m_storedNames;  // lower case: the names taken in the folder
    std::unordered_map<CPlStringW, CPlStringW> m_entries;  // the given name, lower case -> extracted file
};
