// The character set of the built-in outline fonts' 256 codes: Windows-1252,
// the Latin-1 set with printable characters in place of most of the codes
// 128 to 159. Shared by the font generator and the text that is drawn.
#pragma once

namespace windows_1252 {

// The characters of the codes 128 to 159, 0 where the set has none.
inline constexpr char32_t High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character of a code, 0 for the control codes and the codes the set leaves empty.
constexpr char32_t CharacterOf(int code)
{
    if (code < 32 || code == 127 || code > 255)
        return 0;
    if (code >= 128 && code < 160)
        return High[code - 128];
    return static_cast<char32_t>(code);
}

// The code of a character, -1 where the set has none.
constexpr int CodeOf(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<int>(character);
    for (int i = 0; i < 32; ++i)
        if (High[i] == character)
            return 128 + i;
    return -1;
}

}  // namespace windows_1252
