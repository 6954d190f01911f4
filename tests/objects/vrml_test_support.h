#pragma once
// Helpers of the VRML writer tests: a scene file kept in memory, the walls of a floor
// as wall-mounted objects see them, and objects made ready for the 3D scene.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "objects/part.h"
#include "objects/vrml_writer.h"
#include "objects/wall_snapping.h"

namespace mirvale_test {

// A stream whose bytes the test reads back.
class MemoryStream {
public:
    MemoryStream() { m_file = open_memstream(&m_buffer, &m_size); }
    ~MemoryStream()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
        std::free(m_buffer);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* File() const { return m_file; }
    std::string Text()
    {
        std::fflush(m_file);
        return std::string(m_buffer, m_size);
    }

private:
    char* m_buffer = nullptr;
    size_t m_size = 0;
    std::FILE* m_file = nullptr;
};

class FakeSnapWalls : public IPlSnapWalls {
public:
    int32_t FindSnapWall(const CPlDPoint&, double, const CPlDPoint&, double*) const override { return -1; }
    bool GetSnapWall(int32_t index, SPlSnapWall& wall) const override
    {
        if (index < 0 || index >= static_cast<int32_t>(walls.size()))
            return false;
        wall = walls[index];
        return true;
    }
    CPlDPoint ProjectOnLine(const CPlDPoint& a, const CPlDPoint&, const CPlDPoint&, double*, double*) const override
    {
        return a;
    }
    // A wall at the angle with the thickness; returns its index.
    int32_t Add(double angle, double thickness)
    {
        SPlSnapWall wall;
        wall.angle = angle;
        wall.thickness = thickness;
        walls.push_back(wall);
        return static_cast<int32_t>(walls.size()) - 1;
    }
    std::vector<SPlSnapWall> walls;
};

// The wall link of an object on that side of that wall.
inline int32_t WallLinkOf(int32_t wall, int side)
{
    return static_cast<int32_t>((static_cast<uint32_t>(side) << 16) | static_cast<uint32_t>(wall));
}

// A present object of the type with a plain red fill, no emission, at (x, y) with the
// size; the other fields at their defaults.
inline CPlPart ScenePart(EPlPartType type, double x, double y, double width, double depth, double height)
{
    CPlPart part;
    part.Present = true;
    part.Type = type;
    part.PosX = x;
    part.PosY = y;
    part.PosZ = 0;
    part.Width = width;
    part.Height = depth;
    part.ZHeight = height;
    part.Rotation = 0;
    part.Rotation3D = 0;
    part.AppearFill.Reset();
    part.AppearFill.color = 0x0000FF;
    part.AppearFill.transparency = 0;
    part.EmissiveColor = 0;
    part.FileLink.Clear();
    part.SoundClip.Clear();
    part.WrlProto.Clear();
    part.WrlPrototype.Clear();
    return part;
}

inline size_t CountOf(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

}  // namespace mirvale_test
