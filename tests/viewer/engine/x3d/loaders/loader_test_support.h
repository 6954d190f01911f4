// Helpers of the model reader tests: binary files written field by field,
// the warnings given, and the nodes of a read graph looked at by class.
#pragma once

#include "tests/viewer/engine/x3d/x3d_test_support.h"
#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/xml_utils.h"
#include "viewer/engine/x3d/nodes/x3d_geometry3d_nodes.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_root_node.h"
#include "viewer/engine/x3d/nodes/x3d_shape_nodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace loader_test {

// Little-endian bytes appended one value at a time.
class TBytes {
public:
    TBytes& U8(std::uint8_t v)
    {
        Data.push_back(char(v));
        return *this;
    }
    TBytes& U16(std::uint16_t v) { return U8(std::uint8_t(v)).U8(std::uint8_t(v >> 8)); }
    TBytes& U32(std::uint32_t v) { return U16(std::uint16_t(v)).U16(std::uint16_t(v >> 16)); }
    TBytes& I32(std::int32_t v) { return U32(std::uint32_t(v)); }
    TBytes& I16(std::int16_t v) { return U16(std::uint16_t(v)); }
    TBytes& F32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    TBytes& Str(const std::string& s)
    {
        Data += s;
        return U8(0);
    }
    // The text in a field of that size, zero-padded.
    TBytes& Fixed(const std::string& s, std::size_t size)
    {
        std::string field = s.substr(0, size);
        field.resize(size, '\0');
        Data += field;
        return *this;
    }
    TBytes& Raw(const std::string& s)
    {
        Data += s;
        return *this;
    }
    std::string Data;
};

// "<class>: <message>" of what the action throws; "no exception" else.
inline std::string ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.what();
    }
    return "no exception";
}

// The children of a grouping node that are Shapes, in order.
inline std::vector<TShapeNode*> Shapes(const TAbstractX3DGroupingNode& group)
{
    std::vector<TShapeNode*> result;
    for (std::int32_t i = 0; i < group.FdChildren->Count(); ++i)
        if (auto* shape = dynamic_cast<TShapeNode*>(group.FdChildren->GetItem(i)))
            result.push_back(shape);
    return result;
}

inline TIndexedFaceSetNode* FaceSet(const TShapeNode* shape)
{
    return dynamic_cast<TIndexedFaceSetNode*>(shape->FdGeometry->Value());
}

template <class TList> std::vector<std::int32_t> Ints(const TList& list)
{
    std::vector<std::int32_t> result;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        result.push_back(list.Items(i));
    return result;
}

// The components of a vector, for comparisons that print them.
template <class TVector> std::vector<float> Components(const TVector& v)
{
    std::vector<float> result;
    for (int i = 0; i < int(sizeof(TVector) / sizeof(float)); ++i)
        result.push_back(v[i]);
    return result;
}

inline bool HasMessage(const x3d_test::TWarningCapture& warnings, const std::string& text)
{
    for (const std::string& message : warnings.Messages())
        if (message == text)
            return true;
    return false;
}

}  // namespace loader_test
