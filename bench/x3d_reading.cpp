// Reading a large VRML 97 file (big coordinate and index arrays, as the plan
// editor exports them): lexing alone, lexing with the coordinate and index
// fields parsed into their lists, and the whole classic reader building the
// node graph, beside a plain read of the same bytes measured in the same
// run; then the same graph written as XML, parsed by pugixml alone and read
// by the XML reader; then a file of many small shapes beside its own plain
// read. All report bytes per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/figure.h"
#include "viewer/engine/base/large_text_copy.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/base/xml_utils.h"
#include "viewer/engine/x3d/reading/x3d_lexer.h"
#include "viewer/engine/x3d/fields/x3d_multi_fields.h"
#include "viewer/engine/x3d/reading/x3d_names.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"

namespace {

// About 50 MB: shapes of 2000 points and 4000 triangles each.
const std::string& SceneText()
{
    static const std::string text = [] {
        std::string s = "#VRML V2.0 utf8\n# generated for the benchmark\n";
        s.reserve(52u << 20);
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        char buffer[64];
        while (s.size() < (50u << 20)) {
            s += "Transform {\n  translation 1.5 0 -2.25\n  children Shape {\n    geometry IndexedFaceSet {\n"
                 "      coord Coordinate { point [\n";
            for (int i = 0; i < 2000; ++i) {
                std::snprintf(buffer, sizeof buffer, "        %.6f %.6f %.6f,\n", (next() % 2000000) / 1e4 - 100,
                              (next() % 300000) / 1e4, (next() % 2000000) / 1e4 - 100);
                s += buffer;
            }
            s += "      ] }\n      coordIndex [\n";
            for (int i = 0; i < 4000; ++i) {
                std::snprintf(buffer, sizeof buffer, "        %u, %u, %u, -1,\n", next() % 2000, next() % 2000,
                              next() % 2000);
                s += buffer;
            }
            s += "      ]\n    }\n  }\n}\n";
        }
        return s;
    }();
    return text;
}

// About 4 MB as electronic-part models are written: 2,000 shapes, each with
// its own appearance, material, face set and coordinates of 20 to 60 points.
const std::string& SmallShapesText()
{
    static const std::string text = [] {
        std::string s = "#VRML V2.0 utf8\n# generated for the benchmark\n";
        std::uint32_t seed = 4242;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        char buffer[160];
        for (int shape = 0; shape < 2000; ++shape) {
            std::snprintf(buffer, sizeof buffer,
                          "Shape {\n  appearance Appearance {\n    material Material {\n"
                          "      diffuseColor %.3f %.3f %.3f\n      specularColor 0.5 0.5 0.5\n"
                          "      shininess 0.3\n    }\n  }\n",
                          (next() % 1000) / 1e3, (next() % 1000) / 1e3, (next() % 1000) / 1e3);
            s += buffer;
            s += "  geometry IndexedFaceSet {\n    coord Coordinate { point [\n";
            const std::uint32_t points = 20 + next() % 41;
            for (std::uint32_t i = 0; i < points; ++i) {
                std::snprintf(buffer, sizeof buffer, "      %.4f %.4f %.4f,\n", (next() % 200000) / 1e4 - 10,
                              (next() % 50000) / 1e4, (next() % 200000) / 1e4 - 10);
                s += buffer;
            }
            s += "    ] }\n    coordIndex [\n";
            for (std::uint32_t i = 0; i + 2 < points; ++i) {
                std::snprintf(buffer, sizeof buffer, "      %u, %u, %u, -1,\n", i, i + 1, i + 2);
                s += buffer;
            }
            s += "    ]\n  }\n}\n";
        }
        return s;
    }();
    return text;
}

// A source stream over the text, filled once; every run reads it from its start.
TMemoryStream& SourceOf(const std::string& text)
{
    static std::map<const std::string*, TMemoryStream*> streams;
    TMemoryStream*& stream = streams[&text];
    if (!stream)
        stream = MemoryStreamLoadFromString(text, true);
    stream->Seek(0, TSeekOrigin::soBeginning);
    return *stream;
}

TMemoryStream& Source()
{
    return SourceOf(SceneText());
}

constexpr std::int32_t BufferSize = 1048576;

// Reads the text's bytes and adds them up: the baseline of the readers.
void PlainRead(benchmark::State& state, const std::string& text)
{
    // The scene is made before the first measured read, not during it.
    SourceOf(text);
    std::vector<std::uint8_t> buffer(BufferSize);
    for (auto _ : state) {
        TMemoryStream& source = SourceOf(text);
        std::uint64_t sum = 0;
        for (;;) {
            const std::int64_t n = source.Read(buffer.data(), BufferSize);
            if (n <= 0)
                break;
            for (std::int64_t i = 0; i < n; ++i)
                sum += buffer[static_cast<std::size_t>(i)];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_PlainRead(benchmark::State& state)
{
    PlainRead(state, SceneText());
}

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure1("BM_X3DLexer", "BM_PlainRead", "lexing a 50 MB VRML 97 scene", "5x");
const bench::SFigure kFigure2("BM_X3DParseFields", "BM_PlainRead",
                              "lexing the 50 MB VRML 97 scene with its coordinate and index fields parsed");
const bench::SFigure kFigure3("BM_X3DReadNodeGraph", "BM_PlainRead",
                              "reading the 50 MB VRML 97 scene into a node graph", "6x");
const bench::SFigure kFigure4("BM_X3DXmlReadNodeGraph", "BM_PlainRead", "reading the same graph from its XML encoding",
                              "8x");
const bench::SFigure kFigure5("BM_XmlDocumentParse", "BM_PlainRead", "pugixml's own parse of the XML encoding");
const bench::SFigure kFigure6("BM_X3DReadSmallShapes", "BM_PlainReadSmallShapes",
                              "reading a scene of 2,000 small shapes into node classes", "25x");

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_X3DLexer(benchmark::State& state)
{
    for (auto _ : state) {
        TX3DLexer lexer(new TBufferedReadStream(&Source(), false, BufferSize), true);
        std::int64_t tokens = 0;
        while (lexer.NextToken() != tkEndOfStream)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(SceneText().size()));
}
BENCHMARK(BM_X3DLexer)->Unit(benchmark::kMillisecond);

void BM_X3DParseFields(benchmark::State& state)
{
    for (auto _ : state) {
        TX3DLexer lexer(new TBufferedReadStream(&Source(), false, BufferSize), true);
        TX3DReader reader("", lexer.Version());
        TMFVec3f point(nullptr, "point", {});
        TMFInt32 coordIndex(nullptr, "coordIndex", {});
        TSFVec3f translation(nullptr, "translation", {0, 0, 0});
        std::int64_t items = 0;
        while (lexer.TokenKind() != tkEndOfStream) {
            if (lexer.TokenKind() == tkName && lexer.TokenNameText() == "point") {
                lexer.NextToken();
                point.ParseValue(lexer, reader);
                items += point.Count();
            } else if (lexer.TokenKind() == tkName && lexer.TokenNameText() == "coordIndex") {
                lexer.NextToken();
                coordIndex.ParseValue(lexer, reader);
                items += coordIndex.Count();
            } else if (lexer.TokenKind() == tkName && lexer.TokenNameText() == "translation") {
                lexer.NextToken();
                translation.ParseValue(lexer, reader);
            } else {
                lexer.NextToken();
            }
        }
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(SceneText().size()));
}
BENCHMARK(BM_X3DParseFields)->Unit(benchmark::kMillisecond);

// The whole reader making the engine's nodes of the text (freed with the graph).
void ReadNodeGraph(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        TBufferedReadStream stream(&SourceOf(text), false, BufferSize);
        std::unique_ptr<TX3DRootNode> root(LoadX3DClassicStream(stream, "file:///bench/"));
        if (root->FdChildren->Count() == 0)
            state.SkipWithError("nothing was read");
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// Shape, IndexedFaceSet and Coordinate nodes of big arrays.
void BM_X3DReadNodeGraph(benchmark::State& state)
{
    ReadNodeGraph(state, SceneText());
}
BENCHMARK(BM_X3DReadNodeGraph)->Unit(benchmark::kMillisecond);

// Many small nodes: the cost of making each node's fields and events counts.
void BM_PlainReadSmallShapes(benchmark::State& state)
{
    PlainRead(state, SmallShapesText());
}
BENCHMARK(BM_PlainReadSmallShapes)->Unit(benchmark::kMillisecond);

void BM_X3DReadSmallShapes(benchmark::State& state)
{
    ReadNodeGraph(state, SmallShapesText());
}
BENCHMARK(BM_X3DReadSmallShapes)->Unit(benchmark::kMillisecond);

// The same graph as an XML file, written once from the classic reading.
const std::string& XmlSceneText()
{
    static const std::string text = [] {
        TBufferedReadStream stream(&Source(), false, BufferSize);
        std::unique_ptr<TX3DRootNode> root(LoadX3DClassicStream(stream, "file:///bench/"));
        TMemoryStream written;
        TX3DWriterNames writer(written, TX3DVersionNumber{3, 2}, TX3DEncoding::xeXml);
        root->SaveToStream(writer);
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D version=\"3.2\" profile=\"Interchange\">\n<Scene>\n"
            + std::string(reinterpret_cast<const char*>(written.Memory()), static_cast<std::size_t>(written.Size()))
            + "</Scene>\n</X3D>\n";
    }();
    return text;
}

// pugixml's own parse of the XML file as the reader has it parsed (a copy
// parsed in place, the same options): the floor under the XML reading below.
void BM_XmlDocumentParse(benchmark::State& state)
{
    const std::string& text = XmlSceneText();
    for (auto _ : state) {
        TLargeTextCopy copy(text);
        std::unique_ptr<pugi::xml_document> document = ReadXMLTextInPlace(copy.Data(), copy.Size(), "file:///bench/");
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_XmlDocumentParse)->Unit(benchmark::kMillisecond);

// The XML reader building the same graph; the time per read is what to
// compare with BM_X3DReadNodeGraph.
void BM_X3DXmlReadNodeGraph(benchmark::State& state)
{
    const std::string& text = XmlSceneText();
    for (auto _ : state) {
        std::unique_ptr<TX3DRootNode> root(LoadX3DXmlDocument(text, "file:///bench/"));
        if (root->FdChildren->Count() == 0)
            state.SkipWithError("nothing was read");
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_X3DXmlReadNodeGraph)->Unit(benchmark::kMillisecond);

}  // namespace
