// The desktop services of a fuzz run confined to its scratch folder: anything outside it
// does not exist, and no message box is shown.
#pragma once

#include <string>

#include "foundation/app_helper_desktop.h"
#include "foundation/code_page.h"

class ScratchServices : public CPlAppHelperDesktop {
public:
    explicit ScratchServices(const std::string& root) : m_root(root) { }
    CPlStringW GetLocalAppDataFolder() override { return Utf8ToWide(CPlStringA(m_root + "/local/")); }
    CPlStringW GetCommonAppDataFolder() override { return GetLocalAppDataFolder(); }
    int ShowMessageBox(const CPlStringW&, const CPlStringW&, int, void*) override { return 0; }
    bool FileExists(const CPlStringW& path) override { return Inside(path) && CPlAppHelperDesktop::FileExists(path); }
    bool CopyFile(const CPlStringW& source, const CPlStringW& target) override
    {
        return Inside(source) && Inside(target) && CPlAppHelperDesktop::CopyFile(source, target);
    }

private:
    bool Inside(const CPlStringW& path) const
    {
        const std::string text = WideToUtf8(path);
        return text.rfind(m_root + "/", 0) == 0 && text.find("/../") == std::string::npos;
    }
    std::string m_root;
};
