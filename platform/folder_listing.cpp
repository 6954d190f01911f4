#include "platform/folder_listing.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {

FolderListing::~FolderListing()
{
    Close();
}

bool FolderListing::Open(const std::string& folder)
{
    Close();
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return false;
    m_dir = dir;
    m_folder = folder;
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
    return true;
}

bool FolderListing::Next(FolderEntry& entry)
{
    if (m_dir == nullptr)
        return false;
    while (const dirent* item = ::readdir(static_cast<DIR*>(m_dir))) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        entry.name = item->d_name;
        if (item->d_type == DT_DIR) {
            entry.isFolder = true;
        } else if (item->d_type == DT_UNKNOWN || item->d_type == DT_LNK) {
            // Some file systems do not fill the type, and a link counts as what it points to.
            struct stat info;
            std::string path = m_folder + entry.name;
            entry.isFolder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        } else {
            entry.isFolder = false;
        }
        return true;
    }
    return false;
}

void FolderListing::Close()
{
    if (m_dir != nullptr)
        ::closedir(static_cast<DIR*>(m_dir));
    m_dir = nullptr;
    m_folder.clear();
}

}  // namespace platform
