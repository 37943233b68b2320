#include "Classes/KestoDisplaySurfaceMTL.h"

#include "Classes/CVTextureCache.h"
#include "Classes/DisplayManager.h"
#include "Classes/KestoDisplaySurfaceGLES.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoEngineInterfaceMetal.h"
#include "Classes/KestoMetalSurface.h"
#include "Classes/KestoShell.h"
#include "Classes/RenderPluginDelegate.h"
#include "Kits/Host/HostMetalLayer.h"
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalLayer.h"
#include "Kits/Metal/MetalTexture.h"

#include <atomic>

namespace
{
// Numbers the frames handed to the engine; changed on the main thread only.
std::atomic<uint32_t> g_FrameCounter{0};

KestoDisplaySurfaceMTL* MainSurfaceMTL()
{
    DisplayManager* displays = DisplayManager::InstanceIfExists();
    return displays != nullptr && displays->MainDisplay() != nullptr ? displays->MainDisplay()->GetSurfaceMTL()
                                                                     : nullptr;
}

// The descriptor class, found once in the framework loaded with the API.
MTLTextureDescriptor* NewTextureDescriptor()
{
    static const MTLClass* s_Class = nullptr;
    if (s_Class == nullptr)
        if (MTLFrameworkBundle* bundle = KestoMetalFrameworkBundle())
            s_Class = bundle->classNamed("MTLTextureDescriptor");
    return MTLFrameworkBundle::Alloc<MTLTextureDescriptor>(s_Class);
}

// A texture of one level and slice; null when it cannot be made.
MTLTexture* NewTexture(MTLDevice* device, MTLTextureType type, MTLPixelFormat format, uint32_t width, uint32_t height,
                       int samples)
{
    MTLTextureDescriptor* descriptor = NewTextureDescriptor();
    if (device == nullptr || descriptor == nullptr)
    {
        MetalRelease(descriptor);
        return nullptr;
    }
    descriptor->setTextureType(type);
    descriptor->setWidth(width);
    descriptor->setHeight(height);
    descriptor->setDepth(1);
    descriptor->setPixelFormat(format);
    descriptor->setArrayLength(1);
    descriptor->setMipmapLevelCount(1);
    if (type == MTLTextureType::Type2DMultisample)
        descriptor->setSampleCount(static_cast<uint32_t>(samples));
    MTLTexture* texture = device->newTextureWithDescriptor(descriptor);
    MetalRelease(descriptor);
    return texture;
}

template <typename T>
void ReleaseObject(T*& object)
{
    MetalRelease(object);
    object = nullptr;
}

RenderSurfaceDescriptionMetal TargetDescription(const KestoDisplaySurfaceMTL& surface)
{
    return RenderSurfaceDescriptionMetal{static_cast<int>(surface.targetWidth), static_cast<int>(surface.targetHeight),
                                         surface.sampleCount, 1};
}

RenderSurfaceDescriptionMetal SystemDescription(const KestoDisplaySurfaceMTL& surface)
{
    return RenderSurfaceDescriptionMetal{static_cast<int>(surface.systemWidth), static_cast<int>(surface.systemHeight),
                                         1, 1};
}

RenderSurfaceMetal* AsMetal(RenderSurfaceHandle surface)
{
    return static_cast<RenderSurfaceMetal*>(surface);
}

void DestroySurface(RenderSurfaceHandle& surface)
{
    KestoDestroySurfaceMTL(AsMetal(surface));
    surface = nullptr;
}
} // namespace

void SetUpRenderingMTL()
{
    GetKestoRenderingCapsGLES().multisamplingSupported = true;
}

void BuildSystemSurfaceMTL(KestoDisplaySurfaceMTL& surface)
{
    ReleaseObject(surface.systemColorTexture);
    if (HostMetalLayer* layer = surface.layer)
    {
        layer->SetPresentsWithTransaction(false);
        layer->SetDrawsAsynchronously(true);
        layer->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        layer->SetDevice(surface.device);
        layer->SetPixelFormat(MTLPixelFormatBGRA8Unorm);
        layer->SetFramebufferOnly(false);
    }
    surface.colorFormat = MTLPixelFormatBGRA8Unorm;
}

void ReleaseSystemSurfaceMTL(KestoDisplaySurfaceMTL& surface)
{
    ReleaseObject(surface.systemColorTexture);
}

void BuildTargetSurfaceMTL(KestoDisplaySurfaceMTL& surface)
{
    ReleaseTargetSurfaceMTL(surface);
    if (surface.targetWidth != surface.systemWidth || surface.targetHeight != surface.systemHeight ||
        surface.useVideoTextureCache)
    {
        if (surface.useVideoTextureCache)
        {
            CVTextureCacheRef cache = NewVideoTextureCache();
            CVPixelBufferRef pixelBuffer = nullptr;
            CVTextureRef texture = NewCacheBackedTarget(cache, static_cast<int>(surface.targetWidth),
                                                        static_cast<int>(surface.targetHeight), &pixelBuffer);
            surface.videoTextureCache = cache;
            surface.videoCacheTexture = texture;
            surface.videoPixelBuffer = pixelBuffer;
            if (texture != nullptr)
                MetalAssign(surface.targetColorRT, GetMetalTextureFromCVTextureCache(texture));
        }
        // Without a cache texture (no cache, or it failed) the target is a plain texture.
        if (surface.targetColorRT == nullptr)
            surface.targetColorRT = NewTexture(surface.device, MTLTextureType::Type2D, MTLPixelFormatBGRA8Unorm,
                                               surface.targetWidth, surface.targetHeight, 1);
        if (surface.targetColorRT != nullptr)
            surface.targetColorRT->setLabel("targetColorRT");
    }
    if (surface.sampleCount >= 2)
    {
        surface.targetAAColorRT = NewTexture(surface.device, MTLTextureType::Type2DMultisample, MTLPixelFormatBGRA8Unorm,
                                             surface.targetWidth, surface.targetHeight, surface.sampleCount);
        if (surface.targetAAColorRT != nullptr)
            surface.targetAAColorRT->setLabel("targetAAColorRT");
    }
}

void ReleaseTargetSurfaceMTL(KestoDisplaySurfaceMTL& surface)
{
    ReleaseObject(surface.targetColorRT);
    ReleaseObject(surface.targetAAColorRT);
    CVBufferRelease(static_cast<CVObject*>(surface.videoCacheTexture));
    CVBufferRelease(static_cast<CVObject*>(surface.videoPixelBuffer));
    CVBufferRelease(static_cast<CVObject*>(surface.videoTextureCache));
    surface.videoCacheTexture = surface.videoPixelBuffer = surface.videoTextureCache = nullptr;
}

void BuildDepthBufferMTL(KestoDisplaySurfaceMTL& surface)
{
    ReleaseDepthBufferMTL(surface);
    const MTLTextureType type = surface.sampleCount > 1 ? MTLTextureType::Type2DMultisample : MTLTextureType::Type2D;
    surface.depthTexture = NewTexture(surface.device, type, MTLPixelFormatDepth32Float, surface.targetWidth,
                                      surface.targetHeight, surface.sampleCount);
    surface.stencilTexture = NewTexture(surface.device, type, MTLPixelFormatStencil8, surface.targetWidth,
                                        surface.targetHeight, surface.sampleCount);
}

void ReleaseDepthBufferMTL(KestoDisplaySurfaceMTL& surface)
{
    ReleaseObject(surface.depthTexture);
    ReleaseObject(surface.stencilTexture);
}

void BuildEngineBuffersMTL(KestoDisplaySurfaceMTL& surface)
{
    const RenderSurfaceDescriptionMetal target = TargetDescription(surface);
    const RenderSurfaceDescriptionMetal system = SystemDescription(surface);
    RenderSurfaceMetal* color = AsMetal(surface.engineColorBuffer);
    if (surface.targetAAColorRT != nullptr)
        color = KestoCreateColorSurfaceMTL(color, surface.targetAAColorRT, surface.targetColorRT, target);
    else if (surface.targetColorRT != nullptr)
        color = KestoCreateColorSurfaceMTL(color, surface.targetColorRT, nullptr, target);
    else
        // The frame's drawable supplies the texture.
        color = KestoCreateSurfaceWithoutTextureMTL(color, true, system);
    surface.engineColorBuffer = color;
    surface.engineDepthBuffer =
        KestoCreateDepthSurfaceMTL(AsMetal(surface.engineDepthBuffer), surface.depthTexture, surface.stencilTexture, target);
    if (surface.targetColorRT != nullptr)
    {
        surface.systemColorBuffer = KestoCreateSurfaceWithoutTextureMTL(AsMetal(surface.systemColorBuffer), true, system);
        surface.systemDepthBuffer = KestoCreateSurfaceWithoutTextureMTL(AsMetal(surface.systemDepthBuffer), false, system);
    }
    else
    {
        // Records over buffers that are gone must not stay behind.
        DestroySurface(surface.systemColorBuffer);
        DestroySurface(surface.systemDepthBuffer);
    }
}

void ReleaseEngineBuffersMTL(KestoDisplaySurfaceMTL& surface)
{
    DestroySurface(surface.engineColorBuffer);
    DestroySurface(surface.systemColorBuffer);
    DestroySurface(surface.engineDepthBuffer);
    DestroySurface(surface.systemDepthBuffer);
}

void StartSurfaceFrameMTL(KestoDisplaySurfaceMTL& surface)
{
    ReleaseObject(surface.drawable);
    surface.drawable = surface.layer != nullptr ? surface.layer->NextDrawable() : nullptr;
    MetalAssign(surface.systemColorTexture, surface.drawable != nullptr ? surface.drawable->texture() : nullptr);
    if (surface.targetColorRT != nullptr)
        surface.systemColorBuffer = KestoCreateColorSurfaceMTL(AsMetal(surface.systemColorBuffer),
                                                               surface.systemColorTexture, nullptr,
                                                               SystemDescription(surface));
    else if (surface.targetAAColorRT != nullptr)
        surface.engineColorBuffer = KestoCreateColorSurfaceMTL(AsMetal(surface.engineColorBuffer), surface.targetAAColorRT,
                                                               surface.systemColorTexture, TargetDescription(surface));
    else
        surface.engineColorBuffer = KestoCreateColorSurfaceMTL(AsMetal(surface.engineColorBuffer),
                                                               surface.systemColorTexture, nullptr,
                                                               TargetDescription(surface));
}

void EndSurfaceFrameMTL(KestoDisplaySurfaceMTL& surface)
{
    ReleaseObject(surface.systemColorTexture);
    ReleaseObject(surface.drawable);
}

void StartEngineFrameMTL()
{
    const uint32_t frame = g_FrameCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
    KestoDisplaySurfaceMTL* main = MainSurfaceMTL();
    if (main == nullptr)
        return;
    const bool engine = main->engineColorBuffer != nullptr && main->engineDepthBuffer != nullptr;
    KestoBeginFrameMTL(AsMetal(engine ? main->engineColorBuffer : main->systemColorBuffer),
                       AsMetal(engine ? main->engineDepthBuffer : main->systemDepthBuffer), frame);
    KestoMetalFrameBegun();
}

void CommitFrameMTL()
{
    MTLCommandBuffer* commandBuffer = KestoTakeCommandBufferMTL();
    if (commandBuffer == nullptr)
        return;
    const uint32_t frame = g_FrameCounter.load(std::memory_order_seq_cst);
    commandBuffer->addCompletedHandler([frame](MTLCommandBuffer*) {
        KestoFrameCompletedMTL(frame);
        KestoMetalFrameCompleted(frame);
    });
    KestoCountCommittedMetalDraws(*commandBuffer);
    commandBuffer->commit();
    MetalRelease(commandBuffer);
}

void PreparePresentMTL(KestoDisplaySurfaceMTL& surface)
{
    if (surface.screenshotAllowed != 0 && KestoIsScreenshotRequested())
    {
        const bool engine = surface.engineColorBuffer != nullptr && surface.engineDepthBuffer != nullptr;
        KestoSetRenderTargetMTL(AsMetal(engine ? surface.engineColorBuffer : surface.systemColorBuffer),
                                AsMetal(engine ? surface.engineDepthBuffer : surface.systemDepthBuffer));
        KestoCaptureScreenshot();
    }
    if (surface.targetColorRT == nullptr)
    {
        KestoRenderDelegatePerform(KestoSelector::OnFrameResolved);
        return;
    }
    if (surface.systemColorBuffer == nullptr || surface.systemDepthBuffer == nullptr)
    {
        KestoShellAssertionFailure("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        return;
    }
    KestoSetBackBufferMTL(AsMetal(surface.systemColorBuffer), AsMetal(surface.systemDepthBuffer));
    KestoSetRenderTargetMTL(AsMetal(surface.systemColorBuffer), AsMetal(surface.systemDepthBuffer));
    KestoBlitToTargetMTL(surface.targetColorRT, static_cast<int>(surface.targetWidth),
                         static_cast<int>(surface.targetHeight), static_cast<int>(surface.systemWidth),
                         static_cast<int>(surface.systemHeight));
    KestoRenderDelegatePerform(KestoSelector::OnFrameResolved);
}

void PresentMTL(KestoDisplaySurfaceMTL& surface)
{
    if (surface.drawable == nullptr)
        return;
    if (&surface == MainSurfaceMTL())
        KestoKeepPresentedMetalFrame(static_cast<int>(surface.systemWidth), static_cast<int>(surface.systemHeight));
    if (MTLCommandBuffer* commandBuffer = KestoCurrentCommandBufferMTL())
        commandBuffer->presentDrawable(surface.drawable);
}

MTLCommandQueue* KestoMainCommandQueueMTL()
{
    const KestoDisplaySurfaceMTL* main = MainSurfaceMTL();
    return main != nullptr ? main->commandQueue : nullptr;
}

uint32_t KestoMetalFrameCounter()
{
    return g_FrameCounter.load();
}
