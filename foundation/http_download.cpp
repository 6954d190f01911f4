#include "foundation/http_download.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "platform/file_system.h"
#include "platform/http_client.h"

namespace {

// The first line of the HTML 3.2 error pages that some servers send in place of the
// resource, compared exactly, case included.
constexpr char kErrorPageStart[] = "<!doctype html public \"-//w3c//dtd html 3.2//en\">";
constexpr size_t kErrorPageStartLength = sizeof(kErrorPageStart) - 1;

using Clock = std::chrono::steady_clock;
// How often a wait that belongs to a run looks whether the run was cancelled.
constexpr int kRunCancelPollMs = 20;

// The part file the worker writes into, created when the first block arrives, so a
// reply without a body leaves no file at all.
class CPlPartFile {
public:
    CPlPartFile(std::string destination, std::int64_t maxBytes)
        : m_destination(std::move(destination)), m_maxBytes(maxBytes)
    {
    }
    ~CPlPartFile() { Discard(); }

    // announced: the body length the reply's head gave, -1 for none. A body that grows
    // past it or past the limit is refused before a byte of it is written.
    bool Write(const char* data, size_t length, std::int64_t announced, std::atomic<int>& bytesWritten)
    {
        const std::int64_t total = m_written + static_cast<std::int64_t>(length);
        if (total > m_maxBytes || (announced >= 0 && total > announced)) {
            m_tooLarge = true;
            return false;
        }
        if (m_file == nullptr) {
            m_file = platform::CreatePartFile(m_destination, m_path);
            if (m_file == nullptr) {
                m_createFailed = true;
                return false;
            }
        }
        size_t written = std::fwrite(data, 1, length, m_file);
        m_written += static_cast<std::int64_t>(written);
        bytesWritten.fetch_add(static_cast<int>(written), std::memory_order_relaxed);
        // A short write would leave a hole in the file: stop rather than keep a damaged copy.
        return written == length;
    }

    bool CreateFailed() const { return m_createFailed; }
    bool TooLarge() const { return m_tooLarge; }

    // Closes the file; its path when everything reached the disk, else it is removed.
    std::string Finish()
    {
        if (m_file == nullptr)
            return std::string();
        bool ok = std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
        ok = std::fclose(m_file) == 0 && ok;
        m_file = nullptr;
        if (!ok) {
            Discard();
            return std::string();
        }
        std::string path = std::move(m_path);
        m_path.clear();
        return path;
    }

    void Discard()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
        m_file = nullptr;
        if (!m_path.empty())
            platform::DeleteFile(m_path);
        m_path.clear();
    }

private:
    std::string m_destination;
    std::string m_path;
    std::int64_t m_maxBytes;
    std::int64_t m_written = 0;
    std::FILE* m_file = nullptr;
    bool m_createFailed = false;
    bool m_tooLarge = false;
};

// One download: the record and the worker's end, shared by the caller and the worker so
// that a worker the caller gave up on still has both.
struct CPlDownloadJob {
    CPlDownloadInfo info;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

bool IsErrorPage(const std::string& partFile)
{
    std::FILE* file = CurrentAppHelper()->OpenFile(Utf8ToWide(partFile), false);
    if (file == nullptr)
        return false;
    char head[kErrorPageStartLength + 1];
    size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    // Only a file longer than the line itself counts.
    return got > kErrorPageStartLength && std::memcmp(head, kErrorPageStart, kErrorPageStartLength) == 0;
}

}  // namespace

int DownloadFile(CPlDownloadInfo* info)
{
    info->BytesWritten.store(0, std::memory_order_relaxed);
    info->PartFile.clear();

    platform::HttpClient client;
    if (!client.Open(kPlDownloadUserAgent)) {
        LogPrintf("DownloadFile - InternetOpen failed\n");
        return 0;
    }
    if (info->Cancel.load()) {
        LogPrintf("DownloadFile - InternetOpen timeout\n");
        return 0;
    }
    if (!client.Connect(WideToUtf8(info->Host), info->Port)) {
        LogPrintf("DownloadFile - InternetConnect failed\n");
        return 0;
    }
    if (info->Cancel.load()) {
        LogPrintf("DownloadFile - InternetConnect timeout\n");
        return 0;
    }
    if (!client.OpenRequest(WideToUtf8(info->ObjectPath), {"Accept: */*"}, true)) {
        LogPrintf("DownloadFile - HttpOpenRequest failed\n");
        return 0;
    }

    CPlPartFile part(WideToUtf8(info->Destination), info->MaxBytes);
    platform::HttpTransferOutcome outcome = client.Send(
        [&](const char* data, size_t length) {
            return part.Write(data, length, client.AnnouncedBodyLength(), info->BytesWritten);
        },
        info->Cancel);
    switch (outcome.result) {
    case platform::HttpTransferResult::Complete: info->PartFile = part.Finish(); break;
    case platform::HttpTransferResult::SendFailed: LogPrintf("DownloadFile - HttpSendRequest failed\n"); break;
    case platform::HttpTransferResult::BadStatus:
        LogPrintf("DownloadFile - HTTP status %d\n", static_cast<int>(outcome.status));
        break;
    case platform::HttpTransferResult::SinkFailed:
        if (part.TooLarge())
            LogPrintf("DownloadFile - body too large\n");
        else if (part.CreateFailed())
            LogPrintf("DownloadFile - WideFileCreate failed\n");
        else
            LogPrintf("DownloadFile - WideFileWrite failed\n");
        break;
    case platform::HttpTransferResult::Incomplete:
    case platform::HttpTransferResult::Cancelled: break;
    }
    part.Discard();
    // Nobody may be waiting any more: leave nothing behind.
    if (info->Cancel.load() && !info->PartFile.empty()) {
        platform::DeleteFile(info->PartFile);
        info->PartFile.clear();
    }
    return 0;
}

bool DownloadFileWithTimeout(const CPlStringW& host, const CPlStringW& objectPath, const CPlStringW& destination,
                             int timeoutMs)
{
    return DownloadFileWithTimeout(host, kPlDownloadPort, objectPath, destination, timeoutMs);
}

void CPlDownloadRun::StartDeadline(int timeoutMs)
{
    const Clock::time_point end =
        timeoutMs < 1 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
    m_end.store(end.time_since_epoch().count());
}

bool CPlDownloadRun::Stopped() const
{
    return Cancelled() || Clock::now() >= End();
}

Clock::time_point CPlDownloadRun::End() const
{
    return Clock::time_point(Clock::duration(m_end.load()));
}

std::int64_t DownloadLimitBytes()
{
    // Kept below 2 GiB, the most the worker counts.
    const int megabytes = CPlOptions::GetInstance()->DownloadLimitMB;
    return std::int64_t(megabytes < 1 || megabytes > 2047 ? kPlDefaultDownloadLimitMB : megabytes) * 1024 * 1024;
}

bool DownloadFileWithTimeout(const CPlStringW& host, int port, const CPlStringW& objectPath,
                             const CPlStringW& destination, int timeoutMs, const CPlDownloadRun* run)
{
    if (run != nullptr && run->Stopped())
        return false;
    auto job = std::make_shared<CPlDownloadJob>();
    job->info.MaxBytes = DownloadLimitBytes();
    job->info.Host = host;
    job->info.ObjectPath = objectPath;
    job->info.Destination = destination;
    job->info.Port = port;

    std::thread worker([job] {
        DownloadFile(&job->info);
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            job->done = true;
        }
        job->ended.notify_all();
    });

    bool ended;
    {
        std::unique_lock<std::mutex> lock(job->mutex);
        auto isDone = [&job] { return job->done; };
        Clock::time_point end =
            timeoutMs < 1 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
        if (run != nullptr)
            end = std::min(end, run->End());
        // A cancel of the run is seen within a slice.
        const auto slice = std::chrono::milliseconds(run != nullptr ? kRunCancelPollMs : 1000);
        ended = isDone();
        while (!ended && Clock::now() < end && !(run != nullptr && run->Cancelled()))
            ended = job->ended.wait_until(lock, std::min(end, Clock::now() + slice), isDone);
        if (!ended) {
            job->info.Cancel.store(true);
            ended = job->ended.wait_for(lock, std::chrono::milliseconds(kPlDownloadCancelGraceMs), isDone);
        }
    }
    if (!ended) {
        // It ends on its own at its next look at the flag and cleans up after itself.
        worker.detach();
        return false;
    }
    worker.join();

    CPlDownloadInfo& info = job->info;
    const std::string partFile = info.PartFile;
    if (partFile.empty())
        return false;
    if (info.Cancel.load() || info.BytesWritten.load() == 0 || IsErrorPage(partFile)) {
        platform::DeleteFile(partFile);
        return false;
    }
    if (!platform::MoveFileReplacing(partFile, WideToUtf8(destination))) {
        LogPrintf("DownloadFile - rename failed\n");
        platform::DeleteFile(partFile);
        return false;
    }
    return true;
}
