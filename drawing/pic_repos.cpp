#include "drawing/pic_repos.h"

#include "foundation/app_helper.h"

CPlPicRepos& CPlPicRepos::Instance()
{
    static CPlPicRepos* instance = new CPlPicRepos();
    return *instance;
}

CPlPicBuf* CPlPicRepos::GetPicture(const char16_t* fileName, bool small, bool keepAlpha)
{
    if (fileName == nullptr || fileName[0] == 0)
        return nullptr;
    CPlStringW name(fileName);
    IPlAppHelperCallback* helper = CurrentAppHelper();
    int fileTime = helper->GetFileTime(name);
    if (fileTime == 0)
        return nullptr;
    int64_t nanoseconds = 0;
    int64_t size = 0;
    if (!helper->GetFileStamp(name, nanoseconds, size)) {
        nanoseconds = 0;
        size = 0;
    }

    CPlPicItem* stale = nullptr;
    for (CPlPicItem& item : m_items) {
        if (item.fileName.Equals(name) && item.small == small && item.keepAlpha == keepAlpha) {
            if (item.fileTime == fileTime && item.fileNanoseconds == nanoseconds && item.fileSize == size) {
                item.picture->AddRef();
                return item.picture;
            }
            stale = &item;
            break;
        }
    }

    CPlPicBuf* loaded = CreatePicBuf();
    if (!loaded->LoadFromFile(fileName, small, keepAlpha)) {
        loaded->Release();
        return nullptr;
    }
    if (stale != nullptr) {
        // Reloaded in place, so every holder shows the changed file from now on.
        stale->picture->TakePixelsFrom(*loaded);
        stale->fileTime = fileTime;
        stale->fileNanoseconds = nanoseconds;
        stale->fileSize = size;
        stale->picture->AddRef();
        loaded->Release();
        return stale->picture;
    }
    CPlPicItem item;
    item.picture = loaded;
    item.fileName = name;
    item.small = small;
    item.keepAlpha = keepAlpha;
    item.fileTime = fileTime;
    item.fileNanoseconds = nanoseconds;
    item.fileSize = size;
    m_items.push_back(std::move(item));
    return loaded;
}

void CPlPicRepos::Remove(const CPlPicBuf* picture)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->picture == picture) {
            m_items.erase(it);
            return;
        }
    }
}

CPlPicBuf* LoadPicture(const char16_t* fileName, bool small, bool keepAlpha)
{
    return CPlPicRepos::Instance().GetPicture(fileName, small, keepAlpha);
}

CPlPictureLoadCache_Impl& CPlPictureLoadCache_Impl::Instance()
{
    static CPlPictureLoadCache_Impl* instance = new CPlPictureLoadCache_Impl();
    return *instance;
}

void CPlPictureLoadCache_Impl::BeginPass()
{
    for (CPlPLCItem& item : m_items)
        item.used = false;
}

void CPlPictureLoadCache_Impl::Keep(CPlPicBuf* picture)
{
    if (picture == nullptr)
        return;
    for (CPlPLCItem& item : m_items) {
        if (item.picture == picture) {
            item.used = true;
            return;
        }
    }
    picture->AddRef();
    m_items.push_back(CPlPLCItem{picture, true});
}

void CPlPictureLoadCache_Impl::EndPass()
{
    std::vector<CPlPicBuf*> released;
    auto kept = m_items.begin();
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->used)
            *kept++ = *it;
        else
            released.push_back(it->picture);
    }
    m_items.erase(kept, m_items.end());
    // Released after the list is consistent again: a release may delete the picture.
    for (CPlPicBuf* picture : released)
        picture->Release();
}

void PictureLoadCacheBeginPass()
{
    CPlPictureLoadCache_Impl::Instance().BeginPass();
}

void PictureLoadCacheKeep(CPlPicBuf* picture)
{
    CPlPictureLoadCache_Impl::Instance().Keep(picture);
}

void PictureLoadCacheEndPass()
{
    CPlPictureLoadCache_Impl::Instance().EndPass();
}
