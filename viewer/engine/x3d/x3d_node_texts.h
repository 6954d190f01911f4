// The texts that many nodes hold alike, held once: the default container
// field of a class (a text the program holds from its start to its end) and
// the base URL that every node of a file has.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

// A text known when the program is compiled (a string literal), held by
// its address: it lasts as long as the program, so no copy is kept.
class TX3DLastingText {
public:
    constexpr TX3DLastingText() = default;
    // Only a constant: a text built at run time would not last.
    consteval TX3DLastingText(const char* text)  // NOLINT: implicit on purpose
        : m_text(text)
    {
    }

    std::string_view View() const { return m_text; }
    operator std::string_view() const { return m_text; }  // NOLINT: implicit on purpose
    bool empty() const { return *m_text == 0; }

    friend bool operator==(const TX3DLastingText& a, std::string_view b) { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& stream, const TX3DLastingText& text) { return stream << text.View(); }

private:
    const char* m_text = "";
};

// A text that many holders share, counted, and freed with its last holder.
// A text made equal to the one this thread made last shares that one: the
// nodes of a file, made one after the other with the reader's base URL,
// hold one copy of it between them.
class TX3DSharedText {
public:
    TX3DSharedText() = default;
    TX3DSharedText(const std::string& text) : m_shared(Share(text)) { }  // NOLINT: implicit on purpose
    TX3DSharedText(const TX3DSharedText& other) : m_shared(other.m_shared) { Hold(m_shared); }
    TX3DSharedText(TX3DSharedText&& other) noexcept : m_shared(std::exchange(other.m_shared, nullptr)) { }
    ~TX3DSharedText() { Release(m_shared); }
    TX3DSharedText& operator=(const TX3DSharedText& other)
    {
        Hold(other.m_shared);
        Release(std::exchange(m_shared, other.m_shared));
        return *this;
    }
    TX3DSharedText& operator=(TX3DSharedText&& other) noexcept
    {
        if (this != &other)
            Release(std::exchange(m_shared, std::exchange(other.m_shared, nullptr)));
        return *this;
    }
    TX3DSharedText& operator=(const std::string& text) { return *this = TX3DSharedText(text); }

    const std::string& Text() const { return m_shared ? m_shared->Text : Empty(); }
    operator const std::string&() const { return Text(); }  // NOLINT: implicit on purpose
    bool empty() const { return Text().empty(); }

    friend bool operator==(const TX3DSharedText& a, std::string_view b) { return a.Text() == b; }
    friend std::ostream& operator<<(std::ostream& stream, const TX3DSharedText& text) { return stream << text.Text(); }

private:
    struct TShared {
        explicit TShared(const std::string& text) : Text(text) { }
        std::atomic<std::int32_t> Holders{1};
        const std::string Text;
    };

    static const std::string& Empty()
    {
        // Never freed: nodes may outlive the statics.
        static const std::string& empty = *new std::string;
        return empty;
    }
    static void Hold(TShared* shared)
    {
        if (shared)
            shared->Holders.fetch_add(1, std::memory_order_relaxed);
    }
    static void Release(TShared* shared)
    {
        if (shared && shared->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete shared;
    }
    // Null for an empty text.
    static TShared* Share(const std::string& text)
    {
        if (text.empty())
            return nullptr;
        // Held by the thread, so that the next equal text finds it alive.
        thread_local TX3DSharedText last;
        if (!last.m_shared || last.m_shared->Text != text) {
            TX3DSharedText made;
            made.m_shared = new TShared(text);
            last = std::move(made);
        }
        Hold(last.m_shared);
        return last.m_shared;
    }

    TShared* m_shared = nullptr;
};
