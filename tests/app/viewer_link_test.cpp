// The editor's side of the viewer's messages: the viewpoint record and its conversion,
// and the main window answering messages that arrive on its endpoint.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <optional>
#include <thread>

#include "app/viewer_messages.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/editing_modes.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/code_page.h"
#include "platform/link_payloads.h"
#include "platform/private_temp.h"

namespace {

std::string Record(float x, float y, float z, float dx, float dy, float dz, std::int32_t navigation,
                   std::int32_t nameLength, const std::string& name = {})
{
    std::string bytes;
    auto put = [&](const void* value) {
        std::uint32_t bits;
        std::memcpy(&bits, value, 4);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(bits >> (8 * i)));
    };
    for (float value : {x, y, z, dx, dy, dz})
        put(&value);
    put(&navigation);
    put(&nameLength);
    return bytes + name;
}

class ViewerLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
        core = &window->Core();
    }
    void TearDown() override
    {
        if (core->ActiveEditor() != nullptr)
            core->LeaveSpecialEditor(true);
    }
    CPlViewpoint Convert(const std::string& bytes, double avatar = 160)
    {
        std::optional<platform::SLinkViewpoint> record = platform::DecodeLinkViewpoint(bytes);
        EXPECT_TRUE(record.has_value());
        return record ? ViewpointFromViewer(*record, core->m_project, avatar) : CPlViewpoint();
    }
    // Sends from another thread, as the viewer would, while the window's event loop runs.
    std::optional<std::uint32_t> SendToWindow(std::uint32_t command, const std::string& payload)
    {
        std::atomic<bool> done{false};
        std::optional<std::uint32_t> answer;
        std::thread viewer([&] {
            answer = platform::SendEndpointMessage(window->ViewerLink()->Token(), command, payload, 3000);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        viewer.join();
        return answer;
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
    CPlAppCore* core = nullptr;
};

TEST_F(ViewerLink, DirectionsGiveHeadingAndPitch)
{
    struct Case {
        float dx, dy, dz;
        double heading, pitch;
    };
    const Case cases[] = {
        {0, 0, -1, 0, 0},  {1, 0, 0, 90, 0},   {-1, 0, 0, -90, 0}, {0, -1, 0, 0, 90},
        {0, 1, 0, 0, -90}, {0, 0, 0, 0, -1.0}, {0, 0, 1, 180, 0},  {1, -1, -1, 45, 35.26},
    };
    for (const Case& c : cases) {
        CPlViewpoint viewpoint = Convert(Record(0, 1.6f, 0, c.dx, c.dy, c.dz, 2, 0));
        EXPECT_NEAR(viewpoint.Heading, c.heading, 1e-9) << c.dx << " " << c.dy << " " << c.dz;
        EXPECT_NEAR(viewpoint.Pitch, c.pitch, 1e-9) << c.dx << " " << c.dy << " " << c.dz;
        EXPECT_EQ(viewpoint.NavigationType, 2);
    }
}

TEST_F(ViewerLink, EyeGivesPlanPositionFloorAndHeight)
{
    core->m_project.Viewpoints.AllFloors = false;
    CPlViewpoint onCurrent = Convert(Record(1.5f, 1.6f, 2.0f, 0, 0, -1, 1, 0));
    EXPECT_NEAR(onCurrent.Position.x, 150, 1e-9);
    EXPECT_NEAR(onCurrent.Position.y, 200, 1e-9);
    EXPECT_EQ(onCurrent.Height, 0);
    EXPECT_EQ(onCurrent.Floor, core->m_project.CurrentFloor);
    EXPECT_FALSE(onCurrent.AutomaticHeight);
    // 1 m above the eye height is kept, in the project's unit.
    core->m_project.UnitIndex = kPlUnitM;
    CPlViewpoint inMetres = Convert(Record(1.5f, 2.6f, 2.0f, 0, 0, -1, 1, 0));
    EXPECT_NEAR(inMetres.Position.x, 1.5, 1e-9);
    EXPECT_NEAR(inMetres.Position.y, 2.0, 1e-9);
    EXPECT_NEAR(inMetres.Height, 1.0, 1e-9);
    core->m_project.UnitIndex = kPlUnitCm;

    // All floors: 250 cm walls and a 20 cm floor above; the eye 4.3 m up stands on floor 1.
    core->m_project.Viewpoints.AllFloors = true;
    while (core->m_project.GetFloorCount() < 2)
        core->m_project.AddFloor();
    core->m_project.GetFloor(0)->RoomWalls.SetAllHeights(250);
    ASSERT_EQ(core->m_project.GetFloor(0)->RoomWalls.MaxHeight(), 250);
    core->m_project.GetFloor(1)->FloorThickness = 20;
    CPlViewpoint upstairs = Convert(Record(1.5f, 4.3f, 2.0f, 0, 0, -1, 1, 0));
    EXPECT_EQ(upstairs.Floor, 1);
    EXPECT_NEAR(upstairs.Height, 0, 1e-9);
    CPlViewpoint downstairs = Convert(Record(1.5f, 1.6f, 2.0f, 0, 0, -1, 1, 0));
    EXPECT_EQ(downstairs.Floor, 0);
}

TEST(ViewerViewpointRecord, NameAndLengthsAreReadWithinTheRecord)
{
    // The editor reads the record with the decoder the viewer's writer pairs with; the name
    // becomes the viewpoint's wide caption.
    std::optional<platform::SLinkViewpoint> named = platform::DecodeLinkViewpoint(Record(0, 0, 0, 0, 0, -1, 0, 6,
                                                                                         "K\xC3\xBC"
                                                                                         "che"));
    ASSERT_TRUE(named.has_value());
    const CPlProject project;
    EXPECT_EQ(ViewpointFromViewer(*named, project, 160).Caption,
              Utf8ToWide(CPlStringA("K\xC3\xBC"
                                    "che")));
    struct Case {
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {Record(0, 0, 0, 0, 0, -1, 0, 0).substr(0, 31), false},
        {Record(0, 0, 0, 0, 0, -1, 0, 5, "Hall"), false},  // one byte short of its name
        {Record(0, 0, 0, 0, 0, -1, 0, 0x7FFFFFFF, "Hall"), false},
        {Record(0, 0, 0, 0, 0, -1, 0, -4, "Hall"), true},  // no name
        {Record(0, 0, 0, 0, 0, -1, 0, 0), true},
    };
    for (const Case& c : cases) {
        std::optional<platform::SLinkViewpoint> record = platform::DecodeLinkViewpoint(c.bytes);
        EXPECT_EQ(record.has_value(), c.accepted) << c.bytes.size();
        if (record) {
            EXPECT_TRUE(ViewpointFromViewer(*record, project, 160).Caption.IsEmpty());
        }
    }
}

TEST_F(ViewerLink, TheWindowAnswersTheViewersMessages)
{
    ASSERT_NE(window->ViewerLink(), nullptr);
    const std::size_t before = core->m_project.Viewpoints.Viewpoints.size();

    // A record shorter than its name adds nothing.
    EXPECT_EQ(SendToWindow(kPlViewerNewViewpoint, Record(1, 1.6f, 2, 1, 0, 0, 1, 9, "Hall")), 0u);
    EXPECT_EQ(core->m_project.Viewpoints.Viewpoints.size(), before);

    EXPECT_EQ(SendToWindow(kPlViewerNewViewpoint, Record(1, 1.6f, 2, 1, 0, 0, 0, 4, "Hall")), kPlViewerMessageTaken);
    ASSERT_EQ(core->m_project.Viewpoints.Viewpoints.size(), before + 1);
    const CPlViewpoint& added = core->m_project.Viewpoints.Viewpoints.back();
    EXPECT_EQ(added.Caption, CPlStringW(u"Hall"));
    EXPECT_NEAR(added.Heading, 90, 1e-9);
    EXPECT_EQ(added.NavigationType, 0);
    EXPECT_EQ(core->ActiveEditor(), core->m_viewpointsEditor.get());
    // The viewpoints mode's undo takes the addition back.
    ASSERT_TRUE(core->m_viewpointsEditor->CanUndo());
    core->m_viewpointsEditor->Undo();
    EXPECT_EQ(core->m_project.Viewpoints.Viewpoints.size(), before);

    std::string token = "\x78\x56\x34\x12";
    EXPECT_EQ(SendToWindow(kPlViewerStarted, token), 0u);
    EXPECT_EQ(window->ViewerWindow, 0x12345678u);

    // A refresh request writes the own viewer's scene again; where it cannot be written
    // the answer is 0 and the viewer keeps its scene.
    const std::string scene = platform::PrivateTempFolder() + "Mirval_Explore3D_cs.wrl";
    std::remove(scene.c_str());
    EXPECT_EQ(SendToWindow(kPlViewerRefreshRequest, {}), kPlViewerMessageTaken);
    EXPECT_EQ(apptest::ReadAll(scene).rfind("#VRML V2.0 utf8", 0), 0u);
    std::remove(scene.c_str());
    ASSERT_EQ(::mkdir(scene.c_str(), 0700), 0);
    EXPECT_EQ(SendToWindow(kPlViewerRefreshRequest, {}), 0u);
    ::rmdir(scene.c_str());
    // Commands meant for the viewer are not the editor's to take.
    EXPECT_EQ(SendToWindow(kPlViewerReloadKeepCamera, {}), 0u);
    EXPECT_FALSE(std::filesystem::exists(scene));
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// A peer of the same user that connects to the window's endpoint and sends the bytes.
int ConnectAndSend(std::uint32_t token, const std::string& bytes)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = platform::MessageEndpointFolder() + "/" + platform::FormatEndpointToken(token);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(ViewerLink, StalledPeersHoldUpNeitherPaintingNorOtherMessages)
{
    TPlViewerLink* link = window->ViewerLink();
    ASSERT_NE(link, nullptr);
    // Two bytes of a head and then silence; a head announcing a payload that never comes.
    const int stalled = ConnectAndSend(link->Token(), std::string("\x04\x00", 2));
    const int unfinished =
        ConnectAndSend(link->Token(), platform::EncodeEndpointFrame(kPlViewerStarted, "1234").substr(0, 10));
    ASSERT_GE(stalled, 0);
    ASSERT_GE(unfinished, 0);
    QElapsedTimer clock;
    clock.start();
    while (link->OpenPeers() < 2 && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(link->OpenPeers(), 2);

    PaintCounter counter;
    window->installEventFilter(&counter);
    clock.restart();
    window->update();
    while (counter.paints == 0 && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window->removeEventFilter(&counter);
    EXPECT_GT(counter.paints, 0);
    EXPECT_LT(clock.elapsed(), 100);

    clock.restart();
    EXPECT_EQ(SendToWindow(kPlViewerStarted, std::string("\x21\x43\x65\x07", 4)), 0u);
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_EQ(window->ViewerWindow, 0x07654321u);

    // Each stalled peer is dropped at its own deadline.
    clock.restart();
    while (link->OpenPeers() > 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(link->OpenPeers(), 0);
    char byte;
    EXPECT_EQ(::recv(stalled, &byte, 1, MSG_DONTWAIT), 0);
    ::close(stalled);
    ::close(unfinished);
}

}  // namespace
