#pragma once
// Download of one resource by a plain HTTP GET into a local file, with a time-out that
// the caller chooses. The transfer runs in a worker thread of its own while the calling
// thread waits. A download counts only when the server answered with a 2xx status and
// the whole body arrived, within the body limit: it grows in a part file beside the
// destination, which becomes the destination only then, so a failed or partial transfer
// leaves no file and an older file of that name as it was. Failures go to the log,
// never to a message box.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "foundation/string_w.h"

// The user agent sent with every request.
constexpr const char* kPlDownloadUserAgent = "MV-HTTPGET";
constexpr int kPlDownloadPort = 80;
// How long the caller waits for a worker to end after telling it to stop.
constexpr int kPlDownloadCancelGraceMs = 2000;

// The body size a download takes when no setting says otherwise: texture libraries and
// their pictures are far smaller.
constexpr int kPlDefaultDownloadLimitMB = 64;

// What the downloads of one run share: a deadline for all of them together and a cancel
// that ends the transfer running at once. Cancel may come from any thread.
class CPlDownloadRun {
public:
    // timeoutMs below 1: no deadline of its own.
    explicit CPlDownloadRun(int timeoutMs = 0) { StartDeadline(timeoutMs); }
    // The deadline timeoutMs from now (none below 1); a cancel stays.
    void StartDeadline(int timeoutMs);
    void Cancel() { m_cancelled.store(true); }
    bool Cancelled() const { return m_cancelled.load(); }
    // Cancelled or past its deadline: no download of the run starts or goes on.
    bool Stopped() const;
    // The end of the run; the latest time point without a deadline.
    std::chrono::steady_clock::time_point End() const;

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<std::chrono::steady_clock::rep> m_end{0};
};

// The record shared by the caller and its worker for one download.
struct CPlDownloadInfo {
    std::atomic<bool> Cancel{false};  // set by the caller when it stops waiting
    std::atomic<int> BytesWritten{0};  // body bytes in the part file, written by the worker
    CPlStringW Host;  // server name, without scheme or port
    CPlStringW ObjectPath;  // path of the resource, beginning with "/"
    CPlStringW Destination;  // full path of the file to create
    int Port = kPlDownloadPort;
    // The longest body taken; a longer one, or one longer than its Content-Length, is
    // refused and its part file removed.
    std::int64_t MaxBytes = std::int64_t(kPlDefaultDownloadLimitMB) * 1024 * 1024;
    // Written by the worker, read by the caller once the worker has ended: the part file
    // holding the complete body (empty when the download failed, nothing is left then).
    std::string PartFile;
};

// The worker: fetches the resource into a part file beside the destination and always
// returns 0; the outcome is in the record. Never touches the destination itself. When
// the record's cancel flag is set by the time it ends, it removes its part file, so an
// abandoned worker leaves nothing behind.
int DownloadFile(CPlDownloadInfo* info);

// The body limit of the "DownloadLimitMB" setting in bytes (the default for a value
// below 1).
std::int64_t DownloadLimitBytes();

// Runs the worker and waits at most timeoutMs for it (no limit below 1). When it has
// not ended by then it is told to stop and given kPlDownloadCancelGraceMs more; a worker
// still busy after that is left to finish on its own and touches nothing the caller
// sees. True when the worker ended within the time-out, the server's reply was a
// complete 2xx body of at least one byte, and the body is not an HTML 3.2 error page;
// the destination then holds the body.
[[nodiscard]] bool DownloadFileWithTimeout(const CPlStringW& host, const CPlStringW& objectPath,
                                           const CPlStringW& destination, int timeoutMs);
// The same with another port than 80, and as part of a run when one is given: the wait
// ends at the run's deadline too, and a cancel of the run stops the transfer at once
// (false, no file left). A run that has stopped starts no transfer.
[[nodiscard]] bool DownloadFileWithTimeout(const CPlStringW& host, int port, const CPlStringW& objectPath,
                                           const CPlStringW& destination, int timeoutMs,
                                           const CPlDownloadRun* run = nullptr);
