// Every operation of the platform-services interface has the window's own body, but for
// the few whose default is what the program does on Linux, each named below with its
// reason. The operations come from the interface's header, listed by the build
// (list_platform_operations.cmake), so that one declared tomorrow is covered at once.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "app/app_helper_vcl.h"

namespace {

// The class that declares the member a member pointer names, and the member's type: a
// name the window's class does not declare itself names the interface's member.
template <class T> struct SMemberOf;
template <class F, class C> struct SMemberOf<F C::*> {
    using Class = C;
    using Type = F;
};

template <class Window, class Interface> constexpr bool OverridesIt()
{
    return !std::is_same_v<
               typename SMemberOf<Window>::Class,
               typename SMemberOf<Interface>::
                   Class> && std::is_same_v<typename SMemberOf<Window>::Type, typename SMemberOf<Interface>::Type>;
}

struct SOperation {
    const char* name;
    bool windowsOwn;  // the window's class, or the desktop layer it builds on, overrides it
};

#define MIRVALE_PLATFORM_OPERATION(Name)                                                                               \
    SOperation{#Name, OverridesIt<decltype(&CPlAppHelperVCL::Name), decltype(&IPlAppHelperCallback::Name)>()},
constexpr SOperation kOperations[] = {
#include "platform_operations.inc"
};
#undef MIRVALE_PLATFORM_OPERATION

// The defaults the window keeps, because they already are this program's behaviour.
const std::map<std::string, const char*> kKeptDefaults = {
    {"Hook0", "false: the core and the editors behave as on the desktop"},
    {"Hook3", "never called"},
    {"Hook7", "mouse-up hit-tests afresh, as on the desktop"},
    {"Hook8", "picture colours stay as they are"},
    {"WideToNarrow", "the conversion through the ANSI code page is portable"},
    {"NarrowToWide", "the conversion through the ANSI code page is portable"},
    {"OpenFile", "the portable file bodies are the Linux file system's"},
    {"FileExists", "the portable file bodies are the Linux file system's"},
    {"DirectoryExists", "the portable file bodies are the Linux file system's"},
    {"RemoveFolder", "the portable file bodies are the Linux file system's"},
    {"DeleteFile", "the portable file bodies are the Linux file system's"},
    {"GetFileTime", "the portable file bodies are the Linux file system's"},
    {"GetFileStamp", "the portable file bodies are the Linux file system's"},
    {"FindFirst", "the portable folder search lists the folder as Linux gives it"},
    {"FindNext", "the portable folder search lists the folder as Linux gives it"},
    {"FindClose", "the portable folder search lists the folder as Linux gives it"},
    {"GetCommonAppDataFolder", "a per-user program has no writable all-users folder: the local one serves"},
    {"Hook35", "nothing to do between a drawing option's change and the repaint"},
    {"Hook36", "nothing to do after the drawing changed"},
    {"Hook39", "nothing to do on the mouse move"},
    {"Hook62", "a tool's start and end show through the status text instead"},
    {"Hook70", "never called"},
};

TEST(PlatformServicesOverrides, EveryOperationWithAWindowBodyIsTheWindowsOwn)
{
    for (const SOperation& operation : kOperations) {
        if (kKeptDefaults.count(operation.name) != 0) {
            EXPECT_FALSE(operation.windowsOwn)
                << operation.name << " has a body of the window now: take it off the kept defaults";
        } else {
            EXPECT_TRUE(operation.windowsOwn) << operation.name << " runs the interface's default in the window";
        }
    }
}

TEST(PlatformServicesOverrides, KeptDefaultsAreOperationsOfTheInterface)
{
    std::set<std::string> declared;
    for (const SOperation& operation : kOperations)
        EXPECT_TRUE(declared.insert(operation.name).second) << operation.name << " is declared twice";
    EXPECT_GT(declared.size(), kKeptDefaults.size());
    for (const auto& [name, reason] : kKeptDefaults)
        EXPECT_EQ(declared.count(name), 1u) << name << " (" << reason << ") is no operation of the interface";
}

}  // namespace
