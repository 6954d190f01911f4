#pragma once
// The default colours, fill style and measurement line ends that new objects take from
// the settings, and how a change of them reaches the library objects that still carry
// the old defaults.

#include <cstdint>
#include <vector>

class CPlPart;

struct SPlObjectDefaults {
    uint32_t lineColor = 0;
    uint32_t fillColor = 0;
    uint32_t textColor = 0;
    int fillStyle = 0;
    int measLineEnds = 0;

    // The values of the settings now.
    static SPlObjectDefaults FromOptions();
    bool operator==(const SPlObjectDefaults&) const = default;
};

// Every object whose line colour, fill colour, caption colour or fill style equals the
// old default takes the new one, each value on its own; a measurement line whose line
// ends equal the old default takes the new ends. The count of objects changed.
int ReplaceLibraryDefaults(std::vector<CPlPart>& objects, const SPlObjectDefaults& old, const SPlObjectDefaults& now);
