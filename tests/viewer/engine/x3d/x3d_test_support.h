// Helpers of the X3D tests: captured warnings, a scene and a node to hang
// fields on, lexers over text, and writing items to a string.
#pragma once

#include "viewer/engine/base/gzip_stream.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/fields/x3d_events_engine.h"
#include "viewer/engine/x3d/fields/x3d_fields.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/x3d_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace x3d_test {

struct TWarning {
    int Kind;
    std::string Category;
    std::string Message;
};

// Collects the warnings given while it lives.
class TWarningCapture {
public:
    TWarningCapture() : m_previous(SetOnWarning(&Handler)) { Warnings().clear(); }
    ~TWarningCapture() { SetOnWarning(m_previous); }
    static std::vector<TWarning>& Warnings()
    {
        static std::vector<TWarning> warnings;
        return warnings;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> result;
        for (const TWarning& w : Warnings())
            result.push_back(w.Message);
        return result;
    }
    // The number of warnings containing the text.
    int CountContaining(const std::string& text) const
    {
        int count = 0;
        for (const TWarning& w : Warnings())
            if (w.Message.find(text) != std::string::npos)
                ++count;
        return count;
    }

private:
    static void Handler(int kind, const std::string& category, const std::string& message)
    {
        Warnings().push_back({kind, category, message});
    }
    TWarningProc m_previous;
};

class TFakeScene : public TX3DEventsEngine {
public:
    void ChangedField(TX3DField* field) override { Changed.push_back(field); }
    TX3DTime CurrentTime() const override { return Time; }
    void BeginChangesSchedule() override { }
    void EndChangesSchedule() override { }

    std::vector<TX3DField*> Changed;
    TX3DTime Time{12.5, 3};
};

class TFakeNode : public TX3DPositionedFileItem, public IX3DFieldParentNode {
public:
    explicit TFakeNode(TX3DEventsEngine* scene = nullptr, std::string displayName = "Transform(Door)")
        : SceneLink(scene), Name(std::move(displayName))
    {
    }
    void SaveToStream(TX3DWriter&) override { }
    TX3DEventsEngine* Scene() const override { return SceneLink; }
    std::string DisplayName() const override { return Name; }

    TX3DEventsEngine* SceneLink;
    std::string Name;
};

inline TPeekCharStream* StreamOver(const std::string& text, int bufferSize = 4096)
{
    return new TBufferedReadStream(MemoryStreamLoadFromString(text, true), true, bufferSize);
}

// A lexer over a whole file (with its header line).
inline std::unique_ptr<TX3DLexer> FileLexer(const std::string& text, int bufferSize = 4096)
{
    return std::make_unique<TX3DLexer>(StreamOver(text, bufferSize), true);
}

inline constexpr TX3DVersionNumber Vrml1{1, 0};
inline constexpr TX3DVersionNumber Vrml97{2, 0};
inline constexpr TX3DVersionNumber X3D32{3, 2};
inline constexpr TX3DVersionNumber X3D33{3, 3};

// What writing does to a memory stream, as text.
class TStringWriter {
public:
    explicit TStringWriter(TX3DEncoding encoding = TX3DEncoding::xeClassic, TX3DVersionNumber version = Vrml97)
        : Writer(m_stream, version, encoding)
    {
    }
    std::string Text() const
    {
        const auto* bytes = reinterpret_cast<const char*>(m_stream.Memory());
        return bytes ? std::string(bytes, static_cast<std::size_t>(m_stream.Size())) : std::string();
    }

private:
    mutable TMemoryStream m_stream;

public:
    TX3DWriter Writer;
};

// The classic text of a field as a node writes it.
inline std::string SavedField(TX3DField& field, TX3DEncoding encoding = TX3DEncoding::xeClassic,
                              bool saveWhenDefault = true, TX3DVersionNumber version = Vrml97)
{
    TStringWriter w(encoding, version);
    field.FieldSaveToStream(w.Writer, saveWhenDefault);
    return w.Text();
}

// Parses the text into the field with a fragment lexer of the version.
inline void ParseInto(TX3DField& field, const std::string& text, TX3DVersionNumber version = Vrml97)
{
    TX3DLexer lexer(text, version);
    TX3DReader reader("", version);
    field.ParseValue(lexer, reader);
}

// The classic reader over a whole file's text (with its header line).
inline std::unique_ptr<TX3DRootNode> ReadClassic(const std::string& text, const std::string& baseUrl)
{
    std::unique_ptr<TPeekCharStream> stream(StreamOver(text));
    return std::unique_ptr<TX3DRootNode>(LoadX3DClassicStream(*stream, baseUrl));
}

// The classic text a writer with names gives for the root (without the header line).
inline std::string WrittenClassic(TX3DRootNode& root)
{
    TMemoryStream stream;
    TX3DWriterNames writer(stream, root.ForcedVersion, TX3DEncoding::xeClassic);
    root.SaveToStream(writer);
    const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
    return bytes ? std::string(bytes, static_cast<std::size_t>(stream.Size())) : std::string();
}

// The bytes of a file.
inline std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each component of the vector is within the tolerance of the expected one;
// a failure is told at the caller's line (through the compilers' built-ins: the clang
// of Debian 12 has no std::source_location).
inline void ExpectNear(const TVector3Single& actual, const TVector3Single& expected, float tolerance = 1e-5f,
                       const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!VectorsEqualEpsilon(actual, expected, tolerance))
        ADD_FAILURE_AT(file, line) << VectorToNiceStr(actual) << " instead of " << VectorToNiceStr(expected)
                                   << " (within " << tolerance << ")";
}

// A folder of its own for the running test, removed with everything in it.
class TScratchFolder {
public:
    TScratchFolder()
        : Path(std::filesystem::temp_directory_path()
               / ("mirvale-x3d-" + std::to_string(::getpid()) + "-"
                  + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(Path);
    }
    ~TScratchFolder() { std::filesystem::remove_all(Path); }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    // Writes the file (gzip-compressed on request); its path.
    std::string WriteFile(const std::string& name, const std::string& text, bool compressed = false) const
    {
        const std::string path = (Path / name).string();
        if (compressed) {
            TGZFileStream gz(new TFileStream(path, TFileMode::fmCreate), true);
            WriteStr(gz, text);
        } else {
            std::ofstream(path, std::ios::binary) << text;
        }
        return path;
    }

    const std::filesystem::path Path;
};

}  // namespace x3d_test
