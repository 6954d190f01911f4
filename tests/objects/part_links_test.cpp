// Links of placed objects: export URLs and what opening a link may start.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "objects/part.h"
#include "objects/part_core.h"
#include "tests/platform/irregular_entries.h"
#include "tests/platform/scratch_folder.h"

namespace {

struct SWorkingFolderCore final : IPlPartCore {
    CPlStringW folder;
    CPlStringW WorkingFolder() override { return folder; }
};

// Records what would be opened and answers the confirmation with yes.
struct SOpenRecorder final : CPlAppHelperDesktop {
    std::vector<CPlStringW> opened;
    int boxes = 0;
    int ShowMessageBox(const CPlStringW&, const CPlStringW&, int, void*) override
    {
        ++boxes;
        return kPlMsgResultYes;
    }
    void ShellOpen(const char16_t* target) override { opened.emplace_back(target); }
};

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class PartLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = CurrentAppHelper();
        SetAppHelperCallback(&helper);
        core.folder = Utf8ToWide(CPlStringA(scratch.Path() + "/"));
        SetPartCore(&core);
    }
    void TearDown() override
    {
        SetPartCore(nullptr);
        SetAppHelperCallback(m_previous);
    }
    std::string At(const std::string& name) const { return scratch.Path() + "/" + name; }
    static CPlStringW W(const std::string& text) { return Utf8ToWide(CPlStringA(text)); }

    mirvale_test::ScratchFolder scratch;
    SOpenRecorder helper;
    SWorkingFolderCore core;

private:
    IPlAppHelperCallback* m_previous = nullptr;
};

}  // namespace

TEST_F(PartLinks, WebLinksAndFileUrls)
{
    WriteFile(At("a#b.jpg"), "picture");
    EXPECT_EQ(LinkToUrl(u"www.a.org", u""), u"http://www.a.org");
    EXPECT_EQ(LinkToUrl(u"http://a.org/x#y", u""), u"http://a.org/x#y");
    EXPECT_EQ(LinkToUrl(u"HTTPS://a.org", u""), u"HTTPS://a.org");
    EXPECT_EQ(LinkToUrl(u"missing.jpg", u""), u"");
    EXPECT_EQ(LinkToUrl(u"a#b.jpg", u""), W("file://" + scratch.Path() + "/a%23b.jpg"));
    // What is no regular file is as good as missing, with an export folder or without.
    ::mkdir(At("odd").c_str(), 0700);
    ::mkdir(At("export").c_str(), 0700);
    mirvale_test::IrregularEntries odd(At("odd"));
    for (const auto& entry : odd.All()) {
        EXPECT_EQ(LinkToUrl(W(entry.path), u""), u"") << entry.kind;
        EXPECT_EQ(LinkToUrl(W(entry.path), W(At("export"))), u"") << entry.kind;
    }
    EXPECT_FALSE(odd.PipeWasOpened());
}

TEST_F(PartLinks, ExportCopiesGetDistinctNamesPerSource)
{
    ::mkdir(At("sub").c_str(), 0700);
    ::mkdir(At("textures").c_str(), 0700);
    WriteFile(At("a#b.jpg"), "one");
    WriteFile(At("sub/a#b.jpg"), "two");
    const CPlStringW exportFolder = W(At("textures"));
    EXPECT_EQ(LinkToUrl(u"a#b.jpg", exportFolder), u"textures/a%23b.jpg");
    EXPECT_TRUE(helper.FileExists(W(At("textures/a#b.jpg"))));
    EXPECT_EQ(LinkToUrl(u"a#b.jpg", exportFolder), u"textures/a%23b.jpg");
    EXPECT_EQ(LinkToUrl(u"sub/a#b.jpg", exportFolder), u"textures/a%23b_2.jpg");
}

TEST_F(PartLinks, OpeningStartsNoProgram)
{
    WriteFile(At("plan.pdf"), "%PDF");
    WriteFile(At("run.sh"), "#!/bin/sh\n");
    ::chmod(At("run.sh").c_str(), 0700);
    WriteFile(At("app.desktop"), "[Desktop Entry]\n");
    CPlPart part;
    part.FileLink = u"";
    EXPECT_FALSE(part.OpenFileLink());
    for (const char16_t* refused : {u"run.sh", u"app.desktop", u"missing.pdf", u"/bin/sh", u"file:///bin/sh"}) {
        part.FileLink = refused;
        EXPECT_TRUE(part.OpenFileLink());
    }
    EXPECT_TRUE(helper.opened.empty());
    for (const char16_t* allowed : {u"https://a.org", u"mailto:a@b.org", u"plan.pdf"}) {
        part.FileLink = allowed;
        EXPECT_TRUE(part.OpenFileLink());
    }
    ASSERT_EQ(helper.opened.size(), 3u);
    EXPECT_EQ(helper.boxes, 3);
    EXPECT_EQ(helper.opened[2], W(At("plan.pdf")));
}
