// Reading a stream line by line for the line-oriented model formats.
#pragma once

#include "viewer/engine/base/streams.h"

#include <string>

// A stream that a text reader or writer works on, freed with it when owned.
class TTextReaderWriter {
public:
    TTextReaderWriter(TStream* stream, bool ownsStream) : m_stream(stream), m_ownsStream(ownsStream) { }
    virtual ~TTextReaderWriter();
    TTextReaderWriter(const TTextReaderWriter&) = delete;
    TTextReaderWriter& operator=(const TTextReaderWriter&) = delete;

    TStream* Stream() const { return m_stream; }

protected:
    TStream* m_stream;
    bool m_ownsStream;
};

// Lines of a stream. CR LF, LF CR, CR CR and LF LF each end one line, so an
// empty line right after a line end of the other kind (or the same) is not
// a line of its own.
class TTextReader : public TTextReaderWriter {
public:
    TTextReader(TStream* stream, bool ownsStream) : TTextReaderWriter(stream, ownsStream) { }
    // Opens the URL with Download and owns the stream; its failures pass on.
    explicit TTextReader(const std::string& url);

    // The next line without its line end; the rest of the text (possibly
    // empty) when no line end is left.
    std::string Readln();
    // No read-ahead text is left and the stream gives no further byte.
    bool Eof();

private:
    // Appends up to 100 bytes from the stream; false when it gave none.
    [[nodiscard]] bool ReadMore();

    std::string m_readAhead;
};

// The reader over the standard input (not owning it), or null without one.
TTextReader* StdInReader();
