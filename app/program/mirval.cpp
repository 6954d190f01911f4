// The plan editor's program entry: the application object, the main window (whose
// constructor is the start-up), the message loop.

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/editor_application.h"
#include "app/main_window.h"
#include "app/program_version.h"
#include "dialogs/splash_form.h"
#include "foundation/log_file.h"
#include "foundation/program_folders.h"
#include "platform/instance_marker.h"
#include "platform/message_endpoint.h"
#include "platform/termination_request.h"

int main(int argc, char* argv[])
{
    CPlEditorApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirvale"));
    SetProgramFileVersion(kPlVersionParts[0], kPlVersionParts[1], kPlVersionParts[2], kPlVersionParts[3]);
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
        // The end of the desktop session ends the editor as Exit does, asking nothing.
        std::unique_ptr<QSocketNotifier> ending;
        if (const int requests = platform::WatchTerminationRequests(); requests >= 0) {
            ending = std::make_unique<QSocketNotifier>(requests, QSocketNotifier::Read);
            QObject::connect(ending.get(), &QSocketNotifier::activated, &window, [&window] {
                if (platform::TakeTerminationRequest())
                    window.EndSession();
            });
        }
        window.show();
        QApplication::exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Mirval: %s\n", error.what());
        LogPrintf("AppRun Exception - %s\n", error.what());
    }
    SetOtherInstanceProbe(nullptr);
    return 0;
}
