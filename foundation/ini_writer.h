#pragma once
// The write side of the INI-style text container: one set of virtual write operations
// that every persistent class writes itself through, without knowing whether the lines go
// to a document file, to the clipboard text, into a project package or into the settings.
//
// A file starts with EF BB BF CR LF; a section is "[name]" CR LF, preceded by an empty
// line unless it is the first; a key line is key "=" value CR LF, texts in UTF-8, real
// numbers in the stored-file form. Nothing is quoted or escaped, but a value never breaks
// its line: every CR and every LF in a key, a value or a section name is written as a
// space, so no text can add keys or sections of its own (callers that keep line breaks
// store them in their own escaped form, such as "\n").

#include <string>
#include <string_view>

#include "foundation/file_helpers.h"
#include "foundation/ini_reader.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

class CPlIniWriter {
public:
    // Writes a document file. The text goes to a temporary file beside the path and
    // replaces the file only when Close finds every write done; a file that cannot be
    // created leaves the writer closed.
    explicit CPlIniWriter(const CPlStringW& path);
    // A writer without a file, for the derived writers.
    CPlIniWriter();
    // Closes the writer when the owner has not done so.
    virtual ~CPlIniWriter();

    CPlIniWriter(const CPlIniWriter&) = delete;
    CPlIniWriter& operator=(const CPlIniWriter&) = delete;

    virtual bool IsOpen() const;
    // Finishes the document: true when it is complete on disk. On failure the old file
    // stays as it was. Later writes do nothing.
    [[nodiscard]] virtual bool Close();
    virtual void WriteSection(const CPlStringA& name);
    virtual void WriteInt(const char* key, int value);
    virtual void WriteString(const char* key, const CPlStringW& value);
    virtual void WriteDouble(const char* key, double value);
    virtual void WriteBool(const char* key, bool value);
    // The text to store for a referenced file: the mapper's answer, else the stored-path
    // rule relative to the document's folder. A package writer also embeds the file and
    // may point the caller's path at the project's local copy; the kind is what the
    // reference names the file as.
    virtual CPlStringW MapFileName(CPlStringW& path, EPlFileKind kind = EPlFileKind::Any);

    // Asked by MapFileName first; not owned, null by default.
    void SetFileNameMapper(IPlReadIniClient* mapper) { m_mapper = mapper; }
    // A write, the flush or the final rename failed.
    bool Failed() const { return m_failed; }

    const CPlStringW& GetPath() const { return m_path; }
    const CPlStringW& GetFolder() const { return m_folder; }

protected:
    // Takes the next piece of the gathered text, which may end inside a line; the document
    // writer writes it to its file.
    virtual void Put(const char* bytes, size_t count);
    void MarkFailed() { m_failed = true; }
    // What was gathered and not yet put.
    std::string_view Pending() const { return std::string_view(m_pending.data(), m_pendingLength); }

private:
    // The size of the first piece put; see the source file for how pieces grow.
    static constexpr size_t kFirstPiece = 1 << 16;

    // Lines are built where they are gathered, so that no line is copied: room for count
    // more bytes, and then the new end of the gathered text.
    char* Reserve(size_t count);
    void Gather(const char* end);
    void Append(const char* bytes, size_t count);
    // A key line begun: the key (its line breaks blanked) and "=" gathered; where the
    // value goes, with room for valueCapacity bytes.
    char* StartLine(const char* key, size_t valueCapacity);
    // Ends the line after its value.
    void FinishLine(char* valueEnd);
    // Puts the gathered text up to the last whole write piece and keeps the rest.
    void PutWholePieces();
    // Puts all that was gathered.
    void Flush();

    CPlReplacingFile m_file;
    IPlReadIniClient* m_mapper = nullptr;
    CPlStringA m_currentSection;
    CPlStringW m_path;
    CPlStringW m_folder;
    bool m_failed = false;
    bool m_closed = false;
    std::string m_pending;  // room for the lines not yet put; the first m_pendingLength bytes hold them
    size_t m_pendingLength = 0;
    size_t m_put = 0;  // the bytes put in whole pieces
    size_t m_piece = kFirstPiece;  // the size of the next piece
};

// The same text in memory, for the clipboard: no mark, no file; it starts with the
// clipboard header section "[Mirvale Clipboard]" and an empty line.
class CPlStringWriter : public CPlIniWriter {
public:
    CPlStringWriter();
    ~CPlStringWriter() override = default;

    bool IsOpen() const override { return true; }
    [[nodiscard]] bool Close() override { return true; }
    // Everything written so far.
    CPlStringA GetText() const;

protected:
    void Put(const char* bytes, size_t count) override;

private:
    CPlStringA m_text;
};
