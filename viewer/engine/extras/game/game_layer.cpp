#include "viewer/engine/extras/game/game_layer.h"

#include "viewer/engine/base/file_utils.h"
#include "viewer/engine/base/gl/gl_context_events.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/creatures.h"
#include "viewer/engine/extras/game/items.h"
#include "viewer/engine/extras/game/levels.h"
#include "viewer/engine/extras/game/player.h"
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

TZidariConfigEvent InventoryLoadEvent()
{
    TZidariConfigEvent event;
    event.Code = [](void*, TZidariConfig& config) { LoadAutoOpenInventory(config); };
    return event;
}

TZidariConfigEvent InventorySaveEvent()
{
    TZidariConfigEvent event;
    event.Code = [](void*, TZidariConfig& config) { SaveAutoOpenInventory(config); };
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
        RegisterCreatureResourceClasses();
        RegisterItemResourceClasses();
        AddDebugCaptionsFontEvents();
        PlayerInput("move_forward");
        Config().OnLoad.Add(InventoryLoadEvent());
        Config().OnSave.Add(InventorySaveEvent());
        LevelsAvailable();
    }
    ~TGameLayer()
    {
        ReleaseLevelsAvailable();
        RemoveDebugCaptionsFontEvents();
        Config().OnLoad.Remove(InventoryLoadEvent());
        Config().OnSave.Remove(InventorySaveEvent());
        const auto* hook = OnScriptWriteln.target<TNotificationsWriteln>();
        if (hook && hook->Target == m_notifications.get())
            OnScriptWriteln = m_previousWriteln;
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
    GLContextOpenEvents();
    GLContextCloseEvents();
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
