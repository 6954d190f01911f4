#include "viewer/engine/base/vector_lists.h"

#include "viewer/engine/base/colors.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/vectors.h"

#include <cstddef>
#include <type_traits>

void RaiseListCountError(std::int64_t count)
{
    throw EListError(Format("List count (%d) out of bounds.", {static_cast<long long>(count)}));
}

namespace {

// Count items, item i made by lerp from the two source items; the sources are
// read through L without checks, as the callers guarantee the ranges.
template <class TList, class TLerp>
void AssignLerpItems(TList& target, const TList& list1, const TList& list2, std::int32_t index1, std::int32_t index2,
                     std::int32_t count, TLerp lerp)
{
    target.SetCount(count);
    auto* out = target.L();
    const auto* a = list1.L() + index1;
    const auto* b = list2.L() + index2;
    for (std::int32_t i = 0; i < count; ++i)
        out[i] = lerp(a[i], b[i]);
}

// As AssignLerpItems with the linear step of the vectors, component by
// component over the items as one run of floats: the same values, in a
// loop the compiler can vectorise (animated coordinates of big meshes).
template <class TList>
void AssignLerpComponents(TList& target, float t, const TList& list1, const TList& list2, std::int32_t index1,
                          std::int32_t index2, std::int32_t count)
{
    using TItem = std::remove_cvref_t<decltype(*list1.L())>;
    static_assert(sizeof(TItem) == TItem::Count * sizeof(float));
    target.SetCount(count);
    if (count == 0)
        return;
    float* __restrict out = target.L()->Data;
    const float* a = list1.L()[index1].Data;
    const float* b = list2.L()[index2].Data;
    const std::size_t n = static_cast<std::size_t>(count) * TItem::Count;
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] + (b[i] - a[i]) * t;
}

// A new list of TTarget with every item converted.
template <class TTarget, class TSource, class TConvert>
std::unique_ptr<TTarget> ConvertedList(const TSource& source, TConvert convert)
{
    auto result = std::make_unique<TTarget>();
    result->SetCount(source.Count());
    auto* out = result->L();
    const auto* in = source.L();
    for (std::int32_t i = 0; i < source.Count(); ++i)
        out[i] = convert(in[i]);
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------

void TVector2SingleList::AssignLerp(float t, const TVector2SingleList& list1, const TVector2SingleList& list2,
                                    std::int32_t index1, std::int32_t index2, std::int32_t count)
{
    AssignLerpComponents(*this, t, list1, list2, index1, index2, count);
}

bool TVector2SingleList::MinMax(TVector2Single& min, TVector2Single& max) const
{
    if (Count() == 0)
        return false;
    const TVector2Single* items = L();
    min = items[0];
    max = items[0];
    for (std::int32_t i = 1; i < Count(); ++i)
        for (int c = 0; c < 2; ++c) {
            if (items[i][c] < min[c])
                min[c] = items[i][c];
            else if (items[i][c] > max[c])
                max[c] = items[i][c];
        }
    return true;
}

// ---------------------------------------------------------------------------

void TVector3SingleList::AssignNegated(const TVector3SingleList& source)
{
    Assign(source);
    Negate();
}

void TVector3SingleList::Negate()
{
    for (TVector3Single& v : *this)
        VectorNegateVar(v);
}

void TVector3SingleList::Normalize()
{
    for (TVector3Single& v : *this)
        NormalizeVar(v);
}

void TVector3SingleList::MultiplyComponents(const TVector3Single& factors)
{
    for (TVector3Single& v : *this)
        VectorMultiplyComponentsVar(v, factors);
}

std::unique_ptr<TVector4SingleList> TVector3SingleList::ToVector4Single(float w) const
{
    return ConvertedList<TVector4SingleList>(*this,
                                             [w](const TVector3Single& v) { return Vector4SingleFromVector3(v, w); });
}

void TVector3SingleList::AssignLerp(float t, const TVector3SingleList& list1, const TVector3SingleList& list2,
                                    std::int32_t index1, std::int32_t index2, std::int32_t count)
{
    AssignLerpComponents(*this, t, list1, list2, index1, index2, count);
}

void TVector3SingleList::AssignLerpNormals(float t, const TVector3SingleList& list1, const TVector3SingleList& list2,
                                           std::int32_t index1, std::int32_t index2, std::int32_t count)
{
    AssignLerpItems(*this, list1, list2, index1, index2, count,
                    [t](const TVector3Single& a, const TVector3Single& b) { return Normalized(LerpVector3(t, a, b)); });
}

void TVector3SingleList::AssignLerpRgbInHsv(float t, const TVector3SingleList& list1, const TVector3SingleList& list2,
                                            std::int32_t index1, std::int32_t index2, std::int32_t count)
{
    AssignLerpItems(*this, list1, list2, index1, index2, count,
                    [t](const TVector3Single& a, const TVector3Single& b) { return LerpRgbInHsv(t, a, b); });
}

// ---------------------------------------------------------------------------

std::unique_ptr<TVector2SingleList> TVector2DoubleList::ToVector2Single() const
{
    return ConvertedList<TVector2SingleList>(*this, Vector2SingleFromDouble);
}

std::unique_ptr<TVector3SingleList> TVector3DoubleList::ToVector3Single() const
{
    return ConvertedList<TVector3SingleList>(*this, Vector3SingleFromDouble);
}

std::unique_ptr<TVector4SingleList> TVector4DoubleList::ToVector4Single() const
{
    return ConvertedList<TVector4SingleList>(*this, Vector4SingleFromDouble);
}

std::unique_ptr<TMatrix3SingleList> TMatrix3DoubleList::ToMatrix3Single() const
{
    return ConvertedList<TMatrix3SingleList>(*this, Matrix3SingleFromDouble);
}

std::unique_ptr<TMatrix4SingleList> TMatrix4DoubleList::ToMatrix4Single() const
{
    return ConvertedList<TMatrix4SingleList>(*this, Matrix4SingleFromDouble);
}
