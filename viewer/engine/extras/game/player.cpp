#include "viewer/engine/extras/game/player.h"

#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/cameras/walk_camera.h"
#include "viewer/engine/extras/game/creatures.h"
#include "viewer/engine/extras/game/game_layer.h"
#include "viewer/engine/extras/game/game_random.h"
#include "viewer/engine/extras/sound/openal_binding.h"
#include "viewer/engine/extras/sound/sound_allocator.h"
#include "viewer/engine/scene/shape.h"
#include "viewer/engine/ui/input_shortcuts.h"
#include "viewer/engine/ui/notifications.h"
#include "viewer/engine/view/zidari_scene.h"
#include "viewer/engine/x3d/nodes/material_properties.h"

#include <algorithm>
#include <cstring>
#include <map>

bool AutoOpenInventory = true;
TSoundType PlayerSwimmingSound = 0;
TSoundType PlayerDrowningSound = 0;
TSoundType PlayerSwimmingChangeSound = 0;
TSoundType PlayerFootstepsDefaultSound = 0;
TSoundType PlayerToxicPainSound = 0;
TSoundType PlayerSuddenPainSound = 0;
TSoundType PlayerDiesSound = 0;

void LoadAutoOpenInventory(TZidariConfig& config)
{
    AutoOpenInventory = config.GetValueBool("auto_open_inventory", true);
}

void SaveAutoOpenInventory(TZidariConfig& config)
{
    config.SetDeleteValueBool("auto_open_inventory", AutoOpenInventory, true);
}

namespace {

struct TShortcutDefinition {
    const char* Name;
    const char* Caption;
    TKey Key1, Key2;
};

constexpr TShortcutDefinition ShortcutDefinitions[] = {
    {"move_forward", "Move forward", K_W, K_Up},
    {"move_backward", "Move backward", K_S, K_Down},
    {"turn_left", "Turn left", K_Left, K_None},
    {"turn_right", "Turn right", K_Right, K_None},
    {"move_left", "Move left", K_A, K_None},
    {"move_right", "Move right", K_D, K_None},
    {"look_up", "Look up", K_None, K_None},
    {"look_down", "Look down", K_None, K_None},
    {"look_straight", "Look straight", K_None, K_None},
    {"move_up", "Jump (or fly/swim up)", K_Space, K_None},
    {"move_down", "Crouch (or fly/swim down)", K_C, K_None},
};

// The caption with " (quantity %d)" when there are several.
std::string ItemText(const TInventoryItem& item)
{
    std::string text = "\"" + item.Resource->Caption + "\"";
    if (item.Quantity != 1)
        text += Format(" (quantity %d)", {item.Quantity});
    return text;
}

void Say(const std::string& text)
{
    Notifications().ShowText(text);
}

}  // namespace

TInputShortcut& PlayerInput(const char* name)
{
    // Made together on first use, in their order; the global list owns them.
    static const std::map<std::string, TInputShortcut*> shortcuts = [] {
        std::map<std::string, TInputShortcut*> made;
        for (const TShortcutDefinition& d : ShortcutDefinitions) {
            auto* shortcut = new TInputShortcut(nullptr, d.Caption, d.Name, igBasic);
            shortcut->Assign(d.Key1, d.Key2);
            made[d.Name] = shortcut;
        }
        return made;
    }();
    return *shortcuts.at(name);
}

// --- TPlayerBox

TPlayerBox::TPlayerBox(TPlayer& player) : T3D(nullptr), m_player(player) { }

TBox3D TPlayerBox::BoundingBox()
{
    if (!GetExists())
        return EmptyBox3D;
    const float r = m_player.Camera().Radius();
    // Local coordinates: +Y is up, from the eye down to the feet.
    return TBox3D{{{-r, -m_player.PreferredHeight(), -r}, {r, r, r}}};
}

// --- TPlayer

TPlayer::TPlayer(TComponent* owner)
    : T3DAliveWithInventory(owner), m_camera(std::make_unique<TWalkCamera>(nullptr)),
      m_box(std::make_unique<TPlayerBox>(*this))
{
    Health = HealthLimit = 100;
    PushbackSpeed = 20.0f;
    FallSound = SoundEngine().SoundFromName("player_fall", false);
    Add(m_box.get());
    m_camera->Input_MoveSpeedInc->MakeClear();
    m_camera->Input_MoveSpeedDec->MakeClear();
    m_camera->Input_IncreasePreferredHeight->MakeClear();
    m_camera->Input_DecreasePreferredHeight->MakeClear();
    m_camera->CheckModsDown = false;
    m_camera->OnFall = [this](TWalkCamera&, float height) { Fall(height); };
    UpdateCamera();
}

TPlayer::~TPlayer()
{
    m_destroying = true;
    SetEquippedWeapon(nullptr);
    ReleaseKept(m_footstepsSound);
    ReleaseKept(m_swimmingSound);
    ReleaseKept(m_swimmingChangeSound);
    if (List())
        List()->Remove(m_box.get());
}

void TPlayer::SetEnableCameraDragging(bool value)
{
    m_enableCameraDragging = value;
    UpdateCamera();
}

void TPlayer::SetBlocked(bool value)
{
    m_blocked = value;
    UpdateCamera();
}

void TPlayer::SetFlying(bool value)
{
    m_flying = value;
    FlyingTimeOut = 0;
    UpdateCamera();
}

void TPlayer::FollowCamera()
{
    T3DOrient::SetView(m_camera->Position(), m_camera->Direction(), m_camera->Up(), true);
}

float TPlayer::PreferredHeight()
{
    return m_camera->RealPreferredHeight();
}

void TPlayer::UpdateCamera()
{
    TWalkCamera& c = *m_camera;
    const bool swimming = m_swimming != psNo;
    c.Gravity = !m_blocked && !m_flying;
    c.FallingEffect = !swimming;
    if (m_blocked) {
        c.SetInput(0);
    } else {
        TCameraInputs input = CameraInputBit(ciNormal) | CameraInputBit(ci3dMouse);
        if (m_enableCameraDragging && !Dead())
            input |= CameraInputBit(ciMouseDragging);
        c.SetInput(input);
        c.Input_LeftRot->Assign(PlayerInput("turn_left"), false);
        c.Input_RightRot->Assign(PlayerInput("turn_right"), false);
        c.Input_UpRotate->Assign(PlayerInput("look_up"), false);
        c.Input_DownRotate->Assign(PlayerInput("look_down"), false);
        c.Input_GravityUp->Assign(PlayerInput("look_straight"), false);
    }

    const auto still = [&] {
        c.PreferGravityUpForMoving = true;
        c.PreferGravityUpForRotations = false;
        c.FallSpeedStart = 0.5f;
        c.FallSpeedIncrease = 13.0f / 12.0f;
        c.HeadBobbing = 0;
        c.PreferredHeight = c.Radius() * 1.01f;
        c.MoveHorizontalSpeed = DefaultMoveHorizontalSpeed;
        c.MoveVerticalSpeed = DefaultMoveVerticalSpeed;
    };
    if (m_blocked) {
        still();
    } else if (Dead()) {
        still();
        for (TInputShortcut* s :
             {c.Input_Forward, c.Input_Backward, c.Input_LeftStrafe, c.Input_RightStrafe, c.Input_Jump, c.Input_Crouch})
            s->MakeClear();
    } else {
        if (m_flying) {
            c.PreferGravityUpForMoving = false;
            c.PreferGravityUpForRotations = true;
            c.MoveHorizontalSpeed = DefaultMoveHorizontalSpeed;
            c.MoveVerticalSpeed = DefaultMoveVerticalSpeed;
        } else if (swimming) {
            c.PreferGravityUpForMoving = false;
            c.PreferGravityUpForRotations = true;
            c.FallSpeedStart = 1.0f / 12.0f;
            c.FallSpeedIncrease = 1.0f;
            c.HeadBobbing = 0;
            c.PreferredHeight = c.Radius() * 1.01f;
            c.MoveHorizontalSpeed = DefaultMoveHorizontalSpeed / 2;
            c.MoveVerticalSpeed = DefaultMoveVerticalSpeed / 2;
        } else {
            c.PreferGravityUpForMoving = true;
            c.PreferGravityUpForRotations = true;
            c.FallSpeedStart = 0.5f;
            c.FallSpeedIncrease = 13.0f / 12.0f;
            c.HeadBobbing = HeadBobbing;
            c.PreferredHeight = DefaultPreferredHeight;
            c.MoveHorizontalSpeed = DefaultMoveHorizontalSpeed;
            c.MoveVerticalSpeed = DefaultMoveVerticalSpeed;
        }
        c.Input_Forward->Assign(PlayerInput("move_forward"), false);
        c.Input_Backward->Assign(PlayerInput("move_backward"), false);
        c.Input_LeftStrafe->Assign(PlayerInput("move_left"), false);
        c.Input_RightStrafe->Assign(PlayerInput("move_right"), false);
        c.Input_Jump->Assign(PlayerInput("move_up"), false);
        c.Input_Crouch->Assign(PlayerInput("move_down"), false);
    }
}

// --- inventory and weapon

std::int32_t TPlayer::PickItem(TInventoryItem*& item)
{
    Say("You pick " + ItemText(*item));
    GameSound(PlayerPickItemSound);
    const std::int32_t index = T3DAliveWithInventory::PickItem(item);
    if (auto* weapon = dynamic_cast<TItemWeapon*>(item); weapon && !m_equippedWeapon)
        SetEquippedWeapon(weapon);
    if (InventoryCurrentItem < 0 || InventoryCurrentItem >= Inventory().Count())
        InventoryCurrentItem = index;
    if (AutoOpenInventory)
        InventoryVisible = true;
    return index;
}

TItemOnWorld* TPlayer::DropItem(std::int32_t index)
{
    const bool valid = index >= 0 && index < Inventory().Count();
    // Whether the dropped unit leaves the entry (then a held weapon goes with it).
    TInventoryItem* entry = valid ? Inventory().Items(index) : nullptr;
    const bool wholeEntry = entry && entry->Quantity == 1;
    TItemOnWorld* dropped = T3DAliveWithInventory::DropItem(index);
    if (!dropped) {
        Say(valid ? "Not enough room here to drop this item" : "Nothing to drop - select some item first");
        return nullptr;
    }
    if (wholeEntry && entry == m_equippedWeapon)
        SetEquippedWeapon(nullptr);
    Say("You drop " + ItemText(*dropped->Item()));
    GameSound(PlayerDropItemSound);
    InventoryCurrentItem = std::min(InventoryCurrentItem, Inventory().Count() - 1);
    return dropped;
}

void TPlayer::UseItem(std::int32_t index)
{
    if (index < 0 || index >= Inventory().Count()) {
        Say("Nothing to use - select some item first");
        return;
    }
    TInventoryItem* item = Inventory().Items(index);
    const bool lastUnit = item->Quantity <= 1;
    T3DAliveWithInventory::UseItem(index);
    // A used-up weapon is gone with its entry.
    if (lastUnit && m_equippedWeapon == item && Inventory().FindResource(item->Resource) < 0)
        m_equippedWeapon = nullptr;
    InventoryCurrentItem = std::min(InventoryCurrentItem, Inventory().Count() - 1);
}

void TPlayer::ChangeInventoryCurrentItem(std::int32_t change)
{
    const std::int32_t n = Inventory().Count();
    if (n == 0) {
        InventoryCurrentItem = -1;
        return;
    }
    if (InventoryCurrentItem >= n)
        InventoryCurrentItem = n - 1;
    else if (InventoryCurrentItem < 0)
        InventoryCurrentItem = 0;
    else
        InventoryCurrentItem = ((InventoryCurrentItem + change) % n + n) % n;
    InventoryVisible = true;
}

void TPlayer::SetEquippedWeapon(TItemWeapon* value)
{
    if (value == m_equippedWeapon)
        return;
    if (m_equippedWeapon)
        m_equippedWeapon->RemoveFreeNotification(this);
    m_equippedWeapon = value;
    if (value) {
        Say(Format("You're using weapon \"%s\" now", {value->Resource->Caption}));
        value->Equip();
        value->FreeNotification(this);
    } else if (!m_destroying) {
        Say("You're no longer using your weapon");
    }
}

void TPlayer::Notification(TComponent* component, TOperation operation)
{
    T3DAliveWithInventory::Notification(component, operation);
    if (operation == opRemove && component == m_equippedWeapon)
        m_equippedWeapon = nullptr;
}

void TPlayer::Attack()
{
    if (m_equippedWeapon)
        m_equippedWeapon->EquippedAttack(AliveSeconds);
    else
        Say("No weapon equipped");
}

// --- life

void TPlayer::SetHealthFading(float value, const TVector4Single& fadeOutColor)
{
    if (Health > 0 && value <= 0) {
        Say("You die");
        GameSound(PlayerDiesSound);
        m_camera->FallOnTheGround();
    } else if (Health - value > 1) {
        FadeOutColor = fadeOutColor;
        FadeOutIntensity = 1;
        GameSound(PlayerSuddenPainSound);
    }
    T3DAliveWithInventory::SetHealth(value);
}

void TPlayer::SetHealth(float value)
{
    SetHealthFading(value, {1, 0, 0, 1});
    if (Dead())
        SetFlying(false);
}

void TPlayer::Fall(float fallHeight)
{
    if (m_swimming != psNo)
        return;
    if (fallHeight > FallMinHeightToSound)
        GameSound(FallSound);
    if (fallHeight > FallMinHeightToDamage) {
        const float scale = FallDamageScaleMin + GameRandom() * (FallDamageScaleMax - FallDamageScaleMin);
        SetHealth(Health - std::max(0.0f, fallHeight * scale));
    }
}

// --- the 3D object

TVector3Single TPlayer::Middle()
{
    return m_camera->Position();
}

bool TPlayer::Sphere(float& radius) const
{
    radius = m_camera->Radius();
    return true;
}

bool TPlayer::HeightCollision(const TVector3Single&, const TVector3Single&, const TTriangleIgnoreFunc&,
                              float& aboveHeight, const TTriangle*& aboveGround)
{
    // Nothing stands on the player.
    aboveHeight = NoGroundHeight;
    aboveGround = nullptr;
    return false;
}

bool TPlayer::SegmentCollision(const TVector3Single&, const TVector3Single&, const TTriangleIgnoreFunc&, bool)
{
    // Segments are asked for lines of sight (the world asks them with either
    // flag): the player never blocks one.
    return false;
}

T3D* TPlayer::ExtraChild() const
{
    return m_equippedWeapon ? m_equippedWeapon->EquippedScene(AliveSeconds) : nullptr;
}

void TPlayer::Idle(float secondsPassed, TRemoveRequest& removeMe)
{
    FollowCamera();
    T3DAliveWithInventory::Idle(secondsPassed, removeMe);
    if (!GetExists())
        return;
    if (FlyingTimeOut > 0) {
        FlyingTimeOut -= secondsPassed;
        if (FlyingTimeOut <= 0) {
            FlyingTimeOut = 0;
            m_flying = false;
        }
    }
    UpdateCamera();
    UpdateSwimming();
    if (FadeOutIntensity > 0)
        FadeOutIntensity = std::max(0.0f, FadeOutIntensity - secondsPassed * 2);
    if (m_equippedWeapon)
        m_equippedWeapon->EquippedIdle(AliveSeconds);
    UpdateGround();
    UpdateToxic();
    UpdateFootsteps();
}

// --- surroundings

void TPlayer::PlayKept(TSoundType type, TSound*& keeper)
{
    keeper = GameSound(type);
    if (keeper)
        keeper->OnRelease = [&keeper](TSound*) { keeper = nullptr; };
}

void TPlayer::ReleaseKept(TSound*& keeper)
{
    if (!keeper)
        return;
    TSound* sound = keeper;
    keeper = nullptr;
    sound->OnRelease = nullptr;
    sound->Release();
}

void TPlayer::SetSwimming(TPlayerSwimming value)
{
    if (value == m_swimming)
        return;
    if ((value == psUnderWater) != (m_swimming == psUnderWater) && !m_swimmingChangeSound)
        PlayKept(PlayerSwimmingChangeSound, m_swimmingChangeSound);
    if (m_swimming == psNo)
        m_camera->CancelFalling();
    m_swimming = value;
    if (value == psUnderWater) {
        SwimBeginTime = AliveSeconds;
        SwimLastDrownTime = 0;
        SwimLastSoundTime = 0;
    }
    UpdateCamera();
}

void TPlayer::UpdateSwimming()
{
    TPlayerSwimming now = psNo;
    if (T3DWorld* world = World()) {
        const TBox3D water = world->WaterBox();
        const TVector3Single eye = m_camera->Position();
        if (water.PointInside(eye))
            now = psUnderWater;
        else if (water.PointInside(eye - world->GetGravityUp() * m_camera->RealPreferredHeight()))
            now = psAboveWater;
    }
    SetSwimming(now);

    if (m_swimming == psUnderWater && !Dead() && AliveSeconds - SwimBeginTime > SwimBreath
        && (SwimLastDrownTime == 0 || AliveSeconds - SwimLastDrownTime > DrownPause)) {
        if (SwimLastDrownTime == 0)
            Say("You're drowning");
        SwimLastDrownTime = AliveSeconds;
        SetHealth(Health - (DrownDamageConst + GameRandom() * DrownDamageRandom));
        GameSound(PlayerDrowningSound);
    }
    if (m_swimming == psUnderWater && !m_swimmingSound
        && (SwimLastSoundTime == 0 || AliveSeconds - SwimLastSoundTime > SwimSoundPause)) {
        SwimLastSoundTime = AliveSeconds;
        PlayKept(PlayerSwimmingSound, m_swimmingSound);
    }
}

TMaterialProperty* TPlayer::GroundProperty(const TTriangle* ground)
{
    const auto* shape = ground ? dynamic_cast<const TShape*>(ground->Shape) : nullptr;
    return shape ? const_cast<TShape*>(shape)->TextureMaterialProperties() : nullptr;
}

void TPlayer::UpdateGround()
{
    if (m_camera->IsOnTheGround) {
        LastGroundTime = AliveSeconds;
        IsOnTheGround = true;
        Ground = GroundProperty(m_camera->AboveGround);
    } else if (AliveSeconds - LastGroundTime > 0.5f) {
        Ground = nullptr;
        IsOnTheGround = false;
    }
}

void TPlayer::UpdateToxic()
{
    const bool toxicNow = Ground && Ground->Toxic;
    if (toxicNow && (!WasToxic || AliveSeconds - ToxicLastDamageTime > Ground->ToxicDamageTime)) {
        ToxicLastDamageTime = AliveSeconds;
        if (!Dead()) {
            GameSound(PlayerToxicPainSound);
            SetHealthFading(Health - (Ground->ToxicDamageConst + GameRandom() * Ground->ToxicDamageRandom),
                            {0, 0.5f, 0, 1});
        }
    }
    WasToxic = toxicNow;
}

void TPlayer::UpdateFootsteps()
{
    TSoundType now;
    if (m_camera->IsWalkingOnTheGround) {
        ReallyWalkingOnTheGroundTime = AliveSeconds;
        now = Ground && Ground->FootstepsSound != 0 ? Ground->FootstepsSound : PlayerFootstepsDefaultSound;
    } else {
        now = AliveSeconds - ReallyWalkingOnTheGroundTime <= 0.5f ? FootstepsSoundType : 0;
    }
    if (now != FootstepsSoundType) {
        ReleaseKept(m_footstepsSound);
        if (now != 0) {
            PlayKept(now, m_footstepsSound);
            if (m_footstepsSound) {
                const float behind[3] = {0, 0, -1};
                m_footstepsSound->SetRelative(true);
                m_footstepsSound->SetPosition(behind);
            } else {
                now = 0;
            }
        }
        FootstepsSoundType = now;
    } else if (now != 0 && m_footstepsSound && !m_footstepsSound->PlayingOrPaused()) {
        // Footsteps repeat while walking.
        AL.alSourcePlay(m_footstepsSound->ALSource());
    }
}
