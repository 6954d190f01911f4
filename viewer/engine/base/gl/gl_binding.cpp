#include "viewer/engine/base/gl/gl_binding.h"

#include <EGL/egl.h>

TGLEntryPoints GLExt;

namespace {

void* EglLoader(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

TGLProcAddressLoader g_loader = EglLoader;

}  // namespace

void SetGLProcAddressLoader(TGLProcAddressLoader loader)
{
    g_loader = loader ? loader : EglLoader;
}

void LoadGLEntryPoints()
{
    GLExt = TGLEntryPoints();
    for (bool& loaded : GLExt.Loaded)
        loaded = true;
#define ZIDARI_GL_LOAD(group, ret, name, params)                                                                       \
    {                                                                                                                  \
        auto p = reinterpret_cast<ret(*) params>(g_loader(#name));                                                     \
        if (p)                                                                                                         \
            GLExt.name = p;                                                                                            \
        else                                                                                                           \
            GLExt.Loaded[static_cast<int>(TGLEntryGroup::group)] = false;                                              \
    }
    ZIDARI_GL_ENTRY_POINTS(ZIDARI_GL_LOAD)
#undef ZIDARI_GL_LOAD
}

void ClearGLEntryPoints()
{
    GLExt = TGLEntryPoints();
}
