// A generated scene of many shapes and the hash of an octree's contents:
// every node in depth-first order with its depth, leaf state, box and item
// indices in their order, and for triangle octrees every triangle record
// (points and shape) in list order.
#pragma once

#include "tests/viewer/engine/scene/scene_core_test_support.h"
#include "viewer/engine/scene/shape_octree.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace octree_test {

// FNV-1a over 32-bit words.
class TContentsHash {
public:
    void Add(std::uint32_t word)
    {
        for (int b = 0; b < 4; ++b) {
            m_value ^= (word >> (8 * b)) & 0xFF;
            m_value *= 0x100000001B3ull;
        }
    }
    void Add(std::uint64_t word)
    {
        Add(static_cast<std::uint32_t>(word));
        Add(static_cast<std::uint32_t>(word >> 32));
    }
    void Add(std::int32_t value) { Add(static_cast<std::uint32_t>(value)); }
    void Add(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    std::uint64_t Value() const { return m_value; }

private:
    std::uint64_t m_value = 0xCBF29CE484222325ull;
};

inline void AddNode(TContentsHash& hash, const TOctreeNode& node)
{
    hash.Add(node.Depth());
    hash.Add(static_cast<std::int32_t>(node.IsLeaf()));
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 3; ++k)
            hash.Add(node.Box()[c][k]);
    hash.Add(node.ItemsCount());
    if (node.ItemIndexes())
        for (std::int32_t index : *node.ItemIndexes())
            hash.Add(index);
    if (!node.IsLeaf())
        for (std::int32_t bits = 0; bits < 8; ++bits)
            AddNode(hash, *node.SubNodeAt(bits));
}

// The item entries of a tree's leaves.
inline std::int64_t LeafEntries(const TOctreeNode& node)
{
    if (node.IsLeaf())
        return node.ItemsCount();
    std::int64_t entries = 0;
    for (std::int32_t bits = 0; bits < 8; ++bits)
        entries += LeafEntries(*node.SubNodeAt(bits));
    return entries;
}

// The position of every shape of the scene (active or not) in tree order.
inline std::map<const TTriangleShape*, std::int32_t> ShapeNumbers(TZidariSceneCore& scene)
{
    std::map<const TTriangleShape*, std::int32_t> numbers;
    TShapeTreeIterator it(scene.ShapeTree(), false);
    while (it.Advance())
        numbers.emplace(it.Current(), static_cast<std::int32_t>(numbers.size()));
    return numbers;
}

inline std::uint64_t HashOf(const TShapeOctree& tree, TZidariSceneCore& scene)
{
    TContentsHash hash;
    hash.Add(tree.MaxDepth());
    hash.Add(tree.LeafCapacity());
    const std::map<const TTriangleShape*, std::int32_t> numbers = ShapeNumbers(scene);
    for (std::int32_t i = 0; i < tree.ShapeItems().Count(); ++i)
        hash.Add(numbers.at(tree.ShapeItems().GetItem(i)));
    AddNode(hash, *tree.Root());
    return hash.Value();
}

inline std::uint64_t HashOf(const TTriangleOctree& tree, TZidariSceneCore& scene)
{
    TContentsHash hash;
    hash.Add(tree.MaxDepth());
    hash.Add(tree.LeafCapacity());
    const std::map<const TTriangleShape*, std::int32_t> numbers = ShapeNumbers(scene);
    for (const TTriangle& t : tree.Triangles().GetList()) {
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                hash.Add(t.LocalGeom.Points[i][k]);
        hash.Add(numbers.at(t.Shape));
    }
    AddNode(hash, *tree.Root());
    return hash.Value();
}

// Numbers from a fixed sequence (splitmix64), the same on every platform.
class TSceneNumbers {
public:
    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [low, high].
    int Between(int low, int high) { return low + static_cast<int>(Next() % std::uint64_t(high - low + 1)); }
    std::string Point(int range)
    {
        return std::to_string(Between(-range, range)) + ' ' + std::to_string(Between(-range, range)) + ' '
            + std::to_string(Between(-range, range));
    }

private:
    std::uint64_t m_state = 20261216;
};

// About 400 small face sets of 20-60 points under transforms (some
// rotated and scaled), a large sphere, a shape outside collisions, a
// heap of identical triangles that only the depth limit stops, triangles
// on the planes where the root splits, one triangle across the whole scene
// and a degenerate one.
inline std::string GeneratedSceneText()
{
    TSceneNumbers numbers;
    std::string text;
    for (int s = 0; s < 400; ++s) {
        const int points = numbers.Between(20, 60);
        text += "Transform { translation " + numbers.Point(60);
        if (s % 3 == 0)
            text += " rotation 0 1 0 " + std::to_string(numbers.Between(0, 31)) + ".25";
        if (s % 5 == 0)
            text += " scale 0.5 2 1.25";
        text += " children Shape { geometry IndexedFaceSet { coord Coordinate { point [";
        for (int p = 0; p < points; ++p)
            text += ' ' + numbers.Point(6) + ',';
        text += "] } coordIndex [";
        for (int f = 0; f < points; ++f) {
            const int corners = numbers.Between(3, 4);
            for (int c = 0; c < corners; ++c)
                text += ' ' + std::to_string(numbers.Between(0, points - 1));
            text += " -1";
        }
        text += "] } } }\n";
    }
    text += "Shape { geometry Sphere { radius 40 } }\n";
    text += "Collision { enabled FALSE children Transform { translation 10 10 10 children Shape { geometry Box "
            "{ size 30 4 4 } } } }\n";
    text += "Shape { geometry TriangleSet { coord Coordinate { point [";
    for (int t = 0; t < 150; ++t)
        text += " 1 1 1, 2 1 1, 1 2 1,";
    // On the middle planes of a scene box symmetric about the origin.
    for (int t = -20; t <= 20; ++t)
        text += ' ' + std::to_string(t) + " 0 -30, " + std::to_string(t) + " 0 30, " + std::to_string(t + 1) + " 0 30,"
            + " 0 " + std::to_string(t) + " -5, 0 " + std::to_string(t) + " 5, 0 " + std::to_string(t + 1) + " 0,";
    text += " -70 -70 -70, 70 -70 70, 0 70 0,";
    text += " 3 3 3, 3 3 3, 4 4 4,";
    text += "] } } }\n";
    return text;
}

inline std::unique_ptr<TZidariSceneCore> GeneratedScene()
{
    auto scene = std::make_unique<TZidariSceneCore>(nullptr);
    scene->LoadRootNode(scene_test::ReadVrml97(GeneratedSceneText()), true);
    return scene;
}

}  // namespace octree_test
