// Exact comparison and printing of vectors in test expectations.
#pragma once

#include "viewer/engine/base/vector_types.h"

#include <ostream>

template <class T, int N> bool operator==(const TGenericVector<T, N>& a, const TGenericVector<T, N>& b)
{
    for (int i = 0; i < N; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

template <class T, int N> void PrintTo(const TGenericVector<T, N>& v, std::ostream* os)
{
    *os << "(";
    for (int i = 0; i < N; ++i)
        *os << (i ? ", " : "") << v[i];
    *os << ")";
}
