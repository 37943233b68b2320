#include "Runtime/Camera/CameraRegistry.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <algorithm>

namespace
{
CameraRegistry* g_CameraRegistry = nullptr;
CameraFrameHooks g_FrameHooks;

// The camera behind a list node; a node outlives its camera when the camera was destroyed
// without leaving, so only the instance-ID map is asked, never a file.
Camera* ResolveCamera(int32_t cameraID)
{
    if (cameraID == 0)
        return nullptr;
    Object* object = FindObjectByInstanceID(cameraID);
    if (object == nullptr || !IsDerivedFromChecked(object->GetClassID(), Camera::kClassID))
        return nullptr;
    return static_cast<Camera*>(object);
}

void Erase(std::vector<int32_t>& list, int32_t cameraID)
{
    std::erase(list, cameraID);
}

template <class Hook, class... Arguments>
void RunHook(Hook hook, Arguments&&... arguments)
{
    if (hook != nullptr)
        hook(static_cast<Arguments&&>(arguments)...);
}

// Clears the flag when a camera's pass ends, however it ends.
class RenderingScope
{
public:
    explicit RenderingScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~RenderingScope() { m_Flag = false; }
    RenderingScope(const RenderingScope&) = delete;
    RenderingScope& operator=(const RenderingScope&) = delete;

private:
    bool& m_Flag;
};
} // namespace

CameraRegistry::CameraRegistry() : m_WindowGeneration(++s_LatestWindowGeneration)
{
}

CameraRegistry::~CameraRegistry()
{
    GetRenderObjectBehaviours().UnlinkAll();
}

void CameraRegistry::RemoveEverywhere(int32_t cameraID)
{
    Erase(m_PendingAdditions, cameraID);
    Erase(m_PendingRemovals, cameraID);
    Erase(m_ScreenCameras, cameraID);
    Erase(m_TextureCameras, cameraID);
}

void CameraRegistry::AddCamera(Camera& camera)
{
    const int32_t cameraID = camera.GetInstanceID();
    if (m_Rendering)
    {
        Erase(m_PendingRemovals, cameraID);
        m_PendingAdditions.push_back(cameraID);
        return;
    }
    RemoveEverywhere(cameraID);
    std::vector<int32_t>& list = camera.HasTargetTexture() ? m_TextureCameras : m_ScreenCameras;
    const float depth = camera.GetDepth();
    auto position = list.begin();
    for (; position != list.end(); ++position)
    {
        const Camera* other = ResolveCamera(*position);
        if (other != nullptr && other->GetDepth() > depth)
            break;
    }
    list.insert(position, cameraID);
}

void CameraRegistry::RemoveCamera(Camera& camera)
{
    const int32_t cameraID = camera.GetInstanceID();
    Erase(m_PendingAdditions, cameraID);
    Erase(m_PendingRemovals, cameraID);
    if (m_Rendering)
        m_PendingRemovals.push_back(cameraID);
    else
    {
        Erase(m_ScreenCameras, cameraID);
        Erase(m_TextureCameras, cameraID);
    }
    if (m_CurrentCamera == cameraID)
        m_CurrentCamera = m_ScreenCameras.empty() ? 0 : m_ScreenCameras.front();
}

void CameraRegistry::ApplyPendingChanges()
{
    m_ApplyingRemovals.swap(m_PendingRemovals);
    for (int32_t cameraID : m_ApplyingRemovals)
    {
        if (Camera* camera = ResolveCamera(cameraID))
            RemoveCamera(*camera);
        else
        {
            Erase(m_ScreenCameras, cameraID);
            Erase(m_TextureCameras, cameraID);
        }
    }
    m_ApplyingRemovals.clear();
    m_ApplyingAdditions.swap(m_PendingAdditions);
    for (int32_t cameraID : m_ApplyingAdditions)
    {
        if (Camera* camera = ResolveCamera(cameraID))
            AddCamera(*camera);
    }
    m_ApplyingAdditions.clear();
}

void CameraRegistry::RenderCamera(int32_t cameraID)
{
    Camera* camera = ResolveCamera(cameraID);
    m_CurrentCamera = camera != nullptr ? cameraID : 0;
    // Destroyed on every way out of the camera's iteration, a missing camera's included.
    CullResults results;
    if (camera == nullptr || !camera->GetEnabled())
        return;
    camera->StandardCull(results);
    if (camera->GetEnabled())
        camera->Render(results, kRenderFlagSetRenderTarget);
}

void CameraRegistry::RenderTextureTargetCameras()
{
    {
        RenderingScope rendering(m_Rendering);
        const RectInt savedViewport = m_CurrentPixelViewport;
        // Indexing: the list does not change while the flag is up, but a camera's own
        // callbacks may still reach here through the hooks; an index stays valid.
        for (size_t i = 0; i < m_TextureCameras.size(); ++i)
            RenderCamera(m_TextureCameras[i]);
        m_CurrentPixelViewport = savedViewport;
    }
    ApplyPendingChanges();
}

void CameraRegistry::RenderScreenCameras()
{
    {
        RenderingScope rendering(m_Rendering);
        for (size_t i = 0; i < m_ScreenCameras.size(); ++i)
        {
            RunHook(g_FrameHooks.rebuildSceneRenderersIfRequested);
            RenderCamera(m_ScreenCameras[i]);
            RunHook(g_FrameHooks.applyDeferredRendererRemovals);
        }
    }
    ApplyPendingChanges();
}

void CameraRegistry::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    m_WindowGeneration = ++s_LatestWindowGeneration;
    for (int32_t cameraID : m_ScreenCameras)
    {
        if (Camera* camera = ResolveCamera(cameraID))
            camera->OnWindowRectChanged();
    }
}

Camera* CameraRegistry::GetCurrentCamera() const
{
    return ResolveCamera(m_CurrentCamera);
}

void CameraRegistry::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void CameraRegistry::AddCustomRenderer(CustomQueueRenderer& renderer, int32_t queue)
{
    m_CustomRenderers.emplace(queue, &renderer);
}

void CameraRegistry::RemoveCustomRenderer(CustomQueueRenderer& renderer)
{
    std::erase_if(m_CustomRenderers, [&](const auto& entry) { return entry.second == &renderer; });
}

void CameraRegistry::CallOnRenderObject()
{
    BehaviourList& registered = GetRenderObjectBehaviours();
    if (registered.IsEmpty())
        return;
    BehaviourList walking;
    walking.SpliceBack(registered);
    while (BehaviourListNode* node = walking.Front())
    {
        node->Unlink();
        registered.PushBack(*node);
        static_cast<MonoBehaviour*>(node->behaviour)->CallRenderObject();
    }
}

int32_t CameraRegistry::GetCameraCount() const
{
    return static_cast<int32_t>(m_ScreenCameras.size() + m_TextureCameras.size());
}

std::vector<int32_t> CameraRegistry::ListCameras() const
{
    std::vector<int32_t> cameras(m_ScreenCameras);
    cameras.insert(cameras.end(), m_TextureCameras.begin(), m_TextureCameras.end());
    return cameras;
}

void CreateCameraRegistry()
{
    if (g_CameraRegistry == nullptr)
        g_CameraRegistry = new CameraRegistry();
}

void DestroyCameraRegistry()
{
    delete g_CameraRegistry;
    g_CameraRegistry = nullptr;
}

bool HasCameraRegistry()
{
    return g_CameraRegistry != nullptr;
}

CameraRegistry& GetCameraRegistry()
{
    // Reached before the classes are initialised (a tool writing scenes with cameras), the
    // registry is made rather than dereferencing nothing.
    if (g_CameraRegistry == nullptr)
        CreateCameraRegistry();
    return *g_CameraRegistry;
}

CameraFrameHooks& GetCameraFrameHooks()
{
    return g_FrameHooks;
}

void PrepareRenderersForFrame()
{
    RunHook(g_FrameHooks.waitForParticleJobs);
    RunHook(g_FrameHooks.runQueuedRendererUpdates);
}
