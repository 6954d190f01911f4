// Large legal scenes in the classic encoding, without the header line: what
// a furnished house or an engineering model holds, made of many instances or
// uses of few nodes; and large Wavefront OBJ files. Shared by the reading and
// scene tests and the benchmarks.
#pragma once

#include <string>

namespace x3d_large_scenes {

// The colour of the instance of ThousandInstances of this index.
inline std::string InstanceColour(int index)
{
    return std::to_string(index % 10 / 10.0) + " " + std::to_string(index / 10 % 10 / 10.0) + " "
        + std::to_string(index / 100 / 10.0);
}

// Instances of a PROTO "Many" whose body has 121 nodes: a Transform holding
// 24 placed boxes (Transform, Shape, Appearance, Material, Box), each
// instance with a colour of its own (InstanceColour) and a place on a grid.
inline std::string ThousandInstances(int instances = 1000)
{
    std::string text = "PROTO Many [ field SFColor color 1 1 1 field SFVec3f at 0 0 0 ] {\n"
                       "  Transform { translation IS at children [\n";
    for (int i = 0; i < 24; ++i)
        text += "    Transform { translation " + std::to_string(i)
            + " 0 0 children Shape { appearance Appearance { material Material { diffuseColor IS color } } "
              "geometry Box { size 0.5 0.5 0.5 } } }\n";
    text += "  ] }\n}\n";
    for (int i = 0; i < instances; ++i)
        text += "Many { color " + InstanceColour(i) + " at " + std::to_string(i % 40 * 30) + " "
            + std::to_string(i / 40 * 3) + " 0 }\n";
    return text;
}

// P0 a placed box, each further link using the one before, directly or
// inside a Transform of its own; the last one instantiated.
inline std::string PrototypeChain(int links, bool wrapped)
{
    // Appended piece by piece: GCC 12 at -O3 takes a literal put before a temporary
    // string ("P" + std::to_string(k)) for an overflowing copy and warns.
    const auto use = [](int k) { return std::string("P").append(std::to_string(k)).append(" {}"); };
    std::string text = "PROTO P0 [] { Transform { children Shape { geometry Box {} } } }\n";
    for (int k = 1; k < links; ++k) {
        text.append("PROTO P").append(std::to_string(k)).append(" [] { ");
        if (wrapped)
            text.append("Transform { children ").append(use(k - 1)).append(" }");
        else
            text.append(use(k - 1));
        text.append(" }\n");
    }
    return text.append(use(links - 1)).append("\n");
}

// One Box shape and that many USEs of it, all in one place.
inline std::string UsedShapes(int uses = 50000)
{
    std::string text = "DEF B Shape { appearance Appearance { material Material {} } geometry Box {} }\n";
    for (int i = 0; i < uses; ++i)
        text += "USE B\n";
    return text;
}

// That many empty Transforms, named T0, T1, ... when named.
inline std::string Transforms(int count, bool named)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (named)
            text.append("DEF T").append(std::to_string(i)).append(" ");
        text.append("Transform {}\n");
    }
    return text;
}

// One ROUTE from an interpolator (fed by a TimeSensor) to a Transform,
// written that many times.
inline std::string RepeatedRoute(int count)
{
    std::string text = "DEF TS TimeSensor { loop TRUE }\n"
                       "DEF PI PositionInterpolator { key [0 1] keyValue [0 0 0 0 0 0] }\n"
                       "DEF T Transform {}\nROUTE TS.fraction_changed TO PI.set_fraction\n";
    for (int i = 0; i < count; ++i)
        text += "ROUTE PI.value_changed TO T.set_translation\n";
    return text;
}

// That many interpolators, each fed by one looping TimeSensor.
inline std::string RoutedInterpolators(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text.append("DEF P")
            .append(std::to_string(i))
            .append(" PositionInterpolator { key [0 1] keyValue [0 0 0 1 1 1] }\n");
    text += "DEF TS TimeSensor { loop TRUE }\n";
    for (int i = 0; i < count; ++i)
        text.append("ROUTE TS.fraction_changed TO P").append(std::to_string(i)).append(".set_fraction\n");
    return text;
}

// That many interpolators, each fed by a looping TimeSensor of its own and
// routed to a Transform of its own (two ROUTEs each).
inline std::string OwnRoutedInterpolators(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        text.append("DEF S").append(n).append(" TimeSensor { loop TRUE }\n");
        text.append("DEF P").append(n).append(" PositionInterpolator { key [0 1] keyValue [0 0 0 1 1 1] }\n");
        text.append("DEF T").append(n).append(" Transform {}\n");
        text.append("ROUTE S").append(n).append(".fraction_changed TO P").append(n).append(".set_fraction\n");
        text.append("ROUTE P").append(n).append(".value_changed TO T").append(n).append(".set_translation\n");
    }
    return text;
}

// A viewpoint and that many boxes of one size on a cubic grid, one placed
// Transform a line (about 105 bytes a box); each Box written out, or (used)
// the first one named and the others USEs of it.
inline std::string PlacedBoxes(int count, bool used = false)
{
    int side = 1;
    while ((side + 1) * (side + 1) * (side + 1) <= count)
        ++side;
    const std::string s = std::to_string(side);
    std::string text = "Viewpoint { position " + s + " " + s + " " + std::to_string(side * 4) + " }\n";
    for (int i = 0; i < count; ++i) {
        const int x = i % side, y = i / side % side, z = i / (side * side);
        text.append("Transform { translation ")
            .append(std::to_string(2 * x))
            .append(" ")
            .append(std::to_string(2 * y))
            .append(" ")
            .append(std::to_string(-2 * z))
            .append(" children Shape { geometry ")
            .append(!used        ? "Box { size 0.5 0.5 0.5 }"
                        : i == 0 ? "DEF B Box { size 0.5 0.5 0.5 }"
                                 : "USE B")
            .append(" } }\n");
    }
    return text;
}

// A Wavefront OBJ grid of n x n vertices and 2 (n - 1)^2 triangles (n = 140:
// 912 KB, n = 150: 1.06 MB).
inline std::string ObjGrid(int n)
{
    std::string text;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            text += "v " + std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(i * j % 7) + "\n";
    for (int j = 0; j < n - 1; ++j)
        for (int i = 0; i < n - 1; ++i) {
            const std::string a = std::to_string(j * n + i + 1), b = std::to_string(j * n + i + 2),
                              c = std::to_string(j * n + i + n + 1), d = std::to_string(j * n + i + n + 2);
            text += "f " + a + " " + b + " " + d + "\nf " + a + " " + d + " " + c + "\n";
        }
    return text;
}

// Three OBJ vertices and that many copies of their triangle, grouped: under
// a group statement every 500 copies; turned: every second one reversed.
inline std::string ObjCopies(int count, bool grouped, bool turned = false)
{
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int i = 0; i < count; ++i) {
        if (grouped && i % 500 == 0)
            text += "g part" + std::to_string(i / 500) + "\n";
        text += turned && i % 2 == 1 ? "f 1 3 2\n" : "f 1 2 3\n";
    }
    return text;
}

}  // namespace x3d_large_scenes
