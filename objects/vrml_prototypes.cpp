// The EXTERNPROTO declarations of the prototypes a scene's objects use: one per library
// number from the prototype library file and one per prototype file of an object's own,
// each declared once per scene, before the first floor.

#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/file_refs.h"
#include "objects/part.h"
#include "objects/vrml_writer.h"

namespace {

// An absolute file URL of the path ("/home/a.wrl" gives "file:///home/a.wrl").
CPlStringW FileUrl(const CPlStringW& path)
{
    CPlStringW rest = path;
    while (!rest.IsEmpty() && rest.CharAt(0) == u'/')
        rest = rest.Mid(1);
    return CPlStringW(u"file:///") + rest;
}

}  // namespace

void CPlPart::DeclareVrmlPrototypes(std::FILE* stream, const CPlStringW& libraryRef, const CPlStringW& exportFolder,
                                    CPlVrmlWriterState& state) const
{
    if (!HasCapability(EPlCapability::In3DScene) || HasCapability(EPlCapability::DoorLike))
        return;
    if (Type == EPlPartType::Complex) {
        for (const CPlPart& member : SubParts)
            member.DeclareVrmlPrototypes(stream, libraryRef, exportFolder, state);
        return;
    }
    VrmlPrototypeName(stream, libraryRef, exportFolder, state);
}

CPlStringA CPlPart::VrmlPrototypeName(std::FILE* stream, const CPlStringW& libraryRef, const CPlStringW& exportFolder,
                                      CPlVrmlWriterState& state) const
{
    CPlStringA name;
    if (LibObjID != 0)
        name.Format("LibraryObject%d", static_cast<int>(LibObjID));
    else
        name = CPlStringA(TypeKeyword(Type));
    if (LibObjID >= kPlVrmlLibraryPrototypes)
        return name;

    CPlStringW url;
    bool withAppearance = true;
    if (WrlProto.IsEmpty()) {
        if (LibObjID != 0 && state.MarkLibraryPrototypeDeclared(LibObjID))
            url = libraryRef + Utf8ToWide(name);
    } else {
        // Only a plain prototype name goes after the "#"; anything else would be read as
        // part of the scene's text by a careless reader.
        const bool namedPrototype = !WrlPrototype.IsEmpty() && IsVrmlIdentifier(WrlPrototype);
        CPlStringW key = WrlProto;
        if (!WrlPrototype.IsEmpty())
            key += CPlStringW(u"#") + WrlPrototype;
        const CPlStringA known = state.ImportedPrototypeName(key);
        if (!known.IsEmpty())
            return known;
        name = state.AddImportedPrototype(key);
        withAppearance = WrlProtoStd;
        // A copy in the export folder, under a name no other source has taken there.
        if (!exportFolder.IsEmpty() && CurrentAppHelper()->FileExists(WrlProto))
            url = LinkToUrl(WrlProto, exportFolder);
        if (url.IsEmpty())
            url = FileUrl(WrlProto);
        if (namedPrototype)
            url += CPlStringW(u"#") + WrlPrototype;
    }
    if (url.IsEmpty())
        return name;

    const char* fields = "[]";
    if (withAppearance)
        fields = HasCapability(EPlCapability::Library3D) ? "[field SFNode appearance field SFNode appearanceFront]"
                                                         : "[field SFNode appearance]";
    CPlStringA text;
    text.Format("EXTERNPROTO %s %s \"%s\"\r\n", name.CStr(), fields, VrmlQuotedText(url).CStr());
    FilePutText(stream, text.CStr());
    return name;
}
