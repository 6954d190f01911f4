#pragma once
// The Qt application of a benchmark program, set up as a program that ran before: a
// private home in the run's scratch folder (the user's own settings are neither read nor
// changed), the offscreen platform unless another one is chosen, and settings that leave
// nothing for a first start to ask (language, country, drawing-speed test, update check),
// so that no modal question waits for an answer nobody gives.

#include <QApplication>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "bench/scratch_folder.h"
#include "foundation/options.h"
#include "tests/app/usual_settings.h"

namespace bench {

// Writes the settings to the private key and makes the process-wide settings read them
// afresh at the next window's start.
inline void SaveSettings(const CPlOptions& settings)
{
    settings.Save();
    *CPlOptions::GetInstance() = CPlOptions();
}

// The program's application, made on the first call with the usual settings saved. It is
// never destroyed: windows and cores kept in function-local statics outlive main, and
// Qt's teardown must not run under them.
inline QApplication& Application()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        const std::string& home = Folder();
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        static int argc = 1;
        static char* argv[] = {program_invocation_short_name, nullptr};
        auto* made = new QApplication(argc, argv);
        SaveSettings(apptest::UsualSettings());
        return made;
    }();
    return *app;
}

}  // namespace bench
