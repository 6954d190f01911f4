#pragma once
// The folders the program keeps for itself, the start-up choice of the autosave file,
// the start-up clean-up of unpacked projects and the texture cache, and the test for
// another running instance. Folder texts use "/" and end with "/" unless said otherwise.
//
// The program folder is where the program's own data (built-in textures, library
// pictures, language files) lives: the "data/" folder installed beside the program, and
// during development the source tree's "data/".

#include <functional>

#include "foundation/string_w.h"

// The program's data folder, with a trailing "/". Until SetProgramFolder or
// SetProgramFolderFromExecutable is called, the data folder of the running executable.
CPlStringW GetProgramFolder();
// Replaces the program folder (a trailing "/" is added when missing).
void SetProgramFolder(const CPlStringW& folder);
// The main program calls this with the folder of its executable: "data/" beside it, else
// the installed "../share/mirvale/", else the source tree's data folder for a program that
// runs from its build folder, else "data/" beside it all the same.
void SetProgramFolderFromExecutable(const CPlStringW& executableFolder);

// The per-user local application-data folder of the program; asked of the platform
// services once, created on the first call.
CPlStringW GetLocalDataFolder();
// The all-users application-data folder of the program; asked once, created on first call.
CPlStringW GetCommonDataFolder();
// The program's folder in the user's documents; created on every call.
CPlStringW GetUserDataFolder();
// Local data folder + "ProjUnpack/": where packages are unpacked; created on every call.
CPlStringW GetProjUnpackFolder();
// User data folder + "UserTextureLib/"; created on every call.
CPlStringW GetUserTextureLibFolder();
// Local data folder + "texcache" (no trailing "/"); created on every call.
CPlStringW GetTextureCacheFolder();
// Forgets the cached local and common folders (for tests that install another helper).
void ResetDataFolderCache();

// Whether another instance of the plan editor runs for this user. The main program
// installs the probe that knows its own instances (its message endpoint); without one
// the answer is false.
bool IsOtherInstanceRunning();
void SetOtherInstanceProbe(std::function<bool()> probe);

// Once at start-up: an autosave file "MVSave*.mvp" left in the local data folder by an
// earlier run, which becomes this run's autosave file and is returned for recovery; or,
// when there is none or another instance runs, the first free "MVSave<n>.mvp" becomes the
// autosave file and the result is empty.
CPlStringW FindAutoSaveFile();
// The autosave file chosen by FindAutoSaveFile (empty before).
CPlStringW GetAutoSaveFileName();

// Copies of projects handed to other programs (a mail composer, a plug-in), which may
// read them after this program has ended; a later start removes them.
CPlStringW GetHandOverFolder();
// Start-up clean-up (not while another instance runs): empties and removes the folders
// of unpacked projects, the texture cache and the copies handed over. Failures are ignored.
void CleanUpTempFolders();
// Deletes the files (not the subfolders) of the folder, given without a trailing "/",
// then removes it when it is empty. Failures are ignored.
void DeleteFolderFiles(const CPlStringW& folder);
