// Real programs under a private X server, driven as a user drives them: a server of its
// own, programs started in process groups of their own (ended when their holder goes, and
// killed by the system should the test itself die), their top-level windows found by
// process id, pictures of those windows, and keys and clicks sent through the server's
// input-test extension, so that the programs see them as they see a user's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// X key symbols the tests press.
enum EKey : unsigned long {
    KeyF5 = 0xFFC2,
    KeyUp = 0xFF52,
    KeyReturn = 0xFF0D,
    KeyControl = 0xFFE3,
};

// A top-level window and where it is on the screen.
struct SWindowInfo {
    unsigned long Id = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// A picture of a window: 0xRRGGBB per pixel, rows from the top.
struct SPicture {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;

    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    // The share (0 to 1) of the pixels that have the most common colour: 1 for a blank window.
    double LargestColourShare() const;
    // The share of the pixels that differ from the other picture's by more than the
    // tolerance in some channel; 1 when the sizes differ.
    double DifferingShare(const SPicture& other, int tolerance) const;
};

// Writes the picture as a PNG file; false when it cannot.
bool SavePicture(const SPicture& picture, const std::string& path);

// A started program and its process group.
class TProgram {
public:
    TProgram() = default;
    ~TProgram() { Stop(); }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Starts the program (found on the search path when searchPath is set) in a process
    // group of its own, standard input from /dev/null and its output into logFile; keepFd
    // stays open in it. Every other descriptor of the test is closed in the child.
    bool Start(const std::vector<std::string>& arguments, const std::string& logFile, int keepFd = -1,
               bool searchPath = false);
    // Ends the whole group: asked first, killed after 3 s; also what is left of it once
    // the program itself has ended.
    void Stop();
    // The exit status once the program has ended by itself within the time (scaled, as
    // WaitUntil's) (128 + the
    // signal's number when a signal ended it); none while it still runs. The programs it
    // started are left alone, so that a test sees whether they went with it.
    std::optional<int> Ended(int milliseconds);
    pid_t Pid() const { return m_pid; }
    bool Running();
    std::string Log() const;

private:
    pid_t m_pid = 0;
    pid_t m_group = 0;
    std::string m_log;
};

// A private X server (Xvfb) and a connection to it.
class TXSession {
public:
    TXSession() = default;
    ~TXSession();
    TXSession(const TXSession&) = delete;
    TXSession& operator=(const TXSession&) = delete;

    // False, with the reason, when no server could be started or reached. The screen is
    // black where no window is.
    bool Start(int width, int height, std::string& reason);
    // ":N", for the programs' DISPLAY.
    const std::string& DisplayName() const { return m_name; }

    // The viewable top-level windows of the process, from the bottom of the stack up.
    std::vector<SWindowInfo> WindowsOf(pid_t pid);
    // The largest of them, the program's main window; none while it shows none.
    std::optional<SWindowInfo> MainWindowOf(pid_t pid);
    // The window's pixels as the screen shows them, raised on top of the others first.
    SPicture Picture(const SWindowInfo& window);
    void Focus(const SWindowInfo& window);
    // The window's title (WM_NAME).
    std::string Title(const SWindowInfo& window);
    // The title a window manager shows: _NET_WM_NAME (UTF-8), else WM_NAME.
    std::string ShownTitle(const SWindowInfo& window);
    // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    void Close(const SWindowInfo& window);
    // Moves the window as a user would drag it aside.
    void Move(SWindowInfo& window, int x, int y);
    void Key(unsigned long keySymbol, int holdMs = 0);
    // A key while a modifier key is held.
    void Chord(unsigned long modifier, unsigned long keySymbol);
    // Printable ASCII text, Shift held for the characters that need it.
    void Type(const std::string& text);
    // The same keys (and '\t' for Tab, '\b' for Backspace, '\x7f' for Delete) sent at once, a user's quick typing,
    // without a pause after each: the caller waits for what they do.
    void TypeQuickly(const std::string& text);
    // How the server shows a window: "unmapped", or "mapped" and its place among the
    // root's windows counted from the top ("mapped, 2nd from the top").
    std::string Stacking(unsigned long window);
    // The server shows the window (mapped, as are the windows it is in).
    bool Viewable(unsigned long window);
    // The pointer moved to a point of the screen, no button held.
    void Point(int x, int y);
    // A click of the left button at a point of the screen.
    void Click(int x, int y);
    // The same without the pauses around it: the caller waits for what it does.
    void ClickQuickly(int x, int y);
    // The pointer moved there, no button held, its last steps as a hand's.
    void MoveTo(int x, int y);
    // Two clicks there, quickly enough for a double click.
    void DoubleClick(int x, int y);
    // A drag with the left button held, as a hand moves: pressed at the start, moved in
    // steps to the end, released there.
    void Drag(int fromX, int fromY, int toX, int toY, int steps = 12);

private:
    void* m_display = nullptr;
    std::string m_name;
    TProgram m_server;
};

// The environment in which programs started from now on run under the server: its
// display, Qt's X platform, no session bus (the private server has none) and the runtime
// folder (made, 0700) where they keep their message sockets.
void UseSessionForPrograms(const TXSession& session, const std::string& runtimeFolder);

// Lets the programs work for a while.
void Pause(int milliseconds);
// What a pause does in place of sleeping: a test whose window lives in its own process
// lets that window take its events meanwhile. Empty: a plain sleep.
void SetPauseWork(std::function<void(int milliseconds)> work);
// Polls the condition every 30 ms; false when it still fails after the time, scaled as
// every bound of the tests is (tests/test_time.h).
bool WaitUntil(const std::function<bool()>& condition, int milliseconds);

// The running processes whose parent is the given one, with their argument vectors.
struct SProcess {
    pid_t Pid = 0;
    std::vector<std::string> Arguments;
};
std::vector<SProcess> ChildrenOf(pid_t parent);
// Whether a process of that id still runs (and is no zombie).
bool ProcessRuns(pid_t pid);

// The names of the message endpoints (the sockets) in the link's folder: the programs'
// tokens as "0x%08X".
std::vector<std::string> EndpointNames(const std::string& folder);

// The height of the viewer's bottom panel of buttons.
constexpr int ViewerPanelHeight = 44;
// Whether a picture of the viewer's main window shows a drawn view: neither blank (one
// colour almost everywhere) nor its waiting picture.
bool ShowsViewerFrame(const SPicture& picture);
// A blank window is one colour at least on this share of its pixels.
constexpr double BlankShare = 0.95;

}  // namespace e2e
