#pragma once
// The process-wide picture repository, through which every picture file is read, so a
// file used by many objects is held once and read again when it changes on disk; and
// the keep-alive cache that holds the pictures of the last plan paint until a paint no
// longer uses them. User-interface thread only.

#include <cstdint>
#include <vector>

#include "drawing/pic_buf.h"
#include "foundation/string_w.h"

class CPlPicRepos {
public:
    struct CPlPicItem {
        CPlPicBuf* picture = nullptr;  // not counted: the entry lives as long as the picture
        CPlStringW fileName;  // as the caller gave it
        bool small = false;  // longest side limited to 512 pixels instead of 2000
        bool keepAlpha = false;
        int fileTime = 0;  // seconds, as the platform services give it
        // The finer stamp, so a rewrite within the same second is noticed too.
        int64_t fileNanoseconds = 0;
        int64_t fileSize = 0;
    };

    // Lives to the end of the process (never destroyed, so a picture released by another
    // object's destructor at exit still finds it).
    static CPlPicRepos& Instance();

    // A picture with one reference for the caller, or null (no name, no such file, or
    // an unreadable one).
    CPlPicBuf* GetPicture(const char16_t* fileName, bool small, bool keepAlpha);
    // Removes the entry holding this picture; nothing when there is none.
    void Remove(const CPlPicBuf* picture);

    const std::vector<CPlPicItem>& Items() const { return m_items; }

private:
    CPlPicRepos() = default;
    std::vector<CPlPicItem> m_items;
};

// CPlPicRepos::GetPicture of the instance.
CPlPicBuf* LoadPicture(const char16_t* fileName, bool small, bool keepAlpha);

class CPlPictureLoadCache_Impl {
public:
    struct CPlPLCItem {
        CPlPicBuf* picture = nullptr;  // one counted reference held by the cache
        bool used = false;  // used in the current paint pass
    };

    static CPlPictureLoadCache_Impl& Instance();

    void BeginPass();
    void Keep(CPlPicBuf* picture);
    void EndPass();

    const std::vector<CPlPLCItem>& Items() const { return m_items; }

private:
    CPlPictureLoadCache_Impl() = default;
    std::vector<CPlPLCItem> m_items;
};

// The plan view's paint calls BeginPass before drawing and EndPass after its drawing
// context is deleted; painters call Keep for every picture they draw.
void PictureLoadCacheBeginPass();
void PictureLoadCacheKeep(CPlPicBuf* picture);
void PictureLoadCacheEndPass();
