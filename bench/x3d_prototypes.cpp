// Expanding prototype instances beside plain deep copies of the same body,
// measured in the same run: 10 000 instances of a PROTO whose body has 50
// nodes, and 10 000 deep copies of that body. An expansion is the copy plus
// the prototype node and the IS clauses tied to it; it should stay within
// 1.5 times the copy.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/figure.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/reading/x3d_prototypes.h"
#include "viewer/engine/x3d/x3d_root_node.h"

namespace {

constexpr int Instances = 10000;

// A root whose first declaration is the PROTO: a Group of 12 placed shapes
// (Transform, Shape, Appearance, Material) sharing one Box, six of them
// scaled through IS: 50 nodes.
TX3DRootNode& Declaring()
{
    static TX3DRootNode* root = [] {
        std::string text = "#VRML V2.0 utf8\nPROTO Shelf [ exposedField SFVec3f size 1 1 1 exposedField SFColor "
                           "color 0.5 0.4 0.3 ] {\n  Group { children [\n";
        for (int i = 0; i < 12; ++i) {
            text += "    Transform { translation 0 " + std::to_string(i * 0.3) + " 0";
            if (i % 2 == 0)
                text += " scale IS size";
            text += " children Shape { appearance Appearance { material Material { diffuseColor IS color } } geometry ";
            text += i == 0 ? "DEF BOARD Box { size 1 0.02 0.4 }" : "USE BOARD";
            text += " } }\n";
        }
        text += "  ] }\n}\n";
        TBufferedReadStream stream(MemoryStreamLoadFromString(text, true), true, 4096);
        return LoadX3DClassicStream(stream, "file:///bench/");
    }();
    return *root;
}

TX3DPrototype& Shelf()
{
    return *static_cast<TX3DPrototype*>(Declaring().Prototypes()[0]);
}

void BM_ExpandInstances(benchmark::State& state)
{
    TX3DPrototype& shelf = Shelf();
    for (auto _ : state) {
        for (int i = 0; i < Instances; ++i) {
            TX3DPrototypeNode* node = TX3DPrototypeNode::CreatePrototypeNode("", "file:///bench/", &shelf);
            std::unique_ptr<TX3DNode> expanded(node->Instantiate());
            benchmark::DoNotOptimize(expanded.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * Instances);
    state.counters["body_nodes"] = static_cast<double>(shelf.BodyNodeCount() - 1);
}

void BM_DeepCopyBody(benchmark::State& state)
{
    TX3DPrototype& shelf = Shelf();
    for (auto _ : state) {
        for (int i = 0; i < Instances; ++i) {
            std::unique_ptr<TX3DNode> copy(shelf.Node->DeepCopy());
            benchmark::DoNotOptimize(copy.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * Instances);
}

}  // namespace

// The rows of the benchmark table (bench/figure.h).
const bench::SFigure kFigure("BM_ExpandInstances", "BM_DeepCopyBody", "expanding 10,000 instances of a 50-node PROTO",
                             "1.5x");

BENCHMARK(BM_DeepCopyBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandInstances)->Unit(benchmark::kMillisecond);
