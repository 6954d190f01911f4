#include "program_session.h"

#include "tests/test_time.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

// The X headers last: their macros (None, Status, True ...) would clash with other headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace e2e {

namespace {

Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}

}  // namespace

namespace {

std::function<void(int)>& PauseWork()
{
    static std::function<void(int)> work;
    return work;
}

}  // namespace

void SetPauseWork(std::function<void(int milliseconds)> work)
{
    PauseWork() = std::move(work);
}

void Pause(int milliseconds)
{
    if (PauseWork())
        PauseWork()(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {

// Windows come and go while the tests look at them: a request on one that went is no fault.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Lets the programs take what was sent before the next step.
void Settle()
{
    Pause(60);
}

}  // namespace

double SPicture::LargestColourShare() const
{
    if (Pixels.empty())
        return 1.0;
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t largest = 0;
    for (std::uint32_t pixel : Pixels)
        largest = std::max(largest, ++counts[pixel]);
    return static_cast<double>(largest) / static_cast<double>(Pixels.size());
}

double SPicture::DifferingShare(const SPicture& other, int tolerance) const
{
    if (Width != other.Width || Height != other.Height || Pixels.empty())
        return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < Pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((Pixels[i] >> shift) & 0xFFu);
            const int b = static_cast<int>((other.Pixels[i] >> shift) & 0xFFu);
            if (std::abs(a - b) > tolerance) {
                ++differing;
                break;
            }
        }
    return static_cast<double>(differing) / static_cast<double>(Pixels.size());
}

bool SavePicture(const SPicture& picture, const std::string& path)
{
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            image.setPixel(x, y, 0xFF000000u | picture.At(x, y));
    return image.save(QString::fromStdString(path), "PNG");
}

bool TProgram::Start(const std::vector<std::string>& arguments, const std::string& logFile, int keepFd, bool searchPath)
{
    if (arguments.empty() || m_pid > 0)
        return false;
    m_log = logFile;
    // Everything the child needs is made before the fork: after it only plain system calls.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int output = logFile.empty() ? ::open("/dev/null", O_WRONLY | O_CLOEXEC)
                                       : ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (input < 0 || output < 0) {
        if (input >= 0)
            ::close(input);
        if (output >= 0)
            ::close(output);
        return false;
    }
    const long maxFd = std::min(::sysconf(_SC_OPEN_MAX), 4096L);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        // Should the test die, its programs go with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(126);
        ::dup2(input, 0);
        ::dup2(output, 1);
        ::dup2(output, 2);
        for (int fd = 3; fd < maxFd; ++fd)
            if (fd != keepFd)
                ::close(fd);
        if (searchPath)
            ::execvp(argv[0], argv.data());
        else
            ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(input);
    ::close(output);
    if (pid < 0)
        return false;
    // Also from this side, so that Stop reaches the group whatever the child did first.
    ::setpgid(pid, pid);
    m_pid = pid;
    m_group = pid;
    return true;
}

bool TProgram::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
    if (got == m_pid) {
        // Ended: what is left of its group stays for the test to see, and goes with Stop.
        m_pid = 0;
        return false;
    }
    return got == 0;
}

void TProgram::Stop()
{
    if (m_pid <= 0) {
        if (m_group > 0)
            ::kill(-m_group, SIGKILL);
        m_group = 0;
        return;
    }
    ::kill(-m_pid, SIGTERM);
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = ::waitpid(m_pid, nullptr, WNOHANG) == m_pid;
        if (!ended)
            Pause(30);
    }
    // Programs the group's leader started stay in its group: they go too.
    ::kill(-m_pid, SIGKILL);
    if (!ended)
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) { }
    m_pid = 0;
    m_group = 0;
}

std::optional<int> TProgram::Ended(int milliseconds)
{
    if (m_pid <= 0)
        return std::nullopt;
    int status = 0;
    pid_t got = 0;
    const bool ended = WaitUntil(
        [&] {
            got = ::waitpid(m_pid, &status, WNOHANG);
            return got == m_pid;
        },
        milliseconds);
    if (!ended)
        return std::nullopt;
    // What is left of its group (a program it started) stays for the test to see.
    m_pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string TProgram::Log() const
{
    std::ifstream in(m_log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TXSession::~TXSession()
{
    if (m_display != nullptr)
        XCloseDisplay(AsDisplay(m_display));
    m_server.Stop();
}

bool TXSession::Start(int width, int height, std::string& reason)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        reason = "no pipe";
        return false;
    }
    // The server writes its display number to the descriptor once it takes clients.
    const int writeEnd = ::fcntl(ends[1], F_DUPFD, 3);
    ::close(ends[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const bool started = m_server.Start(
        {"Xvfb", "-displayfd", std::to_string(writeEnd), "-screen", "0", screen, "-br", "-nolisten", "tcp"},
        std::string(), writeEnd, true);
    ::close(writeEnd);
    std::string number;
    pollfd wait{ends[0], POLLIN, 0};
    while (started && number.find('\n') == std::string::npos
           && ::poll(&wait, 1, testtime::Scaled(testtime::ProcessStartMs)) > 0) {
        char buffer[16];
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    if (number.find('\n') == std::string::npos) {
        reason = "needs Xvfb";
        m_server.Stop();
        return false;
    }
    m_name = ':';
    m_name += number.substr(0, number.find('\n'));
    XSetErrorHandler(IgnoreError);
    m_display = XOpenDisplay(m_name.c_str());
    int event, error, major, minor;
    if (m_display == nullptr || !XTestQueryExtension(AsDisplay(m_display), &event, &error, &major, &minor)) {
        reason = "the X server takes no test input";
        return false;
    }
    return true;
}

std::vector<SWindowInfo> TXSession::WindowsOf(pid_t pid)
{
    Display* display = AsDisplay(m_display);
    std::vector<SWindowInfo> found;
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return found;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    // The server lists its children from the bottom of the stack up.
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data)
                == Success
            && data != nullptr && items == 1 && format == 32
            && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
            found.push_back({children[i], attributes.x, attributes.y, attributes.width, attributes.height});
        }
        if (data != nullptr)
            XFree(data);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

std::optional<SWindowInfo> TXSession::MainWindowOf(pid_t pid)
{
    std::optional<SWindowInfo> largest;
    for (const SWindowInfo& window : WindowsOf(pid))
        if (!largest || window.Width * window.Height > largest->Width * largest->Height)
            largest = window;
    return largest;
}

SPicture TXSession::Picture(const SWindowInfo& window)
{
    SPicture picture;
    Display* display = AsDisplay(m_display);
    // Without a window manager windows overlap: the screen shows this one only on top.
    XRaiseWindow(display, window.Id);
    XSync(display, False);
    Pause(40);
    XImage* image = XGetImage(display, window.Id, 0, 0, static_cast<unsigned>(window.Width),
                              static_cast<unsigned>(window.Height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.Width = window.Width;
    picture.Height = window.Height;
    picture.Pixels.resize(static_cast<std::size_t>(window.Width) * window.Height);
    for (int y = 0; y < window.Height; ++y)
        for (int x = 0; x < window.Width; ++x)
            picture.Pixels[static_cast<std::size_t>(y) * window.Width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFFu);
    XDestroyImage(image);
    return picture;
}

void TXSession::Focus(const SWindowInfo& window)
{
    Display* display = AsDisplay(m_display);
    // No window manager runs: the focus is given as one would.
    XRaiseWindow(display, window.Id);
    XSetInputFocus(display, window.Id, RevertToParent, CurrentTime);
    XSync(display, False);
    Pause(250);
}

bool TXSession::Viewable(unsigned long window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(AsDisplay(m_display), window, &attributes) && attributes.map_state == IsViewable;
}

std::string TXSession::Stacking(unsigned long window)
{
    Display* display = AsDisplay(m_display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return "gone";
    if (attributes.map_state != IsViewable)
        return "unmapped";
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return "mapped";
    // The children come bottom first; only mapped ones can cover another.
    int fromTop = 0;
    for (unsigned int i = count; i-- > 0;) {
        XWindowAttributes child{};
        if (children[i] != window
            && (!XGetWindowAttributes(display, children[i], &child) || child.map_state != IsViewable))
            continue;
        ++fromTop;
        if (children[i] == window)
            break;
    }
    XFree(children);
    return "mapped, " + std::to_string(fromTop)
        + (fromTop == 1       ? "st"
               : fromTop == 2 ? "nd"
               : fromTop == 3 ? "rd"
                              : "th")
        + " from the top";
}

std::string TXSession::Title(const SWindowInfo& window)
{
    char* name = nullptr;
    if (!XFetchName(AsDisplay(m_display), window.Id, &name) || name == nullptr)
        return std::string();
    std::string title = name;
    XFree(name);
    return title;
}

std::string TXSession::ShownTitle(const SWindowInfo& window)
{
    Display* display = AsDisplay(m_display);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XGetWindowProperty(display, window.Id, name, 0, 4096, False, utf8, &type, &format, &items, &after, &data)
            != Success
        || data == nullptr || type != utf8 || format != 8) {
        if (data != nullptr)
            XFree(data);
        return Title(window);
    }
    std::string title(reinterpret_cast<const char*>(data), items);
    XFree(data);
    return title;
}

void TXSession::Close(const SWindowInfo& window)
{
    Display* display = AsDisplay(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.Id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window.Id, False, NoEventMask, &event);
    XSync(display, False);
}

void TXSession::Move(SWindowInfo& window, int x, int y)
{
    Display* display = AsDisplay(m_display);
    XMoveWindow(display, window.Id, x, y);
    XSync(display, False);
    window.X = x;
    window.Y = y;
    Pause(250);
}

void TXSession::Key(unsigned long keySymbol, int holdMs)
{
    Display* display = AsDisplay(m_display);
    const KeyCode code = XKeysymToKeycode(display, keySymbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XSync(display, False);
    Pause(holdMs > 0 ? holdMs : 20);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    Settle();
}

void TXSession::Chord(unsigned long modifier, unsigned long keySymbol)
{
    Display* display = AsDisplay(m_display);
    const KeyCode held = XKeysymToKeycode(display, modifier);
    XTestFakeKeyEvent(display, held, True, CurrentTime);
    XSync(display, False);
    Settle();
    Key(keySymbol);
    XTestFakeKeyEvent(display, held, False, CurrentTime);
    XSync(display, False);
    Settle();
}

void TXSession::Type(const std::string& text)
{
    Display* display = AsDisplay(m_display);
    constexpr unsigned long kShift = 0xFFE1;
    for (char c : text) {
        // A printable character's key symbol is its code; one on the shifted level of its
        // key ("|", "%", capitals) is typed with Shift held, as a user types it.
        const auto symbol = static_cast<unsigned long>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(display, symbol);
        if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) != symbol
            && XkbKeycodeToKeysym(display, code, 0, 1) == symbol)
            Chord(kShift, symbol);
        else
            Key(symbol);
    }
}

void TXSession::TypeQuickly(const std::string& text)
{
    Display* display = AsDisplay(m_display);
    for (char c : text) {
        const unsigned long symbol = c == '\t' ? 0xFF09
            : c == '\b'                        ? 0xFF08
            : c == '\x7f'                      ? 0xFFFF
                                               : static_cast<unsigned long>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(display, symbol);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XSync(display, False);
}

namespace {

// The pointer moved to a point of the screen, or the left button pressed or released.
void MovePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

void LeftButton(Display* display, bool pressed)
{
    XTestFakeButtonEvent(display, 1, pressed ? True : False, CurrentTime);
    XSync(display, False);
}

}  // namespace

void TXSession::Point(int x, int y)
{
    MovePointer(AsDisplay(m_display), x, y);
    Settle();
}

void TXSession::Click(int x, int y)
{
    Display* display = AsDisplay(m_display);
    MovePointer(display, x, y);
    Settle();
    LeftButton(display, true);
    Pause(20);
    LeftButton(display, false);
    Settle();
}

void TXSession::ClickQuickly(int x, int y)
{
    Display* display = AsDisplay(m_display);
    MovePointer(display, x, y);
    LeftButton(display, true);
    LeftButton(display, false);
}

void TXSession::MoveTo(int x, int y)
{
    Display* display = AsDisplay(m_display);
    for (int step = 3; step >= 0; --step) {
        MovePointer(display, x - step * 2, y - step);
        Pause(30);
    }
    Settle();
}

void TXSession::DoubleClick(int x, int y)
{
    Display* display = AsDisplay(m_display);
    MovePointer(display, x, y);
    Settle();
    for (int click = 0; click < 2; ++click) {
        LeftButton(display, true);
        Pause(20);
        LeftButton(display, false);
        Pause(40);
    }
    Settle();
}

void TXSession::Drag(int fromX, int fromY, int toX, int toY, int steps)
{
    Display* display = AsDisplay(m_display);
    MovePointer(display, fromX, fromY);
    Settle();
    LeftButton(display, true);
    Settle();
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        MovePointer(display, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        Pause(30);
    }
    Settle();
    LeftButton(display, false);
    Settle();
}

void UseSessionForPrograms(const TXSession& session, const std::string& runtimeFolder)
{
    ::setenv("DISPLAY", session.DisplayName().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    std::filesystem::create_directories(runtimeFolder);
    ::chmod(runtimeFolder.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testtime::Scaled(milliseconds));
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        Pause(30);
    }
}

std::vector<SProcess> ChildrenOf(pid_t parent)
{
    std::vector<SProcess> children;
    DIR* folder = ::opendir("/proc");
    if (folder == nullptr)
        return children;
    while (dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        const std::string base = std::string("/proc/") + entry->d_name;
        std::ifstream stat(base + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid != parent || state == 'Z')
            continue;
        std::ifstream commandLine(base + "/cmdline", std::ios::binary);
        SProcess process;
        process.Pid = static_cast<pid_t>(pid);
        for (std::string word; std::getline(commandLine, word, '\0');)
            process.Arguments.push_back(word);
        children.push_back(process);
    }
    ::closedir(folder);
    return children;
}

bool ProcessRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

}  // namespace e2e

namespace e2e {

std::vector<std::string> EndpointNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_socket(error))
            names.push_back(entry.path().filename().string());
    return names;
}

bool ShowsViewerFrame(const SPicture& picture)
{
    // The waiting picture starts with this shade at its top.
    constexpr std::uint32_t waitingShade = 0x28283C;
    return picture.Height > ViewerPanelHeight && picture.At(4, 4) != waitingShade
        && picture.LargestColourShare() < BlankShare;
}

}  // namespace e2e
