#pragma once
// Download of one resource by a plain HTTP GET into a local file, with a time-out that
// the caller chooses. The transfer runs in a worker thread of its own while the calling
// thread waits. A download counts only when the server answered with a 2xx status and
// the whole body arrived: it grows in a part file beside the destination, which becomes
// the destination only then, so a failed or partial transfer leaves no file and an older
// file of that name as it was. Failures go to the log, never to a message box.

#include <atomic>
#include <string>

#include "foundation/string_w.h"

// The user agent sent with every request.
constexpr const char* kPlDownloadUserAgent = "MV-HTTPGET";
constexpr int kPlDownloadPort = 80;
// How long the caller waits for a worker to end after telling it to stop.
constexpr int kPlDownloadCancelGraceMs = 2000;

// The record shared by the caller and its worker for one download.
struct CPlDownloadInfo {
    std::atomic<bool> Cancel {false};  // set by the caller when it stops waiting
    std::atomic<int> BytesWritten {0};  // body bytes in the part file, written by the worker
    CPlStringW Host;  // server name, without scheme or port
    CPlStringW ObjectPath;  // path of the resource, beginning with "/"
    CPlStringW Destination;  // full path of the file to create
    int Port = kPlDownloadPort;
    // Written by the worker, read by the caller once the worker has ended: the part file
    // holding the complete body (empty when the download failed, nothing is left then).
    std::string PartFile;
};

// The worker: fetches the resource into a part file beside the destination and always
// returns 0; the outcome is in the record. Never touches the destination itself. When
// the record's cancel flag is set by the time it ends, it removes its part file, so an
// abandoned worker leaves nothing behind.
int DownloadFile(CPlDownloadInfo* info);

// Runs the worker and waits at most timeoutMs for it (no limit below 1). When it has
// not ended by then it is told to stop and given kPlDownloadCancelGraceMs more; a worker
// still busy after that is left to finish on its own and touches nothing the caller
// sees. True when the worker ended within the time-out, the server's reply was a
// complete 2xx body of at least one byte, and the body is not an HTML 3.2 error page;
// the destination then holds the body.
bool DownloadFileWithTimeout(const CPlStringW& host, const CPlStringW& objectPath, const CPlStringW& destination,
    int timeoutMs);
// The same with another port than 80.
bool DownloadFileWithTimeout(const CPlStringW& host, int port, const CPlStringW& objectPath,
    const CPlStringW& destination, int timeoutMs);
