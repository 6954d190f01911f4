// A loaded video's frames as OpenGL textures, and the texture to show at a time.
#pragma once

#include "viewer/engine/base/gl/gl_textures.h"
#include "viewer/engine/base/videos.h"

#include <cstdint>
#include <vector>

// The timing of a loaded video, copied from it.
class TGLVideo {
public:
    // Check fails when the video is not loaded.
    explicit TGLVideo(const TVideo& video);
    virtual ~TGLVideo() = default;

    std::int32_t IndexFromTime(double time) const;

    std::int32_t Count() const { return m_count; }
    bool TimeLoop() const { return m_timeLoop; }
    bool TimeBackwards() const { return m_timeBackwards; }
    float FramesPerSecond() const { return m_framesPerSecond; }
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }

private:
    std::int32_t m_count;
    bool m_timeLoop;
    bool m_timeBackwards;
    float m_framesPerSecond;
    std::uint32_t m_width;
    std::uint32_t m_height;
};

// Every frame uploaded as a 2D texture.
class TGLVideo3D : public TGLVideo {
public:
    TGLVideo3D(const TVideo& video, const TTextureFilter& filter, float anisotropy, const TTextureWrap2D& wrap);
    ~TGLVideo3D() override;
    TGLVideo3D(const TGLVideo3D&) = delete;
    TGLVideo3D& operator=(const TGLVideo3D&) = delete;

    GLuint GLTextureFromTime(double time) const;

private:
    void FreeTextures();
    std::vector<GLuint> m_textures;
};
