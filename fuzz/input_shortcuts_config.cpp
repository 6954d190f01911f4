// Key and mouse shortcuts read from any bytes as the configuration file: a
// list with the viewer's navigation defaults loads, ends without conflicts
// and with every button and wheel direction inside its enumeration, saves,
// and reads back to the same bindings. The recent-files list of the same
// file loads only non-empty URLs and reads back to the same list.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "viewer/engine/base/core_utils.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/ui/input_shortcuts.h"
#include "viewer/engine/ui/recent_files.h"

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

struct TDefault {
    const char* Name;
    TKey Key1, Key2;
    char Character;
    bool MouseButtonUse;
    TMouseButton MouseButton;
    TMouseWheelDirection Wheel;
};

// The walk and examine navigation of the viewer.
const TDefault Defaults[] = {
    {"Input_Forward", K_W, K_Up, 0, false, mbLeft, mwNone},
    {"Input_Backward", K_S, K_Down, 0, false, mbLeft, mwNone},
    {"Input_LeftRot", K_Left, K_None, 0, false, mbLeft, mwNone},
    {"Input_RightRot", K_Right, K_None, 0, false, mbLeft, mwNone},
    {"Input_LeftStrafe", K_A, K_None, 0, false, mbLeft, mwNone},
    {"Input_RightStrafe", K_D, K_None, 0, false, mbLeft, mwNone},
    {"Input_UpRotate", K_PageUp, K_None, 0, false, mbLeft, mwNone},
    {"Input_DownRotate", K_PageDown, K_None, 0, false, mbLeft, mwNone},
    {"Input_GravityUp", K_Home, K_None, 0, false, mbLeft, mwNone},
    {"Input_Jump", K_Space, K_None, 0, false, mbLeft, mwNone},
    {"Input_Crouch", K_C, K_None, 0, false, mbLeft, mwNone},
    {"Input_Run", K_Shift, K_None, 0, false, mbLeft, mwNone},
    {"Input_MoveSpeedInc", K_None, K_None, '+', false, mbLeft, mwNone},
    {"Input_MoveSpeedDec", K_None, K_None, '-', false, mbLeft, mwNone},
    {"Input_Interact", K_None, K_None, 0, true, mbLeft, mwNone},
    {"Input_ZoomIn", K_None, K_None, 0, false, mbLeft, mwUp},
    {"Input_ZoomOut", K_None, K_None, 0, false, mbLeft, mwDown},
};

std::unique_ptr<TInputShortcutList> MakeList()
{
    auto list = std::make_unique<TInputShortcutList>(true);
    for (const TDefault& d : Defaults) {
        auto* s = new TInputShortcut(nullptr, d.Name, d.Name, igLocal);
        s->Assign(d.Key1, d.Key2, d.Character, d.MouseButtonUse, d.MouseButton, d.Wheel);
        list->Add(s);
    }
    return list;
}

const std::string& ScratchFile()
{
    static const FuzzScratchFolder folder("shortcuts");
    static const std::string file = folder / "config.xml";
    return file;
}

bool SameBinding(const TInputShortcut& a, const TInputShortcut& b)
{
    return a.Key1() == b.Key1() && a.Key2() == b.Key2() && a.MouseButtonUse() == b.MouseButtonUse()
        && a.MouseButton() == b.MouseButton() && a.MouseWheel() == b.MouseWheel();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetOnWarning(&IgnoreWarning);
    SetMessageWriter([](TMessageKind, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzInput(ScratchFile(), data, size);
    TZidariConfig config;
    try {
        config.SetURL(ScratchFile());
    } catch (const Exception&) {
        return 0;  // not a configuration: refused, that is all we ask
    }
    std::unique_ptr<TInputShortcutList> list = MakeList();
    list->LoadFromConfig(config);
    std::string conflict;
    if (list->SeekConflict(conflict))
        std::abort();
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        const TInputShortcut& s = *(*list)[i];
        if (s.MouseButton() > mbRight || s.MouseWheel() > mwRight || s.Key1() < 0 || s.Key1() >= KeyCount
            || s.Key2() < 0 || s.Key2() >= KeyCount)
            std::abort();
    }
    list->SaveToConfig(config);
    std::unique_ptr<TInputShortcutList> reread = MakeList();
    reread->LoadFromConfig(config);
    for (std::int32_t i = 0; i < list->Count(); ++i)
        if (!SameBinding(*(*list)[i], *(*reread)[i]))
            std::abort();

    TRecentFiles recent(nullptr);
    recent.LoadFromConfig(config);
    for (std::int32_t i = 0; i < recent.URLs.Count(); ++i)
        if (recent.URLs[i].empty())
            std::abort();
    recent.SaveToConfig(config);
    TRecentFiles recentAgain(nullptr);
    recentAgain.LoadFromConfig(config);
    if (recentAgain.URLs.ToVector() != recent.URLs.ToVector())
        std::abort();
    return 0;
}
