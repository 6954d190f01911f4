#include "foundation/compress_ini.h"

#include <charconv>
#include <cstring>

#include "foundation/app_helper.h"
#include "foundation/code_page.h"

namespace {

constexpr size_t kCopyChunk = 16384;
// "DataSize=" before the 12-character field that is filled in after the data.
constexpr int kDataSizeKeyLength = 9;
constexpr char kDataSizePlaceholder[] = "DataSize=0           \r\n";
constexpr uint64_t kDataSizeFieldMax = 999999999999ull;

bool IsCompressedType(const CPlStringW& name)
{
    const CPlStringW extension = name.ExtractExtension().Lower();
    return extension == u".mvp" || extension == u".wrl" || extension == u".bmp" || extension == u".txt"
        || extension == u".wav";
}

CPlStringA IntLine(const char* key, uint64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    CPlStringA line(key);
    line += '=';
    line.append(digits, static_cast<size_t>(result.ptr - digits));
    line += "\r\n";
    return line;
}

// The bytes the stream will deliver: a text stream (".txt", as the platform services open
// it) delivers fewer than its size on disk, so it is counted; the sizes written must be
// those of the bytes that follow.
bool StreamLength(std::FILE* source, const CPlStringW& path, uint64_t& length)
{
    length = 0;
    if (path.ExtractExtension() == u".txt") {
        char chunk[kCopyChunk];
        size_t count;
        while ((count = std::fread(chunk, 1, sizeof chunk, source)) > 0)
            length += count;
        const bool ok = !std::ferror(source);
        std::rewind(source);
        return ok;
    }
    if (std::fseek(source, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(source);
    std::rewind(source);
    if (end < 0)
        return false;
    length = static_cast<uint64_t>(end);
    return true;
}

// A decimal size as the package stores it: digits, then nothing but spaces.
bool ParseSize(const CPlStringW& value, uint64_t& size)
{
    size = 0;
    size_t i = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        const uint64_t digit = value[i] - u'0';
        if (size > (UINT64_MAX - digit) / 10)
            return false;
        size = size * 10 + digit;
    }
    if (i == 0)
        return false;
    for (; i < value.size(); ++i) {
        if (value[i] != u' ')
            return false;
    }
    return true;
}

}  // namespace

CPlCompressIniWriter::CPlCompressIniWriter(const CPlStringW& packagePath, const CPlStringW& textPath, int formatVersion,
                                           IPlPackageProject* project)
    : CPlIniWriter(textPath), m_project(project), m_textPath(textPath)
{
    if (!m_package.Open(packagePath)) {
        m_packageFailed = true;
        return;
    }
    std::setvbuf(m_package.Stream(), nullptr, _IOFBF, 1 << 16);
    CPlStringA header;
    header.Format("[Room]\r\nFileVersion=%d\r\nEncoding=utf-8\r\nCompression=zlib\r\n\r\n", formatVersion);
    PutPackage(header);
}

CPlCompressIniWriter::~CPlCompressIniWriter()
{
    m_package.Abandon();
}

bool CPlCompressIniWriter::IsOpen() const
{
    return CPlIniWriter::IsOpen() && m_package.IsOpen();
}

bool CPlCompressIniWriter::PutPackage(const CPlStringA& text)
{
    if (!m_package.Write(text.data(), text.size())) {
        m_packageFailed = true;
        return false;
    }
    return true;
}

CPlStringW CPlCompressIniWriter::FreeEntryName(const CPlStringW& name)
{
    // Local copies of one project have distinct names already; files of other folders
    // that share a name must not overwrite one another when the package is unpacked.
    CPlStringW candidate = name;
    const CPlStringW title = name.ExtractFileTitle();
    const CPlStringW extension = name.ExtractExtension();
    for (int n = 1; m_usedNames.count(candidate) != 0; ++n)
        candidate = title + u"_" + CPlStringW(n) + extension;
    m_usedNames.insert(candidate);
    return candidate;
}

CPlStringW CPlCompressIniWriter::MapFileName(CPlStringW& path, EPlFileKind kind)
{
    if (path.IsEmpty() || !m_package.IsOpen())
        return CPlIniWriter::MapFileName(path, kind);
    if (m_project != nullptr) {
        if (!m_project->MayCarryFile(path, kind))
            return CPlIniWriter::MapFileName(path, kind);
        path = m_project->ImportFileToTemp(path);
    }
    auto known = m_storedNames.find(path);
    if (known != m_storedNames.end())
        return known->second;
    std::FILE* source = CurrentAppHelper()->OpenFile(path, false);
    if (source == nullptr)
        return CPlIniWriter::MapFileName(path, kind);
    CPlStringW stored;
    EmbedFile(source, path, &stored);
    std::fclose(source);
    m_embedded.push_back(path);
    m_storedNames.emplace(path, stored);
    return stored;
}

bool CPlCompressIniWriter::WriteRawData(std::FILE* source, uint64_t length)
{
    if (!PutPackage(IntLine("DataSize", length)))
        return false;
    char chunk[kCopyChunk];
    uint64_t left = length;
    while (left > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof chunk));
        const size_t got = std::fread(chunk, 1, want, source);
        if (got == 0)
            break;
        if (!m_package.Write(chunk, got))
            break;
        left -= got;
    }
    // A source that gave fewer bytes than its entry states would corrupt the package.
    if (left > 0)
        m_packageFailed = true;
    return left == 0;
}

bool CPlCompressIniWriter::EmbedFile(std::FILE* source, const CPlStringW& path, CPlStringW* storedName)
{
    const CPlStringW name = FreeEntryName(path.ExtractFileName());
    if (storedName != nullptr)
        *storedName = name;
    std::FILE* package = m_package.Stream();
    if (package == nullptr || m_packageFailed)
        return false;
    uint64_t length = 0;
    if (source == nullptr || !StreamLength(source, path, length)) {
        m_packageFailed = true;
        return false;
    }
    PutPackage(CPlStringA("[File]\r\nName=") + WideToUtf8(name) + "\r\n");
    bool stored = false;
    if (IsCompressedType(name)) {
        const long lineA = std::ftell(package);
        PutPackage(IntLine("UncpSize", length));
        const long lineB = std::ftell(package);
        PutPackage(CPlStringA(kDataSizePlaceholder));
        uint64_t written = 0;
        uint64_t read = 0;
        const bool deflated = DeflateFile(source, package, written, &read);
        const long end = std::ftell(package);
        m_furthest = std::max<int64_t>(m_furthest, end);
        if (deflated && written > 0 && read == length && written <= kDataSizeFieldMax && lineB >= 0 && end >= 0) {
            char digits[16];
            const auto result = std::to_chars(digits, digits + sizeof digits, written);
            stored = std::fseek(package, lineB + kDataSizeKeyLength, SEEK_SET) == 0
                && m_package.Write(digits, static_cast<size_t>(result.ptr - digits))
                && std::fseek(package, end, SEEK_SET) == 0;
            if (!stored)
                m_packageFailed = true;
        } else if (std::ferror(package)) {
            m_packageFailed = true;  // the output failed: nothing to fall back to
        } else {
            // The entry is written again in raw form over the failed attempt.
            std::rewind(source);
            if (lineA < 0 || std::fseek(package, lineA, SEEK_SET) != 0)
                m_packageFailed = true;
        }
    }
    if (!stored && !m_packageFailed)
        stored = WriteRawData(source, length);
    PutPackage(CPlStringA("\r\n\r\n"));
    const long end = std::ftell(package);
    if (end < 0)
        m_packageFailed = true;
    m_end = end;
    m_furthest = std::max<int64_t>(m_furthest, end);
    return stored && !m_packageFailed;
}

bool CPlCompressIniWriter::Close()
{
    if (m_closed)
        return !m_packageFailed;
    m_closed = true;
    // The project text must be complete on disk before it is packed.
    const bool textOk = CPlIniWriter::Close();
    if (!textOk || !m_package.IsOpen() || m_packageFailed) {
        m_packageFailed = true;
        m_package.Abandon();
        return false;
    }
    std::FILE* text = CurrentAppHelper()->OpenFile(m_textPath, false);
    if (text == nullptr) {
        m_packageFailed = true;
    } else {
        EmbedFile(text, m_textPath);
        std::fclose(text);
    }
    if (m_packageFailed) {
        m_package.Abandon();
        return false;
    }
    // A raw rewrite of the last entry may be shorter than the attempt it replaced.
    if (!m_package.Commit(m_furthest > m_end ? m_end : -1))
        m_packageFailed = true;
    return !m_packageFailed;
}

CPlCompressIniReader::CPlCompressIniReader(uint64_t outputLimit, uint64_t entryLimit)
    : m_limit(outputLimit), m_entryLimit(entryLimit)
{
}

CPlStringW CPlCompressIniReader::EntryFileName(const CPlStringW& name)
{
    const CPlStringW bare = name.BackslashesToSlashes().ExtractFileName();
    if (bare.IsEmpty() || bare == u"." || bare == u"..")
        return CPlStringW();
    for (char16_t unit : bare) {
        if (unit < 0x20 || unit == 0x7F)
            return CPlStringW();
    }
    return bare;
}

CPlStringW CPlCompressIniReader::NameKey(const CPlStringW& name)
{
    return name.BackslashesToSlashes().Lower();
}

CPlStringW CPlCompressIniReader::FindEntry(const CPlStringW& name) const
{
    const auto found = m_entries.find(NameKey(name));
    return found == m_entries.end() ? CPlStringW() : found->second;
}

bool CPlCompressIniReader::Extract(const CPlStringW& packagePath, IPlPackageProject& project)
{
    return Extract(packagePath, project.GetTempFolder());
}

bool CPlCompressIniReader::Extract(const CPlStringW& packagePath, const CPlStringW& folder)
{
    m_folder = folder;
    if (!m_folder.IsEmpty() && m_folder.CharAt(m_folder.Length() - 1) != u'/')
        m_folder += u'/';
    m_total = 0;
    m_isPackage = false;
    m_fault = EPlPackageFault::None;
    m_faultEntry.Clear();
    m_fileVersion = 0;
    m_projectText.Clear();
    m_entryEnded = true;
    m_extracted.clear();
    m_storedNames.clear();
    m_entries.clear();

    CPlIniFileReader reader(packagePath, 0);
    if (!reader.IsOpen() || !reader.ReadFirstSection() || reader.SectionName != "Room") {
        m_fault = EPlPackageFault::NotPackage;
        return false;
    }
    m_inHeader = true;
    reader.ReadSection(this);
    m_inHeader = false;
    if (!m_isPackage) {
        m_fault = EPlPackageFault::NotPackage;
        return false;
    }
    while (m_fault == EPlPackageFault::None && !reader.SectionName.IsEmpty()) {
        if (reader.SectionName == "File") {
            m_name.Clear();
            m_hasUncompressedSize = false;
            m_uncompressedSize = 0;
            m_entryEnded = false;
            reader.ReadSection(this);
        } else {
            reader.ReadSection(nullptr);
        }
    }
    // A package cut off inside an entry has lost its project text with it: it is damaged
    // rather than a package of no project.
    if (m_fault == EPlPackageFault::None && m_projectText.IsEmpty()) {
        m_fault = m_entryEnded ? EPlPackageFault::NoProjectText : EPlPackageFault::DamagedEntry;
        m_faultEntry = m_entryEnded ? CPlStringW() : m_name;
    }
    if (m_fault != EPlPackageFault::None) {
        for (const CPlStringW& file : m_extracted)
            CurrentAppHelper()->DeleteFile(file);
        m_extracted.clear();
        m_entries.clear();
        m_projectText.Clear();
        return false;
    }
    return true;
}

void CPlCompressIniReader::Fail(CPlIniFileReader& reader, EPlPackageFault fault)
{
    m_fault = fault;
    m_faultEntry = m_name;
    // Nothing after a fault is trusted: the rest of the data is passed over.
    reader.SkipData(reader.RemainingBytes());
}

void CPlCompressIniReader::OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader)
{
    if (m_fault != EPlPackageFault::None)
        return;
    if (m_inHeader) {
        if (key == "FileVersion") {
            m_fileVersion = CPlIniFileReader::ValueToInt(value, 0);
            reader.FileVersion = m_fileVersion;
        } else if (key == "Encoding") {
            if (value == u"utf-8")
                reader.SetCodePage(kPlCodePageUtf8);
        } else if (key == "Compression") {
            m_isPackage = value == u"zlib";
        }
        return;
    }
    if (key == "Name") {
        m_name = value;
    } else if (key == "UncpSize") {
        m_hasUncompressedSize = ParseSize(value, m_uncompressedSize);
        if (!m_hasUncompressedSize)
            Fail(reader, EPlPackageFault::DamagedEntry);
    } else if (key == "DataSize") {
        m_entryEnded = true;
        uint64_t dataSize = 0;
        if (!ParseSize(value, dataSize))
            Fail(reader, EPlPackageFault::DamagedEntry);
        else
            ExtractEntry(dataSize, reader);
    }
}

void CPlCompressIniReader::ExtractEntry(uint64_t dataSize, CPlIniFileReader& reader)
{
    const uint64_t output = m_hasUncompressedSize ? m_uncompressedSize : dataSize;
    if (dataSize > reader.RemainingBytes() || (m_hasUncompressedSize && dataSize == 0 && m_uncompressedSize != 0)) {
        Fail(reader, EPlPackageFault::DamagedEntry);
        return;
    }
    if (m_hasUncompressedSize && m_uncompressedSize > m_entryLimit) {
        Fail(reader, EPlPackageFault::EntryTooLarge);
        return;
    }
    const CPlStringW fileName = EntryFileName(m_name);
    if (fileName.IsEmpty()) {
        Fail(reader, EPlPackageFault::UnusableName);
        return;
    }
    const CPlStringW key = NameKey(fileName);
    if (m_storedNames.count(key) != 0) {
        // A second entry of a name the folder holds already would replace the first.
        reader.SkipData(dataSize);
        m_name.Clear();
        m_hasUncompressedSize = false;
        return;
    }
    if (output > m_limit - m_total) {
        Fail(reader, EPlPackageFault::TooLarge);
        return;
    }
    m_storedNames.insert(key);
    const CPlStringW target = m_folder + fileName;
    m_extracted.push_back(target);
    m_total += output;
    if (m_hasUncompressedSize && dataSize > 0) {
        // A stated size may lie: a stream that runs past it is measured against the
        // entry limit, so that an entry too large is told as one whatever its header says.
        uint64_t inflated = 0;
        if (!reader.InflateDataToFile(dataSize, target, m_uncompressedSize, m_entryLimit, &inflated)) {
            Fail(reader, inflated > m_entryLimit ? EPlPackageFault::EntryTooLarge : EPlPackageFault::DamagedEntry);
            return;
        }
    } else if (!reader.CopyDataToFile(dataSize, target)) {
        // The bytes were there (checked above): the folder did not take them.
        Fail(reader, EPlPackageFault::NotWritten);
        return;
    }
    m_entries.emplace(NameKey(m_name), target);
    if (fileName.Length() > 4 && fileName.Mid(fileName.Length() - 4) == u".mvp")
        m_projectText = target;
    m_name.Clear();
    m_hasUncompressedSize = false;
}
