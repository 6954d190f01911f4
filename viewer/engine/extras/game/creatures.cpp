#include "viewer/engine/extras/game/creatures.h"

#include "viewer/engine/base/planes.h"
#include "viewer/engine/base/xml_config.h"
#include "viewer/engine/extras/game/game_random.h"
#include "viewer/engine/extras/sound/sound_allocator.h"
#include "viewer/engine/view/zidari_scene.h"

#include <algorithm>
#include <cmath>

std::uint32_t CreaturesDisabledCount = 0;
std::function<bool(const TCreature& creature)> CreatureExists;
bool FreezeCreatures = false;

namespace {

TGameSoundPlayer& SoundPlayer()
{
    static TGameSoundPlayer player;
    return player;
}

// The gravity coordinate: the largest magnitude of gravity up.
int GravityAxis(const TVector3Single& gravityUp)
{
    return MaxAbsVectorCoord(gravityUp);
}

template <class T> TCreature* NewCreature(TComponent* owner, float maxLife)
{
    return new T(owner, maxLife);
}

}  // namespace

TSoundType ResourceSound(TZidariConfig& config, const std::string& path)
{
    return SoundEngine().SoundFromName(config.GetValue(path, ""), true);
}

float ResourceSingle(TZidariConfig& config, const std::string& path, float defaultValue)
{
    return static_cast<float>(config.GetFloat(path, defaultValue));
}

TSound* GameSound(TSoundType soundType)
{
    if (SoundPlayer())
        return SoundPlayer()(soundType, false, ZeroVector3Single);
    return SoundEngine().Sound(soundType);
}

TSound* GameSound3D(TSoundType soundType, const TVector3Single& position)
{
    if (SoundPlayer())
        return SoundPlayer()(soundType, true, position);
    return SoundEngine().Sound3D(soundType, &position[0]);
}

void SetGameSoundPlayer(TGameSoundPlayer player)
{
    SoundPlayer() = std::move(player);
}

// --- TCreatureResource

void TCreatureResource::LoadFromFile(TZidariConfig& config)
{
    T3DResource::LoadFromFile(config);
    Flying = config.GetValueBool("flying", false);
    SoundSuddenPain = ResourceSound(config, "sound_sudden_pain");
    SoundDie = ResourceSound(config, "sound_die");
    SoundDieTiedToCreature = config.GetValueBool("sound_die_tied_to_creature", true);
    DefaultMaxLife = ResourceSingle(config, "default_max_life", 100);
    KnockBackDistance = ResourceSingle(config, "knockback_distance", 4.0f);
    KnockBackSpeed = ResourceSingle(config, "knockback_speed", 1.0f);
    ConfiguredRadius = ResourceSingle(config, "radius", 0);
    AttackDamageConst = ResourceSingle(config, "attack/damage/const", 0);
    AttackDamageRandom = ResourceSingle(config, "attack/damage/random", 0);
    AttackKnockbackDistance = ResourceSingle(config, "attack/knockback_distance", 0);
    FallMinHeightToSound = ResourceSingle(config, "fall/sound/min_height", 1.0f);
    FallMinHeightToDamage = ResourceSingle(config, "fall/damage/min_height", 5.0f);
    FallDamageScaleMin = ResourceSingle(config, "fall/damage/scale_min", 0.8f);
    FallDamageScaleMax = ResourceSingle(config, "fall/damage/scale_max", 1.2f);
    // A fall sound missing from the repository is a silent fall.
    FallSound = SoundEngine().SoundFromName(config.GetValue("fall/sound/name", "creature_fall"), false);
    MiddleHeight = ResourceSingle(config, "middle_height", 0.5f);
}

void TCreatureResource::PrepareCore(TLightInstancesList* baseLights, const TVector3Single& gravityUp, bool doProgress)
{
    T3DResource::PrepareCore(baseLights, gravityUp, doProgress);
    RadiusCalculated = RadiusFromPrepare(gravityUp);
}

float TCreatureResource::RadiusFromPrepare(const TVector3Single& gravityUp)
{
    const TBox3D box = Animations().empty() ? EmptyBox3D : Animations().front()->BoundingBox();
    if (box.IsEmpty())
        return 0;
    if (Flying)
        return box.MaxSize(true, 0) / 2;
    const int axis = GravityAxis(gravityUp);
    return std::min(MiddleHeight * 0.9f * box[1][axis], box.Radius2D(axis));
}

TCreature* TCreatureResource::CreateCreature(T3DWorld& world, const TVector3Single& position,
                                             const TVector3Single& direction, float maxLife)
{
    const TVector3Single gravityUp = world.GetGravityUp();
    Prepare(world.BaseLightList(), gravityUp);
    TCreature* creature = nullptr;
    try {
        creature = CreatureClass()(&world, maxLife);
    } catch (...) {
        Release();
        throw;
    }
    // From here the creature releases the resource when it goes.
    creature->SetResource(this);
    creature->SetView(position, direction, gravityUp, FlexibleUp());
    creature->Health = maxLife;
    creature->PushbackSpeed = KnockBackSpeed;
    creature->GravityEnabled = !Flying;
    creature->FallingSpeed = FallSpeed;
    creature->RisingSpeed = GrowSpeed;
    creature->CastShadowVolumes = CastShadowVolumes;
    creature->MiddleFraction = MiddleHeight;
    world.Add(creature);
    return creature;
}

void TCreatureResource::InstantiateInWorld(T3DWorld& world, const TVector3Single& position,
                                           const TVector3Single& direction, bool numberPresent, std::int64_t number)
{
    CreateCreature(world, position, direction, numberPresent ? static_cast<float>(number) : DefaultMaxLife);
}

// --- the kinds

TWalkAttackCreatureResource::TWalkAttackCreatureResource(const std::string& name)
    : TCreatureResource(name), IdleAnimation(new T3DResourceAnimation(*this, "idle", true)),
      IdleToWalkAnimation(new T3DResourceAnimation(*this, "idle_to_walk", false)),
      WalkAnimation(new T3DResourceAnimation(*this, "walk", true)),
      AttackAnimation(new T3DResourceAnimation(*this, "attack", false)),
      FireMissileAnimation(new T3DResourceAnimation(*this, "fire_missile", false)),
      DieAnimation(new T3DResourceAnimation(*this, "die", true)),
      DieBackAnimation(new T3DResourceAnimation(*this, "die_back", false)),
      HurtAnimation(new T3DResourceAnimation(*this, "hurt", true))
{
}

void TWalkAttackCreatureResource::LoadFromFile(TZidariConfig& config)
{
    TCreatureResource::LoadFromFile(config);
    MoveSpeed = ResourceSingle(config, "move_speed", 10.0f);
    MinLifeLossToHurt = ResourceSingle(config, "min_life_loss_to_hurt", 0);
    ChanceToHurt = ResourceSingle(config, "chance_to_hurt", 1.0f);
    MaxHeightAcceptableToFall = ResourceSingle(config, "max_height_acceptable_to_fall", 1.5f);
    RandomWalkDistance = ResourceSingle(config, "random_walk_distance", 10.0f);
    RemoveDead = config.GetValueBool("remove_dead", false);
    PreferredDistance = ResourceSingle(config, "preferred_distance", 2.0f);
    RunAwayLife = ResourceSingle(config, "run_away/life", 0.3f);
    RunAwayDistance = ResourceSingle(config, "run_away/distance", 10.0f);
    VisibilityAngle = ResourceSingle(config, "visibility/angle", 2.0943951f);
    SmellDistance = ResourceSingle(config, "smell_distance", 0);
    AttackMinDelay = ResourceSingle(config, "attack/min_delay", 2.0f);
    AttackMaxDistance = ResourceSingle(config, "attack/max_distance", 2.0f);
    AttackMaxAngle = ResourceSingle(config, "attack/max_angle", 0.5235988f);
    AttackTime = ResourceSingle(config, "attack/time", 0);
    AttackSoundHit = ResourceSound(config, "attack/sound_hit");
    AttackSoundStart = ResourceSound(config, "attack/sound_start");
    FireMissileTime = ResourceSingle(config, "fire_missile/time", 0);
    FireMissileMinDelay = ResourceSingle(config, "fire_missile/min_delay", 2.0f);
    FireMissileMaxDistance = ResourceSingle(config, "fire_missile/max_distance", 30.0f);
    FireMissileMaxAngle = ResourceSingle(config, "fire_missile/max_angle", 0.5235988f);
    FireMissileName = config.GetValue("fire_missile/name", "");
    FireMissileHeight = ResourceSingle(config, "fire_missile/height", 0.5f);
    FireMissileSound = ResourceSound(config, "fire_missile/sound");
}

TMissileCreatureResource::TMissileCreatureResource(const std::string& name)
    : TCreatureResource(name), FlyAnimation(new T3DResourceAnimation(*this, "fly", true)),
      DieAnimation(new T3DResourceAnimation(*this, "die", false))
{
}

void TMissileCreatureResource::LoadFromFile(TZidariConfig& config)
{
    TCreatureResource::LoadFromFile(config);
    MoveSpeed = ResourceSingle(config, "move_speed", 10.0f);
    CloseDirectionToTargetSpeed = ResourceSingle(config, "close_direction_to_target_speed", 0);
    PauseBetweenSoundIdle = ResourceSingle(config, "pause_between_sound_idle", 2.0f);
    HitsPlayer = config.GetValueBool("hits_player", true);
    HitsCreatures = config.GetValueBool("hits_creatures", false);
    DirectionFallSpeed = ResourceSingle(config, "direction_fall_speed", 0);
    RemoveDead = config.GetValueBool("remove_dead", true);
    SoundHit = ResourceSound(config, "sound_hit");
    SoundIdle = ResourceSound(config, "sound_idle");
}

float TMissileCreatureResource::RadiusFromPrepare(const TVector3Single& gravityUp)
{
    const TBox3D box = FlyAnimation->BoundingBox();
    if (!box.IsEmpty())
        return box.MinSize() / 2;
    return TCreatureResource::RadiusFromPrepare(gravityUp);
}

TCreature* TMissileCreatureResource::CreateCreature(T3DWorld& world, const TVector3Single& position,
                                                    const TVector3Single& direction, float maxLife)
{
    TCreature* creature = TCreatureResource::CreateCreature(world, position, direction, maxLife);
    creature->GravityEnabled = false;
    return creature;
}

TCreatureClass TMissileCreatureResource::CreatureClass() const
{
    return &NewCreature<TMissileCreature>;
}

TStillCreatureResource::TStillCreatureResource(const std::string& name)
    : TCreatureResource(name), IdleAnimation(new T3DResourceAnimation(*this, "idle", true)),
      DieAnimation(new T3DResourceAnimation(*this, "die", false))
{
}

void TStillCreatureResource::LoadFromFile(TZidariConfig& config)
{
    TCreatureResource::LoadFromFile(config);
    RemoveDead = config.GetValueBool("remove_dead", false);
}

TCreatureClass TStillCreatureResource::CreatureClass() const
{
    return &NewCreature<TStillCreature>;
}

void RegisterCreatureResourceClasses()
{
    RegisterResourceClass(
        [](const std::string& name) -> std::unique_ptr<T3DResource> {
            return std::make_unique<TWalkAttackCreatureResource>(name);
        },
        "WalkAttack");
    RegisterResourceClass(
        [](const std::string& name) -> std::unique_ptr<T3DResource> {
            return std::make_unique<TMissileCreatureResource>(name);
        },
        "Missile");
    RegisterResourceClass(
        [](const std::string& name) -> std::unique_ptr<T3DResource> {
            return std::make_unique<TStillCreatureResource>(name);
        },
        "Still");
}

// --- TCreature

TCreature::TCreature(TComponent* owner, float maxLife) : T3DAlive(owner)
{
    HealthLimit = maxLife;
}

TCreature::~TCreature()
{
    // Sounds still playing lose their tie first: their release must not reach back here.
    std::vector<TTiedSound> sounds;
    sounds.swap(m_usedSounds);
    for (const TTiedSound& tied : sounds) {
        tied.Sound->OnRelease = nullptr;
        tied.Sound->Release();
    }
    if (m_resource)
        m_resource->Release();
}

bool TCreature::GetExists() const
{
    return T3DAlive::GetExists() && CreaturesDisabledCount == 0 && (!CreatureExists || CreatureExists(*this));
}

bool TCreature::Sphere(float& radius) const
{
    radius = m_resource ? m_resource->Radius() : 0;
    return GetExists() && !Dead();
}

TVector3Single TCreature::LerpLegsMiddle(float a)
{
    const TVector3Single legs = Position();
    return legs + (Middle() - legs) * a;
}

void TCreature::Sound3D(TSoundType soundType, float soundHeight, bool tiedToCreature)
{
    TSound* sound = GameSound3D(soundType, LerpLegsMiddle(soundHeight));
    if (!tiedToCreature || !sound)
        return;
    m_usedSounds.push_back({sound, soundHeight});
    sound->OnRelease = [this](TSound* released) { Untie(released); };
}

void TCreature::Untie(TSound* sound)
{
    m_usedSounds.erase(std::remove_if(m_usedSounds.begin(), m_usedSounds.end(),
                                      [&](const TTiedSound& tied) { return tied.Sound == sound; }),
                       m_usedSounds.end());
}

void TCreature::AttackHurt(T3DAlive* enemy)
{
    if (!enemy || !m_resource)
        return;
    enemy->TakeDamage(m_resource->AttackDamageConst + GameRandom() * m_resource->AttackDamageRandom, Direction(),
                      m_resource->AttackKnockbackDistance, this);
}

std::vector<std::string> TCreature::DebugCaption()
{
    return {
        Format("%s [%s / %s]",
               {m_resource ? m_resource->Name() : std::string(), FloatToNiceStr(Health), FloatToNiceStr(HealthLimit)})};
}

void TCreature::SetHealth(float value)
{
    if (m_resource) {
        if (Health > 0 && value <= 0) {
            if (SoundDieEnabled)
                Sound3D(m_resource->SoundDie, 1.0f, m_resource->SoundDieTiedToCreature);
        } else if (Health > 0 && Health - value > 5) {
            Sound3D(m_resource->SoundSuddenPain, 1.0f, true);
        }
    }
    T3DAlive::SetHealth(value);
}

void TCreature::NotifyFallen(float fallenHeight)
{
    T3DAlive::NotifyFallen(fallenHeight);
    if (!m_resource)
        return;
    if (fallenHeight > m_resource->FallMinHeightToSound)
        Sound3D(m_resource->FallSound, 0.1f, false);
    if (fallenHeight > m_resource->FallMinHeightToDamage) {
        const float scale = m_resource->FallDamageScaleMin
            + GameRandom() * (m_resource->FallDamageScaleMax - m_resource->FallDamageScaleMin);
        TakeDamage(std::max(fallenHeight * scale, 0.0f), ZeroVector3Single, 0, nullptr);
    }
}

void TCreature::Idle(float secondsPassed, TRemoveRequest& removeMe)
{
    T3DAlive::Idle(secondsPassed, removeMe);
    if (!GetExists())
        return;
    VisibleChangeHere(vcVisibleGeometry);
    for (const TTiedSound& tied : m_usedSounds) {
        const TVector3Single at = LerpLegsMiddle(tied.Height);
        tied.Sound->SetPosition(&at[0]);
    }
}

T3D* TCreature::ExtraChild() const
{
    return const_cast<TCreature*>(this)->CurrentScene();
}

// --- TMissileCreature

TMissileCreature::TMissileCreature(TComponent* owner, float maxLife) : TCreature(owner, maxLife)
{
    Collides = false;
}

TZidariScene* TMissileCreature::CurrentScene()
{
    TMissileCreatureResource* resource = MissileResource();
    if (!resource || !resource->Prepared())
        return nullptr;
    if (Dead() && resource->DieAnimation->Defined())
        return resource->DieAnimation->Scene(AliveSeconds - DeathTime, false);
    return resource->FlyAnimation->Scene(AliveSeconds, true);
}

void TMissileCreature::Explode()
{
    Sound3D(MissileResource()->SoundHit, 0, false);
    TakeDamage(1000 * 1000, ZeroVector3Single, 0, this);
}

void TMissileCreature::HitTarget(T3DAlive* target)
{
    HitSomething = true;
    AttackHurt(target);
}

void TMissileCreature::Idle(float secondsPassed, TRemoveRequest& removeMe)
{
    TCreature::Idle(secondsPassed, removeMe);
    TMissileCreatureResource* resource = MissileResource();
    if (!GetExists() || FreezeCreatures || !resource)
        return;

    if (Dead()) {
        if ((resource->RemoveDead || HitSomething) && AliveSeconds - DeathTime > resource->DieAnimation->Duration())
            removeMe = rrRemoveAndFree;
        return;
    }

    T3DWorld* world = World();
    if (!world)
        return;
    T3D* player = world->PlayerObject();
    const TVector3Single oldMiddle = Middle();
    Translate(Direction() * (secondsPassed * resource->MoveSpeed));
    const TVector3Single newMiddle = Middle();

    bool allowed;
    {
        const bool hidePlayer = !resource->HitsPlayer && player;
        const bool hideCreatures = !resource->HitsCreatures;
        if (hidePlayer)
            player->Disable();
        if (hideCreatures)
            ++CreaturesDisabledCount;
        try {
            allowed = QueryMoveAllowedExact(oldMiddle, newMiddle, false);
        } catch (...) {
            if (hidePlayer)
                player->Enable();
            if (hideCreatures)
                --CreaturesDisabledCount;
            throw;
        }
        if (hidePlayer)
            player->Enable();
        if (hideCreatures)
            --CreaturesDisabledCount;
    }

    if (!allowed) {
        if (resource->HitsPlayer && player && player->GetExists() && player->BoundingBox().Collision(BoundingBox()))
            HitTarget(dynamic_cast<T3DAlive*>(player));
        if (resource->HitsCreatures) {
            const TVector3Single middle = Middle();
            for (std::int32_t i = 0; i < world->Count(); ++i) {
                auto* creature = dynamic_cast<TCreature*>(world->Items(i));
                if (creature && creature != this && creature->GetCollides()
                    && creature->BoundingBox().SphereCollision(middle, resource->Radius())) {
                    HitTarget(creature);
                    break;
                }
            }
        }
        Explode();
    }

    if (resource->DirectionFallSpeed != 0)
        SetDirection(Direction() - world->GetGravityUp() * (resource->DirectionFallSpeed * secondsPassed));

    if (resource->CloseDirectionToTargetSpeed != 0 && player) {
        auto* oriented = dynamic_cast<T3DOrient*>(player);
        const TVector3Single target = (oriented ? oriented->Position() : player->Middle()) - Position();
        // A target at the missile itself gives no direction to turn to.
        if (VectorLenSqr(target) > 1e-12f) {
            const float angle = AngleRadBetweenVectors(target, Direction());
            const float limit = secondsPassed * resource->CloseDirectionToTargetSpeed;
            if (angle > limit) {
                TVector3Single direction = Direction();
                // Straight away from the target: any turn of the limit brings it closer.
                const TVector3Single turned =
                    RotatePointAroundAxisRad(limit, direction, AnyOrthogonalVector(direction));
                MakeVectorsAngleRadOnTheirPlane(direction, target, angle - limit, turned);
                SetDirection(direction);
            } else {
                SetDirection(target);
            }
        }
    }

    if (LastSoundIdleTime == 0 || AliveSeconds - LastSoundIdleTime > resource->PauseBetweenSoundIdle) {
        LastSoundIdleTime = AliveSeconds;
        Sound3D(resource->SoundIdle, 0, true);
    }
}

// --- TStillCreature

TZidariScene* TStillCreature::CurrentScene()
{
    TStillCreatureResource* resource = StillResource();
    if (!resource || !resource->Prepared())
        return nullptr;
    if (Dead() && resource->DieAnimation->Defined())
        return resource->DieAnimation->Scene(AliveSeconds - DeathTime, false);
    return resource->IdleAnimation->Scene(AliveSeconds, true);
}

void TStillCreature::Idle(float secondsPassed, TRemoveRequest& removeMe)
{
    TCreature::Idle(secondsPassed, removeMe);
    TStillCreatureResource* resource = StillResource();
    if (!GetExists() || FreezeCreatures || !resource)
        return;
    if (Dead() && resource->RemoveDead && AliveSeconds - DeathTime > resource->DieAnimation->Duration())
        removeMe = rrRemoveAndFree;
}
