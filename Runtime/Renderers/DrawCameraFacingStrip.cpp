#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Renderers/CameraFacingStrip.h"
#include "Runtime/Renderers/Renderer.h"

namespace
{
// The dynamic buffer's block type of a triangle strip drawn without indices.
constexpr int kStripWithoutIndicesBlock = 1;
} // namespace

void* AllocateStripPoints(size_t count)
{
    return MemoryAllocate(count * sizeof(Vector3f), 16, kMemTempAlloc, 0, "", __LINE__);
}

void FreeStripPoints(void* points)
{
    MemoryFree(points, kMemTempAlloc);
}

bool DrawCameraFacingStrip(LineParameters& parameters, const Vector3f* points, int count, const Camera& camera,
                           const CustomPropertyBlock* properties, const ShaderChannelMap& channels)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || count < 2)
        return false;
    DynamicVBO& vbo = device->GetDynamicVBO();
    const uint32_t vertexCount = 2 * static_cast<uint32_t>(count);
    void* vertices = nullptr;
    void* noIndices = nullptr;
    if (!vbo.AcquireBlock(kStripChannelMask, vertexCount, 0, kStripWithoutIndicesBlock, &vertices, &noIndices) ||
        vertices == nullptr)
        return false;
    parameters.outVertices = static_cast<StripVertex*>(vertices);
    parameters.cameraMatrix = camera.GetWorldToCameraMatrix();
    BuildCameraFacingStrip(parameters, points, count);
    parameters.outVertices = nullptr;
    vbo.ReleaseBlock(vertexCount, 0);
    device->SetWorldMatrix(camera.GetCameraToWorldMatrix());
    if (properties != nullptr)
        ApplyCustomPropertiesToDevice(*properties);
    vbo.DrawBlock(channels);
    return true;
}
