#include "app/start_up.h"

#include <QDir>

#include "drawing/drawing_speed.h"
#include "foundation/file_helpers.h"

namespace {

// The full path of a file argument, without "." and ".." steps: the title and the recent
// files show it as the user would write it.
CPlStringW ExpandPath(const CPlStringW& argument, const CPlStringW& workingFolder)
{
    CPlStringW path = argument.BackslashesToSlashes();
    if (path.IsEmpty() || path[0] != u'/') {
        CPlStringW folder = workingFolder;
        if (!folder.IsEmpty() && folder[folder.size() - 1] != u'/')
            folder += u"/";
        path = folder + path;
    }
    return CPlStringW(QDir::cleanPath(QString::fromStdU16String(path.c_str())).toStdU16String());
}

}  // namespace

SPlCommandLine ParseCommandLine(const std::vector<CPlStringW>& arguments, const CPlStringW& programFolder,
                                const CPlStringW& workingFolder)
{
    SPlCommandLine line;
    line.programFolder = programFolder;
    for (const CPlStringW& argument : arguments) {
        if (argument == u"-bd")
            line.programFolder += u"../";
        else if (argument == u"-log")
            line.log = true;
        else if (argument == u"-installer")
            line.installer = true;
        else if (!argument.IsEmpty() && line.fileArgument.IsEmpty())
            line.fileArgument = ExpandPath(argument, workingFolder);
    }
    return line;
}

CPlStringW ChooseFirstFile(const SPlFirstFileInputs& inputs, const std::function<bool(const CPlStringW&)>& exists)
{
    CPlStringW path;
    if (inputs.autoOpenLastProject && !inputs.recent0.IsEmpty() && exists(inputs.recent0))
        path = inputs.recent0;
    if (!(inputs.installer && !path.IsEmpty())) {
        if (!inputs.fileArgument.IsEmpty() && exists(inputs.fileArgument))
            path = inputs.fileArgument;
    }
    if (inputs.firstRun && path.IsEmpty()) {
        path = FileInAnyCase(inputs.userDataFolder, u"Sample.mvp");
        if (!exists(path))
            path.clear();
    }
    return path;
}

bool ShouldRunDrawingBenchmark(int lastVersion)
{
    return lastVersion < kPlBenchmarkBeforeVersion;
}

bool AntiAliasingAfterBenchmark(bool antiAliasing, int ellipsesPerSecond)
{
    return ellipsesPerSecond < kPlMinAntialiasEllipsesPerSecond ? false : antiAliasing;
}

int RightDockWidthFor(int setting)
{
    const int width = setting < 1 ? kPlRightDockMinimum : setting;
    return width < kPlRightDockMinimum ? kPlRightDockMinimum : width;
}
