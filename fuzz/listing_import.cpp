// Any bytes as an object listing, imported into a project and into a user library with
// every column attribute in use: splitting, numbers, triples, colours, file references and
// type texts are all outside data. Files stay inside a private scratch folder.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/application_core.h"
#include "foundation/code_page.h"
#include "foundation/number_text.h"
#include "foundation/program_folders.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/scratch_services.h"
#include "libraries/listing_import.h"
#include "project/floor.h"

namespace {

struct Scratch {
    Scratch() : folder("listing"), root(folder.Path()), input(folder / "input.csv")
    {
        SetAppHelperCallback(new ScratchServices(root));  // both live for the whole run
        ResetDataFolderCache();
        core = new CPlAppCore();
        core->InstallServices();
        core->m_libraryObjectNames = {u"", u"Sofa", u"", u"Chair"};
    }
    FuzzScratchFolder folder;
    std::string root;
    std::string input;
    CPlAppCore* core;
};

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
    SPlListingSettings settings;
    settings.sourcePath = Utf8ToWide(CPlStringA(scratch.input));
    // The first byte picks the separator and the heading option; the columns run through
    // every attribute, starting where the second byte says.
    if (size > 0) {
        settings.separators = CPlStringW(static_cast<char16_t>(data[0] & 0x7F));
        settings.heading = (data[0] & 0x80) != 0;
    }
    const int first = size > 1 ? data[1] % kPlListAttributeCount : 0;
    for (int i = 0; i < kPlListAttributeCount; ++i)
        settings.columns.push_back((first + i) % kPlListAttributeCount);
    CPlAppCore& core = *scratch.core;
    core.ResetProject();
    core.m_userLibrary.Clear();
    CPlListingImport import(core, settings);
    // The records are checked below; a listing that imports nothing is a valid outcome.
    (void)import.ImportListing(&core.m_project, nullptr, u"Import");
    (void)import.ImportListing(nullptr, &core.m_userLibrary, u"Import");
    for (const CPlPart& part : core.m_userLibrary.Parts) {
        if (!(part.Width > 0) || !(part.Height > 0) || !(part.ZHeight > 0)) {
            if (part.Width == part.Width && part.Height == part.Height && part.ZHeight == part.ZHeight)
                std::abort();  // sizes that read as numbers are never 0 or below
        }
    }
    // Every length taken in is one the project file would read back as it is saved.
    for (const auto* parts : {&core.m_userLibrary.Parts, &core.CurrentFloor().Parts}) {
        for (const CPlPart& part : *parts) {
            for (double value : {part.Width, part.Height, part.ZHeight, part.PosX, part.PosY, part.PosZ, part.Rotation,
                                 part.WrlProtoWidth, part.WrlProtoHeight, part.WrlProtoZHeight}) {
                const double kept = PlanNumberOr(value, std::nan(""));
                if (!(kept == value) || std::signbit(kept) != std::signbit(value))
                    std::abort();
            }
        }
    }
    return 0;
}
