#include "viewer/engine/extras/game/walk_attack_creature.h"

#include "viewer/engine/base/planes.h"
#include "viewer/engine/extras/game/game_random.h"
#include "viewer/engine/view/zidari_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float LookAhead = 0.2f;
constexpr float MaxTurnSpeed = 5.0f;
constexpr float MaxAngleToWalkForward = 1.0471976f;  // pi / 3
constexpr float TargetReachedDistanceSqr = 0.01f;
constexpr float AlternativeTargetGiveUpTime = 5.0f;
constexpr float FacingTolerance = 0.017453292f;  // 1 degree
constexpr float EnemyStraightAheadTolerance = 0.01f;
constexpr float MiddleBoxFrozenTime = 0.1f;
constexpr float DeathDirectionAngle = static_cast<float>(std::numbers::pi / 2);

// The angle between two vectors; pi (never "within") when either has no direction.
float SafeAngle(const TVector3Single& a, const TVector3Single& b)
{
    if (VectorLenSqr(a) < 1e-12f || VectorLenSqr(b) < 1e-12f)
        return static_cast<float>(std::numbers::pi);
    return AngleRadBetweenVectors(a, b);
}

TCreature* NewWalkAttackCreature(TComponent* owner, float maxLife)
{
    return new TWalkAttackCreature(owner, maxLife);
}

}  // namespace

TCreatureClass TWalkAttackCreatureResource::CreatureClass() const
{
    return &NewWalkAttackCreature;
}

// What one idle step knows of the enemy.
struct TWalkAttackCreature::TStep {
    float SecondsPassed = 0;
    bool SeesEnemy = false;
    float DistanceToEnemySqr = 0;
};

TWalkAttackCreature::TWalkAttackCreature(TComponent* owner, float maxLife)
    : TCreature(owner, maxLife), m_state(maxLife > 0 ? csIdle : csDie), m_stateChangeTime(maxLife > 0 ? 0 : -1000)
{
}

std::string TWalkAttackCreature::StateName(std::int32_t state)
{
    switch (state) {
    case csIdle: return "Idle";
    case csWalk: return "Walk";
    case csAttack: return "Attack";
    case csFireMissile: return "FireMissile";
    case csDie: return "Die";
    case csDieBack: return "DieBack";
    case csHurt: return "Hurt";
    default: return Format("Custom State %d", {state});
    }
}

void TWalkAttackCreature::SetState(std::int32_t value)
{
    if (value == m_state)
        return;
    const bool idleWalk = (m_state == csIdle && value == csWalk) || (m_state == csWalk && value == csIdle);
    // The change of animation must not shake the middle point.
    if (idleWalk && !UseFixedMiddleBox) {
        FixedMiddleBox = LocalBoundingBox();
        UseFixedMiddleBox = true;
        m_middleForceBoxTime = AliveSeconds + MiddleBoxFrozenTime;
    }
    m_state = value;
    m_stateChangeTime = AliveSeconds;
    TWalkAttackCreatureResource* resource = WalkAttackResource();
    if (value == csAttack) {
        if (resource)
            Sound3D(resource->AttackSoundStart, 1.0f, true);
        LastAttackTime = m_stateChangeTime;
        ActualAttackDone = false;
    } else if (value == csFireMissile) {
        LastFireMissileTime = AliveSeconds;
        ActualFireMissileDone = false;
    }
}

T3DAlive* TWalkAttackCreature::Enemy()
{
    T3DWorld* world = World();
    auto* player = world ? dynamic_cast<T3DAlive*>(world->PlayerObject()) : nullptr;
    return player && !player->Dead() ? player : nullptr;
}

TZidariScene* TWalkAttackCreature::CurrentScene()
{
    TWalkAttackCreatureResource* resource = WalkAttackResource();
    if (!resource || !resource->Prepared())
        return nullptr;
    const float stateTime = AliveSeconds - m_stateChangeTime;
    switch (m_state) {
    case csIdle: return resource->IdleAnimation->Scene(stateTime, true);
    case csWalk: {
        T3DResourceAnimation* toWalk = resource->IdleToWalkAnimation;
        if (toWalk->Defined() && stateTime < toWalk->Duration())
            return toWalk->Scene(stateTime, false);
        return resource->WalkAnimation->Scene(stateTime - (toWalk->Defined() ? toWalk->Duration() : 0), true);
    }
    case csAttack: return resource->AttackAnimation->Scene(stateTime, false);
    case csFireMissile: return resource->FireMissileAnimation->Scene(stateTime, false);
    case csDie: return resource->DieAnimation->Scene(stateTime, false);
    case csDieBack: return resource->DieBackAnimation->Scene(stateTime, false);
    case csHurt: return resource->HurtAnimation->Scene(stateTime, false);
    default: throw EInternalError("FState ?");
    }
}

void TWalkAttackCreature::SetHealth(float value)
{
    TWalkAttackCreatureResource* resource = WalkAttackResource();
    if (resource && !Dead() && Health - value > HealthLimit * resource->MinLifeLossToHurt) {
        if (!(resource->ChanceToHurt != 1 && GameRandom() >= resource->ChanceToHurt))
            SetState(csHurt);
    }
    TCreature::SetHealth(value);
}

void TWalkAttackCreature::TakeDamage(float lostHealth, const TVector3Single& hurtDirection, float pushbackDistance,
                                     T3D* attacker)
{
    TWalkAttackCreatureResource* resource = WalkAttackResource();
    TCreature::TakeDamage(lostHealth, hurtDirection, pushbackDistance * (resource ? resource->KnockBackDistance : 1),
                          attacker);
    T3DAlive* enemy = Enemy();
    if (attacker && attacker == enemy) {
        HasLastSensedEnemy = true;
        LastSensedEnemy = enemy->Middle();
        LastSensedEnemySector = SectorOf(LastSensedEnemy);
    }
}

std::vector<std::string> TWalkAttackCreature::DebugCaption()
{
    std::vector<std::string> lines = TCreature::DebugCaption();
    lines.push_back(StateName(m_state));
    if (HasLastSensedEnemy)
        lines.push_back(Format("Enemy sensed distance: %f", {PointsDistance(LastSensedEnemy, Middle())}));
    return lines;
}

TSector* TWalkAttackCreature::SectorOf(const TVector3Single& point)
{
    T3DWorld* world = World();
    TSectorList* sectors = world ? world->SectorList() : nullptr;
    return sectors ? sectors->SectorWithPoint(point) : nullptr;
}

// --- the tests of the actions

void TWalkAttackCreature::DirectionTo(const TVector3Single& target, TVector3Single& vector, float& angle)
{
    vector = target - Middle();
    if (GravityEnabled && World())
        MakeVectorsOrthoOnTheirPlane(vector, World()->GetGravityUp());
    angle = SafeAngle(vector, Direction());
}

bool TWalkAttackCreature::TargetReached(const TVector3Single& target)
{
    TVector3Single d = target - Middle();
    if (GravityEnabled && World())
        d[World()->GravityAxisIndex()] = 0;
    return VectorLenSqr(d) <= TargetReachedDistanceSqr;
}

bool TWalkAttackCreature::ActionAllowed(T3DResourceAnimation* animation, float lastTime, float minDelay,
                                        float maxDistance, float maxAngle, const TStep& step)
{
    return step.SeesEnemy && animation->Defined() && AliveSeconds - lastTime > minDelay
        && step.DistanceToEnemySqr <= maxDistance * maxDistance
        && SafeAngle(LastSensedEnemy - Middle(), Direction()) <= maxAngle;
}

bool TWalkAttackCreature::WantToRunAway(const TStep& step)
{
    TWalkAttackCreatureResource* r = WalkAttackResource();
    return HasLastSensedEnemy && Health <= HealthLimit * r->RunAwayLife
        && step.DistanceToEnemySqr < r->RunAwayDistance * r->RunAwayDistance;
}

bool TWalkAttackCreature::WantToGetCloser(const TStep& step)
{
    TWalkAttackCreatureResource* r = WalkAttackResource();
    if (Health <= HealthLimit * r->RunAwayLife) {
        // Weak: only when it can still hit from where it is safe.
        const bool hitsFromSafety =
            (r->FireMissileAnimation->Defined() && r->FireMissileMaxDistance >= r->RunAwayDistance)
            || (r->AttackAnimation->Defined() && r->AttackMaxDistance >= r->RunAwayDistance);
        if (!hitsFromSafety)
            return false;
    }
    return !step.SeesEnemy || step.DistanceToEnemySqr > r->PreferredDistance * r->PreferredDistance;
}

bool TWalkAttackCreature::WantToWalkToEnemy(float angle, const TStep& step)
{
    return WantToGetCloser(step) && angle <= MaxAngleToWalkForward && !TargetReached(LastSensedEnemy);
}

bool TWalkAttackCreature::TooHighAboveTheGround(const TVector3Single& point)
{
    if (!GravityEnabled)
        return false;
    float above = NoGroundHeight;
    QueryHeight(point, above);
    return above > StandingHeight() + WalkAttackResource()->MaxHeightAcceptableToFall;
}

bool TWalkAttackCreature::MoveAlongTheDirection(float secondsPassed)
{
    TWalkAttackCreatureResource* r = WalkAttackResource();
    if (TooHighAboveTheGround(Middle() + Direction() * (r->MoveSpeed * LookAhead)))
        return false;
    return MoveBy(Direction() * (r->MoveSpeed * secondsPassed), false, false);
}

void TWalkAttackCreature::RotateTowards(const TVector3Single& vector, float angle, float secondsPassed)
{
    TVector3Single axis = VectorProduct(Direction(), vector);
    if (VectorsParallel(vector, Direction())) {
        if (VectorDotProduct(vector, Direction()) >= 0)
            return;
        // Straight behind: any way round turns towards it (around gravity up for a walker).
        const TVector3Single up = World() ? World()->GetGravityUp() : TVector3Single{0, 1, 0};
        axis = VectorsParallel(up, Direction()) ? AnyOrthogonalVector(Direction()) : up;
    }
    TVector3Single turned = RotatePointAroundAxisRad(std::min(MaxTurnSpeed * secondsPassed, angle), Direction(), axis);
    if (GravityEnabled && World())
        MakeVectorsOrthoOnTheirPlane(turned, World()->GetGravityUp());
    SetDirection(turned);
}

void TWalkAttackCreature::NewAlternativeTarget()
{
    const float distance = WalkAttackResource()->RandomWalkDistance;
    const int gravityAxis = GravityEnabled && World() ? World()->GravityAxisIndex() : -1;
    AlternativeTarget = Middle();
    for (int i = 0; i < 3; ++i)
        if (i != gravityAxis)
            AlternativeTarget[i] += (GameRandom() * 2 - 1) * distance;
    HasAlternativeTarget = true;
    AlternativeTargetTime = AliveSeconds;
}

void TWalkAttackCreature::WalkToPoint(const TVector3Single& target, const TStep& step)
{
    TVector3Single vector;
    float angle;
    DirectionTo(target, vector, angle);
    if (!WantToGetCloser(step))
        SetState(csIdle);
    else if (MoveAlongTheDirection(step.SecondsPassed))
        RotateTowards(vector, angle, step.SecondsPassed);
    else
        NewAlternativeTarget();
}

void TWalkAttackCreature::WalkToEnemy(const TStep& step)
{
    TVector3Single vector;
    float angle;
    DirectionTo(LastSensedEnemy, vector, angle);
    if (!WantToWalkToEnemy(angle, step))
        SetState(csIdle);
    else if (MoveAlongTheDirection(step.SecondsPassed))
        RotateTowards(vector, angle, step.SecondsPassed);
    else
        NewAlternativeTarget();
}

bool TWalkAttackCreature::ShortRangeHit()
{
    T3DAlive* enemy = Enemy();
    if (!enemy)
        return false;
    const TBox3D box = BoundingBox();
    if (box.IsEmpty())
        return false;
    const TBox3D enemyBox = enemy->BoundingBox();
    const float maxDistance = WalkAttackResource()->AttackMaxDistance;
    const float step = box.MinSize() / 2;
    if (step > 0)
        for (float distance = step; distance < maxDistance; distance += step)
            if ((box + Direction() * distance).Collision(enemyBox))
                return true;
    return (box + Direction() * maxDistance).Collision(enemyBox);
}

void TWalkAttackCreature::ActualAttack()
{
    if (!ShortRangeHit())
        return;
    Sound3D(WalkAttackResource()->AttackSoundHit, 1.0f, true);
    AttackHurt(Enemy());
}

void TWalkAttackCreature::ActualFireMissile()
{
    TWalkAttackCreatureResource* r = WalkAttackResource();
    T3DWorld* world = World();
    if (r->FireMissileName.empty() || !HasLastSensedEnemy || !world)
        return;
    const TVector3Single from = LerpLegsMiddle(r->FireMissileHeight);
    auto* missileKind = dynamic_cast<TCreatureResource*>(Resources().FindName(r->FireMissileName));
    if (!missileKind)
        throw Exception(Format("Resource \"%s\" fired as a missile is not a creature", {r->FireMissileName}));
    TCreature* missile = missileKind->CreateCreature(*world, from, LastSensedEnemy - from, missileKind->DefaultMaxLife);
    missile->Sound3D(r->FireMissileSound, 0, true);
}

// --- the states' actions

void TWalkAttackCreature::AttackOrFire(const TStep& step)
{
    TWalkAttackCreatureResource* r = WalkAttackResource();
    if (ActionAllowed(r->FireMissileAnimation, LastFireMissileTime, r->FireMissileMinDelay, r->FireMissileMaxDistance,
                      r->FireMissileMaxAngle, step))
        SetState(csFireMissile);
    else if (ActionAllowed(r->AttackAnimation, LastAttackTime, r->AttackMinDelay, r->AttackMaxDistance,
                           r->AttackMaxAngle, step))
        SetState(csAttack);
}

void TWalkAttackCreature::IdleAction(const TStep& step)
{
    if (!HasLastSensedEnemy)
        return;
    TWalkAttackCreatureResource* r = WalkAttackResource();
    TVector3Single vector;
    float angle;
    DirectionTo(LastSensedEnemy, vector, angle);
    if (ActionAllowed(r->FireMissileAnimation, LastFireMissileTime, r->FireMissileMinDelay, r->FireMissileMaxDistance,
                      r->FireMissileMaxAngle, step))
        SetState(csFireMissile);
    else if (ActionAllowed(r->AttackAnimation, LastAttackTime, r->AttackMinDelay, r->AttackMaxDistance,
                           r->AttackMaxAngle, step))
        SetState(csAttack);
    else if (WantToRunAway(step) || WantToWalkToEnemy(angle, step))
        SetState(csWalk);
    else if (GravityEnabled && World() && angle < EnemyStraightAheadTolerance
             && BoundingBox().PointInside2D(LastSensedEnemy, World()->GravityAxisIndex())) {
        // Right above or below: turning cannot help, wander off.
        SetState(csWalk);
        NewAlternativeTarget();
    } else
        RotateTowards(vector, angle, step.SecondsPassed);
}

void TWalkAttackCreature::WalkAction(const TStep& step)
{
    TVector3Single vector;
    float angle;
    if (HasAlternativeTarget) {
        if (TargetReached(AlternativeTarget) || AliveSeconds - AlternativeTargetTime > AlternativeTargetGiveUpTime) {
            HasAlternativeTarget = false;
            return;
        }
        DirectionTo(AlternativeTarget, vector, angle);
        if (angle <= MaxAngleToWalkForward && !TargetReached(AlternativeTarget)
            && !MoveAlongTheDirection(step.SecondsPassed) && angle <= FacingTolerance) {
            // Blocked while facing it: another target or none, with equal chance.
            if (GameRandom() <= 0.5f)
                NewAlternativeTarget();
            else
                HasAlternativeTarget = false;
            return;
        }
        RotateTowards(vector, angle, step.SecondsPassed);
    } else if (WantToRunAway(step)) {
        DirectionTo(LastSensedEnemy, vector, angle);
        vector = -vector;
        angle = static_cast<float>(std::numbers::pi) - angle;
        if (angle <= MaxAngleToWalkForward && !MoveAlongTheDirection(step.SecondsPassed) && angle <= FacingTolerance) {
            NewAlternativeTarget();
            return;
        }
        RotateTowards(vector, angle, step.SecondsPassed);
    } else {
        if (!HasLastSensedEnemy) {
            SetState(csIdle);
            return;
        }
        TSector* own = SectorOf(Middle());
        TSector* enemy = LastSensedEnemySector;
        if (own && enemy && own != enemy) {
            if (own != WaypointsSavedBegin || enemy != WaypointsSavedEnd) {
                WaypointsSavedBegin = own;
                WaypointsSavedEnd = enemy;
                WaypointsSaved.Clear();
                TSectorList::FindWay(own, enemy, WaypointsSaved);
            }
        }
        if (own && enemy && own != enemy && WaypointsSaved.Count() > 0) {
            if (TargetReached(WaypointsSaved.Items(0)->Position)) {
                if (WaypointsSaved.Count() > 1)
                    WalkToPoint(WaypointsSaved.Items(1)->Position, step);
                else
                    WalkToEnemy(step);
            } else
                WalkToPoint(WaypointsSaved.Items(0)->Position, step);
        } else
            WalkToEnemy(step);
    }
    AttackOrFire(step);
}

void TWalkAttackCreature::TimedAction(float stateTime, float actionTime, bool& done,
                                      void (TWalkAttackCreature::*action)(), T3DResourceAnimation& animation)
{
    if (!done && stateTime >= actionTime) {
        done = true;
        (this->*action)();
    }
    if (stateTime > animation.Duration())
        SetState(csIdle);
}

void TWalkAttackCreature::Idle(float secondsPassed, TRemoveRequest& removeMe)
{
    TCreature::Idle(secondsPassed, removeMe);
    TWalkAttackCreatureResource* r = WalkAttackResource();
    if (!GetExists() || FreezeCreatures || !r)
        return;

    if (UseFixedMiddleBox && AliveSeconds > m_middleForceBoxTime)
        UseFixedMiddleBox = false;

    if (Dead() && m_state != csDie && m_state != csDieBack) {
        const bool fromBehind =
            r->DieBackAnimation->Defined() && SafeAngle(LastDamageDirection, Direction()) < DeathDirectionAngle;
        SetState(fromBehind ? csDieBack : csDie);
        return;
    }

    TStep step;
    step.SecondsPassed = secondsPassed;
    if (T3DAlive* enemy = Enemy()) {
        const TVector3Single enemyMiddle = enemy->Middle();
        const TVector3Single middle = Middle();
        step.SeesEnemy = (SafeAngle(enemyMiddle - middle, Direction()) <= r->VisibilityAngle / 2
                          && QueryLineOfSight(middle, enemyMiddle))
            || PointsDistanceSqr(enemyMiddle, middle) < r->SmellDistance * r->SmellDistance;
        if (step.SeesEnemy) {
            HasLastSensedEnemy = true;
            LastSensedEnemy = enemyMiddle;
            LastSensedEnemySector = SectorOf(enemyMiddle);
        }
    }
    if (HasLastSensedEnemy)
        step.DistanceToEnemySqr = PointsDistanceSqr(Middle(), LastSensedEnemy);

    const float stateTime = AliveSeconds - m_stateChangeTime;
    switch (m_state) {
    case csIdle: IdleAction(step); break;
    case csWalk: WalkAction(step); break;
    case csAttack:
        TimedAction(stateTime, r->AttackTime, ActualAttackDone, &TWalkAttackCreature::ActualAttack,
                    *r->AttackAnimation);
        break;
    case csFireMissile:
        TimedAction(stateTime, r->FireMissileTime, ActualFireMissileDone, &TWalkAttackCreature::ActualFireMissile,
                    *r->FireMissileAnimation);
        break;
    case csDie:
        if (r->RemoveDead && stateTime > r->DieAnimation->Duration())
            removeMe = rrRemoveAndFree;
        break;
    case csDieBack:
        if (r->RemoveDead && stateTime > r->DieBackAnimation->Duration())
            removeMe = rrRemoveAndFree;
        break;
    case csHurt:
        if (stateTime > r->HurtAnimation->Duration()) {
            CancelPushback();
            SetState(csIdle);
        }
        break;
    default: break;
    }

    if (!GravityEnabled && World())
        SetUpPreferred(World()->GetGravityUp());
}
