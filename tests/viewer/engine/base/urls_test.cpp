#include "viewer/engine/base/urls.h"

#include "tests/platform/scratch_folder.h"
#include "viewer/engine/base/core_utils.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct ProtocolRow {
    const char* Uri;
    const char* Protocol;
};

TEST(UrlsTest, ProtocolIsValidSchemeBeforeFirstColonExceptDriveLetter)
{
    const ProtocolRow rows[] = {
        {"c:\\scene.wrl", ""},
        {" c:\\scene.wrl", "c"},
        {"HTTP://host/a.WRL", "http"},
        {"data:,abc", "data"},
        {"\t\r\n ecmascript:foo()", "ecmascript"},
        {"a+b-c.d:rest", "a+b-c.d"},
        {"ab_c:rest", ""},
        {"1http://x", ""},
        {":nothing", ""},
        {"   :x", ""},
        {"no protocol here", ""},
        {"/home/u/a.wrl", ""},
        {"scene.wrl?x=1:2", ""},
    };
    for (const ProtocolRow& row : rows)
        EXPECT_EQ(URIProtocol(row.Uri), row.Protocol) << row.Uri;
}

TEST(UrlsTest, ProtocolIsComparesIgnoringCaseAndGivesColonPosition)
{
    int colon = 0;
    EXPECT_TRUE(URIProtocolIs("  HtTp://x", "http", colon));
    EXPECT_EQ(colon, 7);
    EXPECT_FALSE(URIProtocolIs("https://x", "http", colon));
    EXPECT_FALSE(URIProtocolIs("c:\\x", "c", colon));
    EXPECT_TRUE(URIProtocolIs(" c:\\x", "C", colon));
    EXPECT_EQ(URIDeleteProtocol("javascript:  alert(1)"), "  alert(1)");
    EXPECT_EQ(URIDeleteProtocol("c:\\x"), "c:\\x");
}

TEST(UrlsTest, FileNameAndFileUrlConvertIntoEachOther)
{
    const std::string name = "/home/u/My Scenes/room #1.wrl";
    const std::string url = "file:///home/u/My%20Scenes/room%20%231.wrl";
    EXPECT_EQ(FilenameToURISafe(name), url);
    EXPECT_EQ(URIToFilenameSafe(url), name);
    EXPECT_EQ(URIToFilenameSafe(name), name);
}

TEST(UrlsTest, FileUrlEscapesExactlyTheBytesOutsideTheAllowedSet)
{
    const std::string allowed = "/AZaz09!$&'()*+,-.:;=@_~";
    EXPECT_EQ(FilenameToURISafe(allowed), "file://" + allowed);
    EXPECT_EQ(FilenameToURISafe("/a/100%.wrl"), "file:///a/100%25.wrl");
    EXPECT_EQ(FilenameToURISafe("/a/\"<>?[\\]^`{|}.wrl"), "file:///a/%22%3c%3e%3f%5b%5c%5d%5e%60%7b%7c%7d.wrl");
    EXPECT_EQ(FilenameToURISafe("/a/k\xc3\xbc"
                                "che\t.wrl"),
              "file:///a/k%c3%bcche%09.wrl");
}

TEST(UrlsTest, FileNamesAreExpandedAgainstTheCurrentFolder)
{
    EXPECT_EQ(FilenameToURISafe("/a/b/../c/./d.wrl"), "file:///a/c/d.wrl");
    EXPECT_EQ(FilenameToURISafe("/a//b/"), "file:///a/b/");
    EXPECT_EQ(FilenameToURISafe("/../x"), "file:///x");
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    std::string expected = std::string(cwd) == "/" ? "/x.wrl" : std::string(cwd) + "/x.wrl";
    EXPECT_EQ(URIToFilenameSafe(FilenameToURISafe("x.wrl")), expected);
    EXPECT_EQ(AbsoluteURI("x.wrl"), FilenameToURISafe("x.wrl"));
    EXPECT_EQ(AbsoluteURI("http://h/x.wrl"), "http://h/x.wrl");
    std::string current = URICurrentPath();
    EXPECT_EQ(current.substr(0, 8), "file:///");
    EXPECT_EQ(current.back(), '/');
}

TEST(UrlsTest, RoundTripGivesTheExpandedNameBack)
{
    const char* names[] = {"/tmp/plain.wrl", "/tmp/with space/and%percent.wrl", "/C:/dir/x.wrl",
                           "/tmp/\xc3\xa4\xc3\xb6/#?.x3d", "/tmp/back\\slash.wrl"};
    for (const char* name : names)
        EXPECT_EQ(URIToFilenameSafe(FilenameToURISafe(name)), name) << name;
}

TEST(UrlsTest, FileNameOfUrlIsEmptyForOtherProtocolsAndBadEscapes)
{
    EXPECT_EQ(URIToFilenameSafe("http://host/a.wrl"), "");
    EXPECT_EQ(URIToFilenameSafe("data:,x"), "");
    EXPECT_EQ(URIToFilenameSafe("file:///a/%zz.wrl"), "");
    EXPECT_EQ(URIToFilenameSafe("file:///a/%2"), "");
    EXPECT_EQ(URIToFilenameSafe("file:///a/%00b"), "");
    EXPECT_EQ(URIToFilenameSafe("file://somehost/a/b.wrl"), "/a/b.wrl");
    EXPECT_EQ(URIToFilenameSafe("FILE:/a/b.wrl"), "/a/b.wrl");
}

struct CombineRow {
    const char* Relative;
    const char* Expected;
};

TEST(UrlsTest, CombineResolvesByRfc3986)
{
    // The examples of RFC 3986, section 5.4.
    const char* base = "http://a/b/c/d;p?q";
    const CombineRow rows[] = {
        // One letter and a colon is a drive letter to us, not a protocol.
        {"g:h", "http://a/b/c/g:h"},
        {"gg:h", "gg:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"http:g", "http:g"},
    };
    for (const CombineRow& row : rows)
        EXPECT_EQ(CombineURI(base, row.Relative), row.Expected) << row.Relative;
}

TEST(UrlsTest, CombineAgainstFileNameEncodesTheResult)
{
    const std::string base = "/home/u/My Scenes/room #1.wrl";
    EXPECT_EQ(CombineURI(base, "textures/wood 1.jpg"), "file:///home/u/My%20Scenes/textures/wood%201.jpg");
    EXPECT_EQ(CombineURI(base, "../%41b%20c.png"), "file:///home/u/Ab%20c.png");
    EXPECT_EQ(URIToFilenameSafe(CombineURI(base, "../x.wrl")), "/home/u/x.wrl");
    EXPECT_EQ(CombineURI(base, "data:,abc"), "data:,abc");
}

TEST(UrlsTest, DisplayShowsFirstLineDataHeaderOrDecodedName)
{
    EXPECT_EQ(URIDisplay("  javascript: function a() {\n  b(); }  "), "javascript: function a() {...");
    EXPECT_EQ(URIDisplay("file:///C:/a/my%20room.wrl", true), "my room.wrl");
    EXPECT_EQ(URIDisplay("file:///C:/a/my%20room.wrl", false), "file:///C:/a/my%20room.wrl");
    EXPECT_EQ(URIDisplay("data:model/vrml;base64,I1ZSTUwgVjIuMA==", true), "data:model/vrml;base64,...");
    EXPECT_EQ(URIDisplay("http://host/dir/", true), "http://host/dir/");
    EXPECT_EQ(URIDisplay("http://host/dir/a.wrl?x=1#v", true), "a.wrl");
    EXPECT_EQ(URICaption(""), "");
    EXPECT_EQ(URICaption("/home/u/room%201.wrl"), "room%201.wrl");
}

struct FileNameOpRow {
    const char* Uri;
    const char* Name;
    const char* Path;
    const char* Changed;  // ChangeURIExt(uri, ".x3d")
};

TEST(UrlsTest, FileNameOperationsUseSlashBackslashAndColon)
{
    const FileNameOpRow rows[] = {
        {"http://h/a/b.wrl", "b.wrl", "http://h/a/", "http://h/a/b.x3d"},
        {"c:\\dir\\b.tar.gz", "b.tar.gz", "c:\\dir\\", "c:\\dir\\b.tar.x3d"},
        {"data:abc", "abc", "data:", "data:abc.x3d"},
        {"/a.b/c", "c", "/a.b/", "/a.b/c.x3d"},
        {"plain", "plain", "", "plain.x3d"},
    };
    for (const FileNameOpRow& row : rows) {
        EXPECT_EQ(ExtractURIName(row.Uri), row.Name) << row.Uri;
        EXPECT_EQ(ExtractURIPath(row.Uri), row.Path) << row.Uri;
        EXPECT_EQ(ChangeURIExt(row.Uri, ".x3d"), row.Changed) << row.Uri;
    }
    EXPECT_EQ(DeleteURIExt("http://h/a/b.wrl"), "http://h/a/b");
}

TEST(UrlsTest, AnchorIsCutAtLastHashExceptInDataUrls)
{
    std::string uri = "scene.wrl#a#Entry";
    std::string anchor = "old";
    URIExtractAnchor(uri, anchor);
    EXPECT_EQ(uri, "scene.wrl#a");
    EXPECT_EQ(anchor, "Entry");

    uri = "data:text/plain,a#b";
    URIExtractAnchor(uri, anchor);
    EXPECT_EQ(uri, "data:text/plain,a#b");
    EXPECT_EQ(anchor, "");
}

TEST(UrlsTest, FileExistsChecksOnlyLocalFiles)
{
    mirvale_test::ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    std::string file = folder.Write("a b.wrl", "x");
    EXPECT_TRUE(URIFileExists(file));
    EXPECT_TRUE(URIFileExists(FilenameToURISafe(file)));
    EXPECT_FALSE(URIFileExists(folder / "missing.wrl"));
    EXPECT_FALSE(URIFileExists(folder.Path()));
    EXPECT_TRUE(URIFileExists("http://nowhere.invalid/a.wrl"));
}

}  // namespace
