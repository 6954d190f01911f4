// Vectors and matrices in RedeveZudaro scripts: 2, 3 and 4 component vectors
// and 3x3 and 4x4 matrices (stored column by column) in single and double
// precision, and the functions on them. Vectors of four single floats also
// carry rotations: axis x, y, z, then the angle in radians.
#pragma once

#include "viewer/engine/base/vector_types.h"
#include "viewer/engine/extras/script/script_functions.h"

// A value class holding a vector or matrix record; only the same class (or a
// descendant) can be assigned to it.
template <class TRecord, class TSelf> class TCasScriptRecordValue : public TCasScriptPlainValue<TRecord, TSelf> {
public:
    using TRecordType = TRecord;
    void AssignValue(const TCasScriptValue& source) override
    {
        if (!CasScriptClassIs(source.Class(), &TSelf::ClassInfo))
            this->AssignError(source);
        this->SetValue(static_cast<const TSelf&>(source).Value());
    }

protected:
    explicit TCasScriptRecordValue(bool writeable) : TCasScriptPlainValue<TRecord, TSelf>(writeable) { }
};

#define CAS_SCRIPT_RECORD_CLASS(ClassName, Record)                                                                     \
    class ClassName final : public TCasScriptRecordValue<Record, ClassName> {                                          \
    public:                                                                                                            \
        static const TCasScriptValueClassInfo ClassInfo;                                                               \
        explicit ClassName(bool writeable) : TCasScriptRecordValue(writeable) { }                                      \
        ClassName(bool writeable, const Record& value) : TCasScriptRecordValue(writeable) { SetValue(value); }         \
    }

CAS_SCRIPT_RECORD_CLASS(TCasScriptVec2f, TVector2Single);
CAS_SCRIPT_RECORD_CLASS(TCasScriptVec3f, TVector3Single);
CAS_SCRIPT_RECORD_CLASS(TCasScriptVec4f, TVector4Single);
CAS_SCRIPT_RECORD_CLASS(TCasScriptVec2d, TVector2Double);
CAS_SCRIPT_RECORD_CLASS(TCasScriptVec3d, TVector3Double);
CAS_SCRIPT_RECORD_CLASS(TCasScriptVec4d, TVector4Double);
CAS_SCRIPT_RECORD_CLASS(TCasScriptMatrix3f, TMatrix3Single);
CAS_SCRIPT_RECORD_CLASS(TCasScriptMatrix4f, TMatrix4Single);
CAS_SCRIPT_RECORD_CLASS(TCasScriptMatrix3d, TMatrix3Double);
CAS_SCRIPT_RECORD_CLASS(TCasScriptMatrix4d, TMatrix4Double);

CAS_SCRIPT_FUNCTION_CLASS(TCasScriptVector);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptVectorD);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptVectorGet);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptVectorSet);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptVectorGetCount);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptVectorLength);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptVectorSqrLength);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptVectorDot);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptVectorCross);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptGrayscale);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptOrientationFromDirectionUp);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptRotate);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptOrientationToDirection);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptOrientationToUp);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptSlerp);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptMatrixFun);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptMatrixGet);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptMatrixSet);
CAS_SCRIPT_FUNCTION_CLASS(TCasScriptMatrixGetCount);

// The low 32 bits of a script integer as a signed index.
inline int CasScriptIndex(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Registers the vector sets (single precision, the geometric functions,
// double precision, the double cross product) and then the matrix sets.
void RegisterCasScriptVectorHandlers(TCasScriptFunctionHandlers& handlers);
