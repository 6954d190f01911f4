#include "platform/http_client.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/platform/scratch_folder.h"

namespace {

using mirvale_test::ScratchFolder;

TEST(HttpClient, OnlyPlainHostsAndPortsMakeAnAddress)
{
    const struct {
        const char* host;
        int port;
        bool ok;
    } rows[] = {
        {"www.example.com", 80, true},    {"127.0.0.1", 8080, true},
        {"my_host-1", 65535, true},       {"", 80, false},
        {"example.com:81", 80, false},    {"user@example.com", 80, false},
        {"example.com/other", 80, false}, {"example.com ", 80, false},
        {"example.com", 0, false},        {"example.com", 65536, false},
    };
    for (const auto& row : rows) {
        platform::HttpClient client;
        ASSERT_TRUE(client.Open("MV-HTTPGET"));
        EXPECT_EQ(client.Connect(row.host, row.port), row.ok) << row.host << ":" << row.port;
    }
}

TEST(HttpClient, PathsAreSentPercentEncodedWhereTheyMustBe)
{
    const struct {
        const char* path;
        const char* url;
    } rows[] = {
        {"/version.txt", "http://h:80/version.txt"},         {"/tex/oak wood.jpg", "http://h:80/tex/oak%20wood.jpg"},
        {"/tex/\xC3\xA4.jpg", "http://h:80/tex/%C3%A4.jpg"}, {"/list?lang=de&x=%41", "http://h:80/list?lang=de&x=%41"},
        {"/a#b\r\nX: y", "http://h:80/a%23b%0D%0AX:%20y"},
    };
    for (const auto& row : rows) {
        platform::HttpClient client;
        ASSERT_TRUE(client.Open("MV-HTTPGET"));
        ASSERT_TRUE(client.Connect("h", 80));
        ASSERT_TRUE(client.OpenRequest(row.path, {"Accept: */*"}, true));
        EXPECT_EQ(client.Url(), row.url);
    }
    platform::HttpClient client;
    ASSERT_TRUE(client.Open("MV-HTTPGET"));
    ASSERT_TRUE(client.Connect("h", 80));
    EXPECT_FALSE(client.OpenRequest("relative.txt", {}, false));
}

TEST(HttpClient, PartFilesAreNewFilesBesideTheDestination)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string destination = folder / "texture.jpg";
    std::string first;
    std::string second;
    std::FILE* a = platform::CreatePartFile(destination, first);
    std::FILE* b = platform::CreatePartFile(destination, second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::fclose(a);
    std::fclose(b);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(destination + ".part", 0), 0u);
    EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(folder.Path()));
    EXPECT_FALSE(std::filesystem::exists(destination));

    std::string none;
    EXPECT_EQ(platform::CreatePartFile(folder / "missing/texture.jpg", none), nullptr);
}

}  // namespace
