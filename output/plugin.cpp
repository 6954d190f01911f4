#include "output/plugin.h"

#include "project/project.h"
#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "platform/file_system.h"
#include "platform/key_store.h"
#include "platform/private_temp.h"
#include "platform/shell_open.h"

CPlPlugin::CPlPlugin(const CPlStringW& caption, const CPlStringW& command, int id)
    : Caption(caption), Command(WideToUtf8(command)), Id(id)
{
}

bool CPlPlugin::Launch(const CPlStringW& projectFile) const
{
    if (Command.empty())
        return false;
    return platform::SpawnDetached({Command, WideToUtf8(projectFile)}) > 0;
}

bool CPlPlugin::Run(CPlProject& project) const
{
    const CPlStringW copy = SaveProjectCopy(project, "Mirval_temp.mvp", false);
    if (copy.IsEmpty())
        return false;
    return Launch(copy);
}

std::vector<CPlPlugin> ReadPlugins(const platform::KeyStore& store)
{
    std::vector<CPlPlugin> plugins;
    std::vector<platform::KeyValue> values;
    if (!store.ReadKey(kPlPluginsKey, false, values))
        return plugins;
    for (const platform::KeyValue& value : values) {
        // A zero byte cannot stand in a command line: such a value names no program.
        if (value.kind != platform::KeyValueKind::String || value.text.empty()
            || value.text.find('\0') != std::string::npos)
            continue;
        const int id = static_cast<int>(plugins.size());
        plugins.emplace_back(Utf8ToWide(value.name), Utf8ToWide(value.text), id);
    }
    return plugins;
}

bool RunPluginById(const std::vector<CPlPlugin>& plugins, int id, CPlProject& project, const CPlStringW& projectFile)
{
    if (id < 0 || id >= static_cast<int>(plugins.size()))
        return false;
    const CPlPlugin& plugin = plugins[id];
    if (project.IsModified() || projectFile.IsEmpty())
        return plugin.Run(project);
    return plugin.Launch(projectFile);
}

CPlStringW SaveProjectCopy(CPlProject& project, const char* name, bool compressed)
{
    // Not in the private temporary folder, which goes when this program ends, while the
    // program it is handed to may still read it.
    const CPlStringW handOver = GetHandOverFolder();
    const std::string path = platform::CreateUniqueFile(
        handOver.IsEmpty() ? platform::PrivateTempFolder() : std::string(WideToUtf8(handOver)), name);
    if (path.empty())
        return CPlStringW();
    const bool modified = project.Modified;
    const CPlStringW wide = Utf8ToWide(path);
    // The writer replaces the file, which then has the default mode.
    const bool saved = project.Save(wide, compressed) && platform::RestrictToOwner(path);
    project.Modified = modified;
    if (!saved) {
        platform::DeleteFile(path);
        return CPlStringW();
    }
    return wide;
}
