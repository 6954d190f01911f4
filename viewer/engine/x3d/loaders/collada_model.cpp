#include "viewer/engine/x3d/loaders/collada_model.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/urls.h"
#include "viewer/engine/base/xml_utils.h"
#include "viewer/engine/x3d/loaders/loader_helpers.h"
#include "viewer/engine/x3d/nodes/x3d_extension_scene_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_grouping_nodes.h"
#include "viewer/engine/x3d/reading/x3d_interfaces.h"
#include "viewer/engine/x3d/nodes/x3d_lighting_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_navigation_nodes.h"
#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/nodes/x3d_rendering_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"
#include "viewer/engine/x3d/nodes/x3d_texturing_nodes.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The reference is "#" and the id: a link to an element of the same document.
bool RefersTo(const std::string& reference, const std::string& id)
{
    return !reference.empty() && reference[0] == '#' && reference.compare(1, std::string::npos, id) == 0;
}

using pugi::xml_node;

const TSetOfChars NumberSeparators = TSetOfChars::FromString("\t\n\r ");

void Warn(int kind, const std::string& message)
{
    OnWarning(kind, "Collada", message);
}

float DegToRad(float degrees)
{
    return float(degrees * std::numbers::pi / 180);
}

xml_node Child(const xml_node& element, std::string_view name)
{
    return DOMGetChildElement(element, name, false);
}

std::string Attribute(const xml_node& element, std::string_view name)
{
    std::string value;
    DOMGetAttribute(element, name, value);
    return value;
}

std::string Id(const xml_node& element)
{
    return Attribute(element, "id");
}

// The name a "#name" reference attribute names; false when it is missing or has no "#".
bool ReferenceName(const xml_node& element, std::string_view attribute, std::string& name)
{
    std::string value;
    if (!DOMGetAttribute(element, attribute, value) || value.empty() || value[0] != '#')
        return false;
    name = value.substr(1);
    return true;
}

std::string WithoutHash(const std::string& text)
{
    return !text.empty() && text[0] == '#' ? text.substr(1) : text;
}

bool Named(const xml_node& element, std::string_view name)
{
    return std::string_view(element.name()) == name;
}

// The number of the float child, when it has one that converts.
bool FloatChild(const xml_node& element, std::string_view name, float& value)
{
    const xml_node child = Child(element, name);
    if (!child)
        return false;
    long double number = 0;
    try {
        if (!TryStrToFloat(TrimControl(DOMGetTextData(child)), number))
            return false;
    } catch (const Exception&) {
        return false;
    }
    value = float(number);
    return true;
}

void MissingUrlWarning(const xml_node& element)
{
    Warn(wtMajor,
         Format("Element <%s> missing url attribute (that has to start with #)", {std::string(element.name())}));
}

// 16 numbers row by row into a column-major matrix; a short text leaves
// identity entries, with a warning for each row not complete.
TMatrix4Single ReadMatrix(const xml_node& element)
{
    TMatrix4Single matrix = IdentityMatrix4Single;
    const std::string text = DOMGetTextData(element);
    int seek = 1;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            const std::string token = NextToken(text, seek, NumberSeparators);
            if (token.empty()) {
                Warn(wtMinor, "Matrix (<matrix> or <bind_shape_matrix> element) has not enough items");
                break;
            }
            matrix[column][row] = float(StrToFloat(token));
        }
    return matrix;
}

TMatrix4Single ReadLookAt(const xml_node& element)
{
    const std::string text = DOMGetTextData(element);
    int seek = 1;
    float numbers[9];
    for (float& number : numbers) {
        const std::string token = NextToken(text, seek, NumberSeparators);
        if (token.empty()) {
            Warn(wtMinor, "Unexpected end of data of <lookat>");
            return IdentityMatrix4Single;
        }
        number = float(StrToFloat(token));
    }
    return LookAtMatrix({numbers[0], numbers[1], numbers[2]}, {numbers[3], numbers[4], numbers[5]},
                        {numbers[6], numbers[7], numbers[8]});
}

// ---------------------------------------------------------------------------
// Reader state

struct TColladaEffect {
    TAppearanceNode* Appearance = nullptr;
};

struct TColladaPrimitive {
    std::string Material;
    TX3DNode* X3DGeometry = nullptr;
};

struct TColladaGeometry {
    std::string Name;
    std::vector<std::unique_ptr<TColladaPrimitive>> Primitives;
};

struct TColladaController {
    std::string Name;
    std::string Source;
    TMatrix4Single BindShapeMatrix = IdentityMatrix4Single;
    bool BindShapeMatrixIdentity = true;
};

struct TColladaSource {
    std::string Name;
    std::vector<long double> Floats;
    std::vector<std::string> Params;
    std::int64_t Count = 0, Stride = 0, Offset = 0;

    bool AssignToVectorXYZ(TVector3SingleList& list);
    bool AssignToVectorST(TVector2SingleList& list);

private:
    // The positions of the components; false after a warning when a name is
    // missing or the accessor needed a repair.
    bool Positions(const std::vector<std::int64_t>& wanted, std::vector<std::int64_t>& positions);
    long double FloatAt(std::int64_t index) const
    {
        return index >= 0 && index < std::int64_t(Floats.size()) ? Floats[std::size_t(index)] : 0;
    }
};

// Integers of one text, one at a time.
class TIntegersParser {
public:
    explicit TIntegersParser(std::string text) : m_text(std::move(text)) { }
    bool GetNext()
    {
        if (m_ended)
            return false;
        const std::string token = NextToken(m_text, m_seekPos, NumberSeparators);
        if (token.empty()) {
            m_ended = true;
            return false;
        }
        try {
            Current = StrToInt(token);
        } catch (const EConvertError& e) {
            Warn(wtMajor, "Invalid integer: " + e.Message());
            m_ended = true;
            return false;
        }
        return true;
    }
    std::int32_t Current = 0;

private:
    std::string m_text;
    int m_seekPos = 1;
    bool m_ended = false;
};

struct TVertexTriple {
    std::int32_t Vertex = -1, TexCoord = -1, Normal = -1;
};

// The index lists of one primitive element.
class TColladaIndexes {
public:
    TColladaIndexes(TX3DNode* geometry, std::int32_t inputsCount, std::int32_t vertexOffset,
                    std::int32_t texCoordOffset, std::int32_t normalOffset)
        : m_faceSet(dynamic_cast<TIndexedFaceSetNode*>(geometry)),
          m_lineSet(dynamic_cast<TIndexedLineSetNode*>(geometry)), m_inputsCount(inputsCount),
          m_vertexOffset(vertexOffset), m_texCoordOffset(texCoordOffset), m_normalOffset(normalOffset)
    {
    }

    void BeginElement(const xml_node& element)
    {
        m_integers = std::make_unique<TIntegersParser>(DOMGetTextData(element));
    }

    bool ReadVertex(TVertexTriple& triple)
    {
        triple = TVertexTriple();
        // Without inputs a vertex would take no index and the reading would never end.
        if (!m_integers || m_inputsCount <= 0)
            return false;
        for (std::int32_t i = 0; i < m_inputsCount; ++i) {
            if (!m_integers->GetNext()) {
                if (i != 0)
                    Warn(wtMajor, "Indexes in <p> suddenly end, in the middle of a vertex");
                return false;
            }
            if (i == m_vertexOffset)
                triple.Vertex = m_integers->Current;
            else if (i == m_texCoordOffset)
                triple.TexCoord = m_integers->Current;
            else if (i == m_normalOffset)
                triple.Normal = m_integers->Current;
        }
        return true;
    }

    void AddVertex(const TVertexTriple& triple)
    {
        if (m_faceSet) {
            m_faceSet->FdCoordIndex->Items().Add(triple.Vertex);
            if (m_texCoordOffset != -1)
                m_faceSet->FdTexCoordIndex->Items().Add(triple.TexCoord);
            if (m_normalOffset != -1)
                m_faceSet->FdNormalIndex->Items().Add(triple.Normal);
        } else if (m_lineSet) {
            m_lineSet->FdCoordIndex->Items().Add(triple.Vertex);
        }
    }

    void PolygonEnd() { AddVertex(TVertexTriple()); }

    bool ReadAddVertex()
    {
        TVertexTriple triple;
        if (!ReadVertex(triple))
            return false;
        AddVertex(triple);
        return true;
    }

private:
    TIndexedFaceSetNode* m_faceSet;
    TIndexedLineSetNode* m_lineSet;
    std::int32_t m_inputsCount, m_vertexOffset, m_texCoordOffset, m_normalOffset;
    std::unique_ptr<TIntegersParser> m_integers;
};

bool TColladaSource::Positions(const std::vector<std::int64_t>& wanted, std::vector<std::int64_t>& positions)
{
    positions = wanted;
    const std::int64_t floats = std::int64_t(Floats.size());
    const std::int64_t maxPosition = *std::max_element(positions.begin(), positions.end());
    const std::int64_t minCount = (Count - 1) * Stride + Offset + maxPosition + 1;
    // A stride below 1 would repeat the same floats for any count.
    if (Count > 0 && (minCount > floats || (Stride < 1 && Count > floats))) {
        Warn(wtMinor,
             Format("<accessor> count requires at least %d float values in <float_array>, but only %d are avilable",
                    {minCount, floats}));
        Stride = std::max<std::int64_t>(Stride, 1);
        for (std::size_t i = 0; i < positions.size(); ++i)
            positions[i] = std::int64_t(i);
        Count = std::max<std::int64_t>(0, (floats - Offset) / Stride);
        return false;
    }
    return true;
}

std::int64_t ParamPosition(const std::vector<std::string>& params, std::string_view name)
{
    const auto it = std::find(params.begin(), params.end(), name);
    return it == params.end() ? -1 : std::int64_t(it - params.begin());
}

bool TColladaSource::AssignToVectorXYZ(TVector3SingleList& list)
{
    std::vector<std::int64_t> wanted;
    bool ok = true;
    for (const char* name : {"X", "Y", "Z"}) {
        const std::int64_t position = ParamPosition(Params, name);
        if (position < 0) {
            Warn(wtMajor, Format("Missing \"%s\" parameter (for 3D vector) in this <source>", {std::string(name)}));
            ok = false;
        }
        wanted.push_back(position);
    }
    std::vector<std::int64_t> positions;
    if (ok)
        ok = Positions(wanted, positions);
    else
        positions = {0, 1, 2};  // values not defined: zeros from outside the list
    const std::int64_t count = std::clamp<std::int64_t>(Count, 0, TVector3SingleList::MaxCount);
    list.SetCount(std::int32_t(std::min<std::int64_t>(count, std::int64_t(Floats.size()) + 1)));
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const std::int64_t base = Offset + i * Stride;
        list.Put(i,
                 {float(ok || wanted[0] >= 0 ? FloatAt(base + positions[0]) : 0),
                  float(ok || wanted[1] >= 0 ? FloatAt(base + positions[1]) : 0),
                  float(ok || wanted[2] >= 0 ? FloatAt(base + positions[2]) : 0)});
    }
    return ok;
}

bool TColladaSource::AssignToVectorST(TVector2SingleList& list)
{
    std::int64_t first = ParamPosition(Params, "S");
    if (first < 0)
        first = ParamPosition(Params, "U");
    std::int64_t second = ParamPosition(Params, "T");
    if (second < 0)
        second = ParamPosition(Params, "V");
    bool ok = true;
    if (first < 0) {
        Warn(wtMajor, "Missing \"S\" or \"U\" parameter (1st component of 2D tex coord) in this <source>");
        ok = false;
    }
    if (second < 0) {
        Warn(wtMajor, "Missing \"T\" or \"V\" parameter (2nd component of 2D tex coord) in this <source>");
        ok = false;
    }
    std::vector<std::int64_t> positions;
    if (ok)
        ok = Positions({first, second}, positions);
    else
        positions = {0, 1};
    const std::int64_t count = std::clamp<std::int64_t>(Count, 0, TVector2SingleList::MaxCount);
    list.SetCount(std::int32_t(std::min<std::int64_t>(count, std::int64_t(Floats.size()) + 1)));
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const std::int64_t base = Offset + i * Stride;
        list.Put(i, {float(FloatAt(base + positions[0])), float(FloatAt(base + positions[1]))});
    }
    return ok;
}

// What one geometry's mesh shares among its primitives while it is read.
struct TMeshState {
    std::vector<std::unique_ptr<TColladaSource>> Sources;
    TCoordinateNode* Coord = nullptr;
    bool CoordsOk = false;
    TTextureCoordinateNode* TexCoord = nullptr;
    TNormalNode* Normal = nullptr;
    bool DoubleSided = false;

    ~TMeshState()
    {
        for (TX3DNode* node :
             {static_cast<TX3DNode*>(Coord), static_cast<TX3DNode*>(TexCoord), static_cast<TX3DNode*>(Normal)})
            if (node)
                TX3DNode::FreeWhenUnreferenced(node);
    }
    TColladaSource* FindSource(const std::string& name) const
    {
        for (const auto& source : Sources)
            if (source->Name == name)
                return source.get();
        return nullptr;
    }
};

// ---------------------------------------------------------------------------

class TColladaReader {
public:
    TColladaReader(const xml_node& root, const std::string& url);
    ~TColladaReader();
    TX3DRootNode* Read();

private:
    // Documents
    void ReadVisualSceneLibrary(const xml_node& library);
    void ReadScene(const xml_node& scene);
    void ReadNodes(const xml_node& element, TAbstractX3DGroupingNode* parent);
    void ReadNode(const xml_node& element, TAbstractX3DGroupingNode* parent);
    void ReadGeometryInstance(const xml_node& instance, TAbstractX3DGroupingNode* parent);
    void ReadListInstance(const xml_node& instance, const TX3DNodeList& list, TAbstractX3DGroupingNode* parent);
    void AddGeometryShapes(const TColladaGeometry& geometry, const xml_node& instance,
                           TAbstractX3DGroupingNode* parent);
    // Effects, materials, images
    void ReadImageLibrary(const xml_node& library);
    void ReadEffectLibrary(const xml_node& library);
    void ReadEffect(const xml_node& element);
    void ReadTechnique(const xml_node& technique, TColladaEffect& effect,
                       std::vector<std::pair<std::string, TX3DNode*>>& samplers);
    void ReadMaterialLibrary(const xml_node& library);
    void ReadMaterial13(const xml_node& material);
    TAppearanceNode* PrimitiveAppearance(std::string material, const xml_node& instance);
    // Geometry
    void ReadGeometryLibrary(const xml_node& library);
    void ReadGeometry(const xml_node& element);
    void ReadSource(const xml_node& element, TMeshState& mesh);
    void ReadVertices(const xml_node& element, TMeshState& mesh);
    void ReadPrimitive(const xml_node& element, TColladaGeometry& geometry, TMeshState& mesh);
    // Controllers, cameras, lights
    void ReadControllerLibrary(const xml_node& library);
    void ReadControllerInstance(const xml_node& instance, TAbstractX3DGroupingNode* parent);
    void ReadCameraLibrary(const xml_node& library);
    void ReadNavigationInfo(const xml_node& element, const std::string& id, TGroupNode* group);
    void ReadLightLibrary(const xml_node& library);

    xml_node m_root;
    std::string m_url;
    std::string m_baseUrl;
    bool m_version14 = false;
    std::string m_versionText;
    std::vector<std::unique_ptr<TColladaEffect>> m_effects;
    std::vector<std::pair<std::string, TColladaEffect*>> m_materials;
    std::vector<std::unique_ptr<TColladaGeometry>> m_geometries;
    std::vector<std::unique_ptr<TColladaController>> m_controllers;
    TX3DNodeList* m_visualScenes = new TX3DNodeList(false);
    TX3DNodeList* m_images = new TX3DNodeList(false);
    TX3DNodeList* m_cameras = new TX3DNodeList(false);
    TX3DNodeList* m_lights = new TX3DNodeList(false);
    std::unique_ptr<TX3DRootNode> m_result;
};

bool HasUriScheme(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()
           && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    return i > 0 && i < text.size() && text[i] == ':';
}

TColladaReader::TColladaReader(const xml_node& root, const std::string& url) : m_root(root), m_url(url) { }

TColladaReader::~TColladaReader()
{
    // The state goes first: the nodes it names that the result holds stay alive.
    // The lists of library nodes go before the appearances and geometries that
    // may hold their nodes: freeing those frees what only they held, which a
    // list must no longer name then.
    TX3DNodeList::FreeUnusedAndNil(m_images);
    TX3DNodeList::FreeUnusedAndNil(m_cameras);
    TX3DNodeList::FreeUnusedAndNil(m_lights);
    TX3DNodeList::FreeUnusedAndNil(m_visualScenes);
    m_materials.clear();
    for (const auto& effect : m_effects)
        TX3DNode::FreeWhenUnreferenced(effect->Appearance);
    for (const auto& geometry : m_geometries)
        for (const auto& primitive : geometry->Primitives)
            TX3DNode::FreeWhenUnreferenced(primitive->X3DGeometry);
    m_controllers.clear();
}

TX3DRootNode* TColladaReader::Read()
{
    Check(Named(m_root, "COLLADA"), "Root node of Collada file must be <COLLADA>");
    if (!DOMGetAttribute(m_root, "version", m_versionText)) {
        Warn(wtMinor, "<COLLADA> element misses \"version\" attribute");
        m_version14 = false;
    } else {
        m_version14 = IsPrefix("1.4.", m_versionText, true) || IsPrefix("1.5.", m_versionText, true);
    }
    std::string base;
    m_baseUrl = DOMGetAttribute(m_root, "base", base) && HasUriScheme(base) ? base : AbsoluteURI(m_url);

    m_result = std::make_unique<TX3DRootNode>("", m_baseUrl);
    m_result->VersionForced = true;
    m_result->ForcedVersion = {3, 2};

    if (const xml_node images = Child(m_root, "library_images"))
        ReadImageLibrary(images);
    if (const xml_node effects = Child(m_root, "library_effects"))
        ReadEffectLibrary(effects);

    for (const xml_node& child : m_root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (Named(child, "library")) {
            const std::string type = Attribute(child, "type");
            if (type == "MATERIAL")
                ReadMaterialLibrary(child);
            else if (type == "GEOMETRY")
                ReadGeometryLibrary(child);
        } else if (Named(child, "library_materials")) {
            ReadMaterialLibrary(child);
        } else if (Named(child, "library_geometries")) {
            ReadGeometryLibrary(child);
        } else if (Named(child, "library_cameras")) {
            ReadCameraLibrary(child);
        } else if (Named(child, "library_lights")) {
            ReadLightLibrary(child);
        } else if (Named(child, "library_controllers")) {
            ReadControllerLibrary(child);
        }
    }
    for (const xml_node& child : m_root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (Named(child, "library_visual_scenes"))
            ReadVisualSceneLibrary(child);
        else if (Named(child, "scene"))
            ReadScene(child);
    }

    m_result->MetaValues.PutPreserve("source", ExtractURIName(m_url));
    m_result->MetaValues.Add("source-collada-version", m_versionText);
    return m_result.release();
}

// ---------------------------------------------------------------------------
// Scenes and nodes

void TColladaReader::ReadVisualSceneLibrary(const xml_node& library)
{
    auto* switchNode = new TSwitchNode(Id(library), m_baseUrl);
    m_result->FdChildren->Add(switchNode);
    TXMLElementFilteringIterator scenes(library, "visual_scene");
    while (scenes.GetNext()) {
        auto* group = new TGroupNode(Id(scenes.Current()), m_baseUrl);
        m_visualScenes->Add(group);
        switchNode->FdChildren->Add(group);
        ReadNodes(scenes.Current(), group);
    }
}

void TColladaReader::ReadScene(const xml_node& scene)
{
    if (!m_version14) {
        auto* group = new TGroupNode(Id(scene), m_baseUrl);
        m_result->FdChildren->Add(group);
        ReadNodes(scene, group);
        return;
    }
    const xml_node instance = Child(scene, "instance_visual_scene");
    std::string name;
    if (!instance || !ReferenceName(instance, "url", name))
        return;
    if (TX3DNode* group = m_visualScenes->FindName(name))
        m_result->FdChildren->Add(group);
    else
        Warn(wtMinor, "<instance_visual_scene> instantiates non-existing <visual_scene> element \"" + name + "\"");
}

void TColladaReader::ReadNodes(const xml_node& element, TAbstractX3DGroupingNode* parent)
{
    TXMLElementFilteringIterator nodes(element, "node");
    while (nodes.GetNext())
        ReadNode(nodes.Current(), parent);
}

void TColladaReader::ReadNode(const xml_node& element, TAbstractX3DGroupingNode* parent)
{
    const TX3DNodeNestingLevel level([](const std::string& message) { throw EX3DXmlError(message); });
    TAbstractX3DGroupingNode* current = new TTransformNode(Id(element), m_baseUrl);
    parent->FdChildren->Add(current);

    auto nest = [&](TAbstractX3DGroupingNode* node) {
        current->FdChildren->Add(node);
        current = node;
    };
    TXMLElementIterator transformations(element);
    while (transformations.GetNext()) {
        const xml_node& child = transformations.Current();
        if (Named(child, "matrix")) {
            auto* matrixTransform = new TMatrixTransformNode("", m_baseUrl);
            nest(matrixTransform);
            matrixTransform->FdMatrix->SetValue(ReadMatrix(child));
        } else if (Named(child, "rotate")) {
            const TVector4Single rotation = Vector4SingleFromStr(DOMGetTextData(child));
            if (rotation[3] == 0)
                continue;
            auto* transform = new TTransformNode("", m_baseUrl);
            nest(transform);
            transform->FdRotation->SetValueDeg(rotation);
        } else if (Named(child, "scale")) {
            const TVector3Single scale = Vector3SingleFromStr(DOMGetTextData(child));
            if (scale[0] == 1 && scale[1] == 1 && scale[2] == 1)
                continue;
            auto* transform = new TTransformNode("", m_baseUrl);
            nest(transform);
            transform->FdScale->SetValue(scale);
        } else if (Named(child, "translate")) {
            const TVector3Single translation = Vector3SingleFromStr(DOMGetTextData(child));
            if (translation[0] == 0 && translation[1] == 0 && translation[2] == 0)
                continue;
            auto* transform = new TTransformNode("", m_baseUrl);
            nest(transform);
            transform->FdTranslation->SetValue(translation);
        } else if (Named(child, "lookat")) {
            auto* matrixTransform = new TMatrixTransformNode("", m_baseUrl);
            nest(matrixTransform);
            matrixTransform->FdMatrix->SetValue(ReadLookAt(child));
        }
    }

    TXMLElementIterator instances(element);
    while (instances.GetNext()) {
        const xml_node& child = instances.Current();
        if (Named(child, "instance") || Named(child, "instance_geometry"))
            ReadGeometryInstance(child, current);
        else if (Named(child, "instance_controller"))
            ReadControllerInstance(child, current);
        else if (Named(child, "instance_camera"))
            ReadListInstance(child, *m_cameras, current);
        else if (Named(child, "instance_light"))
            ReadListInstance(child, *m_lights, current);
        else if (Named(child, "node"))
            ReadNode(child, current);
    }
}

void TColladaReader::ReadListInstance(const xml_node& instance, const TX3DNodeList& list,
                                      TAbstractX3DGroupingNode* parent)
{
    std::string name;
    if (!ReferenceName(instance, "url", name))
        return MissingUrlWarning(instance);
    if (TX3DNode* node = list.FindName(name))
        parent->FdChildren->Add(node);
    else
        Warn(wtMinor, "<node> instantiates non-existing element \"" + name + "\"");
}

void TColladaReader::ReadGeometryInstance(const xml_node& instance, TAbstractX3DGroupingNode* parent)
{
    std::string name;
    if (!ReferenceName(instance, "url", name))
        return MissingUrlWarning(instance);
    for (const auto& geometry : m_geometries)
        if (geometry->Name == name)
            return AddGeometryShapes(*geometry, instance, parent);
    Warn(wtMinor, "<node> instantiates non-existing <geometry> element \"" + name + "\"");
}

void TColladaReader::AddGeometryShapes(const TColladaGeometry& geometry, const xml_node& instance,
                                       TAbstractX3DGroupingNode* parent)
{
    for (const auto& primitive : geometry.Primitives) {
        auto* shape = new TShapeNode("", m_baseUrl);
        parent->FdChildren->Add(shape);
        shape->FdGeometry->SetValue(primitive->X3DGeometry);
        shape->FdAppearance->SetValue(PrimitiveAppearance(primitive->Material, instance));
    }
}

// ---------------------------------------------------------------------------
// Images, effects, materials

void TColladaReader::ReadImageLibrary(const xml_node& library)
{
    TXMLElementFilteringIterator images(library, "image");
    while (images.GetNext()) {
        std::string id;
        if (!DOMGetAttribute(images.Current(), "id", id))
            continue;
        auto* texture = new TImageTextureNode(id, m_baseUrl);
        m_images->Add(texture);
        if (const xml_node initFrom = Child(images.Current(), "init_from")) {
            const std::string url = DOMGetTextData(initFrom);
            if (!url.empty())
                texture->FdUrl->Items().Add(url);
        }
    }
}

void TColladaReader::ReadEffectLibrary(const xml_node& library)
{
    TXMLElementFilteringIterator effects(library, "effect");
    while (effects.GetNext())
        ReadEffect(effects.Current());
}

void TColladaReader::ReadEffect(const xml_node& element)
{
    auto effect = std::make_unique<TColladaEffect>();
    effect->Appearance = new TAppearanceNode(Id(element), m_baseUrl);
    effect->Appearance->FdMaterial->SetValue(new TMaterialNode("", m_baseUrl));
    TColladaEffect& current = *effect;
    m_effects.push_back(std::move(effect));

    const xml_node profile = Child(element, "profile_COMMON");
    if (!profile)
        return;
    std::vector<std::pair<std::string, TX3DNode*>> surfaces, samplers;
    auto find = [](const std::vector<std::pair<std::string, TX3DNode*>>& map, const std::string& key) -> TX3DNode* {
        for (const auto& [name, node] : map)
            if (name == key)
                return node;
        return nullptr;
    };
    TXMLElementIterator children(profile);
    while (children.GetNext()) {
        const xml_node& child = children.Current();
        if (Named(child, "technique")) {
            ReadTechnique(child, current, samplers);
            continue;
        }
        std::string sid;
        if (!Named(child, "newparam") || !DOMGetAttribute(child, "sid", sid))
            continue;
        if (const xml_node surface = Child(child, "surface")) {
            const xml_node initFrom = Child(surface, "init_from");
            const std::string image = initFrom ? DOMGetTextData(initFrom) : std::string();
            if (TX3DNode* texture = m_images->FindName(image))
                surfaces.emplace_back(sid, texture);
            else
                Warn(wtMajor, "<surface> refers to missing image name \"" + image + "\"");
        } else if (const xml_node sampler = Child(child, "sampler2D")) {
            const xml_node source = Child(sampler, "source");
            const std::string surfaceName = source ? DOMGetTextData(source) : std::string();
            if (TX3DNode* texture = find(surfaces, surfaceName))
                samplers.emplace_back(sid, texture);
            else
                Warn(wtMajor, "<sampler2D> refers to missing surface name \"" + surfaceName + "\"");
        }
    }
}

void TColladaReader::ReadTechnique(const xml_node& technique, TColladaEffect& effect,
                                   std::vector<std::pair<std::string, TX3DNode*>>& samplers)
{
    xml_node shading = Child(technique, "phong");
    if (!shading)
        shading = Child(technique, "blinn");
    if (!shading)
        shading = Child(technique, "lambert");
    if (!shading)
        return;

    auto* material = static_cast<TMaterialNode*>(effect.Appearance->FdMaterial->Value());
    auto readColor = [](const xml_node& element, std::string* textureName) {
        TVector3Single color{1, 1, 1};
        if (const xml_node colorElement = Child(element, "color")) {
            const TVector4Single rgba = Vector4SingleFromStr(DOMGetTextData(colorElement));
            color = {rgba[0], rgba[1], rgba[2]};
        } else if (const xml_node texture = Child(element, "texture")) {
            if (textureName)
                *textureName = Attribute(texture, "texture");
        }
        return color;
    };
    auto readFloat = [](const xml_node& element) {
        const xml_node value = Child(element, "float");
        return value ? float(StrToFloat(DOMGetTextData(value))) : 1.0f;
    };
    auto average = [](const TVector3Single& c) { return (c[0] + c[1] + c[2]) / 3; };

    float transparencyFactor = 1;
    bool hasTransparency = false;
    TXMLElementIterator children(shading);
    while (children.GetNext()) {
        const xml_node& child = children.Current();
        const std::string_view name = child.name();
        if (name == "emission") {
            material->FdEmissiveColor->SetValue(readColor(child, nullptr));
        } else if (name == "ambient") {
            material->FdAmbientIntensity->SetValue(average(readColor(child, nullptr)));
        } else if (name == "diffuse") {
            std::string textureName;
            material->FdDiffuseColor->SetValue(readColor(child, &textureName));
            if (textureName.empty())
                continue;
            TX3DNode* texture = nullptr;
            for (const auto& [sid, node] : samplers)
                if (sid == textureName && !texture)
                    texture = node;
            if (!texture) {
                texture = m_images->FindName(textureName);
                if (texture)
                    Warn(wtMajor,
                         "<diffuse> texture refers to missing sampler2D name \"" + textureName
                             + "\". Found <image> with the same id, will use it");
                else
                    Warn(wtMajor, "<diffuse> texture refers to missing sampler2D name \"" + textureName + "\"");
            }
            if (texture)
                effect.Appearance->FdTexture->SetValue(texture);
        } else if (name == "specular") {
            material->FdSpecularColor->SetValue(readColor(child, nullptr));
        } else if (name == "shininess") {
            material->FdShininess->SetValue(readFloat(child) / 128);
        } else if (name == "reflective") {
            readColor(child, nullptr);
        } else if (name == "reflectivity" || name == "index_of_refraction") {
            readFloat(child);
        } else if (name == "transparent") {
            transparencyFactor *= average(readColor(child, nullptr));
            hasTransparency = true;
        } else if (name == "transparency") {
            transparencyFactor *= readFloat(child);
            hasTransparency = true;
        }
    }
    if (hasTransparency)
        material->FdTransparency->SetValue(transparencyFactor);
}

void TColladaReader::ReadMaterialLibrary(const xml_node& library)
{
    TXMLElementFilteringIterator materials(library, "material");
    while (materials.GetNext()) {
        const xml_node& element = materials.Current();
        if (!m_version14) {
            ReadMaterial13(element);
            continue;
        }
        const std::string id = Id(element);
        if (id.empty())
            continue;
        const xml_node instance = Child(element, "instance_effect");
        std::string effectName;
        if (!instance || !ReferenceName(instance, "url", effectName))
            continue;
        TColladaEffect* found = nullptr;
        for (const auto& effect : m_effects)
            if (effect->Appearance->NodeName == effectName) {
                found = effect.get();
                break;
            }
        if (found)
            m_materials.emplace_back(id, found);
        else
            Warn(wtMinor, "Material \"" + id + "\" references non-existing effect \"" + effectName + "\"");
    }
}

void TColladaReader::ReadMaterial13(const xml_node& element)
{
    const std::string id = Id(element);
    auto effect = std::make_unique<TColladaEffect>();
    effect->Appearance = new TAppearanceNode(id, m_baseUrl);
    auto* material = new TMaterialNode("", m_baseUrl);
    effect->Appearance->FdMaterial->SetValue(material);
    m_materials.emplace_back(id, effect.get());
    m_effects.push_back(std::move(effect));

    xml_node program = Child(element, "shader");
    for (const char* name : {"technique", "pass", "program"})
        if (program)
            program = Child(program, name);
    if (!program)
        return;

    auto typed = [](const xml_node& param, const char* type) {
        std::string actual;
        if (!DOMGetAttribute(param, "type", actual)) {
            Warn(wtMinor, "<param> has no type attribute");
            return false;
        }
        if (actual != type) {
            Warn(wtMinor, std::string("Expected <param> with type \"") + type + "\"");
            return false;
        }
        return true;
    };
    auto float3 = [&](const xml_node& param) {
        return typed(param, "float3") ? Vector3SingleFromStr(DOMGetTextData(param)) : TVector3Single{0, 0, 0};
    };
    auto float1 = [&](const xml_node& param) {
        return typed(param, "float") ? float(StrToFloat(DOMGetTextData(param))) : 0.0f;
    };
    TXMLElementFilteringIterator params(program, "param");
    while (params.GetNext()) {
        const xml_node& param = params.Current();
        std::string name;
        if (!DOMGetAttribute(param, "name", name))
            continue;
        if (name == "EMISSION")
            material->FdEmissiveColor->SetValue(float3(param));
        else if (name == "AMBIENT") {
            const TVector3Single c = float3(param);
            material->FdAmbientIntensity->SetValue((c[0] + c[1] + c[2]) / 3);
        } else if (name == "DIFFUSE")
            material->FdDiffuseColor->SetValue(float3(param));
        else if (name == "SPECULAR")
            material->FdSpecularColor->SetValue(float3(param));
        else if (name == "SHININESS")
            material->FdShininess->SetValue(float1(param) / 128);
        else if (name == "REFLECTIVE")
            float3(param);
        else if (name == "REFLECTIVITY")
            float1(param);
        else if (name == "TRANSPARENCY")
            material->FdTransparency->SetValue(float1(param));
    }
}

TAppearanceNode* TColladaReader::PrimitiveAppearance(std::string material, const xml_node& instance)
{
    if (material.empty())
        return nullptr;
    if (const xml_node bind = Child(instance, "bind_material"))
        if (const xml_node common = Child(bind, "technique_common")) {
            TXMLElementFilteringIterator bindings(common, "instance_material");
            while (bindings.GetNext()) {
                std::string symbol, target;
                if (DOMGetAttribute(bindings.Current(), "symbol", symbol) && symbol == material
                    && DOMGetAttribute(bindings.Current(), "target", target))
                    material = WithoutHash(target);
            }
        }
    for (const auto& [id, effect] : m_materials)
        if (id == material)
            return effect->Appearance;
    Warn(wtMinor, "Referencing non-existing material name \"" + material + "\"");
    return nullptr;
}

// ---------------------------------------------------------------------------
// Geometry

void TColladaReader::ReadGeometryLibrary(const xml_node& library)
{
    TXMLElementFilteringIterator geometries(library, "geometry");
    while (geometries.GetNext())
        ReadGeometry(geometries.Current());
}

void TColladaReader::ReadGeometry(const xml_node& element)
{
    auto geometry = std::make_unique<TColladaGeometry>();
    geometry->Name = Id(element);
    TMeshState mesh;
    if (const xml_node extra = Child(element, "extra"))
        if (const xml_node technique = Child(extra, "technique"))
            if (Attribute(technique, "profile") == "MAYA")
                if (const xml_node doubleSided = Child(technique, "double_sided")) {
                    std::int32_t value = 0;
                    mesh.DoubleSided = TryStrToInt(TrimControl(DOMGetTextData(doubleSided)), value) && value != 0;
                }
    TColladaGeometry& current = *geometry;
    m_geometries.push_back(std::move(geometry));

    const xml_node meshElement = Child(element, "mesh");
    if (!meshElement)
        return;
    TXMLElementIterator children(meshElement);
    while (children.GetNext()) {
        const xml_node& child = children.Current();
        const std::string_view name = child.name();
        if (name == "source")
            ReadSource(child, mesh);
        else if (name == "vertices")
            ReadVertices(child, mesh);
        else if (name == "polygons" || name == "polylist" || name == "triangles" || name == "trifans"
                 || name == "tristrips" || name == "lines" || name == "linestrips")
            ReadPrimitive(child, current, mesh);
        else
            Warn(wtMajor, Format("Element \"%s\" within <mesh> not supported", {std::string(name)}));
    }
}

void TColladaReader::ReadSource(const xml_node& element, TMeshState& mesh)
{
    auto owned = std::make_unique<TColladaSource>();
    TColladaSource& source = *owned;
    source.Name = Id(element);
    mesh.Sources.push_back(std::move(owned));

    const xml_node floatArray = Child(element, "float_array");
    if (!floatArray)
        return;
    std::int32_t count = 0;
    if (!DOMGetIntegerAttribute(floatArray, "count", count))
        Warn(wtMinor, "<float_array> without a count attribute");
    if (count < 0)
        RaiseListCountError(count);
    const std::string text = DOMGetTextData(floatArray);
    // A number takes at least one character: the text bounds what the count may ask for.
    source.Floats.assign(std::size_t(std::min<std::int64_t>(count, std::int64_t(text.size()))), 0);
    int seek = 1;
    std::size_t read = 0;
    for (; read < source.Floats.size(); ++read) {
        const std::string token = NextToken(text, seek, NumberSeparators);
        if (token.empty())
            break;
        source.Floats[read] = StrToFloat(token);
    }
    if (read < std::size_t(count))
        Warn(wtMinor, "Actual number of tokens in <float_array> less than declated in the count attribute");

    xml_node technique = Child(element, "technique_common");
    if (!technique)
        technique = Child(element, "technique");
    if (!technique)
        return;
    const xml_node accessor = Child(technique, "accessor");
    if (!accessor)
        return;
    std::int32_t value = 0;
    if (DOMGetIntegerAttribute(accessor, "count", value))
        source.Count = value;
    else
        Warn(wtMinor, "<accessor> has no count attribute");
    source.Stride = DOMGetIntegerAttribute(accessor, "stride", value) ? value : 1;
    source.Offset = DOMGetIntegerAttribute(accessor, "offset", value) ? value : 0;
    std::string accessorSource;
    if (!DOMGetAttribute(accessor, "source", accessorSource))
        Warn(wtMinor, "<accessor> has no source attribute");
    else if (!RefersTo(accessorSource, Id(floatArray)))
        Warn(wtMajor, "<accessor> source does not refer to <float_array> in the same <source>, this is not supported");

    TXMLElementFilteringIterator params(accessor, "param");
    while (params.GetNext()) {
        std::string name, type;
        if (!DOMGetAttribute(params.Current(), "name", name))
            Warn(wtMajor, "Missing \"name\" of <param>");
        else if (!DOMGetAttribute(params.Current(), "type", type))
            Warn(wtMajor, "Missing \"type\" of <param>");
        else if (type != "float")
            Warn(wtMajor, "<param> type \"" + type + "\" is not supported");
        else
            source.Params.push_back(name);
    }
}

void TColladaReader::ReadVertices(const xml_node& element, TMeshState& mesh)
{
    if (mesh.Coord) {
        Warn(wtMajor, "<vertices> specified multiple times within a geometry");
        TX3DNode::FreeWhenUnreferenced(mesh.Coord);
    }
    mesh.Coord = new TCoordinateNode(Id(element), m_baseUrl);
    mesh.CoordsOk = true;
    TXMLElementFilteringIterator inputs(element, "input");
    while (inputs.GetNext()) {
        std::string name;
        if (Attribute(inputs.Current(), "semantic") != "POSITION" || !ReferenceName(inputs.Current(), "source", name))
            continue;
        if (TColladaSource* source = mesh.FindSource(name)) {
            mesh.CoordsOk = source->AssignToVectorXYZ(mesh.Coord->FdPoint->Items());
            return;
        }
        Warn(wtMinor,
             "Source attribute (of <input> element within <vertices>) references non-existing source \"" + name + "\"");
    }
    Warn(wtMinor, "<vertices> element has no <input> child with semantic=\"POSITION\" and some source attribute");
}

void TColladaReader::ReadPrimitive(const xml_node& element, TColladaGeometry& geometry, TMeshState& mesh)
{
    auto owned = std::make_unique<TColladaPrimitive>();
    TColladaPrimitive& primitive = *owned;
    geometry.Primitives.push_back(std::move(owned));
    const std::string nodeName =
        Format("%s_collada_primitive_%d", {geometry.Name, std::int64_t(geometry.Primitives.size())});
    const std::string_view kind = element.name();
    const bool lines = kind == "lines" || kind == "linestrips";
    TIndexedFaceSetNode* faceSet = nullptr;
    if (lines) {
        auto* lineSet = new TIndexedLineSetNode(nodeName, m_baseUrl);
        primitive.X3DGeometry = lineSet;
        lineSet->FdCoord->SetValue(mesh.Coord);
    } else {
        faceSet = new TIndexedFaceSetNode(nodeName, m_baseUrl);
        primitive.X3DGeometry = faceSet;
        faceSet->FdSolid->SetValue(!mesh.DoubleSided);
        faceSet->FdCreaseAngle->SetValue(0.5f);
        faceSet->FdCoord->SetValue(mesh.Coord);
    }
    primitive.Material = Attribute(element, "material");
    if (!m_version14)
        primitive.Material = WithoutHash(primitive.Material);

    std::int32_t inputsCount = 0, vertexOffset = 0, texCoordOffset = -1, normalOffset = -1;
    TXMLElementFilteringIterator inputs(element, "input");
    while (inputs.GetNext()) {
        const xml_node& input = inputs.Current();
        ++inputsCount;
        std::string semantic;
        if (!DOMGetAttribute(input, "semantic", semantic))
            continue;
        std::int32_t offset = 0;
        const bool hasOffset = DOMGetIntegerAttribute(input, "offset", offset);
        std::string sourceText;
        const bool hasSource = DOMGetAttribute(input, "source", sourceText);
        if (semantic == "VERTEX") {
            if (!hasSource || !mesh.Coord || !RefersTo(sourceText, mesh.Coord->NodeName))
                Warn(wtMinor,
                     "<input> with semantic=\"VERTEX\" (of primitive element within <mesh>) does not reference "
                     "<vertices> element within the same <mesh>");
            if (hasOffset)
                vertexOffset = offset;
        } else if (semantic == "TEXCOORD") {
            if (hasOffset)
                texCoordOffset = offset;
            if (!faceSet || !mesh.CoordsOk)
                continue;
            if (!hasSource) {
                Warn(wtMinor,
                     "Missing source for <input> with semantic=\"TEXCOORD\". We have texture coord indexes, "
                     "but they will be ignored, since we have no actual texture coords");
                continue;
            }
            const std::string name = WithoutHash(sourceText);
            if (mesh.TexCoord && mesh.TexCoord->NodeName == name) {
                faceSet->FdTexCoord->SetValue(mesh.TexCoord);
            } else if (TColladaSource* source = mesh.FindSource(name)) {
                if (mesh.TexCoord)
                    TX3DNode::FreeWhenUnreferenced(mesh.TexCoord);
                mesh.TexCoord = new TTextureCoordinateNode(name, m_baseUrl);
                source->AssignToVectorST(mesh.TexCoord->FdPoint->Items());
                faceSet->FdTexCoord->SetValue(mesh.TexCoord);
            } else {
                Warn(wtMinor, "<source> with id \"" + name + "\" for texture coordinates not found");
            }
        } else if (semantic == "NORMAL") {
            if (hasOffset)
                normalOffset = offset;
            if (!faceSet || !mesh.CoordsOk)
                continue;
            if (!hasSource) {
                Warn(wtMinor,
                     "Missing source for <input> with semantic=\"NORMAL\". We have normal indexes, but they "
                     "will be ignored, since we have no actual normals");
                continue;
            }
            const std::string name = WithoutHash(sourceText);
            if (mesh.Normal && mesh.Normal->NodeName == name) {
                faceSet->FdNormal->SetValue(mesh.Normal);
            } else if (TColladaSource* source = mesh.FindSource(name)) {
                if (mesh.Normal)
                    TX3DNode::FreeWhenUnreferenced(mesh.Normal);
                mesh.Normal = new TNormalNode(name, m_baseUrl);
                source->AssignToVectorXYZ(mesh.Normal->FdVector->Items());
                faceSet->FdNormal->SetValue(mesh.Normal);
            } else {
                Warn(wtMinor, "<source> with id \"" + name + "\" for normals not found");
            }
        }
    }

    TColladaIndexes indexes(primitive.X3DGeometry, inputsCount, vertexOffset, texCoordOffset, normalOffset);
    auto eachP = [&](const auto& perP) {
        TXMLElementFilteringIterator ps(element, "p");
        while (ps.GetNext()) {
            indexes.BeginElement(ps.Current());
            perP();
        }
    };
    if (kind == "polygons" || kind == "linestrips") {
        eachP([&] {
            while (indexes.ReadAddVertex()) { }
            indexes.PolygonEnd();
        });
    } else if (kind == "triangles" || kind == "lines") {
        const xml_node p = Child(element, "p");
        if (!p)
            return;
        indexes.BeginElement(p);
        const int corners = kind == "triangles" ? 3 : 2;
        for (;;) {
            int read = 0;
            while (read < corners && indexes.ReadAddVertex())
                ++read;
            if (read < corners)
                break;
            indexes.PolygonEnd();
        }
    } else if (kind == "polylist") {
        const xml_node p = Child(element, "p");
        const xml_node vcount = Child(element, "vcount");
        if (!p || !vcount)
            return;
        indexes.BeginElement(p);
        TIntegersParser counts(DOMGetTextData(vcount));
        while (counts.GetNext()) {
            for (std::int32_t i = 0; i < counts.Current; ++i)
                if (!indexes.ReadAddVertex()) {
                    Warn(wtMinor, "Unexpected end of <p> data in <polylist>");
                    return;
                }
            indexes.PolygonEnd();
        }
    } else if (kind == "trifans" || kind == "tristrips") {
        const bool strip = kind == "tristrips";
        eachP([&] {
            TVertexTriple a, b, c, d;
            if (!indexes.ReadVertex(a) || !indexes.ReadVertex(b) || !indexes.ReadVertex(c))
                return;
            auto face = [&](const TVertexTriple& x, const TVertexTriple& y, const TVertexTriple& z) {
                indexes.AddVertex(x);
                indexes.AddVertex(y);
                indexes.AddVertex(z);
                indexes.PolygonEnd();
            };
            face(a, b, c);
            bool flip = true;
            while (indexes.ReadVertex(d)) {
                if (!strip) {
                    face(a, c, d);
                    c = d;
                    continue;
                }
                face(c, b, d);
                if (flip)
                    b = d;
                else
                    c = d;
                flip = !flip;
            }
        });
    }
}

// ---------------------------------------------------------------------------
// Controllers, cameras, lights

void TColladaReader::ReadControllerLibrary(const xml_node& library)
{
    TXMLElementFilteringIterator controllers(library, "controller");
    while (controllers.GetNext()) {
        auto controller = std::make_unique<TColladaController>();
        controller->Name = Id(controllers.Current());
        TColladaController& current = *controller;
        m_controllers.push_back(std::move(controller));
        const xml_node skin = Child(controllers.Current(), "skin");
        if (!skin)
            continue;
        current.Source = WithoutHash(Attribute(skin, "source"));
        if (const xml_node matrix = Child(skin, "bind_shape_matrix")) {
            current.BindShapeMatrixIdentity = false;
            current.BindShapeMatrix = ReadMatrix(matrix);
        }
    }
}

void TColladaReader::ReadControllerInstance(const xml_node& instance, TAbstractX3DGroupingNode* parent)
{
    std::string name;
    if (!ReferenceName(instance, "url", name))
        return MissingUrlWarning(instance);
    const TColladaController* controller = nullptr;
    for (const auto& c : m_controllers)
        if (c->Name == name) {
            controller = c.get();
            break;
        }
    if (!controller)
        return Warn(wtMinor, "<node> instantiates non-existing <controller> element \"" + name + "\"");
    const TColladaGeometry* geometry = nullptr;
    for (const auto& g : m_geometries)
        if (g->Name == controller->Source) {
            geometry = g.get();
            break;
        }
    if (!geometry)
        return Warn(wtMinor, "<controller> references non-existing <geometry> element \"" + controller->Source + "\"");

    TAbstractX3DGroupingNode* holder = nullptr;
    if (controller->BindShapeMatrixIdentity) {
        holder = new TGroupNode("", m_baseUrl);
    } else {
        auto* matrixTransform = new TMatrixTransformNode("", m_baseUrl);
        matrixTransform->FdMatrix->SetValue(controller->BindShapeMatrix);
        holder = matrixTransform;
    }
    parent->FdChildren->Add(holder);
    AddGeometryShapes(*geometry, instance, holder);
}

void TColladaReader::ReadCameraLibrary(const xml_node& library)
{
    TXMLElementFilteringIterator cameras(library, "camera");
    while (cameras.GetNext()) {
        const xml_node& camera = cameras.Current();
        std::string id;
        if (!DOMGetAttribute(camera, "id", id))
            continue;
        auto* group = new TGroupNode(id, m_baseUrl);
        m_cameras->Add(group);
        const xml_node optics = Child(camera, "optics");
        if (!optics) {
            Warn(wtMinor, "No <optics> inside camera");
            continue;
        }
        const xml_node technique = Child(optics, "technique_common");
        if (!technique) {
            Warn(wtMinor, "No supported camera technique inside <optics>");
            continue;
        }
        float yfov = 0, xfov = 0, aspect = 0, ymag = 0, xmag = 0;
        if (const xml_node perspective = Child(technique, "perspective")) {
            auto* viewpoint = new TViewpointNode(id + "_viewpoint", m_baseUrl);
            group->FdChildren->Add(viewpoint);
            viewpoint->FdPosition->SetValue({0, 0, 0});
            if (FloatChild(perspective, "yfov", yfov))
                viewpoint->FdFieldOfView->SetValue(DegToRad(yfov));
            else if (FloatChild(perspective, "xfov", xfov) && FloatChild(perspective, "aspect_ratio", aspect)
                     && aspect > SingleEpsilon)
                viewpoint->FdFieldOfView->SetValue(DegToRad(xfov) / aspect);
            ReadNavigationInfo(perspective, id, group);
        } else if (const xml_node orthographic = Child(technique, "orthographic")) {
            auto* viewpoint = new TOrthoViewpointNode(id + "_viewpoint", m_baseUrl);
            group->FdChildren->Add(viewpoint);
            viewpoint->FdPosition->SetValue({0, 0, 0});
            float half = 0;
            int axis = -1;
            if (FloatChild(orthographic, "ymag", ymag)) {
                half = ymag;
                axis = 1;
            } else if (FloatChild(orthographic, "xmag", xmag)) {
                if (FloatChild(orthographic, "aspect_ratio", aspect) && aspect > SingleEpsilon) {
                    half = xmag / aspect;
                    axis = 1;
                } else {
                    half = xmag;
                    axis = 0;
                }
            }
            TSingleList& fieldOfView = viewpoint->FdFieldOfView->Items();
            if (axis >= 0 && fieldOfView.Count() >= 4) {
                fieldOfView.SetItems(axis, -half);
                fieldOfView.SetItems(axis + 2, half);
            }
            ReadNavigationInfo(orthographic, id, group);
        } else {
            Warn(wtMinor, "No supported camera inside <technique_common>");
        }
    }
}

void TColladaReader::ReadNavigationInfo(const xml_node& element, const std::string& id, TGroupNode* group)
{
    auto* navigationInfo = new TNavigationInfoNode(id + "_navigation_info", m_baseUrl);
    group->FdChildren->Add(navigationInfo);
    float value = 0;
    TSingleList& avatarSize = navigationInfo->FdAvatarSize->Items();
    if (FloatChild(element, "znear", value)) {
        if (avatarSize.Count() == 0)
            avatarSize.SetCount(1);
        avatarSize.SetItems(0, 2 * value);
    }
    if (FloatChild(element, "zfar", value))
        navigationInfo->FdVisibilityLimit->SetValue(value);
}

void TColladaReader::ReadLightLibrary(const xml_node& library)
{
    TXMLElementFilteringIterator lights(library, "light");
    while (lights.GetNext()) {
        const xml_node& light = lights.Current();
        std::string id;
        if (!DOMGetAttribute(light, "id", id))
            continue;
        const xml_node technique = Child(light, "technique_common");
        if (!technique) {
            Warn(wtMinor, "No supported technique inside <light>");
            continue;
        }
        auto attenuation = [](const xml_node& element) {
            TVector3Single result{1, 0, 0};
            const char* names[] = {"constant_attenuation", "linear_attenuation", "quadratic_attenuation"};
            for (int i = 0; i < 3; ++i)
                FloatChild(element, names[i], result[i]);
            return result;
        };
        TAbstractLightNode* node = nullptr;
        TAbstractPositionalLightNode* positional = nullptr;
        xml_node kindElement;
        if ((kindElement = Child(technique, "point"))) {
            auto* point = new TPointLightNode(id, m_baseUrl);
            point->FdAttenuation->SetValue(attenuation(kindElement));
            node = positional = point;
        } else if ((kindElement = Child(technique, "directional"))) {
            node = new TDirectionalLightNode(id, m_baseUrl);
        } else if ((kindElement = Child(technique, "spot"))) {
            auto* spot = new TSpotLightNode(id, m_baseUrl);
            spot->FdAttenuation->SetValue(attenuation(kindElement));
            float falloff = 180;
            FloatChild(kindElement, "falloff_angle", falloff);
            spot->FdCutOffAngle->SetValue(DegToRad(falloff));
            node = positional = spot;
        } else if ((kindElement = Child(technique, "ambient"))) {
            auto* point = new TPointLightNode(id, m_baseUrl);
            point->FdIntensity->SetValue(0.0f);
            point->FdAmbientIntensity->SetValue(1.0f);
            node = positional = point;
        } else {
            Warn(wtMinor, "No supported light inside <technique_common>");
            continue;
        }
        node->FdGlobal->SetValue(true);
        if (const xml_node color = Child(kindElement, "color")) {
            try {
                node->FdColor->SetValue(Vector3SingleFromStr(DOMGetTextData(color)));
            } catch (const Exception&) {
                // a colour that is not three numbers keeps the default
            }
        }
        if (positional) {
            float radius = 3.4e38f;
            if (const xml_node extra = Child(light, "extra"))
                if (const xml_node blender = Child(extra, "technique"))
                    if (Attribute(blender, "profile") == "blender")
                        FloatChild(blender, "dist", radius);
            positional->FdRadius->SetValue(radius);
        }
        m_lights->Add(node);
    }
}

}  // namespace

TX3DRootNode* LoadColladaDocument(const pugi::xml_document& document, const std::string& url)
{
    TColladaReader reader(document.document_element(), url);
    return reader.Read();
}

TX3DRootNode* LoadCollada(const std::string& url)
{
    std::unique_ptr<pugi::xml_document> document;
    URLReadXML(document, url);
    return LoadColladaDocument(*document, url);
}
