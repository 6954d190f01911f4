// Scenes nested as deep as asked in one kind of nesting the readers count,
// in either encoding, with a viewpoint at 0 0 10 looking at what lies at
// their bottom. Shared by the tests of the viewer program and its window.
#pragma once

#include "viewer/engine/x3d/reading/x3d_parser.h"
#include "viewer/engine/x3d/x3d_writer.h"

#include <string>

namespace x3d_nested_scenes {

// A box of two units at the origin in the colour ("1 0 0"): a shape, its
// appearance and its material, three levels.
inline std::string Box(TX3DEncoding encoding, const std::string& colour)
{
    return encoding == TX3DEncoding::xeXml
        ? "<Shape><Appearance><Material diffuseColor='" + colour + "'/></Appearance><Box/></Shape>"
        : "Shape { appearance Appearance { material Material { diffuseColor " + colour + " } } geometry Box {} }";
}

// The inner nodes under that many levels of the kind of nesting; before:
// nodes of the scene that come first.
inline std::string NestedScene(TX3DNestingKind kind, TX3DEncoding encoding, int levels, const std::string& inner,
                               const std::string& before = "")
{
    const bool xml = encoding == TX3DEncoding::xeXml;
    std::string open, close;
    switch (kind) {
    case TX3DNestingKind::Node:
        open = xml ? "<Transform>" : "Transform { children ";
        close = xml ? "</Transform>" : " }";
        break;
    case TX3DNestingKind::PrototypeBody:
        // Each body declares the next and uses it: the instance at the top holds the inner nodes.
        open = xml ? "<ProtoDeclare name='P'><ProtoBody>" : "PROTO P [] { ";
        close = xml ? "</ProtoBody></ProtoDeclare><ProtoInstance name='P'/>" : " } P {}";
        break;
    }
    std::string text = xml ? "<?xml version='1.0' encoding='UTF-8'?>\n<X3D profile='Immersive' version='3.2'><Scene>"
                             "<Viewpoint position='0 0 10'/>"
                           : "#VRML V2.0 utf8\nViewpoint { position 0 0 10 }\n";
    text += before;
    text.reserve(text.size() + std::size_t(levels) * (open.size() + close.size()) + inner.size() + 32);
    for (int i = 0; i < levels; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < levels; ++i)
        text += close;
    return text + (xml ? "</Scene></X3D>\n" : "\n");
}

// The file name of a scene in the encoding.
inline std::string SceneFileName(TX3DEncoding encoding)
{
    return encoding == TX3DEncoding::xeXml ? "deep.x3d" : "deep.wrl";
}

}  // namespace x3d_nested_scenes
