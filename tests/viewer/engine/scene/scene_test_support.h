// Stand-ins for the 3D tree tests: a box object that logs what reaches it,
// and a world that answers its queries from its own children.
#pragma once

#include "viewer/engine/scene/objects_3d.h"

#include <string>
#include <vector>

class TBoxObject : public T3D {
public:
    TBoxObject(TComponent* owner, const TBox3D& box, std::vector<std::string>* log = nullptr, std::string name = "")
        : T3D(owner), Box(box), m_log(log), m_name(std::move(name))
    {
    }
    ~TBoxObject() override { Log("freed"); }

    TBox3D BoundingBox() override { return Box; }
    TVector3Single Middle() override { return Box.Middle(); }
    void Translate(const TVector3Single& translation) override
    {
        Box = Box.Translate(translation);
        Moves.push_back(translation);
    }
    void Idle(float compSpeed, TRemoveRequest& removeMe) override
    {
        Log("idle");
        removeMe = IdleAnswer;
    }
    bool Press(const TInputPressRelease& event) override
    {
        Log("press");
        return PressAnswer;
    }
    void VisibleChangeNotification(TVisibleChanges changes) override { Log("visible"); }
    void GLContextClose() override { Log("close"); }

    TBox3D Box;
    TRemoveRequest IdleAnswer = rrKeep;
    bool PressAnswer = false;
    std::vector<TVector3Single> Moves;

private:
    void Log(const std::string& what)
    {
        if (m_log)
            m_log->push_back(m_name + " " + what);
    }
    std::vector<std::string>* m_log;
    std::string m_name;
};

class TTestWorld : public T3DWorld {
public:
    using T3DWorld::T3DWorld;

    bool IgnoreTriangle(const void*, const TTriangle*) override { return false; }
    TVector3Single GetGravityUp() override { return {0, 1, 0}; }
    T3D* PlayerObject() override { return nullptr; }
    TLightInstancesList* BaseLightList() override { return nullptr; }
    TSectorList* SectorList() override { return nullptr; }
    TBox3D WaterBox() override { return EmptyBox3D; }
    bool MoveAllowedInWorld(const TVector3Single& oldPos, const TVector3Single& proposedNewPos, TVector3Single& newPos,
                            bool isRadius, float radius, const TBox3D& oldBox, const TBox3D& newBox, bool) override
    {
        return MoveAllowed(oldPos, proposedNewPos, newPos, isRadius, radius, oldBox, newBox, nullptr);
    }
    bool MoveAllowedInWorldExact(const TVector3Single& oldPos, const TVector3Single& newPos, bool isRadius,
                                 float radius, const TBox3D& oldBox, const TBox3D& newBox, bool) override
    {
        return MoveAllowedExact(oldPos, newPos, isRadius, radius, oldBox, newBox, nullptr);
    }
    bool HeightInWorld(const TVector3Single& position, float& aboveHeight, const TTriangle*& aboveGround) override
    {
        return HeightCollision(position, GetGravityUp(), nullptr, aboveHeight, aboveGround);
    }
    bool LineOfSightInWorld(const TVector3Single& pos1, const TVector3Single& pos2) override
    {
        return !SegmentCollision(pos1, pos2, nullptr, true);
    }
    std::unique_ptr<TRayCollision> RayCastInWorld(const TVector3Single& rayOrigin,
                                                  const TVector3Single& rayDirection) override
    {
        return RayCollision(rayOrigin, rayDirection, nullptr);
    }
};
