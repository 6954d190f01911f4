#include "app/viewer_messages.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <unistd.h>

#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/code_page.h"
#include "foundation/number_text.h"
#include "platform/install_layout.h"

namespace {

// How long a peer may take to send its message and take the answer; then it is dropped.
constexpr int kPeerDeadlineMs = 2000;

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// acos in degrees of a ratio that rounding may have pushed a little past ±1.
double AngleOfRatio(double ratio)
{
    if (ratio < -1.0)
        return 180.0;
    if (ratio > 1.0)
        return 0.0;
    return std::acos(ratio) * kDegreesPerRadian;
}

}  // namespace

const char16_t* ExploreSceneFileName(int variant)
{
    return variant == 0 ? u"Mirval_Explore3D_cs.wrl" : u"Mirval_Explore3D.wrl";
}

const char16_t* ExploreLibraryFileName(int variant)
{
    return variant == 0 ? u"library_cs.wrl" : u"library.wrl";
}

CPlStringW ViewerProgramPath(const CPlStringW& executableFolder, const CPlStringW& builtViewer)
{
    CPlStringW beside = executableFolder;
    if (beside.IsEmpty() || beside.back() != u'/')
        beside += u"/";
    beside += u"mirscope";
    auto runnable = [](const CPlStringW& path) {
        return !path.IsEmpty() && ::access(WideToUtf8(path).c_str(), X_OK) == 0;
    };
    if (!runnable(beside) && runnable(builtViewer))
        return builtViewer;
    return beside;
}

CPlStringW ViewerProgram()
{
    const QString folder = QCoreApplication::applicationDirPath();
    CPlStringW built;
#ifdef MIRVALE_BUILT_VIEWER
    // Only an editor that runs from its build folder starts the viewer of that build; an
    // installed one starts the viewer of its own prefix, beside it.
    if (platform::RunsFromBuildFolder(folder.toStdString()))
        built = Utf8ToWide(CPlStringA(MIRVALE_BUILT_VIEWER));
#endif
    return ViewerProgramPath(CPlStringW(folder.toStdU16String()), built);
}

std::vector<CPlStringW> ViewerCommandLine(const CPlStringW& viewerProgram, const CPlStringW& scenePath,
                                          std::uint32_t editorToken, const CPlStringW& languageFile,
                                          bool includeTopViews)
{
    return {viewerProgram, scenePath, Utf8ToWide(platform::FormatEndpointToken(editorToken).c_str()),
            languageFile.IsEmpty() ? CPlStringW(u"mva_en.lng") : languageFile,
            CPlStringW(includeTopViews ? u"1" : u"0")};
}

CPlViewpoint ViewpointFromViewer(const platform::SLinkViewpoint& record, const CPlProject& project, double avatarCm)
{
    int unit = project.UnitIndex >= 0 && project.UnitIndex < kPlUnitCount ? project.UnitIndex : kPlUnitCm;
    const double d = 100.0 / UnitSizeInCm[unit];

    CPlViewpoint viewpoint = CPlViewpoint::FromName(Utf8ToWide(CPlStringA(record.Name.c_str())));
    viewpoint.Position.x = RoundToCent(record.Position[0] * d);
    viewpoint.Position.y = RoundToCent(record.Position[2] * d);

    double h = (record.Position[1] - 0.01 * avatarCm + 0.4) * d;
    if (project.Viewpoints.AllFloors) {
        const int count = project.GetFloorCount();
        int floor = count - 1;
        for (int i = 0; i + 1 < count; ++i) {
            double rest = h - project.GetFloor(i)->RoomWalls.MaxHeight() - project.GetFloor(i + 1)->FloorThickness;
            if (rest < 0) {
                floor = i;
                break;
            }
            h = rest;
        }
        viewpoint.Floor = floor;
    } else {
        viewpoint.Floor = project.CurrentFloor;
    }
    double e = h / d - 0.4;
    if (e > -0.3 && e < 0.2)
        e = 0.0;
    viewpoint.Height = RoundToCent(e * d);
    viewpoint.AutomaticHeight = false;
    viewpoint.NavigationType = record.Navigation;

    const double dx = record.Direction[0];
    const double dy = record.Direction[1];
    const double dz = record.Direction[2];
    const double t = std::sqrt(dx * dx + dz * dz);
    viewpoint.Heading = 0.0;
    if (t > 0) {
        viewpoint.Heading = AngleOfRatio(-dz / t);
        if (dx < 0)
            viewpoint.Heading = -viewpoint.Heading;
        RoundToCentInPlace(viewpoint.Heading);
    }
    viewpoint.Pitch = -1.0;
    const double a = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (a > 0) {
        viewpoint.Pitch = AngleOfRatio(t / a);
        if (dy > 0)
            viewpoint.Pitch = -viewpoint.Pitch;
        RoundToCentInPlace(viewpoint.Pitch);
    }
    return viewpoint;
}

// One connected peer of the link: its descriptor is watched by the event loop, never
// waited on, and it is dropped at its deadline whatever it has sent by then.
class TPlViewerPeer : public QObject {
public:
    TPlViewerPeer(TPlViewerLink* link, std::unique_ptr<platform::EndpointPeer> peer)
        : QObject(link), m_link(link), m_peer(std::move(peer)), m_reading(m_peer->Handle(), QSocketNotifier::Read),
          m_writing(m_peer->Handle(), QSocketNotifier::Write)
    {
        ++m_link->m_openPeers;
        m_writing.setEnabled(false);
        QObject::connect(&m_reading, &QSocketNotifier::activated, this, [this] { Step(); });
        QObject::connect(&m_writing, &QSocketNotifier::activated, this, [this] { Step(); });
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, this, [this] { Drop(); });
        m_deadline.start(kPeerDeadlineMs);
        // Bytes that came with the connection are not announced again.
        Step();
    }

private:
    void Step()
    {
        const platform::PeerWait wait = m_peer->Advance([this](const platform::SEndpointMessage& message) {
            // The handler may run a dialog of its own: the deadline is for the peer, not for it.
            m_reading.setEnabled(false);
            m_deadline.stop();
            const std::uint32_t answer = m_link->m_handler(message);
            m_deadline.start(kPeerDeadlineMs);
            return answer;
        });
        m_reading.setEnabled(wait == platform::PeerWait::Readable);
        m_writing.setEnabled(wait == platform::PeerWait::Writable);
        if (wait == platform::PeerWait::Finished)
            Drop();
    }

    void Drop()
    {
        if (m_dropped)
            return;
        m_dropped = true;
        m_reading.setEnabled(false);
        m_writing.setEnabled(false);
        m_deadline.stop();
        --m_link->m_openPeers;
        deleteLater();
    }

    TPlViewerLink* m_link;
    std::unique_ptr<platform::EndpointPeer> m_peer;
    QSocketNotifier m_reading;
    QSocketNotifier m_writing;
    QTimer m_deadline;
    bool m_dropped = false;
};

TPlViewerLink::TPlViewerLink(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) { }

TPlViewerLink::~TPlViewerLink() = default;

bool TPlViewerLink::Start()
{
    if (!m_endpoint.Listen())
        return false;
    m_notifier = std::make_unique<QSocketNotifier>(m_endpoint.Handle(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { AcceptWaiting(); });
    return true;
}

void TPlViewerLink::WatchViewer(std::shared_ptr<platform::ChildProcess> viewer)
{
    if (viewer != nullptr)
        m_viewers.push_back(std::move(viewer));
}

void TPlViewerLink::Close()
{
    m_notifier.reset();
    m_endpoint.Close();
}

bool TPlViewerLink::WaitForViewers(int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (const std::shared_ptr<platform::ChildProcess>& viewer : m_viewers) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (!viewer->WaitForEnd(static_cast<int>(std::max<std::int64_t>(0, left.count()))))
            return false;
    }
    return true;
}

void TPlViewerLink::AcceptWaiting()
{
    for (;;) {
        platform::ServeResult why = platform::ServeResult::Failed;
        if (std::unique_ptr<platform::EndpointPeer> peer = m_endpoint.AcceptPeer(why))
            new TPlViewerPeer(this, std::move(peer));
        else if (why != platform::ServeResult::WrongUser)  // one of another user is dropped unread
            return;
    }
}
