#include "document/appearance_swatch.h"

#include "drawing/pic_repos.h"

CPlPicBuf* CPlAppearanceSwatch::GetPicture(bool& release, bool small, bool keepAlpha)
{
    release = false;
    if (m_appearance.texture.IsEmpty())
        return nullptr;
    CPlPicBuf* picture = LoadPicture(m_appearance.texture.CStr(), small, keepAlpha);
    release = picture != nullptr;
    return picture;
}
