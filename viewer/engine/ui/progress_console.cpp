#include "viewer/engine/ui/progress_console.h"

#include <string>

namespace {
constexpr std::int64_t Columns = 60;
}

void TProgressConsoleInterface::Init(TProgress& progress)
{
    const std::string& title = progress.Title();
    const auto length = static_cast<std::int64_t>(title.size());
    if (length > Columns - 2) {
        std::fprintf(m_stream, "%s\n[%s]\n", title.c_str(), std::string(Columns - 2, ' ').c_str());
    } else {
        const std::int64_t before = (Columns - length) / 2 - 1;
        const std::int64_t after = Columns - before - length - 2;
        std::fprintf(m_stream, "[%s%s%s]\n", std::string(static_cast<std::size_t>(before), ' ').c_str(), title.c_str(),
                     std::string(static_cast<std::size_t>(after), ' ').c_str());
    }
    m_dotsPrinted = 0;
}

void TProgressConsoleInterface::Update(TProgress& progress)
{
    // Nothing to show a part of: no division by zero.
    if (progress.Max() == 0)
        return;
    const auto target = static_cast<std::uint32_t>(std::uint64_t(progress.Position()) * Columns / progress.Max());
    for (; m_dotsPrinted < target; ++m_dotsPrinted)
        std::fputc('.', m_stream);
    std::fflush(m_stream);
}

void TProgressConsoleInterface::Fini(TProgress& progress)
{
    std::fputc('\n', m_stream);
}

TProgressConsoleInterface& ProgressConsoleInterface()
{
    static TProgressConsoleInterface instance;
    return instance;
}
