#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/scene/geometry_arrays.h"

#include "vector_comparison.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uintptr_t Offset(const void* address, const void* base)
{
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(base);
}

std::string MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

}  // namespace

TEST(GeometryArrays, SlotsAreLaidOutInReservationOrderWithoutPadding)
{
    TGeometryArrays arrays;
    EXPECT_EQ(arrays.AttributeStride, 0);
    EXPECT_EQ(arrays.PrimitiveKind, pkTriangles);
    EXPECT_FALSE(arrays.Indexed);
    EXPECT_EQ(arrays.ColorAddress(0), nullptr);
    EXPECT_EQ(arrays.FogCoordAddress(0), nullptr);

    arrays.ReserveColor();
    arrays.ReserveColor();
    arrays.ReserveFogCoord();
    EXPECT_EQ(arrays.ColorSlot, 0);
    EXPECT_EQ(arrays.FogCoordSlot, 16);
    EXPECT_EQ(arrays.AttributeStride, 20);

    // A generated unit takes no room; an explicit one takes its components.
    arrays.ReserveGeneratedTexCoord(tcgBounds2D, 0);
    EXPECT_EQ(arrays.AttributeStride, 20);
    arrays.ReserveTexCoord2D(2);
    ASSERT_EQ(arrays.TexCoords.size(), 3u);
    EXPECT_EQ(arrays.TexCoords[1], nullptr);
    EXPECT_EQ(arrays.TexCoords[2]->SlotOffset, 20);
    arrays.ReserveTexCoord2D(2);
    EXPECT_EQ(arrays.AttributeStride, 28);
    arrays.ReserveGLSLMat3("m", false);
    EXPECT_EQ(arrays.Attribs.Find("m")->SlotOffset, 28);
    EXPECT_EQ(arrays.AttributeStride, 64);

    arrays.SetVertexCount(3);
    EXPECT_EQ(Offset(arrays.FogCoordAddress(2), arrays.ColorAddress(0)), 2u * 64 + 16);
    EXPECT_EQ(Offset(arrays.TexCoordAddress(2, 1), arrays.ColorAddress(0)), 64u + 20);
    EXPECT_EQ(Offset(arrays.GLSLMat3Address("m", 1), arrays.ColorAddress(0)), 64u + 28);
    EXPECT_EQ(Offset(arrays.NormalAddress(2), arrays.PositionBase()), 2u * 24 + 12);
    EXPECT_EQ(arrays.TexCoordAddress(1, 0), nullptr);
    EXPECT_EQ(arrays.TexCoordAddress(5, 0), nullptr);
}

TEST(GeometryArrays, ConflictingReservationsRaiseAndRegisterNothing)
{
    TGeometryArrays arrays;
    arrays.ReserveTexCoord2D(0);
    EXPECT_EQ(MessageOf([&] { arrays.ReserveTexCoord3D(0); }),
              "Texture unit 0 is already allocated but for 2-dimensional tex coords (while 3 requested)");
    EXPECT_EQ(MessageOf([&] { arrays.ReserveGeneratedTexCoord(tcgBounds2D, 0); }),
              "Texture unit 0 is already allocated but for different tex coords generation method");
    arrays.ReserveGLSLVec2("w", false);
    EXPECT_EQ(MessageOf([&] { arrays.ReserveGLSLVec3("w", false); }),
              "GLSL attribute \"w\" is already allocated but for different type (vec2) than currently requested "
              "(vec3)");
    EXPECT_EQ(MessageOf([&] { arrays.ReserveGLSLVec2("w", true); }),
              "GLSL attribute \"w\" is already allocated but for different internal (FALSE) than currently "
              "requested (TRUE)");
    EXPECT_EQ(arrays.AttributeStride, 16);
    arrays.SetVertexCount(1);
    EXPECT_EQ(MessageOf([&] { arrays.GLSLFloatAddress("w", 0); }),
              "GLSL attribute \"w\" is allocated but for different type (vec2) than currently requested (float)");
    EXPECT_EQ(MessageOf([&] { arrays.GLSLFloatAddress("W", 0); }), "GLSL attribute \"W\" is not allocated");
}

TEST(GeometryArrays, VertexCountCapturesTheIndexesAndFreeDataKeepsTheLayout)
{
    TGeometryArrays arrays;
    arrays.ReserveColor();
    arrays.ReserveTexCoord2D(0);
    arrays.IndexList = std::make_unique<TLongIntList>();
    arrays.IndexList->Add(0);
    arrays.IndexList->Add(1);
    arrays.SetVertexCount(2);
    EXPECT_TRUE(arrays.Indexed);
    EXPECT_EQ(arrays.IndexCount, 2);
    arrays.IndexList->Add(1);
    arrays.SetVertexCount(2);
    EXPECT_EQ(arrays.IndexCount, 2);
    EXPECT_EQ(arrays.IndexAddress(1), arrays.IndexList->L() + 1);

    // Old contents survive a resize.
    *arrays.PositionAddress(1) = {1, 2, 3};
    arrays.SetVertexCount(5);
    EXPECT_EQ(arrays.PositionAddress(1)[0], (TVector3Single{1, 2, 3}));
    EXPECT_EQ(arrays.IndexCount, 3);

    arrays.FreeData();
    EXPECT_TRUE(arrays.DataReleased);
    EXPECT_EQ(arrays.IndexList, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arrays.IndexAddress(5)), 20u);
    // Addresses become offsets into the buffer objects the data went to.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arrays.PositionAddress(2)), 48u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arrays.NormalAddress(0)), 12u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arrays.ColorAddress(1)), 24u + arrays.ColorSlot);
    EXPECT_EQ(arrays.AttributeStride, 24);
    EXPECT_EQ(arrays.TexCoords.size(), 1u);
    EXPECT_TRUE(arrays.Indexed);
    EXPECT_EQ(arrays.IndexCount, 3);
}

// The memory of arrays that are gone serves later arrays of the same thread:
// it must come back as zeroed as fresh memory, whether it went with the
// arrays, with FreeData after an upload, or was grown out of.
TEST(GeometryArrays, LaterArraysStartZeroedInTheMemoryOfEarlierOnes)
{
    auto fill = [](TGeometryArrays& arrays) {
        for (std::int32_t i = 0; i < arrays.VertexCount(); ++i) {
            *arrays.PositionAddress(i) = {1, 2, 3};
            *arrays.NormalAddress(i) = {4, 5, 6};
            *arrays.ColorAddress(i) = {7, 8, 9, 10};
        }
    };
    auto expectZero = [](TGeometryArrays& arrays, const char* when) {
        for (std::int32_t i = 0; i < arrays.VertexCount(); ++i) {
            EXPECT_EQ(*arrays.PositionAddress(i), (TVector3Single{0, 0, 0})) << when << " " << i;
            EXPECT_EQ(*arrays.NormalAddress(i), (TVector3Single{0, 0, 0})) << when << " " << i;
            EXPECT_EQ(*arrays.ColorAddress(i), (TVector4Single{0, 0, 0, 0})) << when << " " << i;
        }
    };
    const std::uint8_t* earlierBlock = nullptr;
    {
        TGeometryArrays earlier;
        earlier.ReserveColor();
        earlier.SetVertexCount(1000);
        fill(earlier);
        earlierBlock = reinterpret_cast<const std::uint8_t*>(earlier.PositionBase());
    }
    {
        TGeometryArrays smaller;
        smaller.ReserveColor();
        smaller.SetVertexCount(600);
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(smaller.PositionBase()), earlierBlock);
        expectZero(smaller, "after the arrays");
        fill(smaller);
        smaller.FreeData();
        TGeometryArrays afterUpload;
        afterUpload.ReserveColor();
        afterUpload.SetVertexCount(1000);
        expectZero(afterUpload, "after FreeData");
        fill(afterUpload);
        // Grown beyond the block it took: the old contents move along.
        afterUpload.SetVertexCount(5000);
        EXPECT_EQ(*afterUpload.NormalAddress(999), (TVector3Single{4, 5, 6}));
        EXPECT_EQ(*afterUpload.NormalAddress(1000), (TVector3Single{0, 0, 0}));
    }
    TGeometryArrays largest;
    largest.ReserveColor();
    largest.SetVertexCount(5000);
    expectZero(largest, "after growing");
}

TEST(GeometryArrays, CopiedUnitKeepsTheGenerationOrTakesItsOwnSlot)
{
    TGeometryArrays arrays;
    arrays.ReserveGeneratedTexCoord(tcgBounds2D, 0);
    arrays.TexCoords[0]->BoundsPlanes[1] = {0, 0.5f, 0, 0};
    arrays.ReserveTexCoordCopy(1, 0);
    EXPECT_EQ(arrays.TexCoords[1]->GenerationKind, tcgBounds2D);
    EXPECT_EQ(arrays.TexCoords[1]->BoundsPlanes[1], (TVector4Single{0, 0.5f, 0, 0}));
    arrays.ReserveTexCoord3D(2);
    arrays.ReserveTexCoordCopy(3, 2);
    EXPECT_EQ(arrays.TexCoords[3]->Dimensions, 3);
    EXPECT_EQ(arrays.TexCoords[3]->SlotOffset, 12);
    EXPECT_EQ(arrays.AttributeStride, 24);
}
