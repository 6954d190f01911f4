#include "drawing/pic_repos.h"

#include <QImage>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/app_helper.h"
#include "tests/drawing/drawing_test_support.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ScratchFolder;
using mirvale_test::WidePath;

// The default services, counting the files opened for reading.
class CountingHelper : public IPlAppHelperCallback {
public:
    std::FILE* OpenFile(const CPlStringW& path, bool write) override
    {
        if (!write)
            ++opened;
        return IPlAppHelperCallback::OpenFile(path, write);
    }
    int opened = 0;
};

class PicReposTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppHelperCallback(&m_helper);
        m_entries = CPlPicRepos::Instance().Items().size();
    }
    void TearDown() override
    {
        SetAppHelperCallback(nullptr);
        EXPECT_EQ(CPlPicRepos::Instance().Items().size(), m_entries) << "a picture was not released";
    }

    // Writes a 4 × 4 picture of one colour and sets the file's modification time.
    std::string WritePicture(const std::string& name, QColor colour, int width = 4)
    {
        std::string path = m_folder / name;
        QImage image(width, 4, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }
    static void SetTime(const std::string& path, int64_t seconds, long nanoseconds)
    {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = seconds;
        times[0].tv_nsec = times[1].tv_nsec = nanoseconds;
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    CPlPicBuf* Get(const std::string& path, bool small = false, bool keepAlpha = false)
    {
        return LoadPicture(WidePath(path).CStr(), small, keepAlpha);
    }
    static uint8_t Red(const CPlPicBuf* picture) { return picture->Pixels()[2]; }

    CountingHelper m_helper;
    ScratchFolder m_folder;
    size_t m_entries = 0;
};

TEST_F(PicReposTest, AnUnchangedFileIsReadOnceAndShared)
{
    std::string path = WritePicture("a.png", Qt::red);
    CPlPicBuf* first = Get(path);
    CPlPicBuf* second = Get(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_EQ(m_helper.opened, 1);
    EXPECT_EQ(CPlPicRepos::Instance().Items().size(), m_entries + 1);
    first->Release();
    second->Release();
}

TEST_F(PicReposTest, TheFlagsAndTheExactNameMakeTheKey)
{
    std::string lower = WritePicture("a.jpg", Qt::red);
    std::string upper = WritePicture("A.jpg", Qt::blue);
    CPlPicBuf* normal = Get(lower);
    CPlPicBuf* small = Get(lower, true);
    CPlPicBuf* alpha = Get(lower, false, true);
    CPlPicBuf* other = Get(upper);
    ASSERT_TRUE(normal && small && alpha && other);
    EXPECT_NE(normal, small);
    EXPECT_NE(normal, alpha);
    EXPECT_NE(normal, other);
    EXPECT_EQ(Red(other), 0);
    EXPECT_EQ(CPlPicRepos::Instance().Items().size(), m_entries + 4);
    for (CPlPicBuf* picture : {normal, small, alpha, other})
        picture->Release();
}

TEST_F(PicReposTest, ANewModificationTimeReloadsIntoTheSamePicture)
{
    std::string path = WritePicture("t.png", Qt::red);
    SetTime(path, 1700000000, 0);
    CPlPicBuf* held = Get(path);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Red(held), 255);

    WritePicture("t.png", Qt::blue, 6);
    SetTime(path, 1700000010, 0);
    CPlPicBuf* again = Get(path);
    EXPECT_EQ(again, held);
    EXPECT_EQ(held->RefCount(), 2);
    EXPECT_EQ(held->Width(), 6);  // every holder sees the new image
    EXPECT_EQ(Red(held), 0);
    EXPECT_EQ(m_helper.opened, 2);
    EXPECT_EQ(CPlPicRepos::Instance().Items().size(), m_entries + 1);
    held->Release();
    again->Release();
}

TEST_F(PicReposTest, ARewriteWithinTheSameSecondIsNoticed)
{
    std::string path = WritePicture("s.png", Qt::red);
    SetTime(path, 1700000000, 100);
    CPlPicBuf* held = Get(path);
    ASSERT_NE(held, nullptr);

    // Same size, same second: only the nanoseconds differ.
    WritePicture("s.png", Qt::blue);
    SetTime(path, 1700000000, 500000);
    CPlPicBuf* again = Get(path);
    EXPECT_EQ(again, held);
    EXPECT_EQ(Red(held), 0);
    EXPECT_EQ(m_helper.opened, 2);
    held->Release();
    again->Release();
}

TEST_F(PicReposTest, AFailedReloadGivesNoneAndKeepsTheOldImage)
{
    std::string path = WritePicture("f.png", Qt::red);
    SetTime(path, 1700000000, 0);
    CPlPicBuf* held = Get(path);
    ASSERT_NE(held, nullptr);
    m_folder.Write("f.png", "broken");
    SetTime(path, 1700000020, 0);
    EXPECT_EQ(Get(path), nullptr);
    EXPECT_EQ(Red(held), 255);
    EXPECT_EQ(held->RefCount(), 1);
    held->Release();
}

TEST_F(PicReposTest, ADeletedFileGivesNoneWhileItsPictureIsHeld)
{
    std::string path = WritePicture("d.png", Qt::red);
    CPlPicBuf* held = Get(path);
    ASSERT_NE(held, nullptr);
    std::filesystem::remove(path);
    EXPECT_EQ(Get(path), nullptr);
    EXPECT_EQ(Get(""), nullptr);
    EXPECT_EQ(LoadPicture(nullptr, false, false), nullptr);
    EXPECT_EQ(CPlPicRepos::Instance().Items().size(), m_entries + 1);
    held->Release();
}

TEST_F(PicReposTest, TheKeepAliveCacheReleasesAPictureUnusedInTheNextPass)
{
    std::string path = WritePicture("c.png", Qt::red);
    CPlPicBuf* picture = Get(path);
    ASSERT_NE(picture, nullptr);
    size_t cached = CPlPictureLoadCache_Impl::Instance().Items().size();

    PictureLoadCacheBeginPass();
    PictureLoadCacheKeep(picture);
    PictureLoadCacheKeep(picture);  // one cache reference only
    PictureLoadCacheEndPass();
    EXPECT_EQ(picture->RefCount(), 2);
    picture->Release();  // the painter's own reference; the cache keeps it alive

    PictureLoadCacheBeginPass();
    PictureLoadCacheKeep(picture);
    PictureLoadCacheEndPass();
    EXPECT_EQ(picture->RefCount(), 1);
    EXPECT_EQ(CPlPicRepos::Instance().Items().size(), m_entries + 1);

    // A pass that does not use it drops it; with no other holder it leaves the repository.
    PictureLoadCacheBeginPass();
    PictureLoadCacheEndPass();
    EXPECT_EQ(CPlPictureLoadCache_Impl::Instance().Items().size(), cached);
    EXPECT_EQ(CPlPicRepos::Instance().Items().size(), m_entries);

    // Read again when it is needed again.
    CPlPicBuf* again = Get(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(m_helper.opened, 2);
    again->Release();
}

}  // namespace
