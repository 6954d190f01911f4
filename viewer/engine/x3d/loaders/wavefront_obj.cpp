#include "viewer/engine/x3d/loaders/wavefront_obj.h"

#include "platform/large_pages.h"
#include "viewer/engine/base/download.h"
#include "viewer/engine/base/large_text_copy.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/reading/x3d_lexer_numbers.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <string_view>
#include <utility>

namespace {

bool IsLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A line without its comment, split into its keyword and the trimmed rest
// (parts of the line); false for a line without a keyword.
bool SplitStatement(std::string_view line, std::string_view& keyword, std::string_view& argument)
{
    const std::string_view text = line.substr(0, line.find('#'));
    std::size_t begin = 0;
    while (begin < text.size() && IsLineSpace(text[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && !IsLineSpace(text[end]))
        ++end;
    if (end == begin)
        return false;
    keyword = text.substr(begin, end - begin);
    argument = TrimmedControl(text.substr(end));
    return true;
}

// Every line of the text, statement by statement.
template <class THandler> void ReadStatements(std::string_view text, const THandler& handler)
{
    ForEachTextLine(text, [&](std::string_view line) {
        std::string_view keyword, argument;
        if (SplitStatement(line, keyword, argument))
            handler(keyword, argument);
    });
}

// The numbers of a statement read where they lie in the file's text. A read
// declines (false) whatever is not plainly a number of the kind asked for;
// the statement is then read again by the general conversions, which give
// the same values and word the errors.
class TInPlaceNumbers {
public:
    // The argument is part of the text that ends at textEnd: a scan looks
    // past the argument's end to see that the number ends there.
    TInPlaceNumbers(std::string_view argument, const char* textEnd)
        : m_at(argument.data()), m_end(argument.data() + argument.size()), m_textEnd(textEnd)
    {
    }

    // Skips blanks; true when nothing follows them.
    bool AtEnd()
    {
        while (m_at < m_end && IsLineSpace(*m_at))
            ++m_at;
        return m_at == m_end;
    }
    bool AtTokenEnd() const { return m_at == m_end || IsLineSpace(*m_at); }
    bool AtPartEnd() const { return AtTokenEnd() || *m_at == '/'; }
    // Consumes a "/" when one is next.
    bool SkipSlash()
    {
        if (m_at == m_end || *m_at != '/')
            return false;
        ++m_at;
        return true;
    }

    // The next blank-separated token as a number.
    bool ReadFloat(float& value)
    {
        TScannedNumber number;
        if (AtEnd() || !Scan(number) || !AtTokenEnd())
            return false;
        // Beyond 2^53 the general conversion rounds to double first, then to float.
        constexpr std::int64_t exactInDouble = std::int64_t(1) << 53;
        if (number.Kind == tkInteger && (number.Int > exactInDouble || number.Int < -exactInDouble))
            return false;
        // An integer token carries no real value; "-0" keeps its sign.
        if (number.Kind == tkInteger)
            value = number.IntIsNegativeZero ? -0.0f : float(number.Int);
        else
            value = float(number.Real);
        return true;
    }
    // An integer ended by a "/", a blank or the argument's end.
    bool ReadIndexPart(std::int32_t& value)
    {
        // Most indices are a few plain digits: read without the general scan,
        // which would give the same value.
        std::int32_t plain = 0;
        const char* p = m_at;
        for (; p < m_end && p - m_at < 9 && *p >= '0' && *p <= '9'; ++p)
            plain = plain * 10 + (*p - '0');
        if (p > m_at && (p == m_end || *p == '/' || IsLineSpace(*p))) {
            m_at = p;
            value = plain;
            return true;
        }
        TScannedNumber number;
        if (!Scan(number) || number.Kind != tkInteger || !AtPartEnd())
            return false;
        if (number.Int < INT32_MIN || number.Int > INT32_MAX)
            return false;
        value = std::int32_t(number.Int);
        return true;
    }

private:
    bool Scan(TScannedNumber& number)
    {
        const std::size_t length = ScanClassicNumber(std::string_view(m_at, std::size_t(m_textEnd - m_at)), number);
        if (length == 0 || length > std::size_t(m_end - m_at))
            return false;
        m_at += length;
        return true;
    }

    const char* m_at;
    const char* m_end;
    const char* m_textEnd;
};

TVector3Single Vector3FromStatement(std::string_view argument, const char* textEnd)
{
    TInPlaceNumbers numbers(argument, textEnd);
    TVector3Single v;
    if (numbers.ReadFloat(v[0]) && numbers.ReadFloat(v[1]) && numbers.ReadFloat(v[2]) && numbers.AtEnd())
        return v;
    return Vector3SingleFromStr(argument);
}

TVector2Single Vector2FromFirstNumbers(std::string_view text, const char* textEnd)
{
    TInPlaceNumbers numbers(text, textEnd);
    TVector2Single v;
    if (numbers.ReadFloat(v[0]) && numbers.ReadFloat(v[1]))
        return v;
    int seek = 1;
    const float s = float(StrToFloat(NextToken(text, seek)));
    const float t = float(StrToFloat(NextToken(text, seek)));
    return {s, t};
}

TVector3Single ColorFromStatement(const std::string& argument)
{
    const std::string first = NextTokenOnce(argument);
    if (SameTextAscii(first, "xyz") || SameTextAscii(first, "spectral"))
        return {1, 1, 1};
    return Vector3SingleFromStr(argument);
}

// The number of values each texture map option takes; 3 means one to three numbers.
int MapOptionArguments(std::string_view option)
{
    if (option == "-mm")
        return 2;
    if (option == "-o" || option == "-s" || option == "-t")
        return 3;
    return 1;  // -blendu, -blendv, -bm, -boost, -cc, -clamp, -imfchan, -texres, -type and the unknown ones
}

// The file name of a texture map statement, its options (such as
// "-s 1 1 1" or "-bm 0.5") skipped.
std::string MapFileName(const std::string& argument)
{
    int seek = 1;
    for (;;) {
        int tokenStart = seek;
        const std::string token = NextToken(argument, tokenStart);
        if (token.size() < 2 || token[0] != '-')
            break;
        seek = tokenStart;
        const int count = MapOptionArguments(token);
        for (int i = 0; i < count; ++i) {
            int next = seek;
            const std::string value = NextToken(argument, next);
            long double number = 0;
            // The optional second and third values of -o, -s and -t are numbers.
            if (value.empty() || (i > 0 && !TryStrToFloat(value, number)))
                break;
            seek = next;
        }
    }
    return TrimControl(std::string_view(argument).substr(std::size_t(seek - 1)));
}

// The most items reserved ahead for a list of the file: room that is never
// written takes no memory, but a reservation beyond the machine's means
// would fail where growing step by step might not.
constexpr std::int64_t MaxReservedItems = std::int64_t(1) << 24;
// The count of index items from which a run of faces reserves room ahead.
constexpr std::int32_t ReserveAheadFrom = 1 << 14;

// Room for the items beyond the list's count, to be filled with large pages.
template <class TList> void ReserveAhead(TList& list, std::int32_t capacity)
{
    list.SetCapacity(capacity);
    platform::AdviseLargePages(list.L() + list.Count(), sizeof(list[0]) * std::size_t(capacity - list.Count()));
}

// Room for the count of items (as far as the limit allows) in a list still
// empty; the lists of the file are not grown step by step, each step a copy
// into fresh memory.
template <class TList> void ReserveOnce(TList& list, std::int64_t count)
{
    if (list.Capacity() == 0)
        ReserveAhead(list, std::int32_t(std::clamp<std::int64_t>(count, 0, MaxReservedItems)));
}

// The room for a list of that many items written at once: a large list
// gets room that the system is asked to back with large pages, at least as
// much as that asking takes, and a large page more than the items, whatever
// the block's alignment.
std::int32_t LargePageRoom(std::int32_t count, std::int64_t itemSize)
{
    constexpr std::int64_t largePage = std::int64_t(2) << 20, fewestBytes = 4 * largePage;
    if (count * itemSize < largePage)
        return count;
    return std::int32_t(
        std::min<std::int64_t>(std::max(count + largePage / itemSize, fewestBytes / itemSize + 1), INT32_MAX));
}

// The node's list of the file's items: the file's own block when it has no
// more room beyond them than that (as after reading in parts), else a copy
// in such room.
template <class TList> void TakeToNode(TList& target, TList& source)
{
    const std::int32_t room = LargePageRoom(source.Count(), sizeof(source[0]));
    if (source.Capacity() <= room) {
        target.MoveFrom(source);
        return;
    }
    if (room > source.Count())
        ReserveAhead(target, room);
    target.Assign(source);
}

// Item by item: a copy of four items through AddArray is a call of its own
// per triangle and list.
void AddTriangle(TLongIntList& indexes, const std::array<std::int32_t, 3>& triangle)
{
    indexes.Add(triangle[0]);
    indexes.Add(triangle[1]);
    indexes.Add(triangle[2]);
    indexes.Add(-1);
}

// A 1-based index of the file (negative ones count back from the end of
// what was read so far) as a 0-based one; false for 0 and before the start.
bool ZeroBasedIndex(std::int32_t value, std::int32_t listCount, std::int32_t& index)
{
    const std::int64_t result = value > 0 ? std::int64_t(value) - 1 : std::int64_t(listCount) + value;
    if (value == 0 || result < 0)
        return false;
    index = std::int32_t(result);
    return true;
}

std::int32_t ResolveIndex(const std::string& part, std::int32_t listCount, const std::string& token)
{
    std::int32_t index;
    if (!ZeroBasedIndex(StrToInt(part), listCount, index))
        throw EInvalidOBJFile("Invalid OBJ vertex indexes \"" + token + "\"");
    return index;
}

// The triangles of a polygon whose first vertex is in slot 0 of the face:
// readVertex(slot) reads the next vertex into the slot, false when none.
template <class TFaces, class TReadVertex>
void AddTriangleFan(TWavefrontFace& face, TFaces& faces, const TReadVertex& readVertex)
{
    if (!readVertex(1))
        return;
    while (readVertex(2)) {
        faces.Add(face);
        face.VertIndices[1] = face.VertIndices[2];
        face.TexCoordIndices[1] = face.TexCoordIndices[2];
        face.NormalIndices[1] = face.NormalIndices[2];
    }
}

// The statements the reader knows; others are skipped.
enum class TStatement { Vertex, TexCoord, Normal, Face, MaterialLibrary, UseMaterial, Other };

TStatement StatementOf(std::string_view keyword)
{
    if (SameTextAscii(keyword, "v"))
        return TStatement::Vertex;
    if (SameTextAscii(keyword, "vt"))
        return TStatement::TexCoord;
    if (SameTextAscii(keyword, "vn"))
        return TStatement::Normal;
    if (SameTextAscii(keyword, "f"))
        return TStatement::Face;
    if (SameTextAscii(keyword, "mtllib"))
        return TStatement::MaterialLibrary;
    if (SameTextAscii(keyword, "usemtl"))
        return TStatement::UseMaterial;
    return TStatement::Other;
}

// Counts of the v, vt and vn statements of some text.
struct TVertexCounts {
    std::int32_t Verts = 0;
    std::int32_t TexCoords = 0;
    std::int32_t Normals = 0;

    void Count(TStatement statement)
    {
        Verts += statement == TStatement::Vertex;
        TexCoords += statement == TStatement::TexCoord;
        Normals += statement == TStatement::Normal;
    }
    void Add(const TVertexCounts& other)
    {
        Verts += other.Verts;
        TexCoords += other.TexCoords;
        Normals += other.Normals;
    }
};

// A part of the file read other than its counting foresaw (statements the
// two read differently): the file is then read on one thread.
struct TCountMismatch { };

// Where the reader puts the items of one of the file's lists: appended, or,
// for a part of the file, into the room kept for the part's items in the
// list of the whole file (so that the parts need no lists of their own to
// be joined).
template <class TList> class TItemTarget {
public:
    explicit TItemTarget(TList& list) : m_list(list) { }
    TItemTarget(TList& list, std::int32_t first, std::int32_t count)
        : m_list(list), m_next(first), m_end(first + count), m_inRoom(true)
    {
    }

    void Add(const typename TList::TItem& item, std::int64_t statementsLeft)
    {
        if (!m_inRoom) {
            ReserveOnce(m_list, statementsLeft);
            m_list.Add(item);
            return;
        }
        // The room was counted from the same statements.
        if (m_next == m_end)
            throw TCountMismatch();
        m_list[m_next++] = item;
    }
    // The items before the next one, which an index counting back from the
    // end counts from.
    std::int32_t Count() const { return m_inRoom ? m_next : m_list.Count(); }

private:
    TList& m_list;
    std::int32_t m_next = 0;
    std::int32_t m_end = 0;
    bool m_inRoom = false;
};

// The v, vt, vn and f statements of the file, or of a part of it, read into
// the file's geometry, a part's faces into their places in the file's runs.
template <class TFaces> class TGeometryReader {
public:
    explicit TGeometryReader(TWavefrontGeometry& geometry)
        : m_verts(geometry.Verts), m_texCoords(geometry.TexCoords), m_normals(geometry.Normals), m_faces(geometry.Faces)
    {
    }
    // The part's vertices go to the room for them in the file's lists.
    TGeometryReader(TWavefrontGeometry& geometry, const TVertexCounts& before, const TVertexCounts& own, TFaces& faces)
        : m_verts(geometry.Verts, before.Verts, own.Verts),
          m_texCoords(geometry.TexCoords, before.TexCoords, own.TexCoords),
          m_normals(geometry.Normals, before.Normals, own.Normals), m_faces(faces)
    {
    }

    // The statement's argument lies in text that ends at textEnd; bytesLeft
    // counts the bytes from it to the end of what is read (0 when not known)
    // and sizes the room reserved ahead.
    void Read(TStatement statement, std::string_view argument, const char* textEnd, std::int64_t bytesLeft,
              std::int32_t material)
    {
        // A statement takes at least as many bytes as "v 0 0 0" and its line end.
        const std::int64_t statementsLeft = bytesLeft / 8;
        switch (statement) {
        case TStatement::Vertex: m_verts.Add(Vector3FromStatement(argument, textEnd), statementsLeft); break;
        case TStatement::TexCoord: m_texCoords.Add(Vector2FromFirstNumbers(argument, textEnd), statementsLeft); break;
        case TStatement::Normal: m_normals.Add(Vector3FromStatement(argument, textEnd), statementsLeft); break;
        case TStatement::Face:
            // Most triangles take that many bytes too.
            m_faces.ExpectTriangles(statementsLeft);
            if (!ReadFaceInPlace(argument, textEnd, material))
                ReadFace(std::string(argument), material);
            break;
        default: break;
        }
    }

private:
    std::int32_t VertCount() const { return m_verts.Count(); }
    std::int32_t TexCoordCount() const { return m_texCoords.Count(); }
    std::int32_t NormalCount() const { return m_normals.Count(); }

    void ReadFace(const std::string& argument, std::int32_t material);
    // The face read from its numbers where they lie in the file's text;
    // false, with nothing added, when the statement is not of the plain
    // forms, for ReadFace to read it.
    bool ReadFaceInPlace(std::string_view argument, const char* textEnd, std::int32_t material);

    TItemTarget<TVector3SingleList> m_verts;
    TItemTarget<TVector2SingleList> m_texCoords;
    TItemTarget<TVector3SingleList> m_normals;
    TFaces& m_faces;
};

template <class TFaces> void TGeometryReader<TFaces>::ReadFace(const std::string& argument, std::int32_t material)
{
    TWavefrontFace face;
    face.Kind.Material = material;
    auto readSlot = [&](const std::string& token, int slot) {
        std::string parts[3];
        int part = 0;
        for (char c : token) {
            if (c == '/') {
                if (++part > 2)
                    break;
            } else {
                parts[part] += c;
            }
        }
        if (parts[0].empty())
            throw EInvalidOBJFile("Invalid OBJ vertex indexes \"" + token + "\"");
        face.VertIndices[slot] = ResolveIndex(parts[0], VertCount(), token);
        if (!parts[1].empty())
            face.TexCoordIndices[slot] = ResolveIndex(parts[1], TexCoordCount(), token);
        if (!parts[2].empty())
            face.NormalIndices[slot] = ResolveIndex(parts[2], NormalCount(), token);
        face.Kind.HasTexCoords = face.Kind.HasTexCoords && !parts[1].empty();
        face.Kind.HasNormals = face.Kind.HasNormals && !parts[2].empty();
    };

    int seek = 1;
    auto readVertex = [&](int slot) {
        const std::string token = NextToken(argument, seek);
        if (token.empty())
            return false;
        readSlot(token, slot);
        return true;
    };
    if (!readVertex(0))
        throw EInvalidOBJFile("Incomplete OBJ face specification \"" + argument + "\"");
    AddTriangleFan(face, m_faces, readVertex);
}

template <class TFaces>
bool TGeometryReader<TFaces>::ReadFaceInPlace(std::string_view argument, const char* textEnd, std::int32_t material)
{
    TInPlaceNumbers numbers(argument, textEnd);
    TWavefrontFace face;
    face.Kind.Material = material;
    // Parts beyond the third are left to the general reading.
    auto readPart = [&](std::int32_t listCount, std::int32_t& index) {
        std::int32_t value;
        return numbers.ReadIndexPart(value) && ZeroBasedIndex(value, listCount, index);
    };
    bool declined = false;
    auto readVertex = [&](int slot) {
        if (numbers.AtEnd())
            return false;
        bool hasTexCoord = false, hasNormal = false;
        bool read = readPart(VertCount(), face.VertIndices[slot]);
        if (read && numbers.SkipSlash()) {
            hasTexCoord = !numbers.AtPartEnd();
            read = !hasTexCoord || readPart(TexCoordCount(), face.TexCoordIndices[slot]);
            if (read && numbers.SkipSlash()) {
                hasNormal = !numbers.AtPartEnd();
                read = (!hasNormal || readPart(NormalCount(), face.NormalIndices[slot])) && numbers.AtTokenEnd();
            }
        }
        face.Kind.HasTexCoords = face.Kind.HasTexCoords && hasTexCoord;
        face.Kind.HasNormals = face.Kind.HasNormals && hasNormal;
        declined = !read;
        return read;
    };
    if (!readVertex(0))
        return false;
    const auto before = m_faces.Mark();
    AddTriangleFan(face, m_faces, readVertex);
    if (declined)
        m_faces.TruncateTo(before);
    return !declined;
}

// Files from this size on are read in parts on several threads where the
// machine has the cores; below it starting the threads costs more than
// they save.
constexpr std::int64_t ReadInPartsFrom = std::int64_t(4) << 20;
// The parts write straight into the file's lists, so the fresh memory they
// touch beyond the one-thread reading is little more than the whole text
// (in large pages): they are faster, also on a busy machine.
constexpr bool ReadInPartsByItself = true;
// Beyond this size the one-thread reading, a block at a time, keeps the
// memory taken to the lists read: the parts need the whole text at once.
constexpr std::int64_t ReadInPartsUpTo = std::int64_t(512) << 20;
// More parts than threads, so that a thread the busy machine holds back
// delays the end little; each part at least this size.
constexpr std::int32_t PartsPerThread = 2;
constexpr std::int64_t LeastPartBytes = std::int64_t(1) << 20;

// The count of parts to read a file of that size in (0 when not known).
std::int32_t PartsFor(std::int64_t size)
{
    const std::int32_t threads = WorkerThreadCount();
    if (!ReadInPartsByItself || threads <= 1 || size < ReadInPartsFrom || size > ReadInPartsUpTo)
        return 1;
    return std::int32_t(std::min<std::int64_t>(std::int64_t(threads) * PartsPerThread, size / LeastPartBytes));
}

// The bytes from the stream's position to its end; 0 when not known.
std::int64_t UnreadBytes(TStream& stream)
{
    try {
        return std::max<std::int64_t>(0, stream.Size() - stream.Position());
    } catch (const EStreamNotImplemented&) {
        return 0;
    }
}

// The length of the whole lines of the bytes, of which the first are known
// to hold no line end: only the bytes after them are searched, so that a
// line read in many pieces is not searched again after each piece.
std::size_t WholeLinesLength(std::string_view bytes, std::size_t knownWithoutLineEnd)
{
    const char* const searched = bytes.data() + knownWithoutLineEnd;
    const std::size_t count = bytes.size() - knownWithoutLineEnd;
    const auto* lf = static_cast<const char*>(::memrchr(searched, '\n', count));
    const auto* cr = static_cast<const char*>(::memrchr(searched, '\r', count));
    const char* const last = std::max(lf ? lf : searched - 1, cr ? cr : searched - 1);
    return last < searched ? 0 : std::size_t(last - bytes.data()) + 1;
}

// The statements of the stream, read a block at a time into one buffer used
// again: whole lines are handed over where they lie, and the line cut by the
// block's end moves to the buffer's start to be completed by the next block
// (a line end cut between its CR and LF only adds an empty line). The
// handler also gets the end of the bytes read, up to which a number may be
// scanned past its argument, and the count of bytes from the argument to the
// stream's end (0 when the stream's size is not known).
template <class THandler> void ReadStreamStatements(TStream& stream, const THandler& handler)
{
    std::int64_t unread = UnreadBytes(stream);
    // Told apart from a stream read to its end, whose last lines still size
    // the room of the lists by the bytes left.
    const bool sizeKnown = unread > 0;
    // Grown without filling it first: a line of hundreds of megabytes
    // would have its room written twice.
    std::size_t size = std::size_t(1) << 20;
    std::unique_ptr<char[]> data(new char[size]);
    std::size_t kept = 0;
    for (bool atEnd = false; !atEnd;) {
        if (kept == size) {  // a line longer than the buffer
            std::unique_ptr<char[]> larger(new char[size * 2]);
            std::memcpy(larger.get(), data.get(), kept);
            data = std::move(larger);
            size *= 2;
        }
        char* const buffer = data.get();
        const std::int64_t count = stream.Read(buffer + kept, std::int64_t(size - kept));
        atEnd = count <= 0;
        unread = std::max<std::int64_t>(0, unread - std::max<std::int64_t>(0, count));
        const std::size_t filled = kept + (atEnd ? 0 : std::size_t(count));
        const std::string_view bytes(buffer, filled);
        const std::size_t lines = atEnd ? filled : WholeLinesLength(bytes, kept);
        if (lines == 0) {
            kept = filled;
            continue;
        }
        const char* const bytesEnd = bytes.data() + filled;
        ReadStatements(bytes.substr(0, lines), [&](std::string_view keyword, std::string_view argument) {
            const std::int64_t bytesLeft = sizeKnown ? unread + (bytesEnd - argument.data()) : 0;
            handler(keyword, argument, bytesEnd, bytesLeft);
        });
        kept = filled - lines;
        std::memmove(buffer, buffer + lines, kept);
    }
}

// The rest of the stream in one block of large pages; the size expected
// (0 when not known) only sizes the first room.
class TWholeText {
public:
    TWholeText(TStream& stream, std::int64_t expected)
        : m_block(std::make_unique<TLargeTextCopy>(std::size_t(expected) + 1))
    {
        for (;;) {
            if (m_size == m_block->Size()) {
                auto larger = std::make_unique<TLargeTextCopy>(std::max(m_size * 2, std::size_t(1) << 20));
                std::memcpy(larger->Data(), m_block->Data(), m_size);
                m_block = std::move(larger);
            }
            const std::int64_t count = stream.Read(m_block->Data() + m_size, std::int64_t(m_block->Size() - m_size));
            if (count <= 0)
                break;
            m_size += std::size_t(count);
        }
    }
    std::string_view Text() const { return {m_block->Data(), m_size}; }

private:
    std::unique_ptr<TLargeTextCopy> m_block;
    std::size_t m_size = 0;
};

// The text cut into about that many pieces of about equal size, each ending
// with a line end (the last one with the text); none empty.
std::vector<std::string_view> CutAtLineEnds(std::string_view text, std::int32_t count)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::int32_t i = 1; i <= count && start < text.size(); ++i) {
        std::size_t end = i == count ? text.size() : std::max(start, std::size_t(double(text.size()) * i / count));
        if (end < text.size()) {
            while (end < text.size() && text[end] != '\n' && text[end] != '\r')
                ++end;
            if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
                ++end;
            end = std::min(end + 1, text.size());
        }
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

// A material statement of a part, read after the parts before it.
struct TMaterialStatement {
    bool NamesLibrary;
    std::string Argument;
};

// Triangles of one kind that a part's counting finds between two of its
// material statements (the kind's material is the count of the part's
// material statements before them), and their place in the file's runs.
struct TFaceSegment {
    TWavefrontFaceKind Kind;
    std::int32_t Triangles = 0;
    TWavefrontFaceRun* Run = nullptr;
    // The run's index items before the segment's.
    std::int32_t Offset = 0;
};

// The triangles of a face statement, as the reading will make them: a fan
// whose index kinds are those its vertices so far all have.
void CountFaceTriangles(std::string_view argument, std::int32_t material, std::vector<TFaceSegment>& segments)
{
    TWavefrontFaceKind kind;
    kind.Material = material;
    // A part of a token is there when something other than a "/" follows its "/".
    auto partFollows = [](std::string_view token, std::size_t slash) {
        return slash != std::string_view::npos && slash + 1 < token.size() && token[slash + 1] != '/';
    };
    std::int32_t corners = 0;
    for (std::size_t at = 0;;) {
        while (at < argument.size() && IsLineSpace(argument[at]))
            ++at;
        if (at == argument.size())
            break;
        std::size_t end = at;
        while (end < argument.size() && !IsLineSpace(argument[end]))
            ++end;
        const std::string_view token = argument.substr(at, end - at);
        const std::size_t first = token.find('/');
        const std::size_t second = first == std::string_view::npos ? first : token.find('/', first + 1);
        kind.HasTexCoords = kind.HasTexCoords && partFollows(token, first);
        kind.HasNormals = kind.HasNormals && partFollows(token, second);
        if (++corners >= 3) {
            if (segments.empty() || !(segments.back().Kind == kind))
                segments.push_back({kind});
            ++segments.back().Triangles;
        }
        at = end;
    }
}

// The triangles of a part written into the places its counting gave them.
class TPlacedFaceList {
public:
    struct TMark {
        std::size_t Segment = 0;
        std::int32_t Written = 0;
    };

    explicit TPlacedFaceList(const std::vector<TFaceSegment>& segments) : m_segments(segments) { }

    void ExpectTriangles(std::int64_t) { }
    void Add(const TWavefrontFace& face)
    {
        if (m_segment < m_segments.size() && m_written == m_segments[m_segment].Triangles) {
            ++m_segment;
            m_written = 0;
        }
        if (m_segment == m_segments.size() || !(m_segments[m_segment].Kind == face.Kind))
            throw TCountMismatch();
        const TFaceSegment& segment = m_segments[m_segment];
        const std::int32_t at = segment.Offset + 4 * m_written++;
        Write(segment.Run->CoordIndex, at, face.VertIndices);
        if (face.Kind.HasTexCoords)
            Write(segment.Run->TexCoordIndex, at, face.TexCoordIndices);
        if (face.Kind.HasNormals)
            Write(segment.Run->NormalIndex, at, face.NormalIndices);
    }
    TMark Mark() const { return {m_segment, m_written}; }
    void TruncateTo(const TMark& mark)
    {
        m_segment = mark.Segment;
        m_written = mark.Written;
    }
    // Whether every triangle counted was written.
    bool Complete() const
    {
        return m_segments.empty() || (m_segment + 1 == m_segments.size() && m_written == m_segments.back().Triangles);
    }

private:
    static void Write(TLongIntList& indexes, std::int32_t at, const std::array<std::int32_t, 3>& triangle)
    {
        std::int32_t* const items = indexes.L() + at;
        items[0] = triangle[0];
        items[1] = triangle[1];
        items[2] = triangle[2];
        items[3] = -1;
    }

    const std::vector<TFaceSegment>& m_segments;
    std::size_t m_segment = 0;
    std::int32_t m_written = 0;
};

// One part of a file cut at line ends, read on a thread of its own: counted
// first, then its vertices and faces read into their room in the file's
// lists, its material statements kept in order.
struct TFilePart {
    std::string_view Text;
    // The v, vt and vn statements of the part, and of the parts before it.
    TVertexCounts Own, Before;
    std::int32_t MaterialStatementCount = 0;
    std::vector<TFaceSegment> Segments;
    std::vector<TMaterialStatement> MaterialStatements;
    // What ended the part's reading early, to be raised after the material
    // statements before it.
    std::exception_ptr Failure;
    // The reading did not find what the counting did.
    bool Mismatch = false;

    void Count()
    {
        ReadStatements(Text, [&](std::string_view keyword, std::string_view argument) {
            const TStatement statement = StatementOf(keyword);
            Own.Count(statement);
            if (statement == TStatement::MaterialLibrary || statement == TStatement::UseMaterial)
                ++MaterialStatementCount;
            else if (statement == TStatement::Face)
                CountFaceTriangles(argument, MaterialStatementCount, Segments);
        });
    }

    void Read(TWavefrontGeometry& file, const char* textEnd)
    {
        try {
            TPlacedFaceList faces(Segments);
            TGeometryReader<TPlacedFaceList> reader(file, Before, Own, faces);
            const char* const partEnd = Text.data() + Text.size();
            ReadStatements(Text, [&](std::string_view keyword, std::string_view argument) {
                const TStatement statement = StatementOf(keyword);
                if (statement == TStatement::MaterialLibrary || statement == TStatement::UseMaterial)
                    MaterialStatements.push_back({statement == TStatement::MaterialLibrary, std::string(argument)});
                else
                    reader.Read(statement, argument, textEnd, partEnd - argument.data(),
                                std::int32_t(MaterialStatements.size()));
            });
            Mismatch = !faces.Complete() || std::int32_t(MaterialStatements.size()) != MaterialStatementCount;
        } catch (const TCountMismatch&) {
            Mismatch = true;
        } catch (...) {
            Failure = std::current_exception();
        }
    }
};

// Room for the count of items at the list's end, written by the parts.
template <class TList> void KeepRoom(TList& list, std::int32_t count)
{
    ReserveAhead(list, LargePageRoom(count, sizeof(list[0])));
    list.Extend(count);
}

// The parts' counted triangles placed in runs of one kind between two of
// the file's material statements, each run given its room: a run's
// material is for now the count of the file's material statements before it.
void PlaceFaceSegments(TWavefrontFaceList& faces, std::deque<TFilePart>& parts)
{
    std::vector<std::int64_t> indexCounts;
    std::int32_t statementsBefore = 0;
    for (TFilePart& part : parts) {
        for (TFaceSegment& segment : part.Segments) {
            TWavefrontFaceKind kind = segment.Kind;
            kind.Material += statementsBefore;
            if (faces.Runs().empty() || !(faces.Runs().back().Kind == kind)) {
                faces.Runs().emplace_back(kind);
                indexCounts.push_back(0);
            }
            segment.Run = &faces.Runs().back();
            segment.Offset = std::int32_t(indexCounts.back());
            indexCounts.back() += std::int64_t(segment.Triangles) * 4;
            if (indexCounts.back() > INT32_MAX)
                RaiseListCapacityError(indexCounts.back());
        }
        statementsBefore += part.MaterialStatementCount;
    }
    for (std::size_t i = 0; i < indexCounts.size(); ++i) {
        TWavefrontFaceRun& run = faces.Runs()[i];
        const std::int32_t count = std::int32_t(indexCounts[i]);
        KeepRoom(run.CoordIndex, count);
        if (run.Kind.HasTexCoords)
            KeepRoom(run.TexCoordIndex, count);
        if (run.Kind.HasNormals)
            KeepRoom(run.NormalIndex, count);
    }
}

// The runs given their materials, the material in use after each count of
// the file's material statements; neighbours that come out of one kind
// (the same material named again, a library named between faces) joined.
void PlaceMaterials(TWavefrontFaceList& faces, const std::vector<std::int32_t>& materialAfter)
{
    std::deque<TWavefrontFaceRun> runs;
    for (TWavefrontFaceRun& run : faces.Runs()) {
        TWavefrontFaceKind kind = run.Kind;
        kind.Material = materialAfter[std::size_t(kind.Material)];
        if (!runs.empty() && runs.back().Kind == kind) {
            TWavefrontFaceRun& joined = runs.back();
            joined.CoordIndex.AddList(run.CoordIndex);
            if (kind.HasTexCoords)
                joined.TexCoordIndex.AddList(run.TexCoordIndex);
            if (kind.HasNormals)
                joined.NormalIndex.AddList(run.NormalIndex);
            continue;
        }
        TWavefrontFaceRun& placed = runs.emplace_back(kind);
        placed.CoordIndex.MoveFrom(run.CoordIndex);
        placed.TexCoordIndex.MoveFrom(run.TexCoordIndex);
        placed.NormalIndex.MoveFrom(run.NormalIndex);
    }
    faces.Runs().swap(runs);
}

}  // namespace

std::int32_t TWavefrontMaterialList::IndexOfName(const std::string& name) const
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i]->Name == name)
            return std::int32_t(i);
    return -1;
}

void TWavefrontFaceRun::Add(const TWavefrontFace& face, std::int64_t expectedTriangles)
{
    // Small runs grow step by step; a run grown large gets room for the
    // triangles expected, once, and at least doubles where fewer are
    // expected (the stream's size not known), so that its items are not
    // moved again for every few triangles.
    if (CoordIndex.Count() == CoordIndex.Capacity() && CoordIndex.Count() >= ReserveAheadFrom) {
        const std::int64_t count = CoordIndex.Count();
        const std::int32_t capacity =
            std::int32_t(std::min({count + std::max(expectedTriangles * 4, count),
                                   std::max(MaxReservedItems, count * 2), std::int64_t(INT32_MAX)}));
        ReserveAhead(CoordIndex, capacity);
        if (Kind.HasTexCoords)
            ReserveAhead(TexCoordIndex, capacity);
        if (Kind.HasNormals)
            ReserveAhead(NormalIndex, capacity);
        m_reservedAhead = true;
    }
    AddTriangle(CoordIndex, face.VertIndices);
    if (Kind.HasTexCoords)
        AddTriangle(TexCoordIndex, face.TexCoordIndices);
    if (Kind.HasNormals)
        AddTriangle(NormalIndex, face.NormalIndices);
}

void TWavefrontFaceRun::Truncate(std::int32_t indexCount)
{
    CoordIndex.SetCount(indexCount);
    if (Kind.HasTexCoords)
        TexCoordIndex.SetCount(indexCount);
    if (Kind.HasNormals)
        NormalIndex.SetCount(indexCount);
}

void TWavefrontFaceRun::ReleaseUnusedRoom()
{
    if (!m_reservedAhead)
        return;
    for (TLongIntList* list : {&CoordIndex, &TexCoordIndex, &NormalIndex})
        list->SetCapacity(list->Count());
}

void TWavefrontFaceList::Add(const TWavefrontFace& face)
{
    if (m_runs.empty() || !(m_runs.back().Kind == face.Kind)) {
        // Only the last run keeps the room reserved beyond its triangles.
        if (!m_runs.empty())
            m_runs.back().ReleaseUnusedRoom();
        m_runs.emplace_back(face.Kind);
    }
    m_runs.back().Add(face, m_expectedTriangles);
}

TWavefrontFaceList::TMark TWavefrontFaceList::Mark() const
{
    return {m_runs.size(), m_runs.empty() ? 0 : m_runs.back().IndexCount()};
}

void TWavefrontFaceList::TruncateTo(const TMark& mark)
{
    while (m_runs.size() > mark.Runs)
        m_runs.pop_back();
    if (!m_runs.empty())
        m_runs.back().Truncate(mark.LastRunIndexes);
}

TObject3DOBJ::TObject3DOBJ(const std::string& url, std::int32_t parts) : m_baseUrl(AbsoluteURI(url))
{
    const std::unique_ptr<TStream> stream = Download(url, soText);
    const std::int64_t size = UnreadBytes(*stream);
    if (parts == 0)
        parts = PartsFor(size);
    if (parts <= 1)
        ReadBlocks(*stream);
    else
        ReadParts(*stream, size, parts);
}

void TObject3DOBJ::ReadBlocks(TStream& stream)
{
    TGeometryReader<TWavefrontFaceList> geometry(*this);
    std::int32_t material = -1;
    ReadStreamStatements(
        stream, [&](std::string_view keyword, std::string_view argument, const char* textEnd, std::int64_t bytesLeft) {
            const TStatement statement = StatementOf(keyword);
            if (statement == TStatement::MaterialLibrary || statement == TStatement::UseMaterial)
                ReadMaterialStatement(statement == TStatement::MaterialLibrary, std::string(argument), material);
            else
                geometry.Read(statement, argument, textEnd, bytesLeft, material);
        });
}

void TObject3DOBJ::ReadParts(TStream& stream, std::int64_t size, std::int32_t partCount)
{
    const TWholeText whole(stream, size);
    const std::string_view text = whole.Text();
    std::deque<TFilePart> parts;
    for (std::string_view piece : CutAtLineEnds(text, partCount))
        parts.emplace_back().Text = piece;
    const std::int32_t count = std::int32_t(parts.size());

    // Each part counted first: its vertices, for the indexes that count
    // back from the end, and its triangles, so that every part writes its
    // items straight into their room; then the parts read as the one thread
    // would read them.
    ParallelFor(count, [&](std::int32_t i) { parts[std::size_t(i)].Count(); });
    TVertexCounts before;
    for (TFilePart& part : parts) {
        part.Before = before;
        before.Add(part.Own);
    }
    KeepRoom(Verts, before.Verts);
    KeepRoom(TexCoords, before.TexCoords);
    KeepRoom(Normals, before.Normals);
    PlaceFaceSegments(Faces, parts);
    const char* const textEnd = text.data() + text.size();
    ParallelFor(count, [&](std::int32_t i) { parts[std::size_t(i)].Read(*this, textEnd); });

    if (std::any_of(parts.begin(), parts.end(), [](const TFilePart& part) { return part.Mismatch; })) {
        ReadTextAgain(text);
        return;
    }

    // The material statements in the order of the file, on this thread, up
    // to the first failure.
    std::vector<std::int32_t> materialAfter{-1};
    for (TFilePart& part : parts) {
        for (const TMaterialStatement& statement : part.MaterialStatements) {
            std::int32_t material = materialAfter.back();
            ReadMaterialStatement(statement.NamesLibrary, statement.Argument, material);
            materialAfter.push_back(material);
        }
        if (part.Failure)
            std::rethrow_exception(part.Failure);
    }
    PlaceMaterials(Faces, materialAfter);
}

void TObject3DOBJ::ReadTextAgain(std::string_view text)
{
    Verts.Clear();
    TexCoords.Clear();
    Normals.Clear();
    Faces.Runs().clear();
    TMemoryStream copy;
    copy.WriteBuffer(text.data(), std::int64_t(text.size()));
    copy.Seek(0, TSeekOrigin::soBeginning);
    ReadBlocks(copy);
}

void TObject3DOBJ::ReadMaterialStatement(bool library, const std::string& argument, std::int32_t& material)
{
    if (library) {
        ReadMaterialLibrary(argument);
    } else if (argument == "(null)") {
        material = -1;
    } else {
        material = Materials.IndexOfName(argument);
        if (material < 0)
            OnWarning(wtMinor, "Wavefront OBJ", "Unknown material name \"" + argument + "\"");
    }
}

void TObject3DOBJ::ReadMaterialLibrary(const std::string& name)
{
    std::string text;
    try {
        text = ReadURLText(CombineURI(m_baseUrl, name), soText);
    } catch (const std::exception& e) {
        OnWarning(wtMinor, "Wavefront OBJ Material", e.what());
        return;
    }

    struct TProperty {
        const char* Keyword;
        const char* Description;
        void (*Read)(TWavefrontMaterial& material, const std::string& argument);
    };
    static const TProperty properties[] = {
        {"Ka", "ambient color (Ka)",
         [](TWavefrontMaterial& m, const std::string& a) { m.AmbientColor = ColorFromStatement(a); }},
        {"Kd", "diffuse color (Kd)",
         [](TWavefrontMaterial& m, const std::string& a) { m.DiffuseColor = ColorFromStatement(a); }},
        {"Ks", "specular color (Ks)",
         [](TWavefrontMaterial& m, const std::string& a) { m.SpecularColor = ColorFromStatement(a); }},
        {"Tf", "transmission filter color (Tf)",
         [](TWavefrontMaterial& m, const std::string& a) { m.FilterColor = ColorFromStatement(a); }},
        {"illum", "illumination model (illum)",
         [](TWavefrontMaterial& m, const std::string& a) { m.IlluminationModel = StrToInt(a); }},
        {"d", "dissolve (d)", [](TWavefrontMaterial& m, const std::string& a) { m.Opacity = float(StrToFloat(a)); }},
        {"Ns", "specular exponent (Ns)",
         [](TWavefrontMaterial& m, const std::string& a) { m.SpecularExponent = float(StrToFloat(a)); }},
        {"sharpness", "sharpness",
         [](TWavefrontMaterial& m, const std::string& a) { m.Sharpness = float(StrToFloat(a)); }},
        {"Ni", "index of refraction (Ni)",
         [](TWavefrontMaterial& m, const std::string& a) { m.IndexOfRefraction = float(StrToFloat(a)); }},
        {"map_Kd", "diffuse map (map_Kd)",
         [](TWavefrontMaterial& m, const std::string& a) { m.DiffuseTextureFilename = MapFileName(a); }},
        {"map_bump", "bump map (map_bump,bump)",
         [](TWavefrontMaterial& m, const std::string& a) { m.BumpTextureFilename = MapFileName(a); }},
        {"bump", "bump map (map_bump,bump)",
         [](TWavefrontMaterial& m, const std::string& a) { m.BumpTextureFilename = MapFileName(a); }},
    };

    ReadStatements(text, [&](std::string_view keyword, std::string_view argumentView) {
        const std::string argument(argumentView);
        if (SameTextAscii(keyword, "newmtl")) {
            Materials.Items.push_back(std::make_unique<TWavefrontMaterial>(argument));
            return;
        }
        for (const TProperty& property : properties) {
            if (!SameTextAscii(keyword, property.Keyword))
                continue;
            if (Materials.Items.empty())
                throw EInvalidOBJFile(std::string("Material not named yet, but it's ") + property.Description
                                      + " specified");
            property.Read(*Materials.Items.back(), argument);
            return;
        }
    });
}

TX3DRootNode* LoadWavefrontOBJ(const std::string& url)
{
    TObject3DOBJ obj(url);
    return WavefrontOBJNodes(obj, url);
}

TX3DRootNode* WavefrontOBJNodes(TObject3DOBJ& obj, const std::string& url)
{
    const std::string baseUrl = AbsoluteURI(url);

    auto root = std::make_unique<TX3DRootNode>("", baseUrl);
    root->VersionForced = true;
    root->ForcedVersion = {3, 2};

    TX3DNodeList appearances(false);
    auto* coord = new TCoordinateNode("ObjCoordinates", baseUrl);
    auto* texCoord = new TTextureCoordinateNode("ObjTextureCoordinates", baseUrl);
    auto* normal = new TNormalNode("ObjNormals", baseUrl);
    // Whatever no face set took is freed however the building ends.
    struct TUnusedNodes {
        TX3DNodeList& Appearances;
        TX3DNode* Nodes[3];
        ~TUnusedNodes()
        {
            for (TX3DNode* node : Nodes)
                TX3DNode::FreeWhenUnreferenced(node);
            for (std::int32_t i = 0; i < Appearances.Count(); ++i)
                TX3DNode::FreeWhenUnreferenced(Appearances[i]);
        }
    } unused{appearances, {coord, texCoord, normal}};

    for (const auto& material : obj.Materials.Items) {
        auto* appearance = new TAppearanceNode("Material_" + MakeX3DName(material->Name), baseUrl);
        appearances.Add(appearance);
        auto* x3dMaterial = new TMaterialNode("", baseUrl);
        appearance->FdMaterial->SetValue(x3dMaterial);
        x3dMaterial->FdAmbientIntensity->SetValue(
            AverageComponentRatio(material->AmbientColor, material->DiffuseColor));
        x3dMaterial->FdDiffuseColor->SetValue(material->DiffuseColor);
        x3dMaterial->FdSpecularColor->SetValue(material->SpecularColor);
        x3dMaterial->FdTransparency->SetValue(1 - material->Opacity);
        x3dMaterial->FdShininess->SetValue(material->SpecularExponent / 128);
        if (material->DiffuseTextureFilename.empty())
            continue;
        auto* texture = new TImageTextureNode("", baseUrl);
        texture->FdUrl->Items().Add(FindTextureFile(baseUrl, material->DiffuseTextureFilename));
        appearance->FdTexture->SetValue(texture);
        if (material->BumpTextureFilename.empty())
            continue;
        auto* normalMap = new TImageTextureNode("", baseUrl);
        normalMap->FdUrl->Items().Add(FindTextureFile(baseUrl, material->BumpTextureFilename));
        appearance->FdNormalMap->SetValue(normalMap);
    }

    TakeToNode(coord->FdPoint->Items(), obj.Verts);
    TakeToNode(texCoord->FdPoint->Items(), obj.TexCoords);
    TakeToNode(normal->FdVector->Items(), obj.Normals);

    for (TWavefrontFaceRun& run : obj.Faces.Runs()) {
        auto* shape = new TShapeNode("", baseUrl);
        root->FdChildren->Add(shape);
        if (run.Kind.Material >= 0) {
            const std::string& name = obj.Materials.Items[std::size_t(run.Kind.Material)]->Name;
            shape->FdAppearance->SetValue(appearances.FindName("Material_" + MakeX3DName(name)));
        } else {
            shape->SetMaterial(new TMaterialNode("", baseUrl));
        }

        auto* faceSet = new TIndexedFaceSetNode("", baseUrl);
        shape->FdGeometry->SetValue(faceSet);
        faceSet->FdCoordIndex->Items().MoveFrom(run.CoordIndex);
        faceSet->FdTexCoordIndex->Items().MoveFrom(run.TexCoordIndex);
        faceSet->FdNormalIndex->Items().MoveFrom(run.NormalIndex);
        faceSet->FdCreaseAngle->SetValue(0.5f);
        faceSet->FdSolid->SetValue(false);
        faceSet->FdCoord->SetValue(coord);
        if (run.Kind.HasTexCoords)
            faceSet->FdTexCoord->SetValue(texCoord);
        if (run.Kind.HasNormals)
            faceSet->FdNormal->SetValue(normal);
    }
    return root.release();
}
