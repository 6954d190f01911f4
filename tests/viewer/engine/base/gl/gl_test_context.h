// The process-wide OpenGL context of the tests: the engine's surfaceless
// context with a 256 × 256 "window". Other test folders link
// mirvale_gl_test_context and include this header by its path.
#pragma once

#include "viewer/engine/base/gl/gl_surfaceless_context.h"

#include <gtest/gtest.h>

#include <string>

class TGLTestContext : public TGLSurfacelessContext {
public:
    // Made current on first use; null when no context can be had (the
    // reason is in Error()).
    static TGLTestContext* Get();
    static const std::string& Error();

private:
    TGLTestContext() = default;
};

// Base of tests that need OpenGL. A context that cannot be made fails the
// test: a machine meant to run these tests has Mesa installed.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    TGLTestContext* Context = nullptr;
};
