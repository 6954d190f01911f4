#pragma once
// What the VRML 97 writers of one scene export share: the appearances and textures
// already defined (later uses write USE instead of a second definition), the prototypes
// already declared, the numbers of DEF names, door frames and sounds, and the ROUTE
// statements collected for the end of the file. The export owns one state, resets it
// before it writes anything and hands it to every writer (objects, rooms, walls), so
// names are unique within one file and start again at 1 in the next. Not locked: one
// export at a time, on the user-interface thread.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "document/appearance.h"
#include "foundation/string_a.h"
#include "foundation/string_w.h"

// One shared appearance: the object's emissive value and a copy of its surface.
struct CPlPartMatCacheItem {
    int32_t emissive = 0;  // EmissiveColor, 0..255
    CPlAppearance appearance;
    CPlStringA name;  // "PL_WRLAPP_<n>"
};

// One shared texture: a copy of the surface it was made from.
struct CPlFloorTexCacheItem {
    CPlAppearance appearance;
    CPlStringA name;  // "PL_WRLTEX_<n>"
};

// Library numbers 0 .. kPlVrmlLibraryPrototypes - 1 have prototypes in the library file.
constexpr int kPlVrmlLibraryPrototypes = 1200;

class CPlVrmlWriterState {
public:
    // Empties the caches, the declarations and the routes; the counters to 0.
    void ResetVrmlWriterState();

    // The texture node of the surface, defined on its first use in the scene and used by
    // name afterwards ("DEF PL_WRLTEX_<n> ImageTexture {...}" or "USE PL_WRLTEX_<n>").
    // Without useTiles the surface is compared and written without its tiles. Empty when
    // the surface has no texture file; nothing is then cached and no number taken.
    CPlStringA VrmlTextureNode(const CPlAppearance& appearance, bool useTiles, const CPlStringW& exportFolder);
    // "DEF <name> Appearance {...}" for a new surface and emissive value, "USE <name>"
    // for one defined before in this scene; name (when given) receives the name.
    CPlStringA ShareAppearance(const CPlAppearance& appearance, int32_t emissive, const CPlStringW& exportFolder,
                               CPlStringA* name = nullptr);

    int32_t NextDoorFrameNumber() { return ++m_doorFrameCounter; }
    int32_t NextSoundNumber() { return ++m_soundCounter; }

    // Statements written after the last floor; an empty text adds nothing.
    void AddVrmlRoute(const CPlStringA& text) { m_routes += text; }
    CPlStringA GetVrmlRoutes() const { return m_routes; }

    // Sets the flag of a library prototype; true when it was clear (the caller declares
    // it now). Numbers outside the table answer false.
    bool MarkLibraryPrototypeDeclared(int32_t libObjId);
    // The name given to an object's own prototype reference, empty when it has none yet.
    CPlStringA ImportedPrototypeName(const CPlStringW& key) const;
    // Names the reference "Imported<n>", n counting the references of this scene.
    CPlStringA AddImportedPrototype(const CPlStringW& key);

    const std::vector<CPlPartMatCacheItem>& AppearanceCache() const { return m_appearances; }
    const std::vector<CPlFloorTexCacheItem>& TextureCache() const { return m_textures; }

private:
    int32_t NextDefNumber() { return ++m_defCounter; }

    std::vector<CPlPartMatCacheItem> m_appearances;  // in the order of definition
    std::vector<CPlFloorTexCacheItem> m_textures;  // in the order of definition
    std::array<bool, kPlVrmlLibraryPrototypes> m_declaredLibrary{};
    std::map<CPlStringW, CPlStringA> m_imported;
    int32_t m_defCounter = 0;  // shared by appearance and texture names
    int32_t m_doorFrameCounter = 0;
    int32_t m_soundCounter = 0;
    CPlStringA m_routes;
};

// The Appearance node of a cache entry: its texture without repetition on a grey
// material, or its colour lit by the emissive value.
CPlStringA VrmlCacheAppearanceText(const CPlPartMatCacheItem& item, const CPlStringW& exportFolder);
// "ImageTexture {repeatS ... url \"...\"}" of the surface's export texture; empty
// when it has no texture file (or the file is missing).
CPlStringA VrmlImageTextureText(CPlAppearance appearance, const CPlStringW& exportFolder);

// UTF-8 text for a quoted VRML string: '"' and '\' get a backslash, so that a file name
// or link cannot end the string and add nodes to the scene.
CPlStringA EscapeVrmlString(const CPlStringA& text);
// The wide text in UTF-8, escaped as above.
CPlStringA VrmlQuotedText(const CPlStringW& text);
// A name VRML accepts as a node or prototype name: no blanks or control characters,
// none of " # ' , . [ \ ] { }, and not starting with a digit, '+' or '-'.
bool IsVrmlIdentifier(const CPlStringW& name);
