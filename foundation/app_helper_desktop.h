#pragma once
// The desktop bodies of the platform-services interface that need no user
// interface: shell, clock, folder creation, copy and move, and the data folders.
// The user-interface implementation derives from it and adds the message box, the
// mouse and the main-window operations.

#include "foundation/app_helper.h"

class CPlAppHelperDesktop : public IPlAppHelperCallback {
public:
    CPlAppHelperDesktop() = default;
    ~CPlAppHelperDesktop() override = default;

    // xdg-open with the target as its one argument; not waited for.
    void ShellOpen(const char16_t* target) override;
    uint32_t GetTickCount() override;
    void CreateFolderPath(const CPlStringW& path) override;
    [[nodiscard]] bool CopyFile(const CPlStringW& source, const CPlStringW& target) override;
    // Copies across file systems when a rename cannot.
    [[nodiscard]] bool MoveFile(const CPlStringW& source, const CPlStringW& target) override;

    // $XDG_DATA_HOME (else ~/.local/share) followed by "/Mirvale/"; the temporary
    // folder when there is no home. A per-user program has no writable all-users
    // folder, so the common folder stays the local one.
    CPlStringW GetLocalAppDataFolder() override;
    // The user's documents folder (created when missing) followed by "/Mirvale/",
    // else the local folder.
    CPlStringW GetDocumentsFolder() override;
};
