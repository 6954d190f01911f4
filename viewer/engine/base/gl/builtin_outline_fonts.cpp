#include "viewer/engine/base/gl/builtin_outline_fonts.h"

extern const TOutlineFontData OutlineFontSansData;
extern const TOutlineFontData OutlineFontSansBoldData;
extern const TOutlineFontData OutlineFontSansItalicData;
extern const TOutlineFontData OutlineFontSansBoldItalicData;
extern const TOutlineFontData OutlineFontTypewriterData;
extern const TOutlineFontData OutlineFontTypewriterBoldData;
extern const TOutlineFontData OutlineFontTypewriterItalicData;
extern const TOutlineFontData OutlineFontTypewriterBoldItalicData;
extern const TOutlineFontData OutlineFontSerifData;
extern const TOutlineFontData OutlineFontSerifBoldData;
extern const TOutlineFontData OutlineFontSerifItalicData;
extern const TOutlineFontData OutlineFontSerifBoldItalicData;

const TOutlineFontData& OutlineFontSans()
{
    return OutlineFontSansData;
}
const TOutlineFontData& OutlineFontSansBold()
{
    return OutlineFontSansBoldData;
}
const TOutlineFontData& OutlineFontSansItalic()
{
    return OutlineFontSansItalicData;
}
const TOutlineFontData& OutlineFontSansBoldItalic()
{
    return OutlineFontSansBoldItalicData;
}
const TOutlineFontData& OutlineFontTypewriter()
{
    return OutlineFontTypewriterData;
}
const TOutlineFontData& OutlineFontTypewriterBold()
{
    return OutlineFontTypewriterBoldData;
}
const TOutlineFontData& OutlineFontTypewriterItalic()
{
    return OutlineFontTypewriterItalicData;
}
const TOutlineFontData& OutlineFontTypewriterBoldItalic()
{
    return OutlineFontTypewriterBoldItalicData;
}
const TOutlineFontData& OutlineFontSerif()
{
    return OutlineFontSerifData;
}
const TOutlineFontData& OutlineFontSerifBold()
{
    return OutlineFontSerifBoldData;
}
const TOutlineFontData& OutlineFontSerifItalic()
{
    return OutlineFontSerifItalicData;
}
const TOutlineFontData& OutlineFontSerifBoldItalic()
{
    return OutlineFontSerifBoldItalicData;
}
