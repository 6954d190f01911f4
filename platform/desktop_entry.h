// The program the desktop opens a kind of file with, as its desktop entry names it: the
// entry's file in the applications folders and the argument vector of its Exec line.
// Used where a file must be opened at a place inside it (a page at an anchor), which a
// plain xdg-open of the file cannot do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The file of the desktop id ("firefox.desktop") under "applications" of
// $XDG_DATA_HOME (else ~/.local/share) or of $XDG_DATA_DIRS (else
// /usr/local/share:/usr/share), the first found; empty when there is none or the id is
// not a plain file name.
std::string FindDesktopEntry(const std::string& desktopId);

// The argument vector of the "[Desktop Entry]" group's Exec line with the url in place
// of its %u or %U (%f and %F get localPath, the url when that is empty), other field
// codes dropped; without a file field code the url goes last. Quoted arguments follow
// the desktop entry rules. Empty when the entry has no usable Exec line.
std::vector<std::string> DesktopEntryCommand(std::string_view entryText, const std::string& url,
                                             const std::string& localPath);

}  // namespace platform
