#pragma once

#include "Runtime/Gfx/GLES/FramebufferCacheGLES30.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/ImmediateModeGLES30.h"

// The device that draws through OpenGL ES 3.0. It shares the 2.0 device's state cache,
// render states, fixed-function emulation and immediate mode, and differs where the 3.0 API
// does: framebuffers are bound at once through the framebuffer cache, viewport and scissor
// reach GL when set, resolves, screenshots and grabs blit, textures are uploaded with the 3.0
// formats (3D textures among them), and vertex data comes from the pooled GL buffers.
class GfxDeviceGLES30 : public GfxDeviceGLES20
{
public:
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void InvalidateState() override;
    void BeforePluginEvent() override {}
    void AfterPluginEvent() override { InvalidateState(); }
    void BeginFrame() override;
    void EndFrame() override;
    void ReleaseGPUObjects() override;
    int GetDefaultRTFormat() const override { return 0; }
    int GetDefaultHDRRTFormat() const override { return 2; }

    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    bool CurrentColorTargetTakesColor() const override;
    // Compare function 0 is GL_NEVER here (GL_ALWAYS on the 2.0 device): an enabled stencil
    // test with it never passes.
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;

    void SetTexture(int shaderStage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMaps, int) override;
    void DeleteTexture(TextureID texture) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t uploadFlags) override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 TextureDimension dimension, int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                 TextureDimension dimension, int depthFormat,
                                                 uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int cubeFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    int GetCurrentTargetWidth() const override;
    int GetCurrentTargetHeight() const override;

    // Transform-feedback skinning: a record only when the capability record offers it.
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;

    // Immediate mode with the 3.0 vertex (32 texture coordinates) through pooled GL buffers: the
    // 2.0 device's calls collect into this device's batch, drawn here.
    void ImmediateEnd() override;
    const ImmediateModeGLES30& GetImmediateMode() const { return m_Immediate30; }

    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(ImageView& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;

    // Made on first use; lives as long as the device.
    FramebufferCacheGLES30& GetFramebufferCache();
    FramebufferCacheGLES30* GetFramebufferCacheIfCreated() { return m_FramebufferCache; }
    // The framebuffer record bound now; null until targets are first set.
    FramebufferGLES30* GetCurrentFramebuffer() const { return m_CurrentFramebuffer; }
    void SetCurrentFramebuffer(FramebufferGLES30* record) { m_CurrentFramebuffer = record; }
    // The surfaces the device declared for the host drawable, destroyed with the device.
    void AdoptHostSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);

private:
    // The default framebuffer made current and bound (framebuffer 0 without a declared one).
    void BindDefaultFramebuffer();
    void RebindCurrentFramebuffer();
    // GL_SAMPLE_BUFFERS above 0 or GL_SAMPLES above 1 on the bound framebuffer.
    static bool IsBoundFramebufferMultisampled();

    // Empties the list and the current vertex; the quad indices stay for the next batch.
    void ResetImmediateMode30();
    int ImmediateTexCoordAllCount() const override;

    ImmediateModeGLES30 m_Immediate30;
    FramebufferCacheGLES30* m_FramebufferCache = nullptr;
    FramebufferGLES30* m_CurrentFramebuffer = nullptr;
    RenderSurfaceBase* m_HostColor = nullptr;
    RenderSurfaceBase* m_HostDepth = nullptr;
};

struct GraphicsCaps;

// The OpenGL ES 3.0 capability set-up, after the common step.
void InitCapsGLES30(GraphicsCaps& caps);
// The factory of device type 11: prepares the shell's version-3 context, fills the capability
// record, constructs the device and declares the host drawable as its back buffer; null when
// no version-3 context can be had.
GfxDevice* CreateGfxDeviceGLES30();
// Installs CreateGfxDeviceGLES30 as the factory of device type 11.
void RegisterGfxDeviceGLES30();
