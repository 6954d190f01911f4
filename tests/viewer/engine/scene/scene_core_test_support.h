// Helpers of the scene core tests: classic text read into a root node, a
// scene that counts its notifications, and the warnings given meanwhile.
#pragma once

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/scene/scene_core.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_root_node.h"

#include <memory>
#include <string>
#include <vector>

namespace scene_test {

// A unit square in z = 0 (two triangles): geometry whose box and
// triangle count come from its coordinates.
inline const std::string Quad =
    "IndexedFaceSet { coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } coordIndex [ 0 1 2 3 -1 ] }";

// Classic VRML 97 text; each word QUAD stands for the square.
inline TX3DRootNode* ReadVrml97(std::string body)
{
    for (std::size_t at = body.find("QUAD"); at != std::string::npos; at = body.find("QUAD", at))
        body.replace(at, 4, Quad);
    std::unique_ptr<TPeekCharStream> stream(
        new TBufferedReadStream(MemoryStreamLoadFromString("#VRML V2.0 utf8\n" + body, true), true, 4096));
    return LoadX3DClassicStream(*stream, "");
}

inline std::vector<std::string>& Warnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

// Keeps the warnings given while it lives.
class TWarningCatcher {
public:
    TWarningCatcher()
    {
        Warnings().clear();
        m_previous = SetOnWarning([](int, const std::string& category, const std::string& message) {
            Warnings().push_back(category + ": " + message);
        });
    }
    ~TWarningCatcher() { SetOnWarning(m_previous); }

private:
    TWarningProc m_previous = nullptr;
};

// The log while it lives.
class TLogCapture {
public:
    TLogCapture() { SetLog(true, &m_stream); }
    ~TLogCapture() { SetLog(false); }
    std::string Text() const
    {
        const auto* bytes = reinterpret_cast<const char*>(m_stream.Memory());
        return bytes ? std::string(bytes, static_cast<std::size_t>(m_stream.Size())) : std::string();
    }
    std::size_t Occurrences(const std::string& line) const
    {
        const std::string text = Text();
        std::size_t count = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++count;
        return count;
    }

private:
    mutable TMemoryStream m_stream;
};

class TTestScene : public TZidariSceneCore {
public:
    TTestScene() : TZidariSceneCore(nullptr)
    {
        OnViewpointListChange = [this](TZidariSceneCore*) { ++ViewpointListChanges; };
        ViewpointStack()->OnBoundNodeChanged = [this](IX3DBindableStackOwner*) { ++ViewpointBoundChanges; };
    }
    void Load(const std::string& body) { LoadRootNode(ReadVrml97(body), true); }
    std::int32_t Shapes(bool onlyActive) { return ShapeTree().CountShapes(onlyActive, false, false); }

    int ViewpointListChanges = 0;
    int ViewpointBoundChanges = 0;
};

}  // namespace scene_test
