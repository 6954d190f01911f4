// The plan editor's program entry: the application object, the main window (whose
// constructor is the start-up), the message loop.

#include <cstdio>
#include <exception>

#include "app/editor_application.h"
#include "app/main_window.h"
#include "dialogs/splash_form.h"
#include "foundation/log_file.h"
#include "foundation/program_folders.h"
#include "platform/instance_marker.h"
#include "platform/message_endpoint.h"

int main(int argc, char* argv[])
{
    CPlEditorApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvale"));
    SetProgramFileVersion(MIRVALE_FILE_VERSION);
    SetProgramFolderFromExecutable(CPlStringW(QApplication::applicationDirPath().toStdU16String()));
    // Other instances of the editor for this user: they keep their own autosave files,
    // unpacked projects and texture cache.
    platform::InstanceMarker instance;
    if (const std::string folder = platform::MessageEndpointFolder(); !folder.empty())
        instance.Register(folder + "/", "editor-");
    SetOtherInstanceProbe([&instance] { return instance.OtherRunning(); });
    ShowStartupSplash(nullptr);
    try {
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        TForm1 window(arguments);
        window.show();
        QApplication::exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Mirval: %s\n", error.what());
        LogPrintf("AppRun Exception - %s\n", error.what());
    }
    SetOtherInstanceProbe(nullptr);
    return 0;
}
