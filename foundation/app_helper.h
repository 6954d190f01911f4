#pragma once
// The platform-services interface: the one way the portable code reaches the
// shell, the file system, message boxes and the main window. Every operation
// has a default body (portable file bodies, otherwise nothing or a constant);
// the desktop and user-interface implementations override what they provide.
// Paths are UTF-8 on disk and CPlStringW with "/" here; folder texts end with "/".

#include <cstdint>
#include <cstdio>

#include "foundation/string_a.h"
#include "foundation/string_w.h"

// Message-box flag bits: one icon bit and at most one button bit.
constexpr int kPlMsgIconInformation = 0x01;
constexpr int kPlMsgIconQuestion = 0x02;
constexpr int kPlMsgIconWarning = 0x04;
constexpr int kPlMsgIconError = 0x08;
constexpr int kPlMsgYesNo = 0x10;
constexpr int kPlMsgYesNoCancel = 0x20;
constexpr int kPlMsgOk = 0x40;  // also when no button bit is set
constexpr int kPlMsgOkCancel = 0x80;

// Message-box results.
constexpr int kPlMsgResultOk = 0;  // also any answer not listed here
constexpr int kPlMsgResultCancel = 1;  // also closing the box
constexpr int kPlMsgResultYes = 2;
constexpr int kPlMsgResultNo = 3;
constexpr int kPlMsgResultAbort = 4;
constexpr int kPlMsgResultNoBox = 5;  // the default body: no box was shown

// Mouse buttons asked by IsMouseButtonDown.
constexpr int kPlMouseButtonLeft = 4107;
constexpr int kPlMouseButtonRight = 4108;

// The state of one folder search, owned by the caller.
struct SPlSearchRec {
    CPlStringW Name;  // the current hit, without the folder
    bool IsFolder = false;  // the current hit is a folder
    CPlStringW Pattern;  // folder, "/" and name pattern (the portable search's)
    void* Handle = nullptr;  // the implementation's search state; null when no search is open
};

class IPlAppHelperCallback {
public:
    // Host flag, message box, shell, clock, mouse.

    // A mode flag of the user interface; false is the desktop behaviour.
    virtual bool Hook0();
    // A modal box with the flag bits' icon and buttons, owned by the window (null: the main
    // window); the kPlMsgResult code of the answer.
    virtual int ShowMessageBox(const CPlStringW& text, const CPlStringW& caption, int flags, void* owner);
    // Opens the file with its program or the URL in the browser; failures are not reported.
    virtual void ShellOpen(const char16_t* target);
    virtual void Hook3();
    // Milliseconds since the system started, wrapping around.
    virtual uint32_t GetTickCount();
    // The mouse position in plan-view pixels.
    virtual void GetCursorPlanPos(double& x, double& y);
    // Whether kPlMouseButtonLeft or kPlMouseButtonRight is held down; false for other codes.
    virtual bool IsMouseButtonDown(int button);
    // True would make mouse-up reuse the hit found at mouse-down.
    virtual bool Hook7();
    // A colour hook over picture colours: may change the bytes and says whether it did.
    virtual bool Hook8(uint8_t& red, uint8_t& green, uint8_t& blue);

    // Text conversion through the ANSI code page (not for paths: paths are UTF-8).
    virtual CPlStringA WideToNarrow(const CPlStringW& text);
    virtual CPlStringW NarrowToWide(const CPlStringA& text);

    // Files and folders; failures only by the result.

    // A byte stream, or a text stream (LF written as CR LF, CR LF read as LF) when the
    // extension is exactly ".txt". Writing creates or empties the file. Null on failure;
    // the caller closes the stream.
    virtual std::FILE* OpenFile(const CPlStringW& path, bool write);
    // A file or a folder exists at the path.
    virtual bool FileExists(const CPlStringW& path);
    // A folder exists at the path.
    virtual bool DirectoryExists(const CPlStringW& path);
    // Creates the folder and every missing folder above it. The default does nothing.
    virtual void CreateFolderPath(const CPlStringW& path);
    // Removes the folder when it is empty.
    virtual void RemoveFolder(const CPlStringW& path);
    // Copies the file, replacing the target. The default copies nothing and answers false.
    virtual bool CopyFile(const CPlStringW& source, const CPlStringW& target);
    // Renames the file, replacing the target (the default within one file system only).
    virtual bool MoveFile(const CPlStringW& source, const CPlStringW& target);
    virtual bool DeleteFile(const CPlStringW& path);
    // Last-write time in seconds since 1970; 0 when the file cannot be examined. Only
    // compared for equality and with 0. Called from the file-change worker too: keeps no state.
    virtual int GetFileTime(const CPlStringW& path);
    // A search of the folder part of the path for names matching its pattern ("*" is the only
    // wildcard, case ignored). Without includeFolders only files are hits; with it folders too,
    // told by IsFolder. False, with the handle null, when nothing matches.
    virtual bool FindFirst(const CPlStringW& path, bool includeFolders, SPlSearchRec& record);
    virtual bool FindNext(bool includeFolders, SPlSearchRec& record);
    // Frees the search state; after a FindFirst that answered true.
    virtual void FindClose(SPlSearchRec& record);

    // Data folders: "/" separators and a trailing "/". The defaults name none (empty
    // text; the common folder is the local one).
    virtual CPlStringW GetLocalAppDataFolder();
    virtual CPlStringW GetCommonAppDataFolder();
    virtual CPlStringW GetDocumentsFolder();

    // The main-window, overlay, dialog and picture operations follow these.

protected:
    IPlAppHelperCallback() = default;
    IPlAppHelperCallback(const IPlAppHelperCallback&) = default;
    IPlAppHelperCallback& operator=(const IPlAppHelperCallback&) = default;
    // The installed object lives to the end of the process and is never deleted through
    // the interface.
    virtual ~IPlAppHelperCallback() = default;
};

// Installs the process-wide implementation (the main window does, first thing). The object
// must outlive every use; null goes back to the defaults (for tests and tools).
void SetAppHelperCallback(IPlAppHelperCallback* helper);

// The installed implementation, or a process-wide one with the default bodies before
// anything is installed; never null. Read it at each call rather than keeping it.
IPlAppHelperCallback* CurrentAppHelper();
