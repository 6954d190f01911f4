// Pasting any text into the plan: the clipboard is outside data, whatever program put
// it there. Each input is pasted as UTF-8 and as raw 16-bit units into a core of its own,
// and the floor is checked to stay well formed.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/application_core.h"
#include "project/floor.h"
#include "foundation/code_page.h"
#include "foundation/program_folders.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/scratch_services.h"

namespace {

struct Scratch {
    Scratch() : folder("paste"), root(folder.Path())
    {
        services = new ScratchServices(root);
        SetAppHelperCallback(services);
        ResetDataFolderCache();
    }
    FuzzScratchFolder folder;
    std::string root;
    ScratchServices* services;  // lives for the whole run
};

void PasteInto(const CPlStringW& text)
{
    CPlAppCore core;
    core.InstallServices();
    core.ResetProject();
    core.PasteText(text);
    CPlFloor& floor = core.CurrentFloor();
    if (floor.PartCount != static_cast<int>(floor.Parts.size()))
        std::abort();
    if (core.m_currentPart >= floor.PartCount)
        std::abort();
    // The pasted objects are drawn and picked like any others.
    for (CPlPart& part : floor.Parts) {
        if (part.Present)
            part.GetBounds(1.0);
    }
    core.Undo();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Scratch scratch;
    PasteInto(Utf8ToWide(CPlStringA(std::string(reinterpret_cast<const char*>(data), size))));
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    PasteInto(CPlStringW(units));
    return 0;
}
