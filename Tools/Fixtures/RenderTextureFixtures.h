#pragma once
// Render textures made in code, device capabilities a test sets and puts back, and a recording
// device that makes plain surface records and keeps what render textures ask of it.
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <memory>
#include <string>
#include <vector>

struct RenderTextureDeleter
{
    void operator()(RenderTexture* texture) const { DeleteObject(texture); }
};
using RenderTexturePointer = std::unique_ptr<RenderTexture, RenderTextureDeleter>;

inline RenderTexturePointer NewRenderTexture(int width, int height, int format = kRTFormatARGB32,
                                             int depthFormat = kDepthFormat24Stencil, int antiAliasing = 1)
{
    RenderTexture* texture = NewEngineObject<RenderTexture>(AwakeMode::CreatedFromCode, kMemTexture);
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(format);
    texture->SetDepthFormat(depthFormat);
    texture->SetAntiAliasing(antiAliasing);
    return RenderTexturePointer(texture);
}

// The whole capability record, set to what render textures need and put back at the end.
class ScopedRenderCaps
{
public:
    ScopedRenderCaps() : m_Saved(GetGraphicsCaps())
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
        caps.maxRenderTextureSize = 2048;
        caps.npotRT = 2;
        caps.hasRenderTextureMips = true;
        caps.hasMultiSampleRT = true;
        caps.hasAutoMultiSampleResolve = false;
        caps.hasNativeDepthTexture = caps.hasNativeShadowMap = true;
        caps.hasSampleableDepthBuffer = false;
        caps.hasHalfFloatLinearFilter = true;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
    }
    ~ScopedRenderCaps() { GetGraphicsCaps() = m_Saved; }
    ScopedRenderCaps(const ScopedRenderCaps&) = delete;
    ScopedRenderCaps& operator=(const ScopedRenderCaps&) = delete;

    GraphicsCaps* operator->() { return &GetGraphicsCaps(); }

private:
    GraphicsCaps m_Saved;
};

// Surfaces are plain records the device owns; the calls render textures make are kept.
class RenderTargetRecordingDevice : public RecordingGfxDevice
{
public:
    struct SurfaceRequest
    {
        bool color;
        TextureID texture;
        int width, height, samples;
        TextureDimension dimension;
        int format;
        uint32_t flags;
        RenderSurfaceHandle made;
    };
    struct Grab
    {
        RenderSurfaceHandle target;
        int x, y, width, height;
    };

    std::vector<SurfaceRequest> requests;
    std::vector<RenderSurfaceHandle> destroyed;
    std::vector<std::pair<RenderSurfaceHandle, RenderSurfaceHandle>> resolves;
    std::vector<Grab> grabs;
    std::vector<RenderSurfaceHandle> usageHints;
    int targetSets = 0;
    int lastTargetFlags = -1;
    int lastMipLevel = -1;
    RenderSurfaceHandle activeColor = nullptr, activeDepth = nullptr;
    bool srgbWrite = false;
    bool refuseDepthSurfaces = false;

    RenderTargetRecordingDevice()
    {
        for (RenderSurfaceBase* surface : {&m_BackColor, &m_BackDepth})
        {
            surface->backBuffer = true;
            surface->width = 640;
            surface->height = 480;
        }
        m_BackDepth.colorSurface = false;
        m_BackBufferColor = activeColor = &m_BackColor;
        m_BackBufferDepth = activeDepth = &m_BackDepth;
    }
    ~RenderTargetRecordingDevice() override
    {
        for (RenderSurfaceBase* surface : m_Owned)
            delete surface;
    }

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int,
                                                 TextureDimension dimension, int format, uint32_t flags) override
    {
        return Make(true, texture, width, height, samples, dimension, format, flags);
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                 TextureDimension dimension, int format, uint32_t flags) override
    {
        if (refuseDepthSurfaces)
            return nullptr;
        return Make(false, texture, width, height, samples, dimension, format, flags);
    }
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override
    {
        destroyed.push_back(surface);
        surface = nullptr;
    }
    void SetRenderTargets(int, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int) override
    {
        ++targetSets;
        activeColor = colors[0];
        activeDepth = depth;
        lastMipLevel = mipLevel;
    }
    void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                   int face, uint32_t flags) override
    {
        lastTargetFlags = static_cast<int>(flags);
        SetRenderTargets(count, colors, depth, mipLevel, face);
    }
    RenderSurfaceHandle GetActiveRenderColorSurface(int) override { return activeColor; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return activeDepth; }
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override
    {
        resolves.emplace_back(source, destination);
    }
    void GrabIntoRenderTexture(RenderSurfaceHandle target, RenderSurfaceHandle, int x, int y, int width,
                               int height) override
    {
        grabs.push_back({target, x, y, width, height});
    }
    void SetSurfaceFlags(RenderSurfaceHandle surface, int, int) override { usageHints.push_back(surface); }
    void SetSRGBWrite(bool enable) override { srgbWrite = enable; }

    const SurfaceRequest* RequestFor(RenderSurfaceHandle surface) const
    {
        for (const SurfaceRequest& request : requests)
            if (request.made == surface)
                return &request;
        return nullptr;
    }

private:
    RenderSurfaceHandle Make(bool color, TextureID texture, int width, int height, int samples,
                             TextureDimension dimension, int format, uint32_t flags)
    {
        auto* surface = new RenderSurfaceBase();
        surface->textureID = texture;
        surface->width = width;
        surface->height = height;
        surface->samples = samples;
        surface->flags = flags;
        surface->colorSurface = color;
        m_Owned.push_back(surface);
        requests.push_back({color, texture, width, height, samples, dimension, format, flags, surface});
        return surface;
    }

    RenderSurfaceBase m_BackColor, m_BackDepth;
    std::vector<RenderSurfaceBase*> m_Owned;
};

class CurrentRenderTargetDevice
{
public:
    CurrentRenderTargetDevice() : m_Previous(GetCurrentGfxDevice()) { SetCurrentGfxDevice(&device); }
    ~CurrentRenderTargetDevice() { SetCurrentGfxDevice(m_Previous); }
    CurrentRenderTargetDevice(const CurrentRenderTargetDevice&) = delete;
    CurrentRenderTargetDevice& operator=(const CurrentRenderTargetDevice&) = delete;

    RenderTargetRecordingDevice device;

private:
    GfxDevice* m_Previous;
};
