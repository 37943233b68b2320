#include "Runtime/Camera/FlareManager.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <algorithm>
#include <cmath>

namespace
{
// How far a directional source's occlusion ray reaches.
constexpr float kDirectionalRayLength = 10000.0f;

HiddenMaterial g_FlareMaterial("Hidden/Internal-Flare", "Internal-Flare.shader");

bool IsValidFlareHandle(const std::vector<FlareEntry>& entries, int32_t handle)
{
    return handle >= 0 && static_cast<size_t>(handle) < entries.size();
}

float TargetBrightness(const FlareEntry& entry, const Camera& camera, IRaycast* raycast)
{
    const Vector3f cameraPosition = camera.GetPosition();
    Vector3f viewport;
    if (entry.directional)
        viewport = camera.WorldToViewportPoint(cameraPosition + entry.position);
    else
    {
        viewport = camera.WorldToViewportPoint(entry.position);
        if (!(viewport.z < camera.GetFar()))
            return 0.0f;
    }
    // A source behind the camera projects through the centre of the view; it is not in view.
    if (!(viewport.z > 0.0f))
        return 0.0f;
    if (!(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f))
        return 0.0f;
    if (raycast == nullptr)
        return 1.0f;
    Vector3f direction;
    float length;
    if (entry.directional)
    {
        direction = -entry.position;
        length = kDirectionalRayLength;
    }
    else
    {
        direction = entry.position - cameraPosition;
        length = Magnitude(direction);
    }
    const float directionLength = Magnitude(direction);
    if (!(directionLength > 0.0f))
        return 1.0f;
    RaycastModuleHit hit;
    return raycast->Raycast(Ray(cameraPosition, direction / directionLength), length, hit, ~entry.ignoreLayers) ? 0.0f
                                                                                                          : 1.0f;
}
} // namespace

int32_t FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].used)
            continue;
        m_Entries[i].used = true;
        for (auto& [camera, brightness] : m_Cameras)
            brightness[i] = 0.0f;
        return static_cast<int32_t>(i);
    }
    m_Entries.push_back(FlareEntry());
    for (auto& [camera, brightness] : m_Cameras)
        brightness.push_back(0.0f);
    return static_cast<int32_t>(m_Entries.size()) - 1;
}

void FlareManager::UpdateFlare(int32_t handle, const Flare* flare, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, uint32_t layerBit, uint32_t ignoreLayers, float brightness,
                               float fadeSpeed)
{
    if (!IsValidFlareHandle(m_Entries, handle))
        return;
    FlareEntry& entry = m_Entries[static_cast<size_t>(handle)];
    entry.color = color;
    entry.position = position;
    entry.flareID = flare != nullptr ? flare->GetInstanceID() : 0;
    entry.layerBit = layerBit;
    entry.ignoreLayers = ignoreLayers;
    entry.brightness = brightness;
    entry.fadeSpeed = fadeSpeed;
    entry.directional = directional;
}

void FlareManager::RemoveFlare(int32_t handle)
{
    if (IsValidFlareHandle(m_Entries, handle))
        m_Entries[static_cast<size_t>(handle)].used = false;
}

void FlareManager::AddCamera(const Camera* camera)
{
    if (camera != nullptr)
        m_Cameras[camera->GetInstanceID()].assign(m_Entries.size(), 0.0f);
}

void FlareManager::RemoveCamera(const Camera* camera)
{
    if (camera != nullptr)
        m_Cameras.erase(camera->GetInstanceID());
}

const std::vector<float>* FlareManager::GetBrightness(const Camera& camera) const
{
    auto found = m_Cameras.find(camera.GetInstanceID());
    return found != m_Cameras.end() ? &found->second : nullptr;
}

void FlareManager::UpdateBrightness(const Camera& camera, float deltaTime, IRaycast* raycast)
{
    auto found = m_Cameras.find(camera.GetInstanceID());
    if (found == m_Cameras.end() || m_Entries.empty())
        return;
    std::vector<float>& values = found->second;
    for (size_t i = 0; i < m_Entries.size() && i < values.size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        if (!entry.used || (entry.layerBit & entry.ignoreLayers) != 0)
            continue;
        // Flares fade out at half the speed they fade in.
        const float step = entry.fadeSpeed * deltaTime;
        const float target = TargetBrightness(entry, camera, raycast);
        float& value = values[i];
        if (target > value)
            value = std::min(value + step, 1.0f);
        else if (target < value)
            value = std::max(value - step * 0.5f, 0.0f);
    }
}

void FlareManager::Render()
{
    Material* material = g_FlareMaterial.Get();
    GfxDevice* device = GetCurrentGfxDevice();
    Camera* camera = HasCameraRegistry() ? GetCameraRegistry().GetCurrentCamera() : nullptr;
    if (material == nullptr || device == nullptr || camera == nullptr)
        return;
    Shader* shader = material->GetShader();
    auto found = m_Cameras.find(camera->GetInstanceID());
    if (shader == nullptr || found == m_Cameras.end())
        return;
    const TimeManager* time = GetTimeManagerIfExists();
    UpdateBrightness(*camera, time != nullptr ? time->GetDeltaTime() : 1.0f, GetIRaycast());

    DeviceMatrixScope savedMatrices(*device);
    // The quads are written in the camera's space; its projection stays.
    device->SetViewMatrix(Matrix4x4f());
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const float nearPlane = camera->GetNear();
    const std::vector<float>& values = found->second;
    int32_t previousTexture = 0;
    const ShaderChannelMap* channels = nullptr;
    for (size_t i = 0; i < m_Entries.size() && i < values.size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        Flare* flare = entry.used && values[i] > 0.0f ? ResolveFlare(entry.flareID) : nullptr;
        if (flare == nullptr)
            continue;
        const Vector3f p = entry.directional ? worldToCamera.MultiplyVector3(entry.position * (-2.0f * nearPlane))
                                             : worldToCamera.MultiplyPoint3(entry.position);
        Object* texture = flare->GetTexture();
        if (texture == nullptr)
            continue;
        if (channels == nullptr || texture->GetInstanceID() != previousTexture)
        {
            if (const RenderTextureQueries& textures = GetRenderTextureQueries(); textures.setGlobalTexture != nullptr)
                textures.setGlobalTexture("_FlareTexture", texture);
            channels = material->ApplyPassWithShader(0, *shader, -1);
            previousTexture = texture->GetInstanceID();
        }
        if (channels != nullptr)
            flare->Draw(p, entry.color, *channels, values[i] * entry.brightness);
    }
}

FlareManager& GetFlareManager()
{
    static FlareManager* manager = new FlareManager();
    g_FlareMaterial.Get();
    return *manager;
}
