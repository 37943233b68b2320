#include "Runtime/UI/CanvasManager.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

#include <algorithm>

namespace
{
// The depth test of the overlay pass: always pass.
constexpr float kGUIZTestAlways = 8.0f;

CanvasManager* s_CanvasManager = nullptr;

int32_t ModeRank(const Canvas* canvas)
{
    return static_cast<int32_t>(canvas->GetRenderMode());
}
} // namespace

CanvasManager& GetCanvasManager()
{
    if (s_CanvasManager == nullptr)
        CreateCanvasManager();
    return *s_CanvasManager;
}

bool HasCanvasManager()
{
    return s_CanvasManager != nullptr;
}

void CreateCanvasManager()
{
    if (s_CanvasManager == nullptr)
        s_CanvasManager = new CanvasManager();
}

void DestroyCanvasManager()
{
    delete s_CanvasManager;
    s_CanvasManager = nullptr;
}

void CanvasManager::AddCanvas(Canvas* canvas)
{
    if (canvas->GetRenderMode() != Canvas::kScreenSpaceOverlay)
    {
        m_Canvases.push_back(canvas);
        return;
    }
    const auto after = std::find_if(m_Canvases.begin(), m_Canvases.end(), [canvas](const Canvas* listed) {
        return listed->GetSortingOrder() > canvas->GetSortingOrder();
    });
    m_Canvases.insert(after, canvas);
}

void CanvasManager::RemoveCanvas(Canvas* canvas)
{
    const auto found = std::find(m_Canvases.begin(), m_Canvases.end(), canvas);
    if (found != m_Canvases.end())
        m_Canvases.erase(found);
    m_DirtyRenderers.erase(canvas);
}

void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer)
{
    if (canvas == nullptr)
        return;
    std::vector<CanvasRenderer*>& set = m_DirtyRenderers[canvas];
    if (std::find(set.begin(), set.end(), renderer) == set.end())
        set.push_back(renderer);
}

void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer)
{
    const auto found = m_DirtyRenderers.find(canvas);
    if (found != m_DirtyRenderers.end())
        std::erase(found->second, renderer);
    std::erase(m_Applying, renderer);
}

void CanvasManager::UpdateDirtyRenderers(Canvas* canvas)
{
    const auto found = m_DirtyRenderers.find(canvas);
    if (found == m_DirtyRenderers.end() || found->second.empty())
        return;
    m_Applying.swap(found->second);
    // Applying may destroy nothing, but a renderer removed meanwhile leaves m_Applying.
    for (size_t i = 0; i < m_Applying.size(); ++i)
        m_Applying[i]->ApplyDirtyBits();
    m_Applying.clear();
}

void CanvasManager::ForgetRenderer(CanvasRenderer* renderer)
{
    for (auto& [canvas, set] : m_DirtyRenderers)
        std::erase(set, renderer);
    std::erase(m_Applying, renderer);
}

void CanvasManager::ForgetCanvas(Canvas* canvas)
{
    m_DirtyRenderers.erase(canvas);
}

bool CanvasManager::IsDirtyRenderer(Canvas* canvas, const CanvasRenderer* renderer) const
{
    const auto found = m_DirtyRenderers.find(canvas);
    return found != m_DirtyRenderers.end() &&
           std::find(found->second.begin(), found->second.end(), renderer) != found->second.end();
}

void CanvasManager::SortCanvases()
{
    // Grouped by mode so that the order within each mode is a strict one; the passes select
    // their own mode, so the order between modes does not matter.
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(), [](const Canvas* a, const Canvas* b) {
        const int32_t modeA = ModeRank(a);
        const int32_t modeB = ModeRank(b);
        if (modeA != modeB)
            return modeA < modeB;
        if (modeA == Canvas::kScreenSpaceCamera)
            return a->GetPlaneDistance() > b->GetPlaneDistance();
        if (modeA == Canvas::kScreenSpaceOverlay)
            return a->GetSortingOrder() < b->GetSortingOrder();
        return false;
    });
}

void CanvasManager::UpdateCanvasRects()
{
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        m_Canvases[i]->UpdateRootRectTransform(false);
}

void CanvasManager::UpdateCameraSpaceCanvases()
{
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas* canvas = m_Canvases[i];
        if (canvas->GetRenderMode() != Canvas::kScreenSpaceCamera)
            continue;
        if (const int32_t bits = canvas->PlaceOnCamera(); bits != 0)
        {
            GameObject* gameObject = canvas->GetGameObject();
            if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
                transform->SendTransformChanged(bits);
        }
    }
}

void CanvasManager::InvokeSendWillRenderCanvases()
{
    if (!HasGlobalManager(kMonoManagerSlot))
        return;
    const ScriptingMethod method = GetCommonScriptingClasses().sendWillRenderCanvases;
    if (method == kNullScriptingMethod)
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.InvokeWithoutExceptionOut();
}

void CanvasManager::SubmitWorldSpaceCanvases()
{
    if (const TimeManager* time = GetTimeManagerIfExists())
        m_SubmittedFrame = time->GetFrameCount();
    uint16_t counter = 0;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        if (m_Canvases[i]->GetRenderMode() == Canvas::kWorldSpace)
            m_Canvases[i]->SubmitBatches(nullptr, counter);
}

void CanvasManager::SubmitCameraSpaceCanvases()
{
    uint16_t counter = 0;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        if (m_Canvases[i]->GetRenderMode() == Canvas::kScreenSpaceCamera)
            m_Canvases[i]->SubmitBatches(m_Canvases[i]->GetWorldCamera(), counter);
}

void CanvasManager::SubmitCanvasesForCamera(Camera& camera)
{
    const TimeManager* time = GetTimeManagerIfExists();
    if (time != nullptr && time->GetFrameCount() == m_SubmittedFrame)
        return;
    uint16_t counter = 0;
    for (Canvas* canvas : m_Canvases)
    {
        if (canvas->GetRenderMode() == Canvas::kWorldSpace)
            canvas->SubmitBatches(nullptr, counter);
        else if (canvas->GetRenderMode() == Canvas::kScreenSpaceCamera && canvas->GetWorldCamera() == &camera)
            canvas->SubmitBatches(&camera, counter);
    }
}

void CanvasManager::RenderOverlays()
{
    const bool anyOverlay = std::any_of(m_Canvases.begin(), m_Canvases.end(), [](const Canvas* canvas) {
        return canvas->GetRenderMode() == Canvas::kScreenSpaceOverlay;
    });
    GfxDevice* device = GetCurrentGfxDevice();
    if (!anyOverlay || device == nullptr || !HasCameraRegistry())
        return;
    RectInt viewport = RoundRectToPixels(GetCameraRegistry().GetWindowRect());
    FlipRectForRenderTarget(*device, viewport);
    device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    static const int32_t zTestMode = FastPropertyName::FromString("kesto_GUIZTestMode");
    GetGlobalShaderProperties().SetFloat(zTestMode, kGUIZTestAlways);
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        if (m_Canvases[i]->GetRenderMode() == Canvas::kScreenSpaceOverlay)
            m_Canvases[i]->DrawOverlay();
}

void InstallCanvasLoopHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.canvasRects = [] { GetCanvasManager().UpdateCanvasRects(); };
    hooks.canvasCameraSpace = [] { GetCanvasManager().UpdateCameraSpaceCanvases(); };
    hooks.canvasWillRender = [] { GetCanvasManager().InvokeSendWillRenderCanvases(); };
    hooks.canvasWorldSubmit = [] { GetCanvasManager().SubmitWorldSpaceCanvases(); };
    hooks.canvasCameraSubmit = [] { GetCanvasManager().SubmitCameraSpaceCanvases(); };
    hooks.canvasOverlays = [] { GetCanvasManager().RenderOverlays(); };
    GetCameraFrameHooks().submitCanvasesForCamera = [](Camera& camera) { GetCanvasManager().SubmitCanvasesForCamera(camera); };
}
