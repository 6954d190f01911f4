#include "viewer/engine/extras/game/items.h"

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/matrices.h"
#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/creatures.h"
#include "viewer/engine/extras/game/game_layer.h"
#include "viewer/engine/extras/game/game_random.h"
#include "viewer/engine/ui/notifications.h"
#include "viewer/engine/view/zidari_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float ItemOnWorldRotationSpeed = static_cast<float>(std::numbers::pi);
bool AutoPick = true;
std::function<bool(const TItemOnWorld& item)> ItemOnWorldExists;
TSoundType PlayerInteractFailedSound = 0;
TSoundType PlayerPickItemSound = 0;
TSoundType PlayerDropItemSound = 0;

namespace {

// A unit vector orthogonal to up.
TVector3Single AcrossUp(const TVector3Single& up)
{
    return Normalized(AnyOrthogonalVector(up));
}

}  // namespace

// --- resources

TItemResource::TItemResource(const std::string& name)
    : T3DResource(name), BaseAnimation(new T3DResourceAnimation(*this, "base", true))
{
}

void TItemResource::LoadFromFile(TZidariConfig& config)
{
    T3DResource::LoadFromFile(config);
    ImageURL = config.GetURL("image");
    Caption = config.GetValue("caption", "");
    if (Caption.empty())
        throw Exception(Format("Empty caption attribute for item \"%s\"", {Name()}));
}

void TItemResource::PrepareCore(TLightInstancesList* baseLights, const TVector3Single& gravityUp, bool doProgress)
{
    T3DResource::PrepareCore(baseLights, gravityUp, doProgress);
    const TBox3D box = BaseAnimation->BoundingBox();
    BoundingBoxRotated = EmptyBox3D;
    if (!box.IsEmpty())
        for (float degrees : {315.0f, 225.0f, 135.0f, 45.0f})
            BoundingBoxRotated.Add(box.Transform(RotationMatrixDeg(degrees, gravityUp)));
    // The picture is uploaded while a context is open.
    if (GLFeatures)
        GLImage();
}

TInventoryItem* TItemResource::NewItemOfClass()
{
    return new TInventoryItem();
}

TInventoryItem* TItemResource::CreateItem(std::int32_t quantity)
{
    TInventoryItem* item = NewItemOfClass();
    item->Resource = this;
    item->Quantity = quantity;
    return item;
}

void TItemResource::InstantiateInWorld(T3DWorld& world, const TVector3Single& position, const TVector3Single&,
                                       bool numberPresent, std::int64_t number)
{
    TInventoryItem* item = CreateItem(numberPresent ? static_cast<std::int32_t>(number) : 1);
    try {
        item->PutOnWorld(world, position);
    } catch (...) {
        delete item;
        throw;
    }
}

TItemWeaponResource::TItemWeaponResource(const std::string& name)
    : TItemResource(name), AttackAnimation(new T3DResourceAnimation(*this, "attack", true)),
      ReadyAnimation(new T3DResourceAnimation(*this, "ready", true))
{
}

void TItemWeaponResource::LoadFromFile(TZidariConfig& config)
{
    TItemResource::LoadFromFile(config);
    EquippingSound = ResourceSound(config, "equipping_sound");
    AttackTime = ResourceSingle(config, "attack/time", 0);
    AttackSoundStart = ResourceSound(config, "attack/sound_start");
    AttackAmmo = config.GetValue("attack/ammo", "");
    AttackSoundHit = ResourceSound(config, "attack/sound_hit");
    AttackDamageConst = ResourceSingle(config, "attack/damage/const", 0);
    AttackDamageRandom = ResourceSingle(config, "attack/damage/random", 0);
    AttackKnockbackDistance = ResourceSingle(config, "attack/knockback_distance", 0);
    AttackShoot = config.GetValueBool("attack/shoot", false);
    FireMissileName = config.GetValue("fire_missile/name", "");
    FireMissileSound = ResourceSound(config, "fire_missile/sound");
}

TInventoryItem* TItemWeaponResource::NewItemOfClass()
{
    return new TItemWeapon();
}

void RegisterItemResourceClasses()
{
    RegisterResourceClass(
        [](const std::string& name) -> std::unique_ptr<T3DResource> { return std::make_unique<TItemResource>(name); },
        "Item");
    RegisterResourceClass(
        [](const std::string& name) -> std::unique_ptr<T3DResource> {
            return std::make_unique<TItemWeaponResource>(name);
        },
        "Weapon");
}

// --- TInventoryItem

void TInventoryItem::Stack(TInventoryItem*& item)
{
    if (!item || item->Resource != Resource)
        return;
    Quantity += item->Quantity;
    delete item;
    item = nullptr;
}

std::int32_t TInventoryItem::Picked(T3DAliveWithInventory& newOwner)
{
    TInventoryItem* item = this;
    return newOwner.PickItem(item);
}

void TInventoryItem::Use()
{
    Notifications().ShowText("This item cannot be used");
}

TInventoryItem* TInventoryItem::Split(std::int32_t quantitySplit)
{
    if (quantitySplit < 1 || quantitySplit >= Quantity)
        throw EInternalError("You must split >= 1 and less than current Quantity");
    TInventoryItem* part = Resource->CreateItem(quantitySplit);
    Quantity -= quantitySplit;
    return part;
}

TItemOnWorld* TInventoryItem::PutOnWorld(T3DWorld& world, const TVector3Single& position)
{
    auto* lying = new TItemOnWorld(&world);
    lying->SetItem(this);
    Owner3D = lying;
    const TVector3Single up = world.GetGravityUp();
    lying->SetView(position, AcrossUp(up), up);
    lying->GravityEnabled = true;
    if (Resource) {
        lying->FallingSpeed = Resource->FallSpeed;
        lying->RisingSpeed = Resource->GrowSpeed;
        lying->CastShadowVolumes = Resource->CastShadowVolumes;
    }
    world.Add(lying);
    return lying;
}

// --- TInventory

TInventory::~TInventory()
{
    for (TInventoryItem* item : m_items)
        delete item;
}

std::int32_t TInventory::FindResource(const TItemResource* resource) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Resource == resource)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t TInventory::Pick(TInventoryItem*& item)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_items[i]->Stack(item);
        if (!item) {
            item = m_items[i];
            item->Owner3D = m_owner;
            return static_cast<std::int32_t>(i);
        }
    }
    m_items.push_back(item);
    item->Owner3D = m_owner;
    return Count() - 1;
}

TInventoryItem* TInventory::Drop(std::int32_t index)
{
    TInventoryItem* entry = Items(index);
    TInventoryItem* result;
    if (entry->Quantity == 1) {
        m_items.erase(m_items.begin() + index);
        result = entry;
    } else {
        result = entry->Split(1);
    }
    result->Owner3D = nullptr;
    return result;
}

void TInventory::Use(std::int32_t index)
{
    TInventoryItem* item = Items(index);
    item->Use();
    CheckDepleted(item);
}

void TInventory::CheckDepleted(TInventoryItem* item)
{
    if (item->Quantity != 0)
        return;
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return;
    m_items.erase(found);
    delete item;
}

// --- T3DAliveWithInventory

T3DAliveWithInventory::T3DAliveWithInventory(TComponent* owner) : T3DAlive(owner) { }

std::int32_t T3DAliveWithInventory::PickItem(TInventoryItem*& item)
{
    return m_inventory.Pick(item);
}

bool T3DAliveWithInventory::DropPosition(const TItemResource& resource, TVector3Single& position)
{
    T3DWorld* world = World();
    const TBox3D box = resource.BoundingBoxRotated;
    if (!world || box.IsEmpty())
        return false;
    const TVector3Single middle = box.Middle();
    TVector3Single center;
    float radiusSqr = 0;
    box.BoundingSphere(center, radiusSqr);
    const float radius = std::sqrt(radiusSqr);
    const float distance = (PreferredHeight() * 1.7320508f + box.Diagonal()) * 0.6f;
    TVector3Single direction = Direction();
    MakeVectorsOrthoOnTheirPlane(direction, world->GetGravityUp());
    const TVector3Single from = Position();
    position = from + Normalized(direction) * distance;
    bool allowed = false;
    // The carrier itself is no obstacle to its own throw.
    Disable();
    try {
        allowed = world->MoveAllowedInWorldExact(from + middle, position + middle, true, radius, box + from,
                                                 box + position, false);
    } catch (...) {
        Enable();
        throw;
    }
    Enable();
    return allowed;
}

TItemOnWorld* T3DAliveWithInventory::DropItem(std::int32_t index)
{
    if (index < 0 || index >= m_inventory.Count())
        return nullptr;
    TVector3Single position;
    if (!DropPosition(*m_inventory.Items(index)->Resource, position))
        return nullptr;
    TInventoryItem* dropped = m_inventory.Drop(index);
    try {
        return dropped->PutOnWorld(*World(), position);
    } catch (...) {
        delete dropped;
        throw;
    }
}

void T3DAliveWithInventory::UseItem(std::int32_t index)
{
    if (index >= 0 && index < m_inventory.Count())
        m_inventory.Use(index);
}

// --- TItemOnWorld

TItemOnWorld::TItemOnWorld(TComponent* owner) : T3DOrient(owner)
{
    GravityEnabled = true;
    Collides = false;
}

TItemOnWorld::~TItemOnWorld()
{
    delete m_item;
}

TInventoryItem* TItemOnWorld::ExtractItem()
{
    TInventoryItem* item = m_item;
    if (item)
        item->Owner3D = nullptr;
    m_item = nullptr;
    return item;
}

bool TItemOnWorld::GetExists() const
{
    return T3DOrient::GetExists() && (!ItemOnWorldExists || ItemOnWorldExists(*this));
}

T3D* TItemOnWorld::ExtraChild() const
{
    if (!m_item || !m_item->Resource || !m_item->Resource->Prepared())
        return nullptr;
    return m_item->Resource->BaseAnimation->Scene(LifeTime, true);
}

void TItemOnWorld::Idle(float secondsPassed, TRemoveRequest& removeMe)
{
    T3DOrient::Idle(secondsPassed, removeMe);
    if (!GetExists())
        return;
    LifeTime += secondsPassed;
    VisibleChangeHere(vcVisibleGeometry);
    Rotation += secondsPassed * ItemOnWorldRotationSpeed;
    if (T3DWorld* world = World()) {
        const TVector3Single up = world->GetGravityUp();
        SetDirectionAndUp(RotatePointAroundAxisRad(Rotation, AcrossUp(up), up), up);
        auto* player = dynamic_cast<T3DAliveWithInventory*>(world->PlayerObject());
        if (AutoPick && player && !player->Dead() && m_item && player->BoundingBox().Collision(BoundingBox()))
            ExtractItem()->Picked(*player);
    }
    if (!m_item)
        removeMe = rrRemoveAndFree;
}

// --- TItemWeapon

void TItemWeapon::Use()
{
    if (auto* carrier = dynamic_cast<T3DAliveWithInventory*>(Owner3D))
        carrier->UseWeapon(*this);
}

void TItemWeapon::Equip()
{
    GameSound(WeaponResource()->EquippingSound);
    Attacking = false;
}

bool TItemWeapon::TakeAmmunition()
{
    TItemWeaponResource* r = WeaponResource();
    if (r->AttackAmmo.empty())
        return true;
    auto* carrier = dynamic_cast<T3DAliveWithInventory*>(Owner3D);
    if (!carrier)
        return false;
    auto* ammo = dynamic_cast<TItemResource*>(Resources().FindName(r->AttackAmmo));
    if (!ammo)
        throw Exception(Format("Ammunition \"%s\" is not an item", {r->AttackAmmo}));
    TInventory& inventory = carrier->Inventory();
    const std::int32_t index = inventory.FindResource(ammo);
    if (index < 0) {
        Notifications().ShowText("You have no ammunition");
        GameSound(PlayerInteractFailedSound);
        return false;
    }
    TInventoryItem* item = inventory.Items(index);
    --item->Quantity;
    inventory.CheckDepleted(item);
    return true;
}

void TItemWeapon::EquippedAttack(float lifeTime)
{
    if (Attacking || !TakeAmmunition())
        return;
    GameSound(WeaponResource()->AttackSoundStart);
    AttackStartTime = lifeTime;
    Attacking = true;
    AttackDone = false;
}

void TItemWeapon::EquippedIdle(float lifeTime)
{
    if (Attacking && !AttackDone && lifeTime - AttackStartTime >= WeaponResource()->AttackTime) {
        AttackDone = true;
        Attack();
    }
}

TZidariScene* TItemWeapon::EquippedScene(float lifeTime)
{
    TItemWeaponResource* r = WeaponResource();
    if (!r->Prepared())
        return nullptr;
    const float elapsed = lifeTime - AttackStartTime;
    if (Attacking && elapsed <= r->AttackAnimation->Duration())
        return r->AttackAnimation->Scene(elapsed, false);
    Attacking = false;
    return r->ReadyAnimation->Scene(lifeTime, true);
}

void TItemWeapon::Attack()
{
    auto* attacker = dynamic_cast<T3DAlive*>(Owner3D);
    if (!attacker)
        return;
    TItemWeaponResource* r = WeaponResource();
    T3DWorld* world = attacker->World();
    bool soundPlayed = false;
    const auto hit = [&](T3DAlive* enemy) {
        if (!soundPlayed) {
            GameSound(r->AttackSoundHit);
            soundPlayed = true;
        }
        enemy->TakeDamage(r->AttackDamageConst + GameRandom() * r->AttackDamageRandom, attacker->Direction(),
                          r->AttackKnockbackDistance, attacker);
    };

    if (r->AttackDamageConst >= 0 || r->AttackDamageRandom >= 0 || r->AttackKnockbackDistance >= 0) {
        if (r->AttackShoot) {
            const std::unique_ptr<TRayCollision> collision = attacker->Ray(attacker->Middle(), attacker->Direction());
            if (collision)
                for (std::int32_t i = 0; i < collision->Count(); ++i)
                    if (auto* enemy = dynamic_cast<T3DAlive*>(collision->GetNode(i).HitObject)) {
                        hit(enemy);
                        break;
                    }
        } else if (world) {
            const TBox3D reach = attacker->BoundingBox() + attacker->Direction();
            // The hurt may change the world (a killed enemy asks for removal only at its idle).
            for (std::int32_t i = 0; i < world->Count(); ++i) {
                auto* enemy = dynamic_cast<T3DAlive*>(world->Items(i));
                if (enemy && enemy != attacker && enemy->BoundingBox().Collision(reach))
                    hit(enemy);
            }
        }
    }

    if (!r->FireMissileName.empty() && world) {
        auto* missileKind = dynamic_cast<TCreatureResource*>(Resources().FindName(r->FireMissileName));
        if (!missileKind)
            throw Exception(Format("Resource \"%s\" fired as a missile is not a creature", {r->FireMissileName}));
        missileKind->CreateCreature(*world, attacker->Position(), attacker->Direction(), missileKind->DefaultMaxLife);
        GameSound(r->FireMissileSound);
    }
}
