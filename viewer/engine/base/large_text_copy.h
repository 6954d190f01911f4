// A mutable copy of a text for a parser that works where the text lies.
// A copy of a few megabytes goes into 2 MiB pages where the system gives
// them: touching each fresh 4 KiB page of a 50 MB copy costs more than
// parsing what it holds.
#pragma once

#include <cstddef>
#include <string_view>

class TLargeTextCopy {
public:
    explicit TLargeTextCopy(std::string_view text);
    // Room of that size, in the same pages, for a text the caller writes.
    explicit TLargeTextCopy(std::size_t size);
    ~TLargeTextCopy();
    TLargeTextCopy(const TLargeTextCopy&) = delete;
    TLargeTextCopy& operator=(const TLargeTextCopy&) = delete;

    char* Data() { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
};
