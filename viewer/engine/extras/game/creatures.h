// Creatures of the game layer: the creature kinds read from resource.xml
// (walking-attacking, missile, still), the living creature they make with
// its sounds, falls and attacks, and the missile and still behaviours.
#pragma once

#include "viewer/engine/extras/game/resources_3d.h"
#include "viewer/engine/extras/sound/repo_sound_engine.h"
#include "viewer/engine/scene/transformed_objects_3d.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TCreature;
class TGLOutlineFont;
class TSound;

// Starts a named sound, at a point when spatial: the sound started, or
// null. The game layer plays its sounds through this (the sound engine by
// default).
using TGameSoundPlayer = std::function<TSound*(TSoundType soundType, bool spatial, const TVector3Single& position)>;
TSound* GameSound(TSoundType soundType);
TSound* GameSound3D(TSoundType soundType, const TVector3Single& position);
// An empty player brings back the sound engine.
void SetGameSoundPlayer(TGameSoundPlayer player);

// Reading a resource file: a named sound of the repository (an empty name
// is no sound, an unknown one an error), and a single.
TSoundType ResourceSound(TZidariConfig& config, const std::string& path);
float ResourceSingle(TZidariConfig& config, const std::string& path, float defaultValue);

// Makes a live creature of a class with its owner and maximum life.
using TCreatureClass = TCreature* (*)(TComponent* owner, float maxLife);

class TCreatureResource : public T3DResource {
public:
    using T3DResource::T3DResource;

    bool Flying = false;
    TSoundType SoundSuddenPain = 0;
    TSoundType SoundDie = 0;
    bool SoundDieTiedToCreature = true;
    float DefaultMaxLife = 100;
    float KnockBackDistance = 4.0f;
    float KnockBackSpeed = 1.0f;
    float AttackDamageConst = 0;
    float AttackDamageRandom = 0;
    float AttackKnockbackDistance = 0;
    float FallMinHeightToSound = 1.0f;
    float FallMinHeightToDamage = 5.0f;
    float FallDamageScaleMin = 0.8f;
    float FallDamageScaleMax = 1.2f;
    TSoundType FallSound = 0;
    float MiddleHeight = 0.5f;
    // 0: computed when prepared.
    float ConfiguredRadius = 0;
    float RadiusCalculated = 0;

    // The configured radius when not 0, else the computed one.
    float Radius() const { return ConfiguredRadius != 0 ? ConfiguredRadius : RadiusCalculated; }

    void LoadFromFile(TZidariConfig& resourceConfig) override;
    // The animations, then the computed radius.
    void PrepareCore(TLightInstancesList* baseLights, const TVector3Single& gravityUp, bool doProgress) override;
    void InstantiateInWorld(T3DWorld& world, const TVector3Single& position, const TVector3Single& direction,
                            bool numberPresent, std::int64_t number) override;

    // From the first animation's box: half its largest size when flying,
    // else the smaller of 0.9 x MiddleHeight x its top along gravity and
    // its radius across gravity.
    virtual float RadiusFromPrepare(const TVector3Single& gravityUp);
    // Whether the up vector turns to the direction (else the direction
    // stays orthogonal to gravity up).
    virtual bool FlexibleUp() const { return true; }
    // Prepares this resource (released when the creature goes) and adds the
    // creature to the world.
    virtual TCreature* CreateCreature(T3DWorld& world, const TVector3Single& position, const TVector3Single& direction,
                                      float maxLife);
    virtual TCreatureClass CreatureClass() const = 0;
};

class TWalkAttackCreatureResource : public TCreatureResource {
public:
    explicit TWalkAttackCreatureResource(const std::string& name);

    T3DResourceAnimation* IdleAnimation;
    T3DResourceAnimation* IdleToWalkAnimation;
    T3DResourceAnimation* WalkAnimation;
    T3DResourceAnimation* AttackAnimation;
    T3DResourceAnimation* FireMissileAnimation;
    T3DResourceAnimation* DieAnimation;
    T3DResourceAnimation* DieBackAnimation;
    T3DResourceAnimation* HurtAnimation;

    float MoveSpeed = 10.0f;
    float MinLifeLossToHurt = 0;
    float ChanceToHurt = 1.0f;
    float MaxHeightAcceptableToFall = 1.5f;
    float RandomWalkDistance = 10.0f;
    bool RemoveDead = false;
    float PreferredDistance = 2.0f;
    float RunAwayLife = 0.3f;
    float RunAwayDistance = 10.0f;
    float VisibilityAngle = 2.0943951f;
    float SmellDistance = 0;
    float AttackMinDelay = 2.0f;
    float AttackMaxDistance = 2.0f;
    float AttackMaxAngle = 0.5235988f;
    float AttackTime = 0;
    TSoundType AttackSoundHit = 0;
    TSoundType AttackSoundStart = 0;
    float FireMissileTime = 0;
    float FireMissileMinDelay = 2.0f;
    float FireMissileMaxDistance = 30.0f;
    float FireMissileMaxAngle = 0.5235988f;
    std::string FireMissileName;
    float FireMissileHeight = 0.5f;
    TSoundType FireMissileSound = 0;

    void LoadFromFile(TZidariConfig& resourceConfig) override;
    bool FlexibleUp() const override { return Flying; }
    TCreatureClass CreatureClass() const override;
};

class TMissileCreatureResource : public TCreatureResource {
public:
    explicit TMissileCreatureResource(const std::string& name);

    T3DResourceAnimation* FlyAnimation;
    T3DResourceAnimation* DieAnimation;

    float MoveSpeed = 10.0f;
    float CloseDirectionToTargetSpeed = 0;
    float PauseBetweenSoundIdle = 2.0f;
    bool HitsPlayer = true;
    bool HitsCreatures = false;
    float DirectionFallSpeed = 0;
    bool RemoveDead = true;
    TSoundType SoundHit = 0;
    TSoundType SoundIdle = 0;

    void LoadFromFile(TZidariConfig& resourceConfig) override;
    // Half the fly animation's smallest size when it has a box.
    float RadiusFromPrepare(const TVector3Single& gravityUp) override;
    // Missiles never fall, whatever "flying" says.
    TCreature* CreateCreature(T3DWorld& world, const TVector3Single& position, const TVector3Single& direction,
                              float maxLife) override;
    TCreatureClass CreatureClass() const override;
};

class TStillCreatureResource : public TCreatureResource {
public:
    explicit TStillCreatureResource(const std::string& name);

    T3DResourceAnimation* IdleAnimation;
    T3DResourceAnimation* DieAnimation;
    bool RemoveDead = false;

    void LoadFromFile(TZidariConfig& resourceConfig) override;
    TCreatureClass CreatureClass() const override;
};

// Registers "WalkAttack", "Missile" and "Still" with the resource classes.
void RegisterCreatureResourceClasses();

// --- live creatures

// While above 0 no creature exists (missiles raise it around their own collision tests).
extern std::uint32_t CreaturesDisabledCount;
// When set and answering false, the creature does not exist.
extern std::function<bool(const TCreature& creature)> CreatureExists;
// While true the creatures' behaviour does not run.
extern bool FreezeCreatures;
// The shared outline font of the creatures' debug captions while an OpenGL
// context is open (the events below take it and give it back); else null.
extern TGLOutlineFont* DebugCaptionsFont;
// Adds to GLContextOpenEvents and GLContextCloseEvents the handlers that
// take the captions' font from the shared renderer cache and give it back.
void AddDebugCaptionsFontEvents();
void RemoveDebugCaptionsFontEvents();

class TCreature : public T3DAlive {
public:
    TCreature(TComponent* owner, float maxLife);
    ~TCreature() override;

    // Set by the resource that made it; prepared while the creature lives.
    TCreatureResource* Resource() const { return m_resource; }
    void SetResource(TCreatureResource* resource) { m_resource = resource; }
    bool SoundDieEnabled = true;
    std::size_t TiedSoundsCount() const { return m_usedSounds.size(); }

    bool GetExists() const override;
    bool Sphere(float& radius) const override;
    // At the way from the legs (0) to the middle (1).
    TVector3Single LerpLegsMiddle(float a);
    // A sound tied to the creature follows it while playing.
    void Sound3D(TSoundType soundType, float soundHeight, bool tiedToCreature = true);
    // Hurts the enemy with the resource's attack values, this creature the attacker.
    void AttackHurt(T3DAlive* enemy);
    virtual std::vector<std::string> DebugCaption();

    // The pain and die sounds, then the life.
    void SetHealth(float value) override;
    void NotifyFallen(float fallenHeight) override;
    void Idle(float secondsPassed, TRemoveRequest& removeMe) override;
    T3D* ExtraChild() const override;
    // Then, in the opaque pass of the shadow receivers, the captions and
    // the 3D aids the debug flags ask for.
    void Render(const TFrustum& frustum, TRenderParams& params) override;

protected:
    // The frame of the resource's animations shown now; null while not prepared.
    virtual TZidariScene* CurrentScene() { return nullptr; }

private:
    // The caption lines above the box, in the creature's frame.
    void DrawDebugCaption(const TBox3D& box);

    struct TTiedSound {
        TSound* Sound;
        float Height;
    };
    void Untie(TSound* sound);

    TCreatureResource* m_resource = nullptr;
    std::vector<TTiedSound> m_usedSounds;
};

class TMissileCreature : public TCreature {
public:
    TMissileCreature(TComponent* owner, float maxLife);

    float LastSoundIdleTime = 0;
    bool HitSomething = false;
    TMissileCreatureResource* MissileResource() const { return static_cast<TMissileCreatureResource*>(Resource()); }

    void Idle(float secondsPassed, TRemoveRequest& removeMe) override;

protected:
    TZidariScene* CurrentScene() override;

private:
    void Explode();
    void HitTarget(T3DAlive* target);
};

class TStillCreature : public TCreature {
public:
    using TCreature::TCreature;

    TStillCreatureResource* StillResource() const { return static_cast<TStillCreatureResource*>(Resource()); }
    void Idle(float secondsPassed, TRemoveRequest& removeMe) override;

protected:
    TZidariScene* CurrentScene() override;
};
