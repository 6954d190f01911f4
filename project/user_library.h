#pragma once
// The object library: the ready-made objects the user places from the library panel and
// the pages that group them, read from and written to ".mvl" library files. The core's
// library holds, one after the other, the program's own library, every further library
// file and last the user's own objects; the object properties dialog keeps a second one.

#include <cstdint>
#include <vector>

#include "drawing/library_pages.h"
#include "foundation/ini_reader.h"
#include "foundation/string_w.h"
#include "objects/part.h"

// Load options, freely combined.
constexpr int kPlLibLoadAppend = 2;  // keep the objects and pages already there
constexpr int kPlLibLoadMergePages = 8;  // the file's pages go to the core's page list
constexpr int kPlLibLoadBuiltIn = 16;  // the program's own library file

// The newest library file version this program writes and understands.
constexpr int kPlLibraryFileVersion = 720;

// Library numbers above this one have no name and no defaults: a number read from a
// file must not size a table as it likes.
constexpr int32_t kPlMaxLibraryNumber = 65535;

// Kinds of SortUserParts.
constexpr int kPlSortByType = 0;
constexpr int kPlSortByCaption = 1;
constexpr int kPlSortByCustomId = 2;

// A referenced file and its copy in the object-library texture folder.
struct SPlFilePair {
    CPlStringW source;
    CPlStringW copy;
};

class CPlUserLibrary : public IPlReadIniClient {
public:
    CPlUserLibrary();
    virtual ~CPlUserLibrary();
    CPlUserLibrary(const CPlUserLibrary&) = delete;
    CPlUserLibrary& operator=(const CPlUserLibrary&) = delete;

    // No objects, no pages of its own, no user part; the copied files are kept.
    void Clear();
    // Reads a library file (kPlLibLoad... options). A missing file reads nothing. Complex
    // objects are gathered over the whole library afterwards, and the library keeps at
    // least one page of its own.
    void Load(const CPlStringW& path, int options);
    // Writes the library's own pages and the present objects from the start index on.
    // False when the file could not be written completely; the old file then stays.
    [[nodiscard]] bool Save(const CPlStringW& path, int startIndex);
    // The first absent slot reset to defaults (still absent), or, forced or without a free
    // slot, a new default object at the end. Valid until the parts next grow.
    CPlPart* AddPart(int* index, bool forceAppend);
    // The first present object at or after the start whose caption equals the name
    // exactly; -1 for none.
    int FindPartByCaption(const CPlStringW& name, int startIndex) const;
    // Drops objects from the end down to the count; the resulting count.
    int TruncateParts(int count);
    // Puts the members read as sections of their own into their complex objects, drops
    // the absent slots and numbers the complex objects 1, 2, 3 ... in order.
    void GatherComplexObjects();

    void OnValue(const CPlStringA& key, const CPlStringW& value, CPlIniFileReader& reader) override;
    // Files outside the object-library texture folder are copied there once, so that the
    // library keeps working when the originals go.
    bool MapFileNameForStore(CPlStringW& storedName, const CPlStringW& fullPath, const CPlStringW& folder) override;

    // ---- Set-up of the core's library and the user's own objects (library_setup.cpp)

    // The program's own "Library.mvl", the other library files of the program folder (in
    // name order) and the additional library files of the settings.
    void LoadStartupLibraries(const CPlStringW& programFolder);
    // Drops the user objects and the library's own pages and reads the user library file
    // again after everything loaded before it.
    void ReloadUserLibrary();
    // Writes the user's own objects to the user library file; nothing before the user
    // part is set. A failed write is reported to the user here, so that a caller with
    // nothing else to do may drop the result, which says whether the file was written.
    [[nodiscard]] bool SaveUserLibrary();
    CPlStringW GetUserLibraryPath() const;
    // Appends the objects of an object file (a project file) to the library, on the page
    // unless it is -1; the number of objects taken. An unreadable file is reported and
    // gives -1.
    int ImportObjectFile(const CPlStringW& path, int pageIndex);
    // Sorts the user objects: by page first, then those of the page by the kind.
    void SortUserParts(int kind, int pageIndex);

    int GetPartCount() const { return static_cast<int>(Parts.size()); }
    // Whether ReloadUserLibrary has fixed where the user's objects begin.
    bool IsUserPartSet() const { return m_userPartSet; }

    std::vector<CPlLibraryPage> Pages;
    std::vector<CPlPart> Parts;
    // Index of the first object of the user library (valid once IsUserPartSet).
    int32_t FirstUserPart = 0;
    // The folder that holds "UserLib.mvl", with a final "/".
    CPlStringW LibraryFolder;
    // The referenced files copied so far; kept for the life of the library.
    std::vector<SPlFilePair> CopiedFiles;

private:
    // What Load does to each object right after its section was read.
    void CompleteLoadedPart(CPlPart& part, int options);

    bool m_userPartSet = false;
    // Of the file being read.
    CPlStringW m_prototypeFile;
    std::vector<CPlLibraryPage> m_pagesRead;
    int32_t m_unitIndex = 1;
    int m_loadOptions = 0;
};
