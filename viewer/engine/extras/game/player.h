// The user's avatar in a game world: a living object with an inventory
// whose view is its walk camera's. Its item and weapon actions talk to the
// user through the game notifications; each idle step it checks its
// surroundings (water, drowning, toxic ground, footsteps) and its falls.
#pragma once

#include "viewer/engine/base/vectors.h"
#include "viewer/engine/extras/game/items.h"
#include "viewer/engine/view/abstract_viewport.h"

#include <cstdint>
#include <memory>

class TInputShortcut;
class TMaterialProperty;
class TPlayer;
class TSound;
struct TTriangle;
class TWalkCamera;
class TZidariConfig;

// The player's movement shortcuts (global, group igBasic), made on first use.
TInputShortcut& PlayerInput(const char* name);

// Opening the inventory when an item is picked; kept at "auto_open_inventory".
extern bool AutoOpenInventory;
void LoadAutoOpenInventory(TZidariConfig& config);
void SaveAutoOpenInventory(TZidariConfig& config);

// The player's sounds; none unless a game sets them.
extern TSoundType PlayerSwimmingSound;
extern TSoundType PlayerDrowningSound;
extern TSoundType PlayerSwimmingChangeSound;
extern TSoundType PlayerFootstepsDefaultSound;
extern TSoundType PlayerToxicPainSound;
extern TSoundType PlayerSuddenPainSound;
extern TSoundType PlayerDiesSound;

// The player's collision box: R around the eye, down to the feet.
class TPlayerBox : public T3D {
public:
    TPlayerBox(TPlayer& player);
    TBox3D BoundingBox() override;
    // With RenderDebug3D in the opaque pass of the shadow receivers, the box as a wire box.
    void Render(const TFrustum& frustum, TRenderParams& params) override;

private:
    TPlayer& m_player;
};

enum TPlayerSwimming : std::int32_t { psNo, psAboveWater, psUnderWater };

class TPlayer : public T3DAliveWithInventory, public IViewFade, public IUnderwaterView {
public:
    explicit TPlayer(TComponent* owner);
    ~TPlayer() override;

    // The fade-out after a loss of life, over the viewport that shows the player's world.
    TVector4Single ViewFadeColor() const override { return FadeOutColor; }
    float ViewFadeIntensity() const override { return FadeOutIntensity; }
    // Under water the viewport's view wobbles at SickProjectionSpeed.
    bool ViewUnderWater() const override { return m_swimming == psUnderWater; }
    float ViewWobbleSpeed() const override { return SickProjectionSpeed; }

    TWalkCamera& Camera() { return *m_camera; }

    bool EnableCameraDragging() const { return m_enableCameraDragging; }
    void SetEnableCameraDragging(bool value);
    bool Blocked() const { return m_blocked; }
    void SetBlocked(bool value);
    bool Flying() const { return m_flying; }
    void SetFlying(bool value);
    double FlyingTimeOut = 0;
    std::int32_t InventoryCurrentItem = -1;
    bool InventoryVisible = false;
    TItemWeapon* EquippedWeapon() const { return m_equippedWeapon; }
    void SetEquippedWeapon(TItemWeapon* value);
    bool RenderOnTop = true;
    float DefaultMoveHorizontalSpeed = 1.0f;
    float DefaultMoveVerticalSpeed = 1.0f;
    float DefaultPreferredHeight = 0;
    float HeadBobbing = 0;
    float SickProjectionSpeed = 2.0f;
    TVector4Single FadeOutColor{0, 0, 0, 0};
    float FadeOutIntensity = 0;

    // --- surroundings
    TPlayerSwimming Swimming() const { return m_swimming; }
    float SwimBeginTime = 0;
    float SwimLastDrownTime = 0;
    float SwimLastSoundTime = 0;
    float SwimBreath = 30;
    float DrownPause = 5;
    float DrownDamageConst = 5;
    float DrownDamageRandom = 10;
    float SwimSoundPause = 28.0f / 9.0f;
    bool IsOnTheGround = false;
    float LastGroundTime = 0;
    TMaterialProperty* Ground = nullptr;
    bool WasToxic = false;
    float ToxicLastDamageTime = 0;
    TSoundType FootstepsSoundType = 0;
    TSound* FootstepsSound() const { return m_footstepsSound; }
    float ReallyWalkingOnTheGroundTime = 0;
    float FallMinHeightToSound = 4.0f;
    float FallMinHeightToDamage = 5.0f;
    float FallDamageScaleMin = 0.8f;
    float FallDamageScaleMax = 1.2f;
    TSoundType FallSound = 0;

    // --- actions (messages in the game notifications)
    std::int32_t PickItem(TInventoryItem*& item) override;
    TItemOnWorld* DropItem(std::int32_t index) override;
    void UseItem(std::int32_t index) override;
    void UseWeapon(TItemWeapon& weapon) override { SetEquippedWeapon(&weapon); }
    void DropCurrentItem() { DropItem(InventoryCurrentItem); }
    void UseCurrentItem() { UseItem(InventoryCurrentItem); }
    void ChangeInventoryCurrentItem(std::int32_t change);
    virtual void Attack();

    // Death, or a fade-out and pain for a loss above 1.
    void SetHealth(float value) override;
    void SetHealthFading(float value, const TVector4Single& fadeOutColor);
    // The camera's fall: sound and damage unless swimming.
    void Fall(float fallHeight);
    float PreferredHeight() override;
    void UpdateCamera();

    TVector3Single Middle() override;
    bool Sphere(float& radius) const override;
    bool HeightCollision(const TVector3Single& position, const TVector3Single& gravityUp,
                         const TTriangleIgnoreFunc& trianglesToIgnore, float& aboveHeight,
                         const TTriangle*& aboveGround) override;
    bool SegmentCollision(const TVector3Single& pos1, const TVector3Single& pos2,
                          const TTriangleIgnoreFunc& trianglesToIgnore, bool allowedInsideLineOfSight) override;
    T3D* ExtraChild() const override;
    void Idle(float secondsPassed, TRemoveRequest& removeMe) override;
    // With RenderOnTop (outside variance shadow maps) the children are drawn
    // in the near depth range, and the far range is left for what follows.
    void Render(const TFrustum& frustum, TRenderParams& params) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The material property of the ground triangle's shape texture.
    virtual TMaterialProperty* GroundProperty(const TTriangle* ground);

private:
    // The orientation follows the camera.
    void FollowCamera();
    void SetSwimming(TPlayerSwimming value);
    void UpdateSwimming();
    void UpdateGround();
    void UpdateToxic();
    void UpdateFootsteps();
    // Plays a sound kept until released; the pointer clears itself then.
    void PlayKept(TSoundType type, TSound*& keeper);
    static void ReleaseKept(TSound*& keeper);

    std::unique_ptr<TWalkCamera> m_camera;
    std::unique_ptr<TPlayerBox> m_box;
    bool m_enableCameraDragging = false;
    bool m_blocked = false;
    bool m_flying = false;
    bool m_destroying = false;
    TItemWeapon* m_equippedWeapon = nullptr;
    TPlayerSwimming m_swimming = psNo;
    TSound* m_swimmingChangeSound = nullptr;
    TSound* m_swimmingSound = nullptr;
    TSound* m_footstepsSound = nullptr;
};
