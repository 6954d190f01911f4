// Helpers shared by the OpenGL tests of this folder.
#pragma once

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/images.h"
#include "viewer/engine/base/logging.h"
#include "viewer/engine/base/streams.h"

#include <string>
#include <vector>

// A capability record of an imagined implementation.
inline TGLFeatures FakeFeatures(bool nonPowerOfTwo, bool framebuffers, bool s3tc = false)
{
    TGLFeatures f;
    f.HasGL12 = f.HasGL13 = true;
    f.ClampToEdgeMode = GL_CLAMP_TO_EDGE;
    f.MaxTextureEdge = 2048;
    f.CubeMapSupport = TGLSupportLevel::Standard;
    f.MaxCubeMapEdge = 1024;
    f.Texture3DSupport = TGLSupportLevel::Standard;
    f.Max3DTextureEdge = 256;
    f.HasNonPowerOfTwoTextures = nonPowerOfTwo;
    f.FramebufferSupport = framebuffers ? TGLSupportLevel::Standard : TGLSupportLevel::None;
    f.MaxRenderbufferEdge = framebuffers ? 4096 : 0;
    f.HasS3TC = s3tc;
    f.UseVertexBuffers = true;
    f.MultiTextureEnabled = true;
    return f;
}

// Puts another capability record in place of the detected one for a scope.
class TFeaturesOverride {
public:
    explicit TFeaturesOverride(const TGLFeatures& features) : m_features(features), m_saved(GLFeatures)
    {
        GLFeatures = &m_features;
    }
    ~TFeaturesOverride() { GLFeatures = m_saved; }
    TGLFeatures& Features() { return m_features; }

private:
    TGLFeatures m_features;
    TGLFeatures* m_saved;
};

// Collects the engine's warnings for a scope.
class TWarningCatcher {
public:
    TWarningCatcher()
    {
        m_previous = SetOnWarning(&TWarningCatcher::Catch);
        Messages().clear();
    }
    ~TWarningCatcher() { SetOnWarning(m_previous); }
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void Catch(int kind, const std::string& category, const std::string& message)
    {
        Messages().push_back(category + ": " + message);
    }
    TWarningProc m_previous;
};

// Turns the engine's log on into memory for a scope.
class TLogCatcher {
public:
    TLogCatcher() { SetLog(true, &m_stream); }
    ~TLogCatcher() { SetLog(false); }
    std::string Text()
    {
        return std::string(reinterpret_cast<const char*>(m_stream.Memory()), static_cast<std::size_t>(m_stream.Size()));
    }

private:
    TMemoryStream m_stream;
};

inline void ClearScreen(float r = 0, float g = 0, float b = 0)
{
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
