#include "viewer/engine/x3d/reading/x3d_xml_numbers_read_ahead.h"

#include "viewer/engine/base/parallel_work.h"
#include "viewer/engine/x3d/reading/x3d_xml_number_scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

thread_local const TXmlNumbersReadAhead* CurrentReadAhead = nullptr;

constexpr std::int64_t MaxExactInteger = std::int64_t(1) << 53;

// Whether the text may be a list of numbers: its first word starts like one.
bool StartsLikeNumbers(const char* text)
{
    while (x3d_xml_numbers::IsBlank(*text))
        ++text;
    return x3d_xml_numbers::IsDigitChar(*text) || *text == '-' || *text == '+' || *text == '.';
}

// The number as a double that each field class converts as it converts the
// number itself; false for an integer beyond a double's mantissa, or a real
// beyond a double.
bool AsExactDouble(const TScannedNumber& number, double& value)
{
    if (number.Kind == tkInteger) {
        value = number.IntIsNegativeZero ? -0.0 : static_cast<double>(number.Int);
        return number.Int <= MaxExactInteger && number.Int >= -MaxExactInteger;
    }
    value = static_cast<double>(number.Real);
    return static_cast<long double>(value) == number.Real;
}

bool IsInt32(const TScannedNumber& number)
{
    return number.Kind == tkInteger && number.Int >= INT32_MIN && number.Int <= INT32_MAX;
}

// A piece of one attribute's text, cut at a blank, so that no word is split.
struct TChunk {
    std::size_t Attribute;
    const char* Begin;
    const char* End;
    std::size_t FirstWord = 0;
    std::size_t Words = 0;
    bool Complete = true;
    bool AllInt32 = true;
};

std::vector<TChunk> CutIntoChunks(const std::vector<TXmlScannedNumbers>& attributes, std::size_t chunkBytes)
{
    std::vector<TChunk> chunks;
    for (std::size_t a = 0; a < attributes.size(); ++a)
        x3d_xml_numbers::CutAtBlanks(attributes[a].Text, attributes[a].Text + attributes[a].TextSize, chunkBytes,
                                     [&](const char* begin, const char* end) {
                                         chunks.push_back({a, begin, end});
                                     });
    return chunks;
}

// Scans the chunk's words into values. The scanner sees the text up to the
// attribute's end, as the walk's would: only a number that is the text's
// last is scanned as such. A number reaching past the chunk spans a blank,
// which fails the walk's reading too.
void ScanChunk(TChunk& chunk, const char* attributeEnd, double* values)
{
    x3d_xml_numbers::TNumberScanner scanner(
        std::string_view(chunk.Begin, static_cast<std::size_t>(attributeEnd - chunk.Begin)));
    TScannedNumber number;
    for (std::size_t i = 0; i < chunk.Words; ++i) {
        if (!scanner.Next(number) || !AsExactDouble(number, values[i])) {
            chunk.Complete = false;
            return;
        }
        chunk.AllInt32 = chunk.AllInt32 && IsInt32(number);
    }
    if (scanner.Position() > chunk.End)
        chunk.Complete = false;
}

}  // namespace

TXmlNumbersReadAhead::TXmlNumbersReadAhead(const pugi::xml_node& root, const TXmlReadAheadLimits& limits)
{
    if (WorkerThreadCount() <= 1)
        return;
    CollectAttributes(root, limits);
    Scan(limits.ChunkBytes);
}

void TXmlNumbersReadAhead::CollectAttributes(const pugi::xml_node& root, const TXmlReadAheadLimits& limits)
{
    std::size_t total = 0;
    // The elements in document order, without recursion.
    for (pugi::xml_node node = root.first_child(); node && node != root;) {
        if (node.type() == pugi::node_element)
            for (const pugi::xml_attribute attribute : node.attributes()) {
                const char* text = attribute.value();
                const std::size_t size = std::strlen(text);
                if (size < limits.MinAttributeBytes || !StartsLikeNumbers(text))
                    continue;
                TXmlScannedNumbers& numbers = m_attributes.emplace_back();
                numbers.Text = text;
                numbers.TextSize = size;
                total += size;
            }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node != root)
            node = node.next_sibling();
    }
    if (total < limits.MinTotalBytes)
        m_attributes.clear();
    std::sort(m_attributes.begin(), m_attributes.end(), [](const TXmlScannedNumbers& a, const TXmlScannedNumbers& b) {
        return std::less<const char*>()(a.Text, b.Text);
    });
}

void TXmlNumbersReadAhead::Scan(std::size_t chunkBytes)
{
    if (m_attributes.empty())
        return;
    std::vector<TChunk> chunks = CutIntoChunks(m_attributes, std::max<std::size_t>(chunkBytes, 1));
    const auto parts = static_cast<std::int32_t>(chunks.size());

    ParallelFor(parts, [&chunks](std::int32_t part) {
        TChunk& chunk = chunks[static_cast<std::size_t>(part)];
        chunk.Words = x3d_xml_numbers::CountWords(
            std::string_view(chunk.Begin, static_cast<std::size_t>(chunk.End - chunk.Begin)));
    });
    for (TChunk& chunk : chunks) {
        TXmlScannedNumbers& numbers = m_attributes[chunk.Attribute];
        chunk.FirstWord = numbers.Count;
        numbers.Count += chunk.Words;
    }
    // Left unfilled: each thread first touches the values it writes.
    for (TXmlScannedNumbers& numbers : m_attributes)
        numbers.Values.reset(new double[numbers.Count]);

    ParallelFor(parts, [this, &chunks](std::int32_t part) {
        TChunk& chunk = chunks[static_cast<std::size_t>(part)];
        const TXmlScannedNumbers& numbers = m_attributes[chunk.Attribute];
        ScanChunk(chunk, numbers.Text + numbers.TextSize, numbers.Values.get() + chunk.FirstWord);
    });
    for (const TChunk& chunk : chunks) {
        TXmlScannedNumbers& numbers = m_attributes[chunk.Attribute];
        numbers.Complete = numbers.Complete && chunk.Complete;
        numbers.AllInt32 = numbers.AllInt32 && chunk.AllInt32;
    }
}

const TXmlScannedNumbers* TXmlNumbersReadAhead::Find(const char* text) const
{
    const auto found = std::lower_bound(
        m_attributes.begin(), m_attributes.end(), text,
        [](const TXmlScannedNumbers& numbers, const char* t) { return std::less<const char*>()(numbers.Text, t); });
    return found != m_attributes.end() && found->Text == text ? &*found : nullptr;
}

TXmlNumbersReadAhead::TScope::TScope(const TXmlNumbersReadAhead& readAhead) : m_outer(CurrentReadAhead)
{
    CurrentReadAhead = &readAhead;
}

TXmlNumbersReadAhead::TScope::~TScope()
{
    CurrentReadAhead = m_outer;
}

const TXmlNumbersReadAhead* TXmlNumbersReadAhead::Current()
{
    return CurrentReadAhead;
}
