// The user's folders after the XDG base-directory and user-dirs conventions, and the
// name of the user's account. Each folder is an absolute path without a trailing "/",
// or empty when the environment names no such folder and there is no home folder.
#pragma once

#include <string>

namespace platform {

// $HOME, else the home folder of the user's account entry.
std::string HomeFolder();

// $XDG_DATA_HOME, else ~/.local/share.
std::string DataHomeFolder();

// $XDG_CONFIG_HOME, else ~/.config.
std::string ConfigHomeFolder();

// $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of the user-dirs.dirs file in
// the configuration folder, else ~/Documents.
std::string DocumentsFolder();

// $TMPDIR, else /tmp.
std::string TemporaryFolder();

// The login name of the process's user from the account database, else $LOGNAME or
// $USER; empty when none names it.
std::string AccountName();

}  // namespace platform
