// The main window's handling of the 3D viewer's messages.
#include <string_view>

#include "app/main_window.h"
#include "app/viewer_messages.h"
#include "core/application_core.h"
#include "core/editing_modes.h"
#include "foundation/options.h"
#include "platform/link_payloads.h"

void TForm1::StartViewerLink()
{
    if (m_viewerLink != nullptr)
        return;
    m_viewerLink = new TPlViewerLink(
        [this](const platform::SEndpointMessage& message) { return HandleViewerMessage(message); }, this);
    if (!m_viewerLink->Start()) {
        delete m_viewerLink;
        m_viewerLink = nullptr;
    }
}

uint32_t TForm1::HandleViewerMessage(const platform::SEndpointMessage& message)
{
    switch (message.Command) {
    case kPlViewerStarted:
        if (std::optional<std::uint32_t> token = platform::DecodeTokenPayload(message.Payload))
            ViewerWindow = *token;
        return 0;
    case kPlViewerRefreshRequest: {
        CPlStringW scene;
        return WriteExploreScene(scene, 0) ? kPlViewerMessageTaken : 0;
    }
    case kPlViewerNewViewpoint: {
        // A record that does not fit its length adds nothing.
        std::optional<platform::SLinkViewpoint> record = platform::DecodeLinkViewpoint(message.Payload);
        if (!record || m_core == nullptr || !m_core->m_viewpointsEditor)
            return 0;
        CPlViewpoint viewpoint =
            ViewpointFromViewer(*record, m_core->m_project, CPlOptions::GetInstance()->Opt3DAvatarHeight);
        IPlViewpointsEditorMode* editor = m_core->m_viewpointsEditor.get();
        if (m_core->ActiveEditor() != editor)
            m_core->SetViewpointsEditorMode(true, false);
        // Another mode that stays active keeps its project to itself.
        if (m_core->ActiveEditor() != editor)
            return 0;
        editor->AddViewpoint(viewpoint);
        RepaintPlan();
        return kPlViewerMessageTaken;
    }
    default: return 0;
    }
}
