#pragma once
// Plug-ins: outside programs the user lists under the key store's unversioned
// "\Software\Korwen\Mirvale\Plugins" key, each string value a menu caption (its name)
// and the program to start (its text). A plug-in is started with the path of the
// project file, or of a private copy when the project has unsaved changes.

#include <vector>

#include "foundation/string_a.h"
#include "foundation/string_w.h"

namespace platform {
class KeyStore;
}
class CPlProject;

inline constexpr const char* kPlPluginsKey = "\\Software\\Korwen\\Mirvale\\Plugins";

class CPlPlugin {
public:
    CPlPlugin(const CPlStringW& caption, const CPlStringW& command, int id);

    // Starts the program with the file as its one argument, not waiting for it; true
    // when the process was created.
    bool Launch(const CPlStringW& projectFile) const;
    // Saves a copy of the project (plain text, a new 0600 file in the private temporary
    // folder) and launches with it; the project's modified flag stays as it was.
    bool Run(CPlProject& project) const;

    CPlStringW Caption;
    CPlStringA Command;  // UTF-8
    int Id = 0;
};

// The listed plug-ins in stored order; values that are empty or not text are skipped
// and take no id.
std::vector<CPlPlugin> ReadPlugins(const platform::KeyStore& store);

// The Plugins menu's click: an id outside the list does nothing; a modified or never
// saved project goes as a copy, else its file.
bool RunPluginById(const std::vector<CPlPlugin>& plugins, int id, CPlProject& project, const CPlStringW& projectFile);

// A copy of the project as a new file of that name in the private temporary folder;
// the project's modified flag stays. Empty when it could not be written.
CPlStringW SaveProjectCopy(CPlProject& project, const char* name, bool compressed);
