// Items of the game layer: item and weapon kinds read from resource.xml,
// the item instances that stack by kind, the inventory with its picking,
// dropping and using, the living object that carries one, items lying in
// the world (spinning, falling, picked by touch) and weapons with their
// attack timing, hits and ammunition.
#pragma once

#include "viewer/engine/base/component.h"
#include "viewer/engine/extras/game/resources_3d.h"
#include "viewer/engine/extras/sound/repo_sound_engine.h"
#include "viewer/engine/scene/transformed_objects_3d.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class T3DAliveWithInventory;
class TGLImage;
class TZidariImage;
class TInventoryItem;
class TItemOnWorld;
class TItemWeapon;

// Radians per second (pi: a full turn every 2 s).
extern float ItemOnWorldRotationSpeed;
// Items are picked up by touching them.
extern bool AutoPick;
// When set and answering false, the lying item does not exist.
extern std::function<bool(const TItemOnWorld& item)> ItemOnWorldExists;
// The player's item action sounds; none unless a game sets them.
extern TSoundType PlayerInteractFailedSound;
extern TSoundType PlayerPickItemSound;
extern TSoundType PlayerDropItemSound;

class TItemResource : public T3DResource {
public:
    explicit TItemResource(const std::string& name);
    ~TItemResource() override;

    T3DResourceAnimation* BaseAnimation;
    std::string Caption;
    std::string ImageURL;
    // The base animation's box grown to hold the item at any turn around gravity up.
    TBox3D BoundingBoxRotated = EmptyBox3D;

    // Also "image" and "caption" (an empty caption is an error).
    void LoadFromFile(TZidariConfig& resourceConfig) override;
    void PrepareCore(TLightInstancesList* baseLights, const TVector3Single& gravityUp, bool doProgress) override;
    bool AlwaysPrepared() const override { return true; }
    void InstantiateInWorld(T3DWorld& world, const TVector3Single& position, const TVector3Single& direction,
                            bool numberPresent, std::int64_t number) override;

    // A new instance of the kind's item class (owned by the caller).
    TInventoryItem* CreateItem(std::int32_t quantity);
    virtual TInventoryItem* NewItemOfClass();

    // The picture of the kind for inventory displays, shared by all its
    // items: read from ImageURL on first use; null when it cannot be read
    // (a warning, tried again after a release).
    TZidariImage* Image();
    // The picture uploaded on first use, while the OpenGL context lives.
    TGLImage* GLImage();
    bool HasGLImage() const { return m_glImage != nullptr; }
    void ReleaseCore() override;
    void GLContextClose() override;

private:
    std::unique_ptr<TZidariImage> m_image;
    bool m_imageFailed = false;
    std::unique_ptr<TGLImage> m_glImage;
};

class TItemWeaponResource : public TItemResource {
public:
    explicit TItemWeaponResource(const std::string& name);

    TSoundType EquippingSound = 0;
    T3DResourceAnimation* AttackAnimation;
    T3DResourceAnimation* ReadyAnimation;
    float AttackTime = 0;
    TSoundType AttackSoundStart = 0;
    std::string AttackAmmo;
    TSoundType AttackSoundHit = 0;
    float AttackDamageConst = 0;
    float AttackDamageRandom = 0;
    float AttackKnockbackDistance = 0;
    bool AttackShoot = false;
    std::string FireMissileName;
    TSoundType FireMissileSound = 0;

    void LoadFromFile(TZidariConfig& resourceConfig) override;
    TInventoryItem* NewItemOfClass() override;
};

// Registers "Item" and "Weapon" with the resource classes.
void RegisterItemResourceClasses();

class TInventoryItem : public TComponent {
public:
    TInventoryItem() : TComponent(nullptr) { }

    TItemResource* Resource = nullptr;
    std::int32_t Quantity = 1;
    // The lying item or the carrier holding it; null in transit.
    T3D* Owner3D = nullptr;

    // Takes the item in when of the same kind: its quantity is added and it is freed (item becomes null).
    virtual void Stack(TInventoryItem*& item);
    // Into the new owner's inventory; the index there.
    virtual std::int32_t Picked(T3DAliveWithInventory& newOwner);
    // "This item cannot be used" for items without a use.
    virtual void Use();

    // A new item of quantitySplit taken from this one (1 <= quantitySplit < Quantity).
    TInventoryItem* Split(std::int32_t quantitySplit);
    TItemOnWorld* PutOnWorld(T3DWorld& world, const TVector3Single& position);
    T3DWorld* World() const { return Owner3D ? Owner3D->World() : nullptr; }
};

class TInventory {
public:
    explicit TInventory(T3DAliveWithInventory* owner) : m_owner(owner) { }
    ~TInventory();
    TInventory(const TInventory&) = delete;
    TInventory& operator=(const TInventory&) = delete;

    T3DAliveWithInventory* Owner() const { return m_owner; }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    TInventoryItem* Items(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)); }
    std::int32_t FindResource(const TItemResource* resource) const;

    // Stacks onto the first item of the kind or appends; item becomes the
    // inventory's entry. The entry's index.
    std::int32_t Pick(TInventoryItem*& item);
    // The whole entry when its quantity is 1, else one unit split off; the
    // caller owns the result.
    TInventoryItem* Drop(std::int32_t index);
    void Use(std::int32_t index);
    // An entry used up (quantity 0) leaves and is freed.
    void CheckDepleted(TInventoryItem* item);

private:
    T3DAliveWithInventory* m_owner;
    std::vector<TInventoryItem*> m_items;
};

class T3DAliveWithInventory : public T3DAlive {
public:
    explicit T3DAliveWithInventory(TComponent* owner);

    TInventory& Inventory() { return m_inventory; }

    virtual std::int32_t PickItem(TInventoryItem*& item);
    // The item put on the world in front of the carrier; null for a bad
    // index or when there is no room there.
    virtual TItemOnWorld* DropItem(std::int32_t index);
    virtual void UseItem(std::int32_t index);
    // A weapon asks its carrier to equip it when used; carriers that equip
    // nothing ignore it.
    virtual void UseWeapon(TItemWeapon& weapon) { }
    // The height of the eyes above the carrier's position.
    virtual float PreferredHeight() { return StandingHeight(); }

private:
    bool DropPosition(const TItemResource& resource, TVector3Single& position);

    TInventory m_inventory{this};
};

class TItemOnWorld : public T3DOrient {
public:
    explicit TItemOnWorld(TComponent* owner);
    ~TItemOnWorld() override;

    TInventoryItem* Item() const { return m_item; }
    void SetItem(TInventoryItem* item) { m_item = item; }
    float Rotation = 0;
    float LifeTime = 0;

    // Detaches the item, which passes to the caller.
    TInventoryItem* ExtractItem();

    bool GetExists() const override;
    void Idle(float secondsPassed, TRemoveRequest& removeMe) override;
    T3D* ExtraChild() const override;
    // Then, with RenderDebug3D in the opaque pass of the shadow receivers,
    // the current and the rotated boxes and an axis cross at the middle.
    void Render(const TFrustum& frustum, TRenderParams& params) override;

private:
    TInventoryItem* m_item = nullptr;
};

class TItemWeapon : public TInventoryItem {
public:
    TItemWeaponResource* WeaponResource() const { return static_cast<TItemWeaponResource*>(Resource); }

    bool Attacking = false;
    float AttackStartTime = 0;
    bool AttackDone = false;

    // Equipped by its carrier.
    void Use() override;
    // The hit now: in front of the carrier, along its direction, and/or a missile.
    virtual void Attack();
    virtual void Equip();
    virtual void EquippedAttack(float lifeTime);
    virtual void EquippedIdle(float lifeTime);
    // The scene shown with the carrier; null while not prepared.
    virtual TZidariScene* EquippedScene(float lifeTime);

private:
    bool TakeAmmunition();
};
