#include "Runtime/Camera/HaloManager.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kHaloChannels = (1u << static_cast<int>(ShaderChannel::Vertex)) |
                                   (1u << static_cast<int>(ShaderChannel::Color)) |
                                   (1u << static_cast<int>(ShaderChannel::TexCoord0));
// The centre is pulled toward the camera by a third of the size, so that the disc's middle
// clears nearby geometry its rim would cut into.
// The dynamic buffer's block of one unindexed triangle strip.
constexpr int kDynamicStripBlock = 1;
constexpr float kCentrePull = 0.333f;

HiddenMaterial g_HaloMaterial("Hidden/Internal-Halo", "Internal-Halo.shader");

// Rim offsets (in sizes) and texture coordinates of the eight rim vertices, walking around the
// centre and closing on the first.
struct RimPoint
{
    float dx, dy, u, v;
};
constexpr RimPoint kRim[9] = {
    {-1, 0, 0, 0.5f}, {-1, -1, 0, 0}, {0, -1, 0.5f, 0}, {1, -1, 1, 0},  {1, 0, 1, 0.5f},
    {1, 1, 1, 1},     {0, 1, 0.5f, 1}, {-1, 1, 0, 1},    {-1, 0, 0, 0.5f},
};
} // namespace

ColorRGBA FadeHaloColor(ColorRGBA color, float z, float size)
{
    if (z <= -2.0f * size)
        return color;
    const float t = (z * -255.0f) / size - 255.0f + 0.5f;
    // The negated test also takes a NaN (a zero size at depth 0) to the darkest step.
    const float step = std::floor(t) + 1.0f;
    const uint32_t k = !(step >= 1.0f) ? 1u : static_cast<uint32_t>(std::min(step, 256.0f));
    // Two channels per multiplication: red and blue, then green and alpha.
    const uint32_t packed = color.GetPacked();
    const uint32_t redBlue = (((packed & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu;
    const uint32_t greenAlpha = (((packed >> 8) & 0x00FF00FFu) * k) & 0xFF00FF00u;
    return ColorRGBA::FromPacked(redBlue | greenAlpha);
}

bool WriteHaloVertices(const Vector3f& p, ColorRGBA color, float size, HaloVertex* out)
{
    if (!(p.z <= -size))
        return false;
    const uint32_t faded = FadeHaloColor(color, p.z, size).GetPacked();
    const HaloVertex centre{p.x, p.y, p.z + kCentrePull * size, faded, 0.5f, 0.5f};
    int written = 0;
    out[written++] = centre;
    for (const RimPoint& rim : kRim)
    {
        out[written++] = centre;
        out[written++] = HaloVertex{p.x + rim.dx * size, p.y + rim.dy * size, p.z, faded, rim.u, rim.v};
    }
    out[written++] = centre;
    out[written++] = centre;
    return written == kHaloVertexCount;
}

HaloManager::~HaloManager()
{
    if (HasCameraRegistry())
        GetCameraRegistry().RemoveCustomRenderer(*this);
}

void HaloManager::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (HasCameraRegistry())
        GetCameraRegistry().AddCustomRenderer(*this, kRenderQueue);
}

int32_t HaloManager::AddHalo()
{
    HaloEntry entry;
    entry.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(entry);
    return entry.handle;
}

void HaloManager::UpdateHalo(int32_t handle, const ColorRGBA& color, uint32_t layerBit, const Vector3f& position,
                             float size)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [&](const HaloEntry& e) { return e.handle == handle; });
    if (found == m_Halos.end())
        return;
    found->position = position;
    found->color = color;
    found->size = size;
    found->layerBit = layerBit;
}

void HaloManager::RemoveHalo(int32_t handle)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [&](const HaloEntry& e) { return e.handle == handle; });
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

void HaloManager::Render(CullResults& cullResults)
{
    if (m_Halos.empty() || cullResults.replacementShader != nullptr)
        return;
    GfxDevice* device = GetCurrentGfxDevice();
    Camera* camera = HasCameraRegistry() ? GetCameraRegistry().GetCurrentCamera() : nullptr;
    Material* material = g_HaloMaterial.Get();
    if (device == nullptr || camera == nullptr || material == nullptr)
        return;
    Shader* shader = material->GetShader();
    if (shader == nullptr)
        return;
    const size_t count = std::min(m_Halos.size(), kMaxDrawnHalos);
    DynamicVBO& buffer = device->GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    if (!buffer.AcquireBlock(kHaloChannels, static_cast<uint32_t>(count * kHaloVertexCount), 0,
                             kDynamicStripBlock, &vertexMemory, &indexMemory) ||
        vertexMemory == nullptr)
        return;
    const uint32_t mask = camera->GetCullingMask();
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    auto* vertices = static_cast<HaloVertex*>(vertexMemory);
    uint32_t written = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const HaloEntry& halo = m_Halos[i];
        if ((halo.layerBit & mask) == 0)
            continue;
        if (WriteHaloVertices(worldToCamera.MultiplyPoint3(halo.position), halo.color, halo.size, vertices + written))
            written += kHaloVertexCount;
    }
    buffer.ReleaseBlock(written, 0);
    if (written == 0)
        return;
    DeviceMatrixScope savedMatrices(*device);
    device->SetViewMatrix(Matrix4x4f());
    if (const ShaderChannelMap* channels = material->ApplyPassWithShader(0, *shader, -1))
        buffer.DrawBlock(*channels);
}

void HaloManager::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void HaloManager::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void HaloManager::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void HaloManager::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void HaloManager::RegisterClassCallbacks()
{
    ClassRegistration<HaloManager>::RegisterClassCallbacks();
}

HaloManager* GetHaloManager()
{
    Object* manager = GetGlobalManagerIfExists(kHaloManagerSlot);
    return manager != nullptr && manager->GetClassID() == HaloManager::kClassID ? static_cast<HaloManager*>(manager)
                                                                                 : nullptr;
}
