// A desktop entry on any bytes: a command read from its Exec line always starts with a
// program and hands over the file's address, which no field code or quoting can drop.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    // An address no entry could hold: a file field code without a local path gets it too.
    const std::string url = std::string("file:///fuzz/page.html#anchor\n") + '\0';
    const std::vector<std::string> command = platform::DesktopEntryCommand(entry, url, "");
    if (command.empty())
        return 0;
    if (command[0].empty() || std::find(command.begin(), command.end(), url) == command.end())
        std::abort();
    if (platform::DesktopEntryCommand(entry, url, "") != command)
        std::abort();
    return 0;
}
