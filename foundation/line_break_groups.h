#pragma once
// The line breaks of a group of 16 bytes, for the scans of the INI-style container's reader
// and writer, which look for them or blank them a group at a time.

#if defined(__SSE2__)
#include <emmintrin.h>

// 0xFF in every byte of the group that is a CR or an LF, 0 in the others.
inline __m128i LineBreakBytes(__m128i group)
{
    return _mm_or_si128(_mm_cmpeq_epi8(group, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(group, _mm_set1_epi8('\r')));
}
#endif
