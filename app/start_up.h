#pragma once
// The decisions of the plan editor's start-up that depend only on the command line and
// the settings: switches, the first file to open, the drawing benchmark and the width of
// the right dock.

#include <functional>
#include <vector>

#include "foundation/string_w.h"

struct SPlCommandLine {
    CPlStringW programFolder;  // with "../" added once per "-bd"
    CPlStringW fileArgument;  // the first argument that is no switch, as a full path
    bool log = false;
    bool installer = false;
};

// Reads the arguments after the program name, in order, switches compared exactly. A file
// argument is expanded against the working folder.
SPlCommandLine ParseCommandLine(const std::vector<CPlStringW>& arguments, const CPlStringW& programFolder,
                                const CPlStringW& workingFolder);

// What the first-file choice reads of the settings.
struct SPlFirstFileInputs {
    bool autoOpenLastProject = true;
    CPlStringW recent0;
    CPlStringW fileArgument;
    bool installer = false;
    bool firstRun = false;
    CPlStringW userDataFolder;  // where a first run finds "Sample.mvp"
};

// The file to open at start, or empty: the last project when allowed, a named file over it
// (unless the installer started the program and the last project was chosen), and on a
// first run without either the user's sample project. Missing files are never chosen.
CPlStringW ChooseFirstFile(const SPlFirstFileInputs& inputs, const std::function<bool(const CPlStringW&)>& exists);

// The drawing benchmark runs for settings last written by a version below 450.
constexpr int kPlBenchmarkBeforeVersion = 450;
bool ShouldRunDrawingBenchmark(int lastVersion);
// Anti-aliasing after the benchmark's result (ellipses per second).
bool AntiAliasingAfterBenchmark(bool antiAliasing, int ellipsesPerSecond);

// The right dock's width from the setting: 300 below 1, never below the splitter's 300.
constexpr int kPlRightDockMinimum = 300;
int RightDockWidthFor(int setting);
