// Engine progress shown as text on the error output, 60 columns wide: the
// title centred in brackets, then a row of dots that grows to 60.
#pragma once

#include "viewer/engine/base/progress.h"

#include <cstdio>

class TProgressConsoleInterface : public TProgressUserInterface {
public:
    // The stream is the error output unless given.
    explicit TProgressConsoleInterface(std::FILE* stream = stderr) : m_stream(stream) { }

    void Init(TProgress& progress) override;
    // A maximum of 0 prints no dots.
    void Update(TProgress& progress) override;
    void Fini(TProgress& progress) override;

private:
    std::FILE* m_stream;
    std::uint32_t m_dotsPrinted = 0;
};

// The process-wide instance; the viewer does not assign it as Progress's interface.
TProgressConsoleInterface& ProgressConsoleInterface();
