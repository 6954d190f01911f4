// Helpers of the game layer tests: key models read from classic text, the
// log of a block of code, the test data folder and the nodes freed meanwhile.
#pragma once

#include "tests/viewer/engine/scene/scene_core_test_support.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"
#include "viewer/engine/extras/game/resources_3d.h"
#include "viewer/engine/x3d/x3d_node.h"
#include "viewer/engine/x3d/x3d_node_registry.h"

#include <string>

namespace game_test {

using scene_test::ReadVrml97;

inline std::string DataFile(const std::string& name)
{
    return std::string(MIRVALE_TEST_DATA_DIR).append("/game/").append(name);
}

using scene_test::TLogCapture;

// Counts the nodes of one name freed while it lives.
class TFreedNodes {
public:
    explicit TFreedNodes(std::string name) : m_name(std::move(name))
    {
        InitializeX3DNodesUnit();
        AnyNodeDestructionNotifications()->Add(Handler());
    }
    ~TFreedNodes() { AnyNodeDestructionNotifications()->Remove(Handler()); }
    int Count() const { return m_count; }

private:
    void Freed(TX3DNode* node)
    {
        if (node->NodeName == m_name)
            ++m_count;
    }
    TNodeDestructionNotification Handler()
    {
        return MakeNodeDestructionNotification<TFreedNodes, &TFreedNodes::Freed>(this);
    }

    std::string m_name;
    int m_count = 0;
};

// A kind with the animations of the test files.
class TTestResource : public T3DResource {
public:
    explicit TTestResource(const std::string& name) : T3DResource(name)
    {
        Idle = new T3DResourceAnimation(*this, "idle", true);
        Walk = new T3DResourceAnimation(*this, "walk", false);
        Wave = new T3DResourceAnimation(*this, "wave", false);
    }
    void InstantiateInWorld(T3DWorld&, const TVector3Single&, const TVector3Single&, bool, std::int64_t) override { }

    T3DResourceAnimation* Idle;
    T3DResourceAnimation* Walk;
    T3DResourceAnimation* Wave;
};

}  // namespace game_test
