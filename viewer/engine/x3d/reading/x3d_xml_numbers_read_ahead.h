// The long numeric attributes of an XML document scanned on all cores before
// the single-threaded walk makes the nodes: the walk then copies their
// numbers into the fields instead of scanning them. What the attribute's
// field is does not matter here; the numbers are kept as the values every
// in-place field class converts from, so a field reads the same either way.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <vector>

// The numbers of one attribute, in order.
struct TXmlScannedNumbers {
    const char* Text = nullptr;
    std::size_t TextSize = 0;
    std::size_t Count = 0;
    // Each number as a float field reads it (a double holds every one kept).
    std::unique_ptr<double[]> Values;
    // Every number is an integer within 32 bits, as an integer field takes it.
    bool AllInt32 = true;
    // Every word of the text is a plain number: else the walk scans the text itself.
    bool Complete = true;
};

// Which attributes are read ahead, and in what pieces.
struct TXmlReadAheadLimits {
    // Attributes shorter than this are read by the walk (threads would cost more).
    std::size_t MinAttributeBytes = 4096;
    // The text one thread takes at a time.
    std::size_t ChunkBytes = 32768;
    // A document of fewer long-attribute bytes is not read ahead at all.
    std::size_t MinTotalBytes = 512 * 1024;
};

class TXmlNumbersReadAhead {
public:
    // Scans the attributes of the elements under root, when more than one
    // worker thread is at hand.
    explicit TXmlNumbersReadAhead(const pugi::xml_node& root, const TXmlReadAheadLimits& limits = {});
    TXmlNumbersReadAhead(const TXmlNumbersReadAhead&) = delete;
    TXmlNumbersReadAhead& operator=(const TXmlNumbersReadAhead&) = delete;

    // The numbers of the attribute text (by its address), null when not read ahead.
    const TXmlScannedNumbers* Find(const char* text) const;
    bool Empty() const { return m_attributes.empty(); }

    // The read-ahead the field readings of this thread consult while the scope lives.
    class TScope {
    public:
        explicit TScope(const TXmlNumbersReadAhead& readAhead);
        // Out of line, as the other scopes that put a thread's state back: inlined
        // before a cleanup loop on an error path, GCC 12 may drop the restoring store,
        // and the thread would keep a pointer to a read-ahead that is gone.
        [[gnu::noinline]] ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        const TXmlNumbersReadAhead* m_outer;
    };
    // Null outside every scope.
    static const TXmlNumbersReadAhead* Current();

private:
    void CollectAttributes(const pugi::xml_node& root, const TXmlReadAheadLimits& limits);
    void Scan(std::size_t chunkBytes);

    // In document order, so by address.
    std::vector<TXmlScannedNumbers> m_attributes;
};
