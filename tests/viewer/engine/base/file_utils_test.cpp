#include "viewer/engine/base/file_filters.h"
#include "viewer/engine/base/file_search.h"
#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/persistent.h"
#include "viewer/engine/base/xml_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A folder of its own for each test, removed with its contents.
class TScratch {
public:
    TScratch()
    {
        char name[] = "/tmp/zidari-files-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        folder = std::string(name) + "/";
    }
    ~TScratch() { std::system(("rm -rf '" + folder + "'").c_str()); }
    std::string File(const std::string& name, const std::string& content = "x", mode_t mode = 0644) const
    {
        std::string path = folder + name;
        std::ofstream(path) << content;
        chmod(path.c_str(), mode);
        return path;
    }
    std::string Dir(const std::string& name) const
    {
        std::string path = folder + name;
        mkdir(path.c_str(), 0755);
        return path;
    }
    std::string folder;
};

// Sets an environment variable for the test's length.
class TEnvironment {
public:
    TEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~TEnvironment()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

// Changes the current folder for the test's length.
class TCurrentFolder {
public:
    explicit TCurrentFolder(const std::string& folder)
    {
        char buffer[4096];
        m_old = getcwd(buffer, sizeof buffer) ? buffer : "/";
        if (chdir(folder.c_str()) != 0)
            std::abort();
    }
    ~TCurrentFolder() { (void)!chdir(m_old.c_str()); }

private:
    std::string m_old;
};

TEST(PathFileSearchTest, WalksPathEntriesAndNeverTheCurrentFolder)
{
    TScratch scratch;
    std::string bin = scratch.Dir("bin");
    std::string other = scratch.Dir("other");
    scratch.File("bin/tool", "#!/bin/sh\n", 0755);
    scratch.File("other/tool", "#!/bin/sh\n", 0755);
    scratch.File("bin/notes", "text", 0644);
    scratch.File("tool", "#!/bin/sh\n", 0755);  // in the current folder
    TCurrentFolder cwd(scratch.folder);
    {
        TEnvironment path("PATH", "::\"" + bin + "\":" + other);
        EXPECT_EQ(PathFileSearch("tool", true), bin + "/tool");  // quoted entry, empty entries skipped
        EXPECT_EQ(PathFileSearch("notes", true), "");  // not a program
        EXPECT_EQ(PathFileSearch("absent", true), "");
    }
    {
        TEnvironment path("PATH", ".:" + other);
        EXPECT_EQ(PathFileSearch("tool", true), other + "/tool");  // "." is not searched
    }
    {
        TEnvironment path("PATH", "");
        EXPECT_EQ(PathFileSearch("tool", true), "");
    }
}

TEST(FileUtilsTest, FileNameAutoIncTakesTheFirstFreeNumber)
{
    TScratch scratch;
    scratch.File("shot0.png");
    scratch.File("shot1.png");
    EXPECT_EQ(FileNameAutoInc(scratch.folder + "shot%d.png"), scratch.folder + "shot2.png");
}

std::vector<std::string> g_warnings;
void CollectWarning(int kind, const std::string& category, const std::string& message)
{
    g_warnings.push_back(std::to_string(kind) + "|" + category + "|" + message);
}

TEST(FileUtilsTest, CheckDeleteFileWarnsOrThrows)
{
    TScratch scratch;
    std::string file = scratch.File("a.tmp");
    CheckDeleteFile(file, true);
    EXPECT_NE(access(file.c_str(), F_OK), 0);
    g_warnings.clear();
    TWarningProc previous = SetOnWarning(CollectWarning);
    CheckDeleteFile(file, true);
    SetOnWarning(previous);
    EXPECT_EQ(g_warnings, std::vector<std::string>{"0|File|Cannot delete file \"" + file + "\""});
    try {
        CheckDeleteFile(file, false);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot delete file \"" + file + "\"");
    }
}

TEST(FileUtilsTest, TemporaryNamesAreFreshPrivateFiles)
{
    std::string a = GetTempFname();
    std::string b = GetTempFname();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind(PrivateTempFolder(), 0), 0u);
    EXPECT_TRUE(IsSuffix(".tmp", a, false));
    struct stat st;
    ASSERT_EQ(stat(a.c_str(), &st), 0);  // made exclusively, so no one else can take it
    ASSERT_EQ(stat(PrivateTempFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string prefix = GetTempFnamePrefix();
    EXPECT_EQ(prefix.back(), '_');
    TFileInfo info;
    EXPECT_FALSE(FindFirstFile(prefix + "*", info));
    CheckDeleteFile(a);
    CheckDeleteFile(b);
}

TEST(OpenDocumentTest, RefusesWhatIsNotADocument)
{
    TScratch scratch;
    std::string program = scratch.File("run.sh", "#!/bin/sh\n", 0755);
    std::string entry = scratch.File("app.desktop", "[Desktop Entry]\n", 0644);
    EXPECT_FALSE(OpenDocument(""));
    EXPECT_FALSE(OpenDocument(program));
    EXPECT_FALSE(OpenDocument(entry));
    EXPECT_FALSE(OpenDocument(scratch.folder));  // a folder
    EXPECT_FALSE(OpenDocument(scratch.folder + "missing.pdf"));
    EXPECT_FALSE(OpenDocument("ftp://example.com/a.pdf"));
    EXPECT_FALSE(OpenDocument("javascript:alert(1)"));
}

TEST(ParametersTest, HoldsTheProgramPathThenTheArguments)
{
    ASSERT_GE(Parameters().Count(), 1);
    EXPECT_EQ(Parameters()[0].front(), '/');
    TParameters p;
    const char* argv[] = {"prog", "a", "-b"};
    p.Init(3, argv);
    EXPECT_EQ(p.Count(), 3);
    EXPECT_EQ(p[1], "a");
    EXPECT_EQ(p[2], "-b");
    EXPECT_EQ(&Config(), &Config());
}

TEST(FileFiltersTest, OneLineFormWithDefaultMark)
{
    TFileFilterList list(true);
    list.AddFiltersFromString("All files|*|*VRML scenes|*.wrl;*.wrz;*.wrl.gz");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.DefaultFilter, 1);
    EXPECT_EQ(list[0]->Name, "All files");
    EXPECT_EQ(list[0]->Patterns.ToVector(), std::vector<std::string>{"*"});
    EXPECT_EQ(list[1]->Name, "VRML scenes");
    EXPECT_EQ(list[1]->Patterns.ToVector(), (std::vector<std::string>{"*.wrl", "*.wrz", "*.wrl.gz"}));
}

TEST(FileFiltersTest, EdgeForms)
{
    struct Row {
        const char* text;
        int count;
        int defaultFilter;
        std::vector<std::string> lastPatterns;
    };
    for (const Row& r : {
             Row{"*A|*.a|*B|*.b", 2, 1, {"*.b"}},
             Row{"A|*.a;", 1, 0, {"*.a", ""}},
             Row{"A|*.a|B", 1, 0, {"*.a"}},
             Row{"A|", 1, 0, {""}},
             Row{"", 0, 0, {}},
         }) {
        TFileFilterList list;
        list.AddFiltersFromString(r.text);
        ASSERT_EQ(list.Count(), r.count) << r.text;
        EXPECT_EQ(list.DefaultFilter, r.defaultFilter) << r.text;
        if (r.count) {
            EXPECT_EQ(list.Last()->Patterns.ToVector(), r.lastPatterns) << r.text;
        }
    }
    TFileFilterList built;
    built.AddFilter("Images", {"*.png", "*.jpg"});
    EXPECT_EQ(built[0]->Patterns.Count(), 2);
}

std::vector<std::string> Names(const std::string& path, const std::string& mask, bool dirs, TFindFilesOptions options,
                               std::int32_t* count = nullptr)
{
    std::vector<std::string> names;
    std::int32_t n = FindFiles(
        path, mask, dirs, [&](const TFileInfo& info) { names.push_back(info.Name); }, options);
    if (count)
        *count = n;
    return names;
}

TEST(FileSearchTest, MaskAndEntryFields)
{
    TScratch scratch;
    scratch.File("a.wrl", "12345");
    scratch.File("b.WRL");
    scratch.File("c.x3d");
    std::vector<TFileInfo> found;
    std::int32_t count = FindFiles(
        scratch.folder, "*.wrl", false, [&](const TFileInfo& info) { found.push_back(info); }, 0);
    ASSERT_EQ(count, 1);  // file names on Linux keep their letter case
    EXPECT_EQ(found[0].Name, "a.wrl");
    EXPECT_EQ(found[0].AbsoluteName, scratch.folder + "a.wrl");
    EXPECT_EQ(found[0].URL, "file://" + scratch.folder + "a.wrl");
    EXPECT_FALSE(found[0].Directory);
    EXPECT_EQ(found[0].Size, 5);
    EXPECT_TRUE(MatchesMask("abc.png", "a?c.*"));
    EXPECT_FALSE(MatchesMask("abc.png", "a?d.*"));
    EXPECT_TRUE(MatchesMask("x.wrl.gz", "*.gz"));
    EXPECT_FALSE(MatchesMask("x.gzz", "*.gz"));
}

TEST(FileSearchTest, RecursionOrderAndSpecialFolders)
{
    TScratch scratch;
    scratch.File("top.txt");
    scratch.Dir("sub");
    scratch.File("sub/inner.txt");
    scratch.Dir(".hidden");
    scratch.File(".hidden/secret.txt");
    symlink(scratch.folder.c_str(), (scratch.folder + "loop").c_str());
    EXPECT_EQ(Names(scratch.folder, "*.txt", false, ffRecursive), (std::vector<std::string>{"top.txt", "inner.txt"}));
    EXPECT_EQ(Names(scratch.folder, "*.txt", false, ffRecursive | ffDirContentsLast),
              (std::vector<std::string>{"inner.txt", "top.txt"}));
    std::int32_t count = 0;
    EXPECT_EQ(Names(scratch.folder, "*.txt", false, ffRecursive | ffReadAllFirst, &count),
              (std::vector<std::string>{"top.txt", "inner.txt"}));
    EXPECT_EQ(count, 2);
    std::vector<std::string> all = Names(scratch.folder, "*", true, 0);
    EXPECT_NE(std::find(all.begin(), all.end(), "."), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), ".."), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "sub"), all.end());
    EXPECT_EQ(Names(scratch.folder + "nowhere/", "*", true, ffRecursive).size(), 0u);
}

TEST(FileSearchTest, OtherProtocolsAreLoggedNotSearched)
{
    TMemoryStream log;
    SetLog(true, &log);
    std::int32_t count = 0;
    Names("http://example.com/textures/", "*", false, ffRecursive, &count);
    SetLog(false);
    EXPECT_EQ(count, 0);
    std::string text(reinterpret_cast<const char*>(log.Memory()), static_cast<std::size_t>(log.Size()));
    EXPECT_EQ(text,
              "FindFiles: Searching inside filesystem with protocol http not possible\r\n"
              "FindFiles: Searching inside subdirectories with protocol http not possible\r\n");
}

TEST(FileSearchTest, FindFirstFileAndCaseInsensitiveSearch)
{
    TScratch scratch;
    scratch.File("texture.png");
    TFileInfo info;
    EXPECT_TRUE(FindFirstFile(scratch.folder + "tex*", info));
    EXPECT_EQ(info.Name, "texture.png");
    EXPECT_FALSE(FindFirstFile(scratch.folder + "*.jpg", info));
    std::string newBase;
    EXPECT_TRUE(SearchFileHard(scratch.folder, "Texture.PNG", newBase));
    EXPECT_EQ(newBase, "texture.png");
    EXPECT_TRUE(SearchFileHard("file://" + scratch.folder, "texture.png", newBase));
    EXPECT_EQ(newBase, "texture.png");
    EXPECT_FALSE(SearchFileHard(scratch.folder, "other.png", newBase));
    EXPECT_EQ(newBase, "other.png");
    EXPECT_TRUE(SearchFileHard("http://example.com/", "Any.PNG", newBase));
    EXPECT_EQ(newBase, "Any.PNG");
    // A folder is no file of that name, in either case.
    ASSERT_EQ(mkdir((scratch.folder + "Pictures.PNG").c_str(), 0755), 0);
    EXPECT_FALSE(SearchFileHard(scratch.folder, "pictures.png", newBase));
    EXPECT_FALSE(SearchFileHard(scratch.folder, "Pictures.PNG", newBase));
    EXPECT_FALSE(SearchFileHard(scratch.folder, "", newBase));
}

TEST(FileSearchTest, CallbackErrorsPassOn)
{
    TScratch scratch;
    scratch.File("a");
    EXPECT_THROW(FindFiles(
                     scratch.folder, "*", false, [](const TFileInfo&) { throw EConvertError("stop"); }, ffReadAllFirst),
                 EConvertError);
}

class TNode : public TNonRefCountedInterfacedPersistent {
public:
    const char* ClassName() const override { return "TNode"; }
};
class IOther {
public:
    virtual ~IOther() = default;
};
class TNodeWithOther : public TNode, public IOther { };

TEST(PersistentTest, InterfacesWithoutReferenceCounting)
{
    TNodeWithOther withOther;
    TNode plain;
    IOther* other = nullptr;
    EXPECT_EQ(withOther.QueryInterface(other), 0);
    EXPECT_EQ(other, static_cast<IOther*>(&withOther));
    EXPECT_EQ(plain.QueryInterface(other), static_cast<std::int32_t>(0x80004002u));
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(plain._AddRef(), -1);
    EXPECT_EQ(plain._Release(), -1);
    try {
        plain.Assign(withOther);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TNode to a TNode.");
    }
}

}  // namespace
