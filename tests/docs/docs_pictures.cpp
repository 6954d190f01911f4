// Takes the README's two pictures from the real programs, as a user sees them: the plan
// editor's main window on the sample project, and the viewer's window on the scene that
// Explore in 3D (F5) exported from it. Both run under a private X server.
//
//   docs_pictures <folder>     writes <folder>/editor.png and <folder>/viewer.png

#include "app_test_support.h"
#include "program_session.h"

#include <cstdio>

namespace {

int Fail(const char* what, const e2e::TProgram& editor)
{
    std::fprintf(stderr, "docs_pictures: %s\n%s", what, editor.Log().c_str());
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: docs_pictures <folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    e2e::TXSession x;
    std::string reason;
    if (!x.Start(1600, 1000, reason)) {
        std::fprintf(stderr, "docs_pictures: no X server: %s\n", reason.c_str());
        return 1;
    }
    e2e::UseSessionForPrograms(x, apptest::NewFolder("runtime"));
    apptest::UsualSettings().Save();
    const std::string work = apptest::NewFolder("pictures");
    const std::string project = work + "/sample.mvp";
    apptest::CopyFile(apptest::SampleProject(), project);

    e2e::TProgram editor;
    if (!editor.Start({MIRVALE_PLAN_EDITOR, project}, work + "/editor.log"))
        return Fail("the plan editor did not start", editor);
    std::optional<e2e::SWindowInfo> window;
    if (!e2e::WaitUntil(
            [&] {
                window = x.MainWindowOf(editor.Pid());
                return window && window->Width > 400 && x.Picture(*window).LargestColourShare() < e2e::BlankShare;
            },
            60000))
        return Fail("the plan editor showed no plan", editor);
    // The start-up picture goes, the plan settles.
    e2e::Pause(2000);
    window = x.MainWindowOf(editor.Pid());
    if (!window || !e2e::SavePicture(x.Picture(*window), out + "/editor.png"))
        return Fail("the editor's picture could not be written", editor);

    x.Move(*window, 1600 - window->Width, 0);
    x.Focus(*window);
    x.Key(e2e::KeyF5);
    std::vector<e2e::SProcess> viewers;
    if (!e2e::WaitUntil([&] { return !(viewers = e2e::ChildrenOf(editor.Pid())).empty(); }, 30000))
        return Fail("Explore in 3D started no viewer", editor);
    std::optional<e2e::SWindowInfo> viewer;
    if (!e2e::WaitUntil(
            [&] {
                viewer = x.MainWindowOf(viewers[0].Pid);
                return viewer && e2e::ShowsViewerFrame(x.Picture(*viewer));
            },
            60000))
        return Fail("the viewer showed no frame", editor);
    e2e::Pause(2000);
    if (!e2e::SavePicture(x.Picture(*viewer), out + "/viewer.png"))
        return Fail("the viewer's picture could not be written", editor);
    editor.Stop();
    return 0;
}
