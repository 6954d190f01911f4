// Opening resources by URL: Download gives a read stream positioned at the
// start of the content and its MIME type; URLSaveStream gives a write
// stream for local files. Every stream returned belongs to the caller.
#pragma once

#include "viewer/engine/base/streams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A set of stream options, as bits.
using TStreamOptions = unsigned;
// The result must be a memory stream holding the whole content.
inline constexpr TStreamOptions soForceMemoryStream = 1;
// The content is gzip-compressed and is returned decompressed (when saving:
// the written data are compressed).
inline constexpr TStreamOptions soGzip = 2;
// The content is text, which holds no NUL byte: it ends before the first
// one, with a warning naming the URL, so that a file whose start looks right
// but that holds no text after it costs no more than the text before it.
// Every reader of a text format asks for it.
inline constexpr TStreamOptions soText = 4;

// Whether "http" URLs may be fetched; false at start and never set by the
// programs of this system.
extern bool EnableNetwork;

ZIDARI_EXCEPTION_CLASS(EDownloadError, Exception);
// An HTTP response whose status is not one of those a download accepts.
ZIDARI_EXCEPTION_CLASS(EHTTPClient, Exception);

// Local files (plain names and "file" URLs), "data" URLs and the inline
// script protocols; "http" only while EnableNetwork is set. Throws
// EDownloadError for what cannot be opened this way; errors of the file
// system and of gzip decompression pass on.
std::unique_ptr<TStream> Download(const std::string& url, TStreamOptions options, std::string& mimeType);
std::unique_ptr<TStream> Download(const std::string& url, TStreamOptions options = 0);

// The content of the URL in a rewound memory stream, read whole only once
// its start fits its kind: fits is given the first headSize bytes (fewer
// for a shorter content) and the MIME type. A start that does not fit
// gives a stream of those bytes alone, which the kind's reader then
// refuses with its own message; fits may also throw to refuse with one of
// its own. A content longer than maxSize throws EDownloadError naming the
// URL. All is decided before the rest is read, so that a large file of
// another kind costs neither time nor memory.
using TContentStartCheck = std::function<bool(std::string_view head, const std::string& mimeType)>;
std::unique_ptr<TMemoryStream> DownloadRecognized(const std::string& url, std::string& mimeType, std::size_t headSize,
                                                  const TContentStartCheck& fits, std::int64_t maxSize);
// The same checks, but a content that passes them is not read yet: a local
// file comes as a seekable stream read as its reader asks (TBlockReadStream),
// so that a reader that reads its header and the sizes it declares first
// never reads what lies beyond them; other contents come in memory. The
// stream stands at the start of the content.
std::unique_ptr<TStream> OpenRecognized(const std::string& url, std::string& mimeType, std::size_t headSize,
                                        const TContentStartCheck& fits, std::int64_t maxSize);
// A check for text: EDownloadError when the start holds a NUL byte.
// Scripts and shader sources are read as text of at most MaxTextFileSize
// bytes.
bool TextStartFits(std::string_view head, const std::string& mimeType);
inline constexpr std::size_t TextHeadSize = 4096;
inline constexpr std::int64_t MaxTextFileSize = std::int64_t(64) << 20;

// A file stream that creates (or empties) the local file of the URL; with
// soGzip the data are gzip-compressed and the member is completed when the
// stream is freed. Other protocols throw Exception.
std::unique_ptr<TStream> URLSaveStream(const std::string& url, TStreamOptions options = 0);

// A memory stream that, while its progress switch is on, moves the engine's
// progress position to its size after every write.
class TProgressMemoryStream : public TMemoryStream {
public:
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    bool ProgressSwitch() const { return m_progressSwitch; }
    void SetProgressSwitch(bool on) { m_progressSwitch = on; }

    const char* ClassName() const override { return "TProgressMemoryStream"; }

private:
    bool m_progressSwitch = false;
};

// An HTTP "GET" of the URL into a rewound memory stream, following up to
// maxRedirects redirects (301, 302, 303, 307). Download calls it with 32.
std::unique_ptr<TProgressMemoryStream> NetworkDownload(const std::string& url, int maxRedirects, std::string& mimeType);
