// Reading a large VRML 97 file (big coordinate and index arrays, as the plan
// editor exports them): lexing alone, lexing with the coordinate and index
// fields parsed into their lists, and the whole classic reader building the
// node graph, beside a plain read of the same bytes measured in the same
// run. All report bytes per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/x3d_lexer.h"
#include "viewer/engine/x3d/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/x3d_multi_fields.h"
#include "viewer/engine/x3d/x3d_node_fields.h"
#include "viewer/engine/x3d/x3d_node_registry.h"
#include "viewer/engine/x3d/x3d_parser.h"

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

// The source stream, filled once; every run reads it from its start.
TMemoryStream& Source()
{
    static TMemoryStream* stream = MemoryStreamLoadFromString(SceneText(), true);
    stream->Seek(0, TSeekOrigin::soBeginning);
    return *stream;
}

constexpr std::int32_t BufferSize = 1048576;

void BM_PlainRead(benchmark::State& state)
{
    std::vector<std::uint8_t> buffer(BufferSize);
    for (auto _ : state) {
        TMemoryStream& source = Source();
        std::uint64_t sum = 0;
        for (;;) {
            const std::int64_t n = source.Read(buffer.data(), BufferSize);
            if (n <= 0) break;
            for (std::int64_t i = 0; i < n; ++i) sum += buffer[static_cast<std::size_t>(i)];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(SceneText().size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_X3DLexer(benchmark::State& state)
{
    for (auto _ : state) {
        TX3DLexer lexer(new TBufferedReadStream(&Source(), false, BufferSize), true);
        std::int64_t tokens = 0;
        while (lexer.NextToken() != tkEndOfStream) ++tokens;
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

// Stand-ins for the geometry node classes with the fields this scene sets,
// registered only while the engine has no classes of these names.
const TX3DFieldDescriptor ShapeFields[] = {
    {.Name = "appearance", .Type = &TSFNode::ClassInfo, .Access = atInputOutput},
    {.Name = "geometry", .Type = &TSFNode::ClassInfo, .Access = atInputOutput},
};
const TX3DFieldDescriptor FaceSetFields[] = {
    {.Name = "coord", .Type = &TSFNode::ClassInfo, .Access = atInputOutput},
    {.Name = "coordIndex", .Type = &TMFInt32::ClassInfo, .Access = atInitializeOnly},
};
const TX3DFieldDescriptor CoordinateFields[] = {
    {.Name = "point", .Type = &TMFVec3f::ClassInfo, .Access = atInputOutput},
};

class TBenchNode : public TAbstractChildNode {
public:
    static const TX3DNodeClassInfo ClassInfo;
    TBenchNode(const TX3DNodeClassInfo& nodeClass, const std::string& nodeName, const std::string& baseUrl)
        : TAbstractChildNode(nodeName, baseUrl), m_class(&nodeClass)
    {
        TX3DField* first = nullptr;
        TX3DField* second = nullptr;
        if (nodeClass.Fields.size() == 1)
            CreateFields(nodeClass, {first});
        else
            CreateFields(nodeClass, {first, second});
    }
    TX3DNodeClass NodeClass() const override { return m_class; }

private:
    TX3DNodeClass m_class;
};
constinit const TX3DNodeClassInfo TBenchNode::ClassInfo = {.ClassName = "TBenchNode",
                                                           .Parent = &TAbstractChildNode::ClassInfo};

template <const TX3DNodeClassInfo& Class>
TX3DNode* NewBenchNode(const std::string& nodeName, const std::string& baseUrl)
{
    return new TBenchNode(Class, nodeName, baseUrl);
}

extern const TX3DNodeClassInfo BenchShape, BenchFaceSet, BenchCoordinate;
constinit const TX3DNodeClassInfo BenchShape = {.ClassName = "TBenchNode", .Parent = &TBenchNode::ClassInfo,
                                                .TypeName = "Shape", .CreateProc = &NewBenchNode<BenchShape>,
                                                .Fields = ShapeFields};
constinit const TX3DNodeClassInfo BenchFaceSet = {.ClassName = "TBenchNode", .Parent = &TBenchNode::ClassInfo,
                                                  .TypeName = "IndexedFaceSet",
                                                  .CreateProc = &NewBenchNode<BenchFaceSet>, .Fields = FaceSetFields};
constinit const TX3DNodeClassInfo BenchCoordinate = {.ClassName = "TBenchNode", .Parent = &TBenchNode::ClassInfo,
                                                     .TypeName = "Coordinate",
                                                     .CreateProc = &NewBenchNode<BenchCoordinate>,
                                                     .Fields = CoordinateFields};

void RegisterStandIns()
{
    static const bool registered = [] {
        for (TX3DNodeClass c : {&BenchShape, &BenchFaceSet, &BenchCoordinate})
            if (!NodesManagerInstance().NodeTypeNameToClass(c->TypeName, {2, 0}))
                NodesManagerInstance().RegisterNodeClass(c);
        return true;
    }();
    (void)registered;
}

void BM_X3DReadNodeGraph(benchmark::State& state)
{
    RegisterStandIns();
    for (auto _ : state) {
        TBufferedReadStream stream(&Source(), false, BufferSize);
        std::unique_ptr<TX3DRootNode> root(LoadX3DClassicStream(stream, "file:///bench/"));
        if (root->FdChildren->Count() == 0) state.SkipWithError("nothing was read");
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(SceneText().size()));
}
BENCHMARK(BM_X3DReadNodeGraph)->Unit(benchmark::kMillisecond);

}  // namespace
