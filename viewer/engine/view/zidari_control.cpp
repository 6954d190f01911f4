#include "viewer/engine/view/zidari_control.h"

#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/base/gl/gl_images.h"
#include "viewer/engine/cameras/camera.h"
#include "viewer/engine/x3d/x3d_load_model.h"
#include "viewer/engine/view/zidari_scene.h"

#include <algorithm>
#include <cmath>

float LimitFPS = 100.0f;

namespace {

std::vector<TZidariControlCustom*>& ControlsList()
{
    static std::vector<TZidariControlCustom*> list;
    return list;
}

std::int32_t g_contextCounter = 0;

bool IsArrowKey(std::uint32_t virtualKey)
{
    return virtualKey >= 37 && virtualKey <= 40;
}

}  // namespace

const std::vector<TZidariControlCustom*>& ZidariControls()
{
    return ControlsList();
}
std::int32_t ZidariContextCounter()
{
    return g_contextCounter;
}

void ApplicationIdle()
{
    // A control may go while another one updates.
    const std::vector<TZidariControlCustom*> controls = ControlsList();
    for (TZidariControlCustom* control : controls)
        if (std::find(ControlsList().begin(), ControlsList().end(), control) != ControlsList().end())
            control->DoUpdate();
}

std::int32_t IdleIntervalMilliseconds()
{
    return LimitFPS > 0 ? static_cast<std::int32_t>(std::lround(1000.0 / LimitFPS)) : 0;
}

// ---------------------------------------------------------------------------
// The container

TZidariControlCustom::TContainer::TContainer(TZidariControlCustom* parent) : TGLContainer(nullptr), m_parent(parent)
{
    SetName("Container");
}

void TZidariControlCustom::TContainer::SetCursor(TMouseCursor value)
{
    if (value == m_shownCursor)
        return;
    m_shownCursor = value;
    if (!m_parent->PlatformGone())
        m_parent->PlatformSetCursor(value);
}

void TZidariControlCustom::TContainer::Invalidate()
{
    m_parent->Invalidate();
}
bool TZidariControlCustom::TContainer::GLInitialized()
{
    return m_parent->GLInitialized();
}
std::uint32_t TZidariControlCustom::TContainer::Width()
{
    return m_parent->PlatformGone() ? 0 : m_parent->Width();
}
std::uint32_t TZidariControlCustom::TContainer::Height()
{
    return m_parent->PlatformGone() ? 0 : m_parent->Height();
}
TRectangle TZidariControlCustom::TContainer::Rect()
{
    return Rectangle(0, 0, Width(), Height());
}
std::int32_t TZidariControlCustom::TContainer::MouseX()
{
    return m_parent->MouseX;
}
std::int32_t TZidariControlCustom::TContainer::MouseY()
{
    return m_parent->MouseY;
}
void TZidariControlCustom::TContainer::SetMousePosition(std::int32_t x, std::int32_t y)
{
    if (!m_parent->PlatformGone())
        m_parent->PlatformSetMousePosition(x, y);
}
TMouseButtons TZidariControlCustom::TContainer::MousePressed()
{
    return m_parent->MousePressed;
}
TKeysPressed* TZidariControlCustom::TContainer::Pressed()
{
    return &m_parent->Pressed;
}
TFramesPerSecond& TZidariControlCustom::TContainer::Fps()
{
    return m_parent->Fps;
}

float TZidariControlCustom::TContainer::FpsSecondsPassed()
{
    return m_parent->FixedSecondsPassed > 0 ? m_parent->FixedSecondsPassed : TGLContainer::FpsSecondsPassed();
}

// ---------------------------------------------------------------------------
// The control

TZidariControlCustom::TZidariControlCustom(TComponent* owner)
    : TComponent(owner), m_container(std::make_unique<TContainer>(this))
{
    ControlsList().push_back(this);
}

TZidariControlCustom::~TZidariControlCustom()
{
    auto& list = ControlsList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool TZidariControlCustom::MakeCurrent()
{
    if (!PlatformMakeCurrent())
        return false;
    if (!m_glInitialized) {
        m_glInitialized = true;
        InitGLInformation();
        ++g_contextCounter;
        m_container->EventOpen(g_contextCounter);
        Resized();
        Invalidate();
    }
    return true;
}

void TZidariControlCustom::ContextDestroying()
{
    if (!m_glInitialized)
        return;
    // The engine's resources go while the context is still current.
    PlatformMakeCurrent();
    m_container->EventClose(g_contextCounter);
    --g_contextCounter;
    m_glInitialized = false;
}

void TZidariControlCustom::Resized()
{
    if (m_glInitialized && MakeCurrent())
        m_container->EventResize();
}

void TZidariControlCustom::Invalidate()
{
    m_invalidated = true;
    if (!m_platformGone)
        PlatformInvalidate();
}

void TZidariControlCustom::Paint()
{
    if (!MakeCurrent())
        return;
    // Cleared first, so that a redraw asked for while drawing is not lost.
    m_invalidated = false;
    m_container->EventBeforeDraw();
    Fps.RenderBegin();
    struct TFrameEnd {
        TFramesPerSecond& fps;
        ~TFrameEnd() { fps.RenderEnd(); }
    } frameEnd{Fps};
    m_container->EventRender();
    PlatformSwapBuffers();
}

void TZidariControlCustom::DoUpdate()
{
    Fps.UpdateBegin();
    m_container->EventIdle();
}

void TZidariControlCustom::ReleaseAllKeysAndMouse()
{
    Pressed.Clear();
    MousePressed = 0;
}

void TZidariControlCustom::UpdateModifiers(TModifierKeys shift)
{
    Pressed.Keys[K_Shift] = (shift & mksShift) != 0;
    Pressed.Keys[K_Ctrl] = (shift & mksCtrl) != 0;
    Pressed.Keys[K_Alt] = (shift & mksAlt) != 0;
}

bool TZidariControlCustom::KeyDown(std::uint32_t& key, TModifierKeys shift)
{
    TKey engineKey = K_None;
    char character = 0;
    ConvertKey(key, shift, engineKey, character);
    if (engineKey != K_None || character != 0)
        Pressed.KeyDown(engineKey, character);
    UpdateModifiers(shift);
    if (IsArrowKey(key))
        key = 0;
    if (engineKey == K_None && character == 0)
        return false;
    if (!m_container->EventPress(InputKey(engineKey, character)))
        return false;
    key = 0;
    return true;
}

bool TZidariControlCustom::KeyUp(std::uint32_t& key, TModifierKeys shift)
{
    TKey engineKey = K_None;
    char character = 0;
    ConvertKey(key, shift, engineKey, character);
    // The character released is the one the key produced when it went down.
    if (engineKey != K_None)
        character = Pressed.KeyUp(engineKey);
    UpdateModifiers(shift);
    if (IsArrowKey(key))
        key = 0;
    if (engineKey == K_None && character == 0)
        return false;
    if (!m_container->EventRelease(InputKey(engineKey, character)))
        return false;
    key = 0;
    return true;
}

bool TZidariControlCustom::MouseDown(TWindowMouseButton button, TModifierKeys shift, std::int32_t x, std::int32_t y)
{
    MouseX = x;
    MouseY = y;
    TMouseButton engineButton;
    const bool known = ConvertMouseButton(button, engineButton);
    if (known)
        MousePressed |= MouseButtonBit(engineButton);
    UpdateModifiers(shift);
    return known && m_container->EventPress(InputMouseButton(engineButton));
}

bool TZidariControlCustom::MouseUp(TWindowMouseButton button, TModifierKeys shift, std::int32_t x, std::int32_t y)
{
    MouseX = x;
    MouseY = y;
    TMouseButton engineButton;
    const bool known = ConvertMouseButton(button, engineButton);
    if (known)
        MousePressed &= static_cast<TMouseButtons>(~MouseButtonBit(engineButton));
    UpdateModifiers(shift);
    return known && m_container->EventRelease(InputMouseButton(engineButton));
}

void TZidariControlCustom::MouseMove(TModifierKeys shift, std::int32_t x, std::int32_t y)
{
    m_container->EventMouseMove(x, y);
    MouseX = x;
    MouseY = y;
    UpdateModifiers(shift);
    AggressiveUpdate();
}

void TZidariControlCustom::AggressiveUpdate()
{
    // A stream of moves can keep the window library from ever going idle.
    const double desiredRate = LimitFPS > 0 ? std::min(LimitFPS, 100.0f) : 100.0;
    if (static_cast<double>(Timer() - Fps.UpdateStartTime()) > static_cast<double>(TimerFrequency()) / desiredRate) {
        DoUpdate();
        if (m_invalidated)
            Paint();
    }
}

bool TZidariControlCustom::MouseWheel(float wheelDelta, bool vertical)
{
    return m_container->EventPress(InputMouseWheel(wheelDelta / 120.0f, vertical));
}

void TZidariControlCustom::FocusLost()
{
    ReleaseAllKeysAndMouse();
}

std::unique_ptr<TRGBImage> TZidariControlCustom::SaveScreen()
{
    if (!MakeCurrent())
        return std::make_unique<TRGBImage>(Width(), Height());
    m_container->EventBeforeDraw();
    m_container->EventRender();
    return GrabScreenRGBImage(Rect(), DrawBuffer());
}

// ---------------------------------------------------------------------------
// TZidariControl

TZidariControl::TZidariControl(TComponent* owner)
    : TZidariControl(owner, [](TComponent* o) { return new TZidariSceneManager(o); })
{
}

TZidariControl::TZidariControl(TComponent* owner, TSceneManagerFactory makeSceneManager)
    : TZidariControlCustom(owner), m_sceneManager(makeSceneManager(this))
{
    m_sceneManager->SetName("SceneManager");
    Container().Controls().Add(m_sceneManager);
}

TZidariControl::~TZidariControl()
{
    // The window library's half has gone already: the controls removed below must not reach it.
    m_platformGone = true;
    FreeScene(false);
    Container().Controls().Remove(m_sceneManager);
    delete m_sceneManager;
}

void TZidariControl::FreeScene(bool makeCurrent)
{
    // The scene's OpenGL resources go while its context is current.
    if (makeCurrent && GLInitialized())
        PlatformMakeCurrent();
    TZidariScene* scene = m_sceneManager->MainScene();
    m_sceneManager->SetMainScene(nullptr);
    m_sceneManager->Items().Clear();
    delete scene;
    TCamera* camera = m_sceneManager->Camera();
    m_sceneManager->SetCamera(nullptr);
    delete camera;
}

void TZidariControl::LoadURL(const std::string& url)
{
    std::unique_ptr<TX3DRootNode> node(LoadModelFromUrl(url, false, false));
    LoadRootNode(node.release(), true);
}

void TZidariControl::LoadRootNode(TX3DRootNode* node, bool ownsRootNode)
{
    FreeScene();
    m_sceneManager->LoadMainScene(*new TZidariScene(this), node, ownsRootNode, this);
}
