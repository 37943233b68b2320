#include "Runtime/Gfx/GraphicsHelper.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GfxThreadableDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <cstring>

namespace
{
ClearShaderHooks g_ClearShader;

// Keeps the device's matrices across a block that loads its own.
class DeviceMatrixScope
{
public:
    explicit DeviceMatrixScope(GfxDevice& device)
        : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
          m_Projection(device.GetProjectionMatrix())
    {
    }
    ~DeviceMatrixScope()
    {
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetWorldMatrix(m_World);
    }

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

void LoadFullScreenOrthoMatrix(GfxDevice& device)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
    device.SetWorldMatrix(Matrix4x4f());
}

float LookupFloat(const GfxDevice& device, int32_t nameID, const ShaderPropertySheet* properties)
{
    if (FastPropertyName::IsBuiltinVector(nameID) &&
        FastPropertyName::BuiltinIndex(nameID) < kBuiltinVectorParamCount)
        return device.GetBuiltinParamValues().vectors[FastPropertyName::BuiltinIndex(nameID)][0];
    return FindFloatPropertyValue(properties, nameID, nullptr);
}
} // namespace

void SetClearShaderHooks(const ClearShaderHooks& hooks)
{
    g_ClearShader = hooks;
}

bool AreClearShaderHooksInstalled()
{
    return g_ClearShader.activePassCount != nullptr && g_ClearShader.applyPass != nullptr;
}

float ResolveFloatReference(const GfxDevice& device, const FloatPropertyReference& reference,
                            const ShaderPropertySheet* properties)
{
    return reference.nameID == -1 ? reference.value : LookupFloat(device, reference.nameID, properties);
}

void ResolveColorReference(const GfxDevice& device, const ColorPropertyReference& reference,
                           const ShaderPropertySheet* properties, float out[4])
{
    const int32_t id = reference.wholeNameID;
    if (id != -1)
    {
        if (FastPropertyName::IsBuiltinVector(id) && FastPropertyName::BuiltinIndex(id) < kBuiltinVectorParamCount)
            std::memcpy(out, device.GetBuiltinParamValues().vectors[FastPropertyName::BuiltinIndex(id)],
                        4 * sizeof(float));
        else
            FindVectorPropertyValue(properties, id, out, nullptr);
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = ResolveFloatReference(device, reference.channels[i], properties);
}

void GraphicsHelper::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    int viewport[4];
    device->GetViewport(viewport);
    const bool wholeTarget = viewport[0] == 0 && viewport[1] == 0 &&
                             viewport[2] == device->GetCurrentTargetWidth() &&
                             viewport[3] == device->GetCurrentTargetHeight();
    if (GetGraphicsCaps().hasDeviceClearForPartialViewport || wholeTarget)
        device->Clear(clearFlags, color, depth, stencil);
    else
        ClearByDrawing(clearFlags, color);
}

void GraphicsHelper::ClearByDrawing(uint32_t clearFlags, const float color[4])
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || g_ClearShader.activePassCount == nullptr || g_ClearShader.applyPass == nullptr ||
        g_ClearShader.activePassCount() != 8)
        return;
    g_ClearShader.applyPass(static_cast<int>(clearFlags & 7));
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);
    {
        DeviceMatrixScope matrices(*device);
        LoadFullScreenOrthoMatrix(*device);
        device->ImmediateBegin(GfxPrimitiveType::Quads);
        device->ImmediateColor(color[0], color[1], color[2], color[3]);
        device->ImmediateVertex(0.0f, 0.0f, -100.0f);
        device->ImmediateVertex(0.0f, 1.0f, -100.0f);
        device->ImmediateVertex(1.0f, 1.0f, -100.0f);
        device->ImmediateVertex(1.0f, 0.0f, -100.0f);
        device->ImmediateEnd();
        device->SetWireframe(wireframe);
    }
}

void GraphicsHelper::SetBlendState(const DeviceBlendState* state, const FloatPropertyReference& alphaRef,
                                   const ShaderPropertySheet* properties)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    if (device.IsRecording())
        device.RecordSetBlendState(state, alphaRef, properties);
    else
        device.SetBlendState(state, ResolveFloatReference(device, alphaRef, properties));
}

void GraphicsHelper::SetMaterial(const ColorPropertyReference& ambient, const ColorPropertyReference& diffuse,
                                 const ColorPropertyReference& specular, const ColorPropertyReference& emission,
                                 const FloatPropertyReference& shininess, const ShaderPropertySheet* properties)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    if (device.IsRecording())
    {
        device.RecordSetMaterial(ambient, diffuse, specular, emission, shininess, properties);
        return;
    }
    float a[4], d[4], s[4], e[4];
    ResolveColorReference(device, ambient, properties, a);
    ResolveColorReference(device, diffuse, properties, d);
    ResolveColorReference(device, specular, properties, s);
    ResolveColorReference(device, emission, properties, e);
    device.SetMaterial(a, d, s, e, ResolveFloatReference(device, shininess, properties));
}

void GraphicsHelper::SetColor(const ColorPropertyReference& color, const ShaderPropertySheet* properties)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    if (device.IsRecording())
    {
        device.RecordSetColor(color, properties);
        return;
    }
    float c[4];
    ResolveColorReference(device, color, properties, c);
    device.SetColor(c);
}

void GraphicsHelper::EnableFog(FogMode mode, const FloatPropertyReference& start, const FloatPropertyReference& end,
                               const FloatPropertyReference& density, const ColorPropertyReference& color,
                               const ShaderPropertySheet* properties)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    if (device.IsRecording())
    {
        device.RecordEnableFog(mode, start, end, density, color, properties);
        return;
    }
    GfxFogParams fog;
    fog.mode = mode;
    ResolveColorReference(device, color, properties, fog.color);
    fog.start = ResolveFloatReference(device, start, properties);
    fog.end = ResolveFloatReference(device, end, properties);
    fog.density = ResolveFloatReference(device, density, properties);
    device.EnableFog(fog);
}

void GraphicsHelper::SetShaders(GpuProgram* const programs[kShaderTypeCount],
                                GpuProgramParamTable* const params[kShaderTypeCount],
                                const ShaderPropertySheet* properties)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    if (!device.IsThreadable())
    {
        device.SetShadersMainThread(programs, properties);
        return;
    }
    const GpuProgramParamTable* tables[kShaderTypeCount] = {};
    const uint8_t* values[kShaderTypeCount] = {};
    uint8_t* blocks[kShaderTypeCount] = {};
    // Most passes' values fit on the stack, so an unchanged pass set-up asks for no memory.
    constexpr size_t kLocalValueBytes = 2048;
    alignas(16) uint8_t local[kLocalValueBytes];
    size_t localUsed = 0;
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        if (programs[stage] == nullptr || params[stage] == nullptr)
            continue;
        GpuProgramParamTable& table = *params[stage];
        table.FinalizeIfChanged();
        tables[stage] = &table;
        const size_t size = (static_cast<size_t>(table.GetValueSize()) + 16 + 15) & ~size_t(15);
        uint8_t* block = nullptr;
        if (localUsed + size <= kLocalValueBytes)
        {
            block = local + localUsed;
            localUsed += size;
        }
        else
        {
            blocks[stage] = static_cast<uint8_t*>(MemoryAllocate(size, 16, kMemTempAlloc, 0, "", __LINE__));
            block = blocks[stage];
        }
        table.WriteValues(properties, block, &device.GetBuiltinParamValues());
        values[stage] = block;
    }
    static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(programs, tables, values);
    for (uint8_t* block : blocks)
    {
        if (block != nullptr)
            MemoryFree(block, kMemTempAlloc);
    }
}
