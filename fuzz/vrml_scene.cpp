// Any project text loaded and exported as a 3D scene: what the reader accepts must export,
// and the scene must hold together as classic VRML text: every string closed, brackets and
// braces balanced outside strings and comments, no zero byte; the viewer must then read it
// and start it as it starts the scene it shows. Every
// file the input may name stays inside a private scratch folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "core/application_core.h"
#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/scratch_services.h"
#include "fuzz/viewed_scene_fuzz.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/x3d/x3d_load_model.h"

namespace {

struct Scratch {
    Scratch() : folder("scene"), root(folder.Path()), input(folder / "input.mvp"), scene(folder / "scene.wrl")
    {
        SetOnWarning([](int, const std::string&, const std::string&) {});
        services = new ScratchServices(root);
        SetAppHelperCallback(services);
        ResetDataFolderCache();
        core = new CPlAppCore();
        core->InstallServices();
    }
    FuzzScratchFolder folder;
    std::string root;
    std::string input;
    std::string scene;
    ScratchServices* services;  // both live for the whole run
    CPlAppCore* core;
};

// Whether the text reads as classic VRML tokens as far as structure goes.
bool HoldsTogether(const std::string& text)
{
    std::string open;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0')
            return false;
        if (c == '#') {
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            if (i >= text.size())
                return false;
        } else if (c == '[' || c == '{') {
            open += c;
        } else if (c == ']' || c == '}') {
            if (open.empty() || open.back() != (c == ']' ? '[' : '{'))
                return false;
            open.pop_back();
        }
    }
    return open.empty();
}

Scratch& ScratchPaths()
{
    static Scratch scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Scratch& scratch = ScratchPaths();
    WriteFuzzInput(scratch.input, data, size);
    CPlAppCore& core = *scratch.core;
    core.ResetProject();
    if (!core.m_project.Load(Utf8ToWide(CPlStringA(scratch.input))))
        return 0;
    core.m_project.RelinkWalls();
    core.RebuildFloorPlan();
    if (!core.ExportVrmlScene(Utf8ToWide(CPlStringA(scratch.scene)), u"library.wrl", 0, true, CPlStringW()))
        std::abort();
    std::ifstream in(scratch.scene, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!HoldsTogether(text))
        std::abort();
    // What the editor exports the viewer reads: a refusal is a finding too.
    std::unique_ptr<TX3DRootNode> viewed;
    try {
        viewed.reset(LoadModelFromUrl(scratch.scene, false, false));
    } catch (const Exception&) {
        std::abort();
    }
    viewed_scene_fuzz::StartAsViewed(std::move(viewed));
    core.m_project.DeleteTempFolder();
    std::error_code ignored;
    std::filesystem::remove_all(scratch.root + "/local/ProjUnpack", ignored);
    return 0;
}
