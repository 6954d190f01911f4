// The key store's file form on any bytes: the values parsed from the text, written and
// parsed again, must be the same values, and the written text must be written again
// byte for byte. The bytes are also a key file of a private store, which must read as
// the text parses and keep its values when a write rewrites it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "platform/key_store.h"

namespace {

using platform::KeyStore;
using platform::KeyValue;
using platform::KeyValueKind;

bool Same(const std::vector<KeyValue>& a, const std::vector<KeyValue>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].kind != b[i].kind)
            return false;
        if (a[i].kind == KeyValueKind::Number ? a[i].number != b[i].number : a[i].text != b[i].text)
            return false;
    }
    return true;
}

const FuzzScratchFolder& ScratchStore()
{
    static const FuzzScratchFolder folder("keys");
    return folder;
}

constexpr const char* kKeyPath = "\\Software\\Korwen\\Fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<KeyValue> parsed = KeyStore::Parse(text);
    const std::string written = KeyStore::Serialize(parsed);
    const std::vector<KeyValue> again = KeyStore::Parse(written);
    if (!Same(parsed, again) || KeyStore::Serialize(again) != written)
        std::abort();

    const FuzzScratchFolder& root = ScratchStore();
    WriteFuzzInput(root / "Fuzz.conf", data, size);
    const KeyStore store(root.Path(), {});
    std::vector<KeyValue> read;
    if (!store.ReadKey(kKeyPath, false, read) || !Same(read, parsed))
        std::abort();
    if (!store.WriteValues(kKeyPath, {}) || !store.ReadKey(kKeyPath, false, read) || !Same(read, parsed))
        std::abort();
    return 0;
}
