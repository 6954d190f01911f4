#include "drawing/texture_colors.h"

#include <QImage>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

#include "tests/drawing/drawing_test_support.h"
#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::PictureHolder;
using mirvale_test::ScratchFolder;
using mirvale_test::SolidPicture;
using mirvale_test::WidePath;

// Windows RGB of the three channels.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | green << 8 | blue << 16;
}

// A BMP of one colour: uncompressed, so pictures of the same size have the same length.
std::string WriteBmp(const ScratchFolder& folder, const std::string& name, QColor colour, int width = 8, int height = 8)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    std::string path = folder / name;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    return path;
}

void SetModificationTime(const std::string& path, const timespec& time)
{
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

timespec ModificationTime(const std::string& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mtim;
}

TEST(PictureAverage, EveryFourthRowIsAveraged)
{
    PictureHolder picture(CreatePicBuf());
    picture->Allocate(3, 9);
    // Rows 0, 4 and 8 hold (90, 60, 30) and (30, 0, 3) by column; every other row white.
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 3; ++x) {
            uint8_t* pixel = picture->Pixels() + y * picture->RowLength() + x * 3;
            bool counted = y % 4 == 0;
            pixel[0] = counted ? (x == 0 ? 3 : 30) : 255;
            pixel[1] = counted ? (x == 0 ? 0 : 60) : 255;
            pixel[2] = counted ? (x == 0 ? 30 : 90) : 255;
        }
    }
    uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(AveragePictureColor(*picture, red, green, blue));
    EXPECT_EQ(red, (30 + 90 + 90) / 3);
    EXPECT_EQ(green, (0 + 60 + 60) / 3);
    EXPECT_EQ(blue, (3 + 30 + 30) / 3);
}

TEST(PictureAverage, AlphaPicturesSkipTheirAlphaByte)
{
    PictureHolder picture(SolidPicture(5, 2, true, Rgb(200, 100, 50), 10));
    uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(AveragePictureColor(*picture, red, green, blue));
    EXPECT_EQ(Rgb(red, green, blue), Rgb(200, 100, 50));
}

TEST(PictureAverage, PictureWithoutPixelsHasNoAverage)
{
    PictureHolder empty(CreatePicBuf());
    uint8_t red = 1, green = 2, blue = 3;
    EXPECT_FALSE(AveragePictureColor(*empty, red, green, blue));
    empty->Allocate(0, 5);
    EXPECT_FALSE(AveragePictureColor(*empty, red, green, blue));
    EXPECT_EQ(red, 1);
}

class TextureColorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Ok()); }
    ScratchFolder m_folder;
    CPlTextureColorCache m_cache;
};

TEST_F(TextureColorTest, OneColourPictureGivesItsColour)
{
    const std::string path = WriteBmp(m_folder, "brick.bmp", QColor(200, 100, 50));
    uint32_t colour = 0;
    ASSERT_TRUE(m_cache.GetAverageColor(WidePath(path), colour));
    EXPECT_EQ(colour, 0x3264C8u);
    ASSERT_EQ(m_cache.Entries().size(), 1u);
    EXPECT_EQ(m_cache.Entries()[0].file, WidePath(path));
}

TEST_F(TextureColorTest, SameFileStateAnswersFromTheCacheAndAChangeIsReadAgain)
{
    const std::string path = WriteBmp(m_folder, "wood.bmp", QColor(10, 20, 30));
    const timespec written = ModificationTime(path);
    uint32_t colour = 0;
    ASSERT_TRUE(m_cache.GetAverageColor(WidePath(path), colour));
    EXPECT_EQ(colour, Rgb(10, 20, 30));

    // Other pixels, but the same length and the same time to the nanosecond: not read again.
    WriteBmp(m_folder, "wood.bmp", QColor(90, 80, 70));
    SetModificationTime(path, written);
    ASSERT_TRUE(m_cache.GetAverageColor(WidePath(path), colour));
    EXPECT_EQ(colour, Rgb(10, 20, 30));

    // Rewritten within the same second: the nanoseconds tell.
    timespec later = written;
    later.tv_nsec = (later.tv_nsec + 1000) % 1000000000;
    SetModificationTime(path, later);
    ASSERT_TRUE(m_cache.GetAverageColor(WidePath(path), colour));
    EXPECT_EQ(colour, Rgb(90, 80, 70));
    ASSERT_EQ(m_cache.Entries().size(), 1u);  // updated in place
    EXPECT_EQ(m_cache.Entries()[0].colour, Rgb(90, 80, 70));
}

TEST_F(TextureColorTest, TwoSpellingsOfOnePathAreTwoEntries)
{
    const std::string path = WriteBmp(m_folder, "tile.bmp", QColor(1, 2, 3));
    const std::string other = m_folder.Path() + "/./tile.bmp";
    uint32_t colour = 0;
    ASSERT_TRUE(m_cache.GetAverageColor(WidePath(path), colour));
    ASSERT_TRUE(m_cache.GetAverageColor(WidePath(other), colour));
    EXPECT_EQ(m_cache.Entries().size(), 2u);
}

TEST_F(TextureColorTest, MissingOrUnreadableFilesGiveTheGreyDefault)
{
    const std::string notPicture = m_folder.Write("notes.bmp", "not a picture at all");
    const std::string epoch = WriteBmp(m_folder, "epoch.bmp", QColor(5, 5, 5));
    SetModificationTime(epoch, timespec{0, 0});
    for (const std::string& path : {m_folder / "missing.bmp", notPicture, epoch, std::string()}) {
        uint32_t colour = 0;
        EXPECT_FALSE(m_cache.GetAverageColor(WidePath(path), colour)) << path;
        EXPECT_EQ(colour, kPlTextureNoColor);
    }
    EXPECT_TRUE(m_cache.Entries().empty());
}

// The platform services' colour hook sees the averages before they are packed.
class SwappingHook : public IPlAppHelperCallback {
public:
    bool Hook8(uint8_t& red, uint8_t& green, uint8_t& blue) override
    {
        std::swap(red, blue);
        (void)green;
        return true;
    }
};

TEST_F(TextureColorTest, ColourHookMayChangeTheAverage)
{
    SwappingHook hook;
    SetAppHelperCallback(&hook);
    const std::string path = WriteBmp(m_folder, "hooked.bmp", QColor(200, 100, 50));
    uint32_t colour = 0;
    bool found = m_cache.GetAverageColor(WidePath(path), colour);
    SetAppHelperCallback(nullptr);
    ASSERT_TRUE(found);
    EXPECT_EQ(colour, Rgb(50, 100, 200));
}

// A named appearance as the colour list sees it.
struct TestMaterial {
    uint32_t colour = 0;
    int transparency = 0;
    int textureMode = 0;
};

struct TestMaterialTraits {
    static uint32_t Colour(const TestMaterial& item) { return item.colour; }
    static bool SameAppearance(const TestMaterial& a, const TestMaterial& b)
    {
        return a.colour == b.colour && a.transparency == b.transparency && a.textureMode == b.textureMode;
    }
};

using TestColorUseList = CPlColorUseList<TestMaterial, TestMaterialTraits>;

// Supplies the millisecond tick.
class TickHelper : public IPlAppHelperCallback {
public:
    uint32_t now = 0;
    uint32_t GetTickCount() override { return now; }
};

class ColorUseTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppHelperCallback(&m_clock); }
    void TearDown() override { SetAppHelperCallback(nullptr); }

    void ChooseAt(uint32_t tick, uint32_t colour)
    {
        m_clock.now = tick;
        m_list.Add(TestMaterial{colour}, true, false);
    }
    void Count(uint32_t colour, int times)
    {
        for (int i = 0; i < times; ++i)
            m_list.Add(TestMaterial{colour}, false, true);
    }
    std::vector<uint32_t> Recent(int n, uint32_t now)
    {
        m_clock.now = now;
        std::vector<uint32_t> colours;
        m_list.GetRecent(n, [&colours](const TestMaterial& item) { colours.push_back(item.colour); });
        return colours;
    }

    TickHelper m_clock;
    TestColorUseList m_list;
};

TEST_F(ColorUseTest, ChosenColoursComeFirstNewestFirstThenTheMostUsed)
{
    // 30 counted colours: colour c used c + 1 times (the first recording counts once).
    for (uint32_t c = 1; c <= 30; ++c)
        Count(c, static_cast<int>(c) + 1);
    ChooseAt(1000, 100);
    ChooseAt(3000, 101);
    ChooseAt(2000, 102);

    std::vector<uint32_t> expected{101, 102, 100};
    for (uint32_t c = 30; expected.size() < 20; --c)
        expected.push_back(c);
    EXPECT_EQ(Recent(20, 5000), expected);
    EXPECT_EQ(Recent(1, 5000), std::vector<uint32_t>{30});
}

TEST_F(ColorUseTest, RecentHalfIsLimitedAndOlderChoicesRankByCount)
{
    Count(1, 5);
    for (uint32_t tick = 1; tick <= 4; ++tick)
        ChooseAt(tick * 10, 10 + tick);  // 11 .. 14, newest last
    Count(11, 9);  // the oldest choice is also the most used
    // n = 4: two recent ones (14, 13), then by count: 11 (10 uses), 1 (5 uses).
    EXPECT_EQ(Recent(4, 100), (std::vector<uint32_t>{14, 13, 11, 1}));
}

TEST_F(ColorUseTest, EqualCountsKeepTheirFirstOrderAndTheListStaysSorted)
{
    Count(7, 1);
    Count(8, 1);
    Count(9, 2);
    Count(6, 1);
    EXPECT_EQ(Recent(10, 0), (std::vector<uint32_t>{9, 7, 8, 6}));
    std::vector<uint32_t> stored;
    for (const auto& entry : m_list.Entries())
        stored.push_back(entry.item.colour);
    EXPECT_EQ(stored, (std::vector<uint32_t>{9, 7, 8, 6}));
}

TEST_F(ColorUseTest, MarkersAreNotRecordedAndAppearancesAreTellApart)
{
    m_list.Add(TestMaterial{0xEF000000}, true, true);
    m_list.Add(TestMaterial{0xEFFFFFFF}, false, true);
    EXPECT_TRUE(m_list.Entries().empty());

    m_list.Add(TestMaterial{0x112233, 0, 0}, false, false);  // a new entry counts once anyway
    m_list.Add(TestMaterial{0x112233, 50, 0}, false, true);
    m_list.Add(TestMaterial{0x112233, 0, 1}, false, true);
    m_list.Add(TestMaterial{0x112233, 0, 0}, false, true);
    ASSERT_EQ(m_list.Entries().size(), 3u);
    EXPECT_EQ(m_list.Entries()[0].count, 2u);
    EXPECT_EQ(m_list.Entries()[0].tick, 0u);
    EXPECT_EQ(m_list.Entries()[1].count, 1u);
}

TEST_F(ColorUseTest, ChoosingAgainOnlyMovesTheStamp)
{
    ChooseAt(500, 42);
    ChooseAt(900, 42);
    ASSERT_EQ(m_list.Entries().size(), 1u);
    EXPECT_EQ(m_list.Entries()[0].count, 1u);
    EXPECT_EQ(m_list.Entries()[0].tick, 900u);
}

}  // namespace
