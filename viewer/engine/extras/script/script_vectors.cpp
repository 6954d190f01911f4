#include "viewer/engine/extras/script/script_vectors.h"

#include "viewer/engine/base/logging.h"
#include "viewer/engine/extras/script/script_core_functions.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/quaternions.h"
#include "viewer/engine/base/string_utils.h"
#include "viewer/engine/base/vectors.h"
#include "viewer/engine/x3d/nodes/x3d_camera_vectors.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#define CAS_SCRIPT_RECORD_CLASS_INFO(ClassName)                                                                        \
    const TCasScriptValueClassInfo ClassName::ClassInfo                                                                \
    {                                                                                                                  \
#ClassName, &TCasScriptValue::ClassInfo, &CreateCasScriptValue < ClassName>                                    \
    }

CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptVec2f);
CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptVec3f);
CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptVec4f);
CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptVec2d);
CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptVec3d);
CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptVec4d);
CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptMatrix3f);
CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptMatrix4f);
CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptMatrix3d);
CAS_SCRIPT_RECORD_CLASS_INFO(TCasScriptMatrix4d);

#define CAS_SCRIPT_NAMED_FUNCTION(ClassName, ShortName, Assignable)                                                    \
    const TCasScriptFunctionClassInfo ClassName::ClassInfo                                                             \
    {                                                                                                                  \
        ShortName, ShortName, "", -1, Assignable, &ConstructCasScriptFunction<ClassName>                               \
    }

CAS_SCRIPT_NAMED_FUNCTION(TCasScriptVector, "vector", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptVectorD, "vector_d", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptVectorGet, "vector_get", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptVectorSet, "vector_set", 0);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptVectorGetCount, "vector_get_count", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptVectorLength, "vector_length", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptVectorSqrLength, "vector_sqr_length", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptVectorDot, "vector_dot", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptVectorCross, "vector_cross", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptGrayscale, "grayscale", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptOrientationFromDirectionUp, "orientation_from_direction_up", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptRotate, "rotate", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptOrientationToDirection, "orientation_to_direction", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptOrientationToUp, "orientation_to_up", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptSlerp, "slerp", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptMatrixFun, "matrix", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptMatrixGet, "matrix_get", -1);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptMatrixSet, "matrix_set", 0);
CAS_SCRIPT_NAMED_FUNCTION(TCasScriptMatrixGetCount, "matrix_get_count", -1);

namespace {

using namespace cas_script_args;

template <class V> const typename V::TRecordType& Rec(TArgs a, std::size_t i)
{
    return static_cast<const V*>(a[i])->Value();
}
int IndexArg(TArgs a, std::size_t i)
{
    return CasScriptIndex(static_cast<const TCasScriptInteger*>(a[i])->Value());
}

template <class R> using TComponent = std::remove_cvref_t<decltype(std::declval<R>()[0])>;

// The number type of a vector or matrix record.
template <class R> struct TScalarOf {
    using Type = R;
};
template <class T, int N> struct TScalarOf<TGenericVector<T, N>> {
    using Type = T;
};
template <class T, int N> struct TScalarOf<TGenericMatrix<T, N>> {
    using Type = T;
};

void SetFloat(TCasScriptValue*& result, bool& owned, long double value)
{
    CreateValueIfNeeded<TCasScriptFloat>(result, owned).SetValue(value);
}

// Component by component over vectors; matrices recurse into their columns.
template <class R, class TOp> R Map(const R& x, TOp op)
{
    R r;
    for (int i = 0; i < R::Count; ++i) {
        if constexpr (std::is_arithmetic_v<TComponent<R>>)
            r[i] = op(x[i]);
        else
            r[i] = Map(x[i], op);
    }
    return r;
}
template <class R, class TOp> R Zip(const R& x, const R& y, TOp op)
{
    R r;
    for (int i = 0; i < R::Count; ++i) {
        if constexpr (std::is_arithmetic_v<TComponent<R>>)
            r[i] = op(x[i], y[i]);
        else
            r[i] = Zip(x[i], y[i], op);
    }
    return r;
}

template <class V, auto Op> void FoldRecords(TCasScriptFunction& f, TArgs a, TCasScriptValue*& result, bool& owned)
{
    auto value = Rec<V>(a, 0);
    for (std::size_t i = 1; i < f.Args.size(); ++i)
        value = Zip(value, Rec<V>(a, i), Op);
    CreateValueIfNeeded<V>(result, owned).SetValue(value);
}

template <class T> T Plus(T x, T y)
{
    return x + y;
}
template <class T> T Minus(T x, T y)
{
    return x - y;
}
template <class T> T Larger(T x, T y)
{
    return x > y ? x : y;
}
template <class T> T Smaller(T x, T y)
{
    return x < y ? x : y;
}

template <class V> void Negate(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<V>(result, owned).SetValue(Map(Rec<V>(a, 0), [](auto x) { return -x; }));
}

template <class V>
void Scale(TCasScriptValue*& result, bool& owned, const typename V::TRecordType& value, long double scalar)
{
    using TScalar = typename TScalarOf<typename V::TRecordType>::Type;
    const TScalar s = static_cast<TScalar>(scalar);
    CreateValueIfNeeded<V>(result, owned).SetValue(Map(value, [s](auto x) { return x * s; }));
}

template <class V, bool ScalarFirst>
void VectorMultiply(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    Scale<V>(result, owned, Rec<V>(a, ScalarFirst ? 1 : 0), FloatArg(a, ScalarFirst ? 0 : 1));
}

template <class V> void DivideByScalar(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    Scale<V>(result, owned, Rec<V>(a, 0), 1.0L / FloatArg(a, 1));
}

template <class V, bool Equal> void VectorEqual(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const auto& x = Rec<V>(a, 0);
    const auto& y = Rec<V>(a, 1);
    bool same = true;
    for (int i = 0; i < V::TRecordType::Count; ++i)
        same = same && x[i] == y[i];
    CreateValueIfNeeded<TCasScriptBoolean>(result, owned).SetValue(same == Equal);
}

template <class V> void Construct(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    typename V::TRecordType value;
    for (int i = 0; i < V::TRecordType::Count; ++i)
        value[i] = static_cast<TComponent<typename V::TRecordType>>(FloatArg(a, std::size_t(i)));
    CreateValueIfNeeded<V>(result, owned).SetValue(value);
}

[[noreturn]] void InvalidIndex(const char* function, int index, int count, const char* what)
{
    throw ECasScriptError(Format("Invalid index %d for %s on %d-%s", {index, function, count, what}));
}

template <class V> void VectorGet(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const int n = V::TRecordType::Count;
    const int i = IndexArg(a, 1);
    if (i < 0 || i >= n)
        InvalidIndex("vector_get", i, n, "element vector");
    SetFloat(result, owned, Rec<V>(a, 0)[i]);
}

// Part i of the first argument (a component or a column) set from argument
// 2, in place: the first argument becomes the result.
template <class V, class TPart, bool Column>
void SetPart(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetResultToArgument(result, owned, nullptr);
    const int n = V::TRecordType::Count;
    const int i = IndexArg(a, 1);
    if (i < 0 || i >= n) {
        if (Column)
            InvalidIndex("matrix_set", i, n, "column matrix");
        InvalidIndex("vector_set", i, n, "element vector");
    }
    auto& target = *static_cast<V*>(a[0]);
    auto value = target.Value();
    using TValue = TComponent<typename V::TRecordType>;
    if constexpr (Column)
        value[i] = Rec<TPart>(a, 2);
    else if constexpr (std::is_same_v<TPart, TCasScriptInteger>)
        value[i] = static_cast<TValue>(static_cast<long double>(IntArg(a, 2)));
    else
        value[i] = static_cast<TValue>(FloatArg(a, 2));
    target.SetValue(value);
    SetResultToArgument(result, owned, a[0]);
}

template <class V> void GetCount(TCasScriptFunction&, TArgs, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<TCasScriptInteger>(result, owned).SetValue(V::TRecordType::Count);
}

template <class R> auto Dot(const R& x, const R& y)
{
    TComponent<R> sum = 0;
    for (int i = 0; i < R::Count; ++i)
        sum += x[i] * y[i];
    return sum;
}

template <class V> void VectorLength(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetFloat(result, owned, std::sqrt(Dot(Rec<V>(a, 0), Rec<V>(a, 0))));
}
template <class V> void VectorSqrLength(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetFloat(result, owned, Dot(Rec<V>(a, 0), Rec<V>(a, 0)));
}
template <class V> void VectorDot(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    SetFloat(result, owned, Dot(Rec<V>(a, 0), Rec<V>(a, 1)));
}

template <class V> void VectorCross(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const auto& x = Rec<V>(a, 0);
    const auto& y = Rec<V>(a, 1);
    CreateValueIfNeeded<V>(result, owned)
        .SetValue({x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]});
}

void Grayscale(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const auto& c = Rec<TCasScriptVec3f>(a, 0);
    SetFloat(result, owned, static_cast<float>(0.212671 * c[0] + 0.71516 * c[1] + 0.072169 * c[2]));
}

void FromDirectionUp(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const TVector3Single direction = Rec<TCasScriptVec3f>(a, 0);
    TVector3Single up = Rec<TCasScriptVec3f>(a, 1);
    MakeVectorsOrthoOnTheirPlane(up, direction);
    CreateValueIfNeeded<TCasScriptVec4f>(result, owned).SetValue(OrientationFromDirectionUp(direction, up));
}

TVector3Single RotateByRotation(const TVector4Single& rotation, const TVector3Single& point)
{
    const TVector3Single axis{rotation[0], rotation[1], rotation[2]};
    if (IsZeroVector(axis)) {
        OnWarning(wtMajor, "RedeveZudaro", "Rotation around zero vector");
        return point;
    }
    return RotatePointAroundAxisRad(rotation[3], point, axis);
}

void Rotate(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<TCasScriptVec3f>(result, owned)
        .SetValue(RotateByRotation(Rec<TCasScriptVec4f>(a, 0), Rec<TCasScriptVec3f>(a, 1)));
}

template <int X, int Y, int Z> void RotateFixed(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<TCasScriptVec3f>(result, owned)
        .SetValue(RotateByRotation(Rec<TCasScriptVec4f>(a, 0), {float(X), float(Y), float(Z)}));
}

void Slerp(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    CreateValueIfNeeded<TCasScriptVec4f>(result, owned)
        .SetValue(
            SlerpAxisAngle(Rec<TCasScriptVec4f>(a, 1), Rec<TCasScriptVec4f>(a, 2), static_cast<float>(FloatArg(a, 0))));
}

// ---------------------------------------------------------------------------
// Matrices

template <class R> R MatrixProduct(const R& x, const R& y)
{
    R r;
    for (int c = 0; c < R::Count; ++c)
        for (int row = 0; row < R::Count; ++row) {
            typename TScalarOf<R>::Type sum = 0;
            for (int k = 0; k < R::Count; ++k)
                sum += x[k][row] * y[c][k];
            r[c][row] = sum;
        }
    return r;
}

// The four multiplications of a matrix class, told apart by the arguments.
template <class M, class C> void MatrixMultiply(TCasScriptFunction& f, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const auto isFloat = [&](std::size_t i) { return CasScriptClassIs(a[i]->Class(), &TCasScriptFloat::ClassInfo); };
    const auto isMatrix = [&](std::size_t i) { return CasScriptClassIs(a[i]->Class(), &M::ClassInfo); };
    if (f.Args.size() == 2 && isFloat(0) && isMatrix(1))
        return Scale<M>(result, owned, Rec<M>(a, 1), FloatArg(a, 0));
    if (f.Args.size() == 2 && isMatrix(0) && isFloat(1))
        return Scale<M>(result, owned, Rec<M>(a, 0), FloatArg(a, 1));
    if (f.Args.size() == 2 && isMatrix(0) && CasScriptClassIs(a[1]->Class(), &C::ClassInfo)) {
        const auto& m = Rec<M>(a, 0);
        const auto& v = Rec<C>(a, 1);
        typename C::TRecordType r{};
        for (int row = 0; row < C::TRecordType::Count; ++row)
            for (int c = 0; c < C::TRecordType::Count; ++c)
                r[row] += m[c][row] * v[c];
        CreateValueIfNeeded<C>(result, owned).SetValue(r);
        return;
    }
    auto value = Rec<M>(a, 0);
    for (std::size_t i = 1; i < f.Args.size(); ++i)
        value = MatrixProduct(value, Rec<M>(a, i));
    CreateValueIfNeeded<M>(result, owned).SetValue(value);
}

template <class M, bool Equal> void MatrixEqual(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const bool same = std::memcmp(&Rec<M>(a, 0), &Rec<M>(a, 1), sizeof(typename M::TRecordType)) == 0;
    CreateValueIfNeeded<TCasScriptBoolean>(result, owned).SetValue(same == Equal);
}

template <class M, class C> void MatrixConstruct(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    typename M::TRecordType value;
    for (int c = 0; c < M::TRecordType::Count; ++c)
        value[c] = Rec<C>(a, std::size_t(c));
    CreateValueIfNeeded<M>(result, owned).SetValue(value);
}

template <class M, class C> void MatrixGet(TCasScriptFunction&, TArgs a, TCasScriptValue*& result, bool& owned)
{
    const int n = M::TRecordType::Count;
    const int i = IndexArg(a, 1);
    if (i < 0 || i >= n)
        InvalidIndex("matrix_get", i, n, "column matrix");
    CreateValueIfNeeded<C>(result, owned).SetValue(Rec<M>(a, 0)[i]);
}

template <class V, class TConstructor> void RegisterVectorSet(TCasScriptFunctionHandlers& h)
{
    const TCasScriptValueClass v = &V::ClassInfo, f = &TCasScriptFloat::ClassInfo, i = &TCasScriptInteger::ClassInfo;
    using T = TComponent<typename V::TRecordType>;
    h.RegisterHandler(&FoldRecords<V, &Plus<T>>, &TCasScriptAdd::ClassInfo, {v}, true);
    h.RegisterHandler(&FoldRecords<V, &Minus<T>>, &TCasScriptSubtract::ClassInfo, {v}, true);
    h.RegisterHandler(&Negate<V>, &TCasScriptNegate::ClassInfo, {v}, false);
    h.RegisterHandler(&VectorEqual<V, true>, &TCasScriptEqual::ClassInfo, {v, v}, false);
    h.RegisterHandler(&VectorEqual<V, false>, &TCasScriptNotEqual::ClassInfo, {v, v}, false);
    h.RegisterHandler(&VectorMultiply<V, false>, &TCasScriptMultiply::ClassInfo, {v, f}, false);
    h.RegisterHandler(&VectorMultiply<V, true>, &TCasScriptMultiply::ClassInfo, {f, v}, false);
    h.RegisterHandler(&DivideByScalar<V>, &TCasScriptDivide::ClassInfo, {v, f}, false);
    h.RegisterHandler(&FoldRecords<V, &Larger<T>>, &TCasScriptMax::ClassInfo, {v, v}, false);
    h.RegisterHandler(&FoldRecords<V, &Smaller<T>>, &TCasScriptMin::ClassInfo, {v, v}, false);
    h.RegisterHandler(&Construct<V>, &TConstructor::ClassInfo,
                      TCasScriptValueClassArray(std::size_t(V::TRecordType::Count), f), false);
    h.RegisterHandler(&VectorGet<V>, &TCasScriptVectorGet::ClassInfo, {v, i}, false);
    h.RegisterHandler(&SetPart<V, TCasScriptFloat, false>, &TCasScriptVectorSet::ClassInfo, {v, i, f}, false);
    // A whole-number component: the retry that promotes integers to floats
    // would promote the index as well and find no handler.
    h.RegisterHandler(&SetPart<V, TCasScriptInteger, false>, &TCasScriptVectorSet::ClassInfo, {v, i, i}, false);
    h.RegisterHandler(&GetCount<V>, &TCasScriptVectorGetCount::ClassInfo, {v}, false);
    h.RegisterHandler(&VectorLength<V>, &TCasScriptVectorLength::ClassInfo, {v}, false);
    h.RegisterHandler(&VectorSqrLength<V>, &TCasScriptVectorSqrLength::ClassInfo, {v}, false);
    h.RegisterHandler(&VectorDot<V>, &TCasScriptVectorDot::ClassInfo, {v, v}, false);
}

template <class M, class C> void RegisterMatrixSet(TCasScriptFunctionHandlers& h)
{
    const TCasScriptValueClass m = &M::ClassInfo, c = &C::ClassInfo, f = &TCasScriptFloat::ClassInfo,
                               i = &TCasScriptInteger::ClassInfo;
    using T = typename TScalarOf<typename M::TRecordType>::Type;
    h.RegisterHandler(&FoldRecords<M, &Plus<T>>, &TCasScriptAdd::ClassInfo, {m}, true);
    h.RegisterHandler(&FoldRecords<M, &Minus<T>>, &TCasScriptSubtract::ClassInfo, {m}, true);
    h.RegisterHandler(&Negate<M>, &TCasScriptNegate::ClassInfo, {m}, false);
    h.RegisterHandler(&MatrixMultiply<M, C>, &TCasScriptMultiply::ClassInfo, {m, f}, false);
    h.RegisterHandler(&MatrixMultiply<M, C>, &TCasScriptMultiply::ClassInfo, {f, m}, false);
    h.RegisterHandler(&MatrixMultiply<M, C>, &TCasScriptMultiply::ClassInfo, {m, c}, false);
    h.RegisterHandler(&MatrixMultiply<M, C>, &TCasScriptMultiply::ClassInfo, {m}, true);
    h.RegisterHandler(&DivideByScalar<M>, &TCasScriptDivide::ClassInfo, {m, f}, false);
    h.RegisterHandler(&MatrixEqual<M, true>, &TCasScriptEqual::ClassInfo, {m, m}, false);
    h.RegisterHandler(&MatrixEqual<M, false>, &TCasScriptNotEqual::ClassInfo, {m, m}, false);
    h.RegisterHandler(&MatrixConstruct<M, C>, &TCasScriptMatrixFun::ClassInfo,
                      TCasScriptValueClassArray(std::size_t(M::TRecordType::Count), c), false);
    h.RegisterHandler(&MatrixGet<M, C>, &TCasScriptMatrixGet::ClassInfo, {m, i}, false);
    h.RegisterHandler(&SetPart<M, C, true>, &TCasScriptMatrixSet::ClassInfo, {m, i, c}, false);
    h.RegisterHandler(&GetCount<M>, &TCasScriptMatrixGetCount::ClassInfo, {m}, false);
}

}  // namespace

void RegisterCasScriptVectorHandlers(TCasScriptFunctionHandlers& h)
{
    RegisterVectorSet<TCasScriptVec2f, TCasScriptVector>(h);
    RegisterVectorSet<TCasScriptVec3f, TCasScriptVector>(h);
    RegisterVectorSet<TCasScriptVec4f, TCasScriptVector>(h);

    const TCasScriptValueClass v3 = &TCasScriptVec3f::ClassInfo, v4 = &TCasScriptVec4f::ClassInfo,
                               f = &TCasScriptFloat::ClassInfo;
    h.RegisterHandler(&VectorCross<TCasScriptVec3f>, &TCasScriptVectorCross::ClassInfo, {v3, v3}, false);
    h.RegisterHandler(&Grayscale, &TCasScriptGrayscale::ClassInfo, {v3}, false);
    h.RegisterHandler(&FromDirectionUp, &TCasScriptOrientationFromDirectionUp::ClassInfo, {v3, v3}, false);
    h.RegisterHandler(&Rotate, &TCasScriptRotate::ClassInfo, {v4, v3}, false);
    h.RegisterHandler(&RotateFixed<0, 0, -1>, &TCasScriptOrientationToDirection::ClassInfo, {v4}, false);
    h.RegisterHandler(&RotateFixed<0, 1, 0>, &TCasScriptOrientationToUp::ClassInfo, {v4}, false);
    h.RegisterHandler(&Slerp, &TCasScriptSlerp::ClassInfo, {f, v4, v4}, false);

    RegisterVectorSet<TCasScriptVec2d, TCasScriptVectorD>(h);
    RegisterVectorSet<TCasScriptVec3d, TCasScriptVectorD>(h);
    RegisterVectorSet<TCasScriptVec4d, TCasScriptVectorD>(h);
    const TCasScriptValueClass d3 = &TCasScriptVec3d::ClassInfo;
    h.RegisterHandler(&VectorCross<TCasScriptVec3d>, &TCasScriptVectorCross::ClassInfo, {d3, d3}, false);

    RegisterMatrixSet<TCasScriptMatrix3f, TCasScriptVec3f>(h);
    RegisterMatrixSet<TCasScriptMatrix4f, TCasScriptVec4f>(h);
    RegisterMatrixSet<TCasScriptMatrix3d, TCasScriptVec3d>(h);
    RegisterMatrixSet<TCasScriptMatrix4d, TCasScriptVec4d>(h);
}
