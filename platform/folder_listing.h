// The entries of one folder, in the order the file system lists them.
#pragma once

#include <string>

namespace platform {

struct FolderEntry {
    std::string name;  // without the folder
    bool isFolder = false;  // a folder, or a symbolic link to one
};

class FolderListing {
public:
    FolderListing() = default;
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // Opens the listing of the folder; false when it cannot be read.
    [[nodiscard]] bool Open(const std::string& folder);
    // The next entry other than "." and ".."; false at the end.
    bool Next(FolderEntry& entry);
    void Close();

private:
    void* m_dir = nullptr;  // the system's DIR*
    std::string m_folder;  // with a trailing "/", to examine entries of unknown type
};

}  // namespace platform
