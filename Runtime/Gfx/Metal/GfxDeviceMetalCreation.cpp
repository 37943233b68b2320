// Creation of the Metal device, its capabilities, and the frame entry points of the shell.
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"

#include "Kits/Metal/MetalDevice.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <new>

void InitMetalCaps(GraphicsCaps& caps, const MTLDevice& device)
{
    ConsolePrintf("Initializing Metal device caps\n");
    caps.rendererString = device.name();
    caps.vendorString = "Apple";
    caps.versionString = "Metal";
    caps.fixedVersionString = "Metal";
    caps.driverVersionString = "Metal";
    caps.shaderCaps = 30;
    caps.videoMemoryMB = 128.0f;
    caps.maxLights = 8;
    caps.maxAnisoLevel = 16;
    caps.maxTexImageUnits = 16;
    caps.maxTexCoords = 16;
    caps.maxTexUnits = 16;
    caps.maxTextureSize = 4096;
    caps.maxCubeMapSize = 4096;
    caps.maxRenderTextureSize = 4096;
    caps.maxMRTs = 4;
    caps.npot = 2;
    caps.npotRT = 2;
    caps.hasAnisoFilter = true;
    caps.hasMipLevelBias = true;
    caps.hasMipMaxLevel = true;
    caps.hasBlendMinMax = true;
    caps.hasMultiSampleRT = true;
    caps.hasRenderToCubemap = true;
    caps.hasSRGBReadWrite = true;
    caps.hasHighPrecisionVertexHalf = true;
    caps.hasNativeDepthTexture = true;
    caps.hasNativeDepthCubemap = true;
    caps.hasNativeShadowMap = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasRenderToTexture = true;
    // Its render targets carry their mip chains (GfxDeviceMetalTargets.cpp).
    caps.hasRenderTextureMips = true;
    for (int format : {kTexFormatBGRA32, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4,
                       kTexFormatPVRTC_RGBA4, kTexFormatEAC_R, kTexFormatEAC_R_SIGNED, kTexFormatEAC_RG,
                       kTexFormatEAC_RG_SIGNED, kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8})
        caps.supportsTextureFormat[format] = true;
    caps.supportsTextureFormat[kTexFormatAlphaLum16] = false;
    for (int format : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        caps.supportsRenderTextureFormat[format] = true;
}

GfxDevice* CreateGfxDeviceMetal()
{
    int width = 0;
    int height = 0;
    ShellGetRenderingSize(width, height);
    MTLDevice* device = ShellGetMetalDevice();
    ConsolePrintf("Init: screen size %ix%i\n", width, height);
    ShellSetWindowRect(0, 0, width, height);
    if (device == nullptr)
        return nullptr;
    InitMetalCaps(GetGraphicsCaps(), *device);
    // The device is destroyed through the engine's allocator (DestroyUnderlyingGfxDevice).
    void* memory = MemoryAllocate(sizeof(GfxDeviceMetal), 16, kMemGfxDevice, 0, __FILE__, __LINE__);
    return new (memory) GfxDeviceMetal(device);
}

void RegisterGfxDeviceMetal()
{
    SetGfxDeviceFactory(GfxDeviceRenderer::Metal, CreateGfxDeviceMetal);
    SetMetalGpuProgramFactory(CreateGpuProgramMetalFromText);
}

void MetalBeginFrameRendering(RenderSurfaceMetal* color, RenderSurfaceMetal* depth, uint64_t frameNumber)
{
    MetalEnsureCommandBuffer();
    MetalSetBackBufferSurfaces(color, depth);
    RenderSurfaceMetal* backColor = MetalBackBufferColor();
    RenderSurfaceMetal* backDepth = MetalBackBufferDepth();
    // The previous frame's image is never needed.
    backColor->loadAction = kMetalLoadDontCare;
    backDepth->loadAction = kMetalLoadDontCare;
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    RenderSurfaceHandle colors[1] = {backColor};
    device->SetRenderTargets(1, colors, backDepth, 0, 0);
    if (device->GetRenderer() == GfxDeviceRenderer::Metal)
    {
        GfxDeviceMetal* metal = static_cast<GfxDeviceMetal*>(device);
        metal->SetFrameNumber(frameNumber);
        metal->GetConstantBuffer().Init(static_cast<uint32_t>(frameNumber));
    }
}

void MetalFrameCompleted(uint64_t frameNumber)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal)
    {
        GfxDeviceMetal* metal = static_cast<GfxDeviceMetal*>(device);
        metal->SetCompletedFrame(frameNumber);
        metal->GetConstantBuffer().SetCompletedFrame(static_cast<uint32_t>(frameNumber));
    }
}

void MetalPrepareExternalTexture(TextureID texture)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal)
        static_cast<GfxDeviceMetal*>(device)->GetTextureManager().SetPlaceholderTexture(texture);
}

void DestroyGfxDeviceMetal(GfxDevice* device)
{
    if (device == nullptr)
        return;
    if (GetCurrentGfxDevice() == device)
        SetCurrentGfxDevice(nullptr);
    device->~GfxDevice();
    MemoryFree(device, kMemGfxDevice);
}
