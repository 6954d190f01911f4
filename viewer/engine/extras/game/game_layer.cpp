#include "viewer/engine/extras/game/game_layer.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/levels.h"
#include "viewer/engine/extras/game/precalculated_animation.h"
#include "viewer/engine/extras/game/resources_3d.h"
#include "viewer/engine/extras/script/script_core_functions.h"
#include "viewer/engine/ui/notifications.h"

#include <memory>

namespace {

TZidariConfigEvent SmoothnessLoadEvent()
{
    TZidariConfigEvent event;
    event.Code = [](void*, TZidariConfig& config) { LoadAnimationSmoothness(config); };
    return event;
}

TZidariConfigEvent SmoothnessSaveEvent()
{
    TZidariConfigEvent event;
    event.Code = [](void*, TZidariConfig& config) { SaveAnimationSmoothness(config); };
    return event;
}

// The writeln hook while the notifications have it; recognised at shutdown by its type.
struct TNotificationsWriteln {
    TZidariNotifications* Target;
    void operator()(const std::string& text) const { Target->ShowText(text); }
};

class TGameLayer {
public:
    TGameLayer()
    {
        Config().OnLoad.Add(SmoothnessLoadEvent());
        Config().OnSave.Add(SmoothnessSaveEvent());
        Resources();
        m_notifications = std::make_unique<TZidariNotifications>(nullptr);
        m_previousWriteln = OnScriptWriteln;
        OnScriptWriteln = TNotificationsWriteln{m_notifications.get()};
        LevelsAvailable();
    }
    ~TGameLayer()
    {
        ReleaseLevelsAvailable();
        const auto* hook = OnScriptWriteln.target<TNotificationsWriteln>();
        if (hook && hook->Target == m_notifications.get()) OnScriptWriteln = m_previousWriteln;
        m_notifications.reset();
        Config().OnLoad.Remove(SmoothnessLoadEvent());
        Config().OnSave.Remove(SmoothnessSaveEvent());
    }

    TZidariNotifications& Notifications() { return *m_notifications; }

private:
    std::unique_ptr<TZidariNotifications> m_notifications;
    TCasScriptWritelnProc m_previousWriteln;
};

TGameLayer& GameLayer()
{
    // What the layer registers with must outlive it: made first, destroyed after.
    Config();
    Resources();
    static TGameLayer layer;
    return layer;
}

}  // namespace

void InitializeGameLayer()
{
    GameLayer();
}

TZidariNotifications& Notifications()
{
    return GameLayer().Notifications();
}
