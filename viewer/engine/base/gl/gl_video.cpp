#include "viewer/engine/base/gl/gl_video.h"

namespace {

const TVideo& CheckedLoaded(const TVideo& video)
{
    Check(video.Loaded(), "Video must be loaded before using TGLVideo.Create");
    return video;
}

}  // namespace

TGLVideo::TGLVideo(const TVideo& video)
    : m_count(CheckedLoaded(video).Count()), m_timeLoop(video.TimeLoop), m_timeBackwards(video.TimeBackwards),
      m_framesPerSecond(video.FramesPerSecond), m_width(video.Width()), m_height(video.Height())
{
}

std::int32_t TGLVideo::IndexFromTime(double time) const
{
    return TVideo::FrameIndexFromTime(time, m_count, m_framesPerSecond, m_timeLoop, m_timeBackwards);
}

TGLVideo3D::TGLVideo3D(const TVideo& video, const TTextureFilter& filter, float anisotropy, const TTextureWrap2D& wrap)
    : TGLVideo(video)
{
    m_textures.reserve(static_cast<std::size_t>(Count()));
    try {
        for (std::int32_t i = 0; i < Count(); ++i) {
            // The name is kept before the upload, so a failing frame's name is freed too.
            GLuint texture = 0;
            glGenTextures(1, &texture);
            m_textures.push_back(texture);
            LoadGLTexture(texture, *video.Items(i), filter, wrap);
            SetTextureAnisotropy(GL_TEXTURE_2D, anisotropy);
        }
    } catch (...) {
        FreeTextures();
        throw;
    }
}

TGLVideo3D::~TGLVideo3D()
{
    FreeTextures();
}

void TGLVideo3D::FreeTextures()
{
    if (!m_textures.empty())
        glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
    m_textures.clear();
}

GLuint TGLVideo3D::GLTextureFromTime(double time) const
{
    return m_textures.at(static_cast<std::size_t>(IndexFromTime(time)));
}
