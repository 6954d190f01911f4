// Any bytes as the resource.xml of every game resource kind (walking and
// attacking, missile and still creatures, items, weapons): reading either
// succeeds or fails with the engine's own error (a refused document, a
// missing attribute, an unknown sound name, an empty item caption); nothing
// else may escape, and nothing is loaded from the URLs it names.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/creatures.h"
#include "viewer/engine/extras/game/items.h"

namespace {

void IgnoreWarning(int, const std::string&, const std::string&) { }

const std::string& ScratchFile()
{
    static const FuzzScratchFolder folder("game-resource");
    static const std::string file = folder / "resource.xml";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetOnWarning(&IgnoreWarning);
    RegisterCreatureResourceClasses();
    RegisterItemResourceClasses();
    // Sound names the seeds use; any other given name is refused as unknown.
    for (const char* name : {"creature_fall", "hit", "pain"}) {
        TSoundInfo info;
        info.Name = name;
        SoundEngine().Sounds.push_back(info);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchFile();
    WriteFuzzInput(path, data, size);
    for (const char* kind : {"WalkAttack", "Missile", "Still", "Item", "Weapon"}) {
        std::unique_ptr<T3DResource> resource = ResourceClasses().at(kind)("Fuzzed");
        try {
            TZidariConfig config;
            config.SetRootName("resource");
            config.SetURL(path);
            resource->LoadFromFile(config);
        } catch (const Exception&) {
            continue;  // refused with a message: that is all we ask
        } catch (...) {
            std::abort();
        }
        // A resource read whole keeps its kind's animations, none of them loaded.
        if (resource->Animations().empty() || resource->Prepared())
            std::abort();
    }
    return 0;
}
