#pragma once
// Helpers of the document tests: the desktop services with the program's data folders
// inside a scratch folder, settings restored after each test, and pictures on disk.

#include <gtest/gtest.h>
#include <string>

#include "document/core_services.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "tests/foundation/string_printers.h"
#include "tests/platform/scratch_folder.h"

namespace mirvale_test {

inline CPlStringW Wide(const std::string& utf8)
{
    return Utf8ToWide(CPlStringA(utf8));
}

inline std::string Narrow(const CPlStringW& text)
{
    return WideToUtf8(text);
}

// The desktop services with the local data folder inside a scratch folder; can be told
// to refuse copies.
class ScratchHelper : public CPlAppHelperDesktop {
public:
    explicit ScratchHelper(const ScratchFolder& root) : m_local(root.Path() + "/local/Mirvale/") { }
    CPlStringW GetLocalAppDataFolder() override { return Wide(m_local); }
    CPlStringW GetCommonAppDataFolder() override { return Wide(m_local); }
    bool CopyFile(const CPlStringW& source, const CPlStringW& target) override
    {
        ++copies;
        return failCopies ? false : CPlAppHelperDesktop::CopyFile(source, target);
    }
    std::string TextureCache() const { return m_local + "texcache"; }

    bool failCopies = false;
    int copies = 0;

private:
    std::string m_local;
};

// A core that tells the current project's unit.
class UnitCore : public IPlDocumentCore {
public:
    int CurrentUnitIndex() override { return unit; }
    int unit = 1;
};

// Installs the scratch services and a core, keeps the settings, and checks that every
// picture taken from the repository was released.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.Ok());
        m_savedOptions = *CPlOptions::GetInstance();
        SetAppHelperCallback(&helper);
        ResetDataFolderCache();
        SetDocumentCore(&core);
        m_pictures = CPlPicRepos::Instance().Items().size();
    }
    void TearDown() override
    {
        EXPECT_EQ(CPlPicRepos::Instance().Items().size(), m_pictures) << "a picture was not released";
        SetDocumentCore(nullptr);
        ResetDataFolderCache();
        SetAppHelperCallback(nullptr);
        *CPlOptions::GetInstance() = m_savedOptions;
    }

    // A picture of one colour (blue, green, red bytes as given) written as PNG.
    std::string WritePicture(const std::string& name, int width, int height, uint8_t blue, uint8_t green, uint8_t red,
                             bool alpha = false, uint8_t alphaValue = 255)
    {
        CPlPicBuf* picture = CreatePicBuf();
        picture->SetAlpha(alpha);
        picture->Allocate(width, height);
        picture->FillRect(0, 0, width, height, uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16, alphaValue);
        std::string path = root / name;
        EXPECT_TRUE(picture->SavePng(Wide(path).CStr()));
        picture->Release();
        return path;
    }

    ScratchFolder root;
    ScratchHelper helper{root};
    UnitCore core;

private:
    CPlOptions m_savedOptions;
    size_t m_pictures = 0;
};

}  // namespace mirvale_test
