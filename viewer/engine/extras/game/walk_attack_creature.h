// The intelligent creature: senses the player by sight or smell, walks to
// it (through the waypoints between sectors), keeps its preferred
// distance, attacks at short range, fires missiles from afar, runs away
// when weak and wanders when blocked. A state machine advanced each idle step.
#pragma once

#include "viewer/engine/extras/game/creatures.h"
#include "viewer/engine/extras/game/sectors.h"

#include <cstdint>
#include <string>

class TWalkAttackCreature : public TCreature {
public:
    enum : std::int32_t { csIdle, csWalk, csAttack, csFireMissile, csDie, csDieBack, csHurt };

    TWalkAttackCreature(TComponent* owner, float maxLife);

    TWalkAttackCreatureResource* WalkAttackResource() const
    {
        return static_cast<TWalkAttackCreatureResource*>(Resource());
    }

    std::int32_t State() const { return m_state; }
    float StateChangeTime() const { return m_stateChangeTime; }
    float LastAttackTime = 0;
    float LastFireMissileTime = 0;
    bool ActualAttackDone = false;
    bool ActualFireMissileDone = false;
    bool HasAlternativeTarget = false;
    TVector3Single AlternativeTarget = ZeroVector3Single;
    float AlternativeTargetTime = 0;
    bool HasLastSensedEnemy = false;
    TVector3Single LastSensedEnemy = ZeroVector3Single;
    TSector* LastSensedEnemySector = nullptr;
    TSector* WaypointsSavedBegin = nullptr;
    TSector* WaypointsSavedEnd = nullptr;
    TWaypointList WaypointsSaved{false};

    // "Idle", "Walk", ..., else "Custom State %d".
    static std::string StateName(std::int32_t state);

    virtual void SetState(std::int32_t value);
    // The world's player when it lives; null else.
    virtual T3DAlive* Enemy();
    virtual void ActualAttack();
    virtual void ActualFireMissile();

    void SetHealth(float value) override;
    void TakeDamage(float lostHealth, const TVector3Single& hurtDirection, float pushbackDistance,
                    T3D* attacker) override;
    std::vector<std::string> DebugCaption() override;
    void Idle(float secondsPassed, TRemoveRequest& removeMe) override;
    // Then, with RenderDebug3D, axis crosses at the alternative target
    // (blue) and where the enemy was last sensed (red).
    void Render(const TFrustum& frustum, TRenderParams& params) override;

protected:
    TZidariScene* CurrentScene() override;

private:
    struct TStep;
    // Direction to a point: the vector (across gravity for a walker) and its angle to the direction.
    void DirectionTo(const TVector3Single& target, TVector3Single& vector, float& angle);
    bool TargetReached(const TVector3Single& target);
    bool ActionAllowed(T3DResourceAnimation* animation, float lastTime, float minDelay, float maxDistance,
                       float maxAngle, const TStep& step);
    bool WantToRunAway(const TStep& step);
    bool WantToGetCloser(const TStep& step);
    bool WantToWalkToEnemy(float angle, const TStep& step);
    bool TooHighAboveTheGround(const TVector3Single& point);
    bool MoveAlongTheDirection(float secondsPassed);
    void RotateTowards(const TVector3Single& vector, float angle, float secondsPassed);
    void NewAlternativeTarget();
    void WalkToPoint(const TVector3Single& target, const TStep& step);
    void WalkToEnemy(const TStep& step);
    void IdleAction(const TStep& step);
    void WalkAction(const TStep& step);
    // After walking: the missile or the attack when allowed.
    void AttackOrFire(const TStep& step);
    bool ShortRangeHit();
    // The action once its time in the state has come; Idle when the animation is over.
    void TimedAction(float stateTime, float actionTime, bool& done, void (TWalkAttackCreature::*action)(),
                     T3DResourceAnimation& animation);
    TSector* SectorOf(const TVector3Single& point);

    std::int32_t m_state;
    float m_stateChangeTime;
    float m_middleForceBoxTime = -1;
};
