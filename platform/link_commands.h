// The command numbers of the messages between the plan editor and the 3D viewer, and the
// answer of a message the receiver took: declared here once, for both programs, whose own
// names for them stand for these.
#pragma once

#include <cstdint>

namespace platform {

enum ELinkCommand : std::uint32_t {
    kLinkStarted = 3,  // viewer to editor; the payload carries the viewer's token
    kLinkRefreshRequest = 4,  // viewer to editor; answered once the scene file is rewritten
    kLinkReload = 5,  // editor to viewer, another project: the camera starts afresh
    kLinkNewViewpoint = 6,  // viewer to editor, with a viewpoint record
    kLinkClose = 7,  // editor to viewer
    kLinkReloadKeepCamera = 8,  // editor to viewer, the same project
};

// The answer of a message the receiver took (for a refresh: the scene file is rewritten).
constexpr std::uint32_t kLinkMessageTaken = 401;

}  // namespace platform
