// Helpers of the tests of geometry proxies: a proxy owned by the test and
// freed as the scene core frees it.
#pragma once

#include "viewer/engine/x3d/nodes/x3d_geometry_nodes.h"
#include "viewer/engine/x3d/x3d_traversal_state.h"

#include <gtest/gtest.h>

#include <memory>

namespace x3d_test {

struct TProxyDeleter {
    void operator()(TAbstractGeometryNode* node) const { TX3DNode::FreeWhenUnreferenced(node); }
};

// The node's proxy, expected of the class and without a state of its own.
template <class TResult>
std::unique_ptr<TResult, TProxyDeleter> ProxyOf(TAbstractGeometryNode& node, TX3DGraphTraverseState& state)
{
    TX3DGraphTraverseState* used = &state;
    std::unique_ptr<TResult, TProxyDeleter> proxy(dynamic_cast<TResult*>(node.Proxy(used, false)));
    EXPECT_NE(proxy, nullptr);
    EXPECT_EQ(used, &state);
    return proxy;
}

}  // namespace x3d_test
