#include "viewer/engine/x3d/x3d_load_model.h"

#include "viewer/engine/base/download.h"
#include "viewer/engine/base/mime_types.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"
#include "viewer/engine/x3d/loaders/animation_file.h"
#include "viewer/engine/x3d/loaders/collada_model.h"
#include "viewer/engine/x3d/loaders/geo_model.h"
#include "viewer/engine/x3d/loaders/md3_model.h"
#include "viewer/engine/x3d/loaders/scene_3ds.h"
#include "viewer/engine/x3d/loaders/wavefront_obj.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/nodes/x3d_vrml1_nodes.h"
#include "viewer/engine/x3d/reading/x3d_xml_reader.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <vector>
#include <string_view>

namespace {

TX3DRootNode* LoadClassic(const std::string& url, bool gzipped)
{
    return LoadX3DClassicFromUrl(url, false, gzipped);
}
TX3DRootNode* LoadXml(const std::string& url, bool gzipped)
{
    return LoadX3DXmlFromUrl(url, gzipped);
}
// The readers of other formats take no gzip flag.
template <TX3DRootNode* (*Reader)(const std::string&)> TX3DRootNode* LoadOther(const std::string& url, bool)
{
    return Reader(url);
}

// One reader per MIME type, compared exactly in table order.
struct TModelReader {
    std::string_view MimeType;
    TX3DRootNode* (*Load)(const std::string& url, bool gzipped);
};

constexpr TModelReader ModelReaders[] = {
    {"application/x-inventor", &LoadClassic},
    {"model/vrml", &LoadClassic},
    {"model/x3d+vrml", &LoadClassic},
    {"model/x3d+xml", &LoadXml},
    {"application/x-geo", &LoadOther<&LoadGEO>},
    {"image/x-3ds", &LoadOther<&Load3DS>},
    {"application/x-wavefront-obj", &LoadOther<&LoadWavefrontOBJ>},
    {"application/x-md3", &LoadOther<&LoadMD3>},
    {"model/vnd.collada+xml", &LoadOther<&LoadCollada>},
};

// The frames of an animation file, each loaded by its own type; a frame
// that fails frees the frames before it.
void LoadTanimSequence(const std::string& url, TX3DNodeList& modelRoots, TSingleList& times,
                       std::int32_t& scenesPerTime, float& equalityEpsilon, bool& timeLoop, bool& timeBackwards)
{
    std::vector<std::string> modelUrls;
    LoadTanimFile(url, modelUrls, times, scenesPerTime, equalityEpsilon, timeLoop, timeBackwards);
    const std::int32_t first = modelRoots.Count();
    try {
        for (const std::string& modelUrl : modelUrls)
            modelRoots.Add(LoadModelFromUrl(modelUrl, false, false));
    } catch (...) {
        while (modelRoots.Count() > first)
            delete modelRoots.Extract(modelRoots.Count() - 1);
        throw;
    }
}

// The two encodings of VRML and X3D text, told apart by the content where
// it tells: a classic file starts with its "#" header line, an XML file with
// "<"; a gzip file is looked into. The name decides only what the content
// leaves open (and the reader then reports what is wrong).
constexpr std::string_view ClassicMimeType = "model/x3d+vrml";
constexpr std::string_view XmlMimeType = "model/x3d+xml";

bool IsVrmlOrX3D(std::string_view mimeType)
{
    return mimeType == "application/x-inventor" || mimeType == "model/vrml" || mimeType == ClassicMimeType
        || mimeType == XmlMimeType;
}

// The first bytes of the content, decompressed when they are gzip; empty when it cannot be read.
std::string FirstBytes(const std::string& url, bool& gzipped)
{
    constexpr std::size_t Wanted = 64;
    std::array<char, Wanted> bytes{};
    try {
        std::int64_t count = Download(url)->Read(bytes.data(), Wanted);
        gzipped =
            count >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F && static_cast<unsigned char>(bytes[1]) == 0x8B;
        if (gzipped)
            count = Download(url, soGzip)->Read(bytes.data(), Wanted);
        return std::string(bytes.data(), static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    } catch (const std::exception&) {
        return std::string();
    }
}

// The MIME type of the encoding the bytes start with, or empty when they do not tell.
std::string_view EncodingOfContent(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    if (bytes[first] == '#')
        return ClassicMimeType;
    if (bytes[first] == '<')
        return XmlMimeType;
    return {};
}

[[noreturn]] void RaiseUnrecognizedModel(const std::string& mimeType, const std::string& url)
{
    throw Exception(
        Format("Unrecognized file type \"%s\" for 3D model file \"%s\"", {mimeType, URIDisplay(url, false)}));
}

}  // namespace

TX3DRootNode* LoadModelFromUrl(const std::string& url, bool allowStandardInput, bool nilOnUnrecognizedFormat)
{
    if (allowStandardInput && url == "-")
        return LoadX3DClassicFromUrl(url, true, false);

    bool gzipped = false;
    std::string mimeType = URIMimeType(url, gzipped);
    if (IsVrmlOrX3D(mimeType)) {
        bool contentGzipped = false;
        const std::string bytes = FirstBytes(url, contentGzipped);
        const std::string_view encoding = EncodingOfContent(bytes);
        if (!bytes.empty())
            gzipped = contentGzipped;
        // A classic file keeps the name's type, which the classic reader serves alike.
        if (!encoding.empty() && (encoding == XmlMimeType) != (mimeType == XmlMimeType))
            mimeType = encoding;
    }
    for (const TModelReader& reader : ModelReaders)
        if (reader.MimeType == mimeType)
            return reader.Load(url, gzipped);

    if (nilOnUnrecognizedFormat)
        return nullptr;
    RaiseUnrecognizedModel(mimeType, url);
}

std::vector<std::string_view> ModelReaderMimeTypes()
{
    std::vector<std::string_view> result;
    for (const TModelReader& reader : ModelReaders)
        result.push_back(reader.MimeType);
    return result;
}

void LoadModelSequence(const std::string& url, bool allowStandardInput, TX3DNodeList& modelRoots, TSingleList& times,
                       std::int32_t& scenesPerTime, float& equalityEpsilon, bool& timeLoop, bool& timeBackwards)
{
    const std::string mimeType = URIMimeType(url);
    if (mimeType == "application/x-tanim")
        return LoadTanimSequence(url, modelRoots, times, scenesPerTime, equalityEpsilon, timeLoop, timeBackwards);
    if (mimeType == "application/x-md3")
        return LoadMD3Sequence(url, modelRoots, times, scenesPerTime, equalityEpsilon, timeLoop, timeBackwards);

    std::unique_ptr<TX3DRootNode> root(LoadModelFromUrl(url, allowStandardInput, false));
    times.Add(0.0f);
    modelRoots.Add(root.release());
    scenesPerTime = 1;
    equalityEpsilon = 0.0f;
    timeLoop = false;
    timeBackwards = false;
}

TX3DNode* MakeCameraNode(int version, const std::string& baseUrl, const TVector3Single& position,
                         const TVector3Single& direction, const TVector3Single& up, const TVector3Single& gravityUp,
                         TX3DNode*& viewpointNode)
{
    constexpr TVector3Single standardUp{0, 1, 0};
    const TVector3Single axis = VectorProduct(standardUp, gravityUp);

    // The exact test too, so that a zero tolerance still finds gravity along +Y.
    if (IsZeroVector(axis) || VectorsPerfectlyEqual(axis, TVector3Single{0, 0, 0})) {
        // Gravity along the standard up (or straight against it): the camera alone.
        const TVector4Single orientation = OrientationFromDirectionUp(direction, up);
        if (version == 1) {
            auto* viewpoint = new TViewpointNode("", baseUrl);
            viewpoint->FdPosition->SetValue(position);
            viewpoint->FdOrientation->SetValue(orientation);
            viewpointNode = viewpoint;
            return viewpoint;
        }
        if (version == 0) {
            auto* camera = new TPerspectiveCameraNode_1("", baseUrl);
            camera->FdPosition->SetValue(position);
            camera->FdOrientation->SetValue(orientation);
            viewpointNode = camera;
            return camera;
        }
        throw EInternalError("MakeCameraNode Version incorrect");
    }

    // A transformation turns the standard up to gravityUp; inside it the
    // camera looks along the vectors turned back by the same rotation.
    const float angle = AngleRadBetweenVectors(standardUp, gravityUp);
    const TVector4Single rotation{axis[0], axis[1], axis[2], angle};
    const TVector4Single orientation = OrientationFromDirectionUp(RotatePointAroundAxisRad(-angle, direction, axis),
                                                                  RotatePointAroundAxisRad(-angle, up, axis));
    if (version == 1) {
        std::unique_ptr<TTransformNode> transform(new TTransformNode("", baseUrl));
        transform->FdTranslation->SetValue(position);
        transform->FdRotation->SetValue(rotation);
        auto* viewpoint = new TViewpointNode("", baseUrl);
        viewpoint->FdPosition->SetValue({0, 0, 0});
        viewpoint->FdOrientation->SetValue(orientation);
        transform->FdChildren->Add(viewpoint);
        viewpointNode = viewpoint;
        return transform.release();
    }
    if (version == 0) {
        std::unique_ptr<TSeparatorNode_1> separator(new TSeparatorNode_1("", baseUrl));
        auto* transform = new TTransformNode_1("", baseUrl);
        transform->FdTranslation->SetValue(position);
        transform->FdRotation->SetValue(rotation);
        separator->AddVrml1Child(transform);
        auto* camera = new TPerspectiveCameraNode_1("", baseUrl);
        camera->FdPosition->SetValue({0, 0, 0});
        camera->FdOrientation->SetValue(orientation);
        separator->AddVrml1Child(camera);
        viewpointNode = camera;
        return separator.release();
    }
    throw EInternalError("MakeCameraNode Version incorrect");
}

TX3DNode* MakeCameraNode(int version, const std::string& baseUrl, const TVector3Single& position,
                         const TVector3Single& direction, const TVector3Single& up, const TVector3Single& gravityUp)
{
    TX3DNode* viewpointNode = nullptr;
    return MakeCameraNode(version, baseUrl, position, direction, up, gravityUp, viewpointNode);
}

TX3DNode* MakeCameraNodeForBox(int version, const std::string& baseUrl, const TBox3D& box, int directionAxis,
                               int upAxis, bool directionPositive, bool upPositive)
{
    TVector3Single position, direction, up, gravityUp;
    CameraViewForBox(box, directionAxis, upAxis, directionPositive, upPositive, position, direction, up, gravityUp);
    return MakeCameraNode(version, baseUrl, position, direction, up, gravityUp);
}
