// The classic lexer's reading of a number where it lies in a buffer, for the
// other readers of numbers in text whose number forms are the lexer's.
#pragma once

#include "viewer/engine/x3d/reading/x3d_lexer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A number token read where it lies.
struct TScannedNumber {
    TX3DTokenKind Kind = tkInteger;
    std::int64_t Int = 0;
    bool IntIsNegativeZero = false;
    // Only for tkFloat.
    long double Real;
};

// The number at the start of the bytes as the lexer reads it: its length, or
// 0 when it may go on past the bytes, is hexadecimal or does not convert (a
// caller then reads it its own way, which also words the errors).
std::size_t ScanClassicNumber(std::string_view bytes, TScannedNumber& number);
