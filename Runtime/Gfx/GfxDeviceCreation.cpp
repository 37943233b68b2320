#include "Runtime/Gfx/GfxDeviceCreation.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <unistd.h>

namespace
{
GfxDevice* g_CurrentDevice = nullptr;
GfxDevice* g_UnderlyingDevice = nullptr;
ThreadID g_DeviceOwnerThread{};
int g_ThreadingMode = 0;
int g_SelectedRenderingAPI = 0;
uint32_t g_LastCreationFlags = 0;
GfxDeviceFactory g_FactoryGLES20 = nullptr;
GfxDeviceFactory g_FactoryGLES30 = nullptr;
GfxDeviceFactory g_FactoryMetal = nullptr;

GfxDeviceFactory* FactorySlot(GfxDeviceRenderer type)
{
    switch (type)
    {
    case GfxDeviceRenderer::OpenGLES20: return &g_FactoryGLES20;
    case GfxDeviceRenderer::OpenGLES30: return &g_FactoryGLES30;
    case GfxDeviceRenderer::Metal: return &g_FactoryMetal;
    default: return nullptr;
    }
}
} // namespace

GfxDevice* GetCurrentGfxDevice() { return g_CurrentDevice; }

void InvalidateCurrentGfxDeviceState()
{
    if (g_CurrentDevice != nullptr)
        g_CurrentDevice->InvalidateState();
}
GfxDevice* GetUnderlyingGfxDevice() { return g_UnderlyingDevice ? g_UnderlyingDevice : g_CurrentDevice; }
bool IsGfxDevicePresent() { return g_CurrentDevice != nullptr; }
void SetCurrentGfxDevice(GfxDevice* device) { g_CurrentDevice = device; }

void SetUnderlyingGfxDevice(GfxDevice* device)
{
    g_UnderlyingDevice = device;
    RecordGfxDeviceThread();
}

void RecordGfxDeviceThread()
{
    g_DeviceOwnerThread = CurrentThreadID();
}

void DestroyUnderlyingGfxDevice()
{
    if (g_UnderlyingDevice == nullptr)
        return;
    g_UnderlyingDevice->~GfxDevice();
    MemoryFree(g_UnderlyingDevice, kMemGfxThread);
    g_UnderlyingDevice = nullptr;
}

void SetGfxThreadingMode(int mode) { g_ThreadingMode = mode; }
int GetGfxThreadingMode() { return g_ThreadingMode; }

GfxDeviceRenderer DeviceTypeForRenderingAPI(int renderingAPI)
{
    switch (renderingAPI)
    {
    case 2: return GfxDeviceRenderer::OpenGLES20;
    case 3: return GfxDeviceRenderer::OpenGLES30;
    case 4: return GfxDeviceRenderer::Metal;
    default: return GfxDeviceRenderer::Unsupported;
    }
}

uint32_t ComputeGfxCreationFlags(int processorCount, bool interactive)
{
    // The threaded bit is only a wish: with the direct bit set the device runs on this thread.
    uint32_t flags = kGfxCreateDirect;
    if (processorCount > 1 && interactive)
        flags |= kGfxCreateThreaded;
    return flags;
}

void SetGfxDeviceFactory(GfxDeviceRenderer type, GfxDeviceFactory factory)
{
    if (GfxDeviceFactory* slot = FactorySlot(type))
        *slot = factory;
}

bool IsGfxDeviceFactoryInstalled(GfxDeviceRenderer type)
{
    const GfxDeviceFactory* slot = FactorySlot(type);
    return slot != nullptr && *slot != nullptr;
}

GfxDevice* CreateDeviceOfType(GfxDeviceRenderer type)
{
    GfxDeviceFactory* slot = FactorySlot(type);
    if (slot == nullptr)
        return nullptr;
    if (*slot == nullptr)
    {
        const std::string message =
            FormatString("Graphics device of type %d is not available", static_cast<int>(type));
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
        return nullptr;
    }
    return (*slot)();
}

void CompleteCapsAfterDeviceCreation(GraphicsCaps& caps, int physicalMemoryMB)
{
    caps.hasPrePassRenderLoop = caps.shaderCaps >= 30 && caps.hasRenderToTexture &&
                                caps.supportsRenderTextureFormat[1] && caps.hasStencilInDepthCubemap &&
                                caps.hasTwoSidedStencil && (physicalMemoryMB > 449 || physicalMemoryMB == 0);
}

bool StartGraphicsDevice()
{
    SetGfxThreadingMode(0);
    g_LastCreationFlags = ComputeGfxCreationFlags(QueryProcessorCount(), IsInteractiveSession());
    GfxDevice* device = CreateDeviceOfType(DeviceTypeForRenderingAPI(GetSelectedRenderingAPI()));
    SetCurrentGfxDevice(device);
    CompleteCapsAfterDeviceCreation(GetGraphicsCaps(), QueryPhysicalMemoryMB());
    return device != nullptr;
}

uint32_t GetLastGfxCreationFlags() { return g_LastCreationFlags; }
void SetSelectedRenderingAPI(int renderingAPI) { g_SelectedRenderingAPI = renderingAPI; }
int GetSelectedRenderingAPI() { return g_SelectedRenderingAPI; }

int QueryPhysicalMemoryMB()
{
    static const int cached = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        if (pages <= 0 || pageSize <= 0)
            return 0;
        return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    }();
    return cached;
}
