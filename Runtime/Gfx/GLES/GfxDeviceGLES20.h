#pragma once

#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/ImmediateModeGLES20.h"
#include "Runtime/Gfx/GLES/RenderSurfaceGLES20.h"
#include "Runtime/Gfx/GfxThreadableDevice.h"

#include <map>

class DynamicGLES2VBO;

// The device that draws through OpenGL ES 2.0. It keeps the GL state cache so that only changed
// state reaches the driver, maps texture IDs to GL texture names, and renders into one
// framebuffer per distinct set of render surfaces.
class GfxDeviceGLES20 : public GfxThreadableDevice
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

protected:
    // For the 3.0 device, which prints its own line.
    explicit GfxDeviceGLES20(const char* creationMessage);

public:

    // Lifecycle and frames.
    void InvalidateState() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override { InvalidateState(); }
    int IsActive() const override { return 1; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void ReleaseGPUObjects() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;
    void* GetNativeTexturePointer(TextureID texture) override;
    // Before a texture upload that replaces an existing GL texture.
    void FinishBeforeTextureReupload(bool textureHasName);

    // Render states, clear, viewport and scissor.
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetUserBackfaceMode(bool flip) override;
    void SetWorldTransformType(int scaleKind, bool mirrored) override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int outViewport[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void GetScissorRect(int outRect[4]) const override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;

    // Operations that do nothing on OpenGL ES.
    void SetInvertProjectionMatrix(bool) override {}
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetTextureName(TextureID, const char*) override {}
    void SetSurfaceFlags(RenderSurfaceHandle, int, int) override {}
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) override {}
    bool IsTextureUnitUsable(uint32_t) const override { return true; }
    void RegisterNativeTextureObject(TextureID, void*) override {}
    void SetIsThreadedDevice(bool) override {}

    // Transforms and fixed-function values: kept, not yet sent to programs.
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(float outMatrix[16]) const override;
    const float* GetWorldMatrix() const override { return m_World.m_Data; }
    const float* GetViewMatrix() const override { return m_View.m_Data; }
    const float* GetProjectionMatrix() const override { return m_Projection.m_Data; }
    const float* GetDeviceProjectionMatrix() const override { return m_Projection.m_Data; }
    void SetFFLighting(bool lightingOn, bool separateSpecular, int colorMaterialMode) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emission[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void DisableLights(int firstLight) override;
    void SetLight(int index, const GfxVertexLight& light) override;
    void SetAmbient(const float color[4]) override;
    void EnableFog(const GfxFogParams& fog) override { m_FogParams = fog; }
    void DisableFog() override;

    // Slots whose OpenGL ES code is not here yet: they log nothing and change nothing.
    TextureCombinersHandle* CreateTextureCombiners(int stageCount, const ShaderLabTextureEnvironment* stages,
                                                   const ShaderPropertySheet*, bool, bool) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetPassTextures(TextureCombinersHandle* combiners, const ShaderPropertySheet* properties) override;
    // Textures and samplers.
    void SetTexture(int shaderStage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMaps, int) override;
    void SetTextureTransform(int unit, TextureDimension dimension, int texGenMode, bool identity,
                             const float matrix[16]) override;
    bool IsShaderActive(int) const override { return m_CurrentProgram != nullptr; }
    // A program deleted while current is current no longer, nor are its tables.
    void DeleteGpuProgram(GpuProgram* program) override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    DynamicVBO* GetDynamicVBOIfCreated() override { return m_DynamicVBO; }
    // The ring-and-scratch buffer that lends memory for one draw (immediate mode, and the 2.0
    // mesh buffers): the dynamic buffer itself unless the 3.0 buffers are in use.
    DynamicGLES2VBO& GetTransientVBOGLES2();
    // Meshes and dynamic geometry through the pooled 3.0 buffers (on an OpenGL ES 3 context).
    void UseGLES3Buffers(bool use) { m_GLES3Buffers = use; }
    bool UsesGLES3Buffers() const { return m_GLES3Buffers; }

    // Render surfaces and targets.
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 TextureDimension dimension, int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                 TextureDimension dimension, int depthFormat,
                                                 uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int cubeFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;

    // Texture uploads.
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t) override;
    void DeleteTexture(TextureID texture) override;
    // Immediate mode: vertices collected in memory, streamed through the dynamic buffer at the end.
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(ImageView& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    // Before every draw: the built-in values, the current GLSL program or the generated
    // fixed-function program of the state, and the per-object matrices.
    void ApplyFixedFunctionOrProgram(bool immediateMode) override;
    bool IsTexGenPositionUnit(int unit) const override;
    bool IsTexGenNormalUnit(int unit) const override;
    bool AnyTexGenPosition() const override { return m_State.texGenPositionMask != 0 && m_CurrentProgram == nullptr; }
    bool AnyTexGenNormal() const override { return m_State.texGenNormalMask != 0 && m_CurrentProgram == nullptr; }
    void SetTextures(TextureCombinersHandle* combiners, const TextureBinding* bindings, const float* colors) override;
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParamTable* const params[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override;
    int CreateFogVariant(GpuProgram* program, FogMode mode, GpuProgramParamTable& table,
                         ShaderChannelMap& channels) override;
    // A program's uniform block gets a buffer when uniform buffers are in use.
    void SetShaderConstantBuffers(int nameID, int size) override;
    // On an OpenGL ES 3 context with uniform buffers on: generated programs are version-300
    // texts whose transforms live in uniform blocks, and blocks are backed by device buffers.
    bool UsesUniformBuffers() const;
    int GetCurrentTargetWidth() const override;
    int GetCurrentTargetHeight() const override;

    DeviceStateGLES& GetState() { return m_State; }
    const DeviceStateGLES& GetState() const { return m_State; }
    bool AreTargetsBound() const { return m_TargetsBound; }
    // Binds the current targets even when they are bound, reapplying viewport and scissor.
    void BindCurrentTargets();
    // Binds the current targets unless they are bound: before clears, draws and reads.
    void BindTargetsIfNeeded();
    // The GL texture name of a texture ID (0 when it has none), and the same creating one.
    uint32_t GetTextureNameGLES(TextureID texture);
    uint32_t GetOrCreateTextureNameGLES(TextureID texture);
    // Framebuffers made for distinct target sets, the back buffer's among them.
    size_t GetFramebufferCacheSize() const;
    // Whether the current colour target can take colour writes.
    virtual bool CurrentColorTargetTakesColor() const;

    // What the shell declares about its own surfaces. A null record makes a new one; a record
    // without texture ID gets a fresh one, under which a non-zero GL texture name is entered.
    RenderSurfaceGLES20* CreateShellSurface(RenderSurfaceGLES20* record, bool color, uint32_t textureName,
                                            uint32_t renderbuffer, int width, int height, int format, int samples,
                                            bool backBuffer);
    void SetShellSurfacesFramebuffer(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, uint32_t framebuffer);
    // With markCleared both surfaces are cleared on first use and the default framebuffer
    // counts as read.
    void SetBackBufferSurfaces(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, bool markCleared);
    // The shell frees a surface it declared: no target set names it afterwards (the back buffer
    // goes back to the device's own records) and the framebuffers recorded for it are
    // forgotten, not deleted, since they are the shell's. The device's own records stay; any
    // other record is freed.
    void DestroyShellSurface(RenderSurfaceGLES20* surface);
    RenderSurfaceGLES20* GetBackBufferColorRecord() { return &m_BackBufferColorSurface; }
    RenderSurfaceGLES20* GetBackBufferDepthRecord() { return &m_BackBufferDepthSurface; }
    uint32_t GetTransformDirtyBits() const { return m_TransformDirty; }

    // False when the last ApplyFixedFunctionOrProgram found no program to draw with (a
    // generated program that failed to link): the draw is to be skipped.
    bool CanDraw() const { return m_CanDraw; }
    // The GLSL program of the vertex stage set by SetShadersThreadable; null on the
    // fixed-function path.
    GpuProgram* GetCurrentProgram() const { return m_CurrentProgram; }
    const GpuProgramParamTable* GetCurrentProgramParams() const { return m_CurrentProgramParams; }

protected:
    struct DefaultFramebufferInfo
    {
        bool read = false;
        uint32_t framebuffer = 0;
        int colorFormat = 0;
        int depthFormat = 0;
    };

    void ReadDefaultFramebufferInfo();
    void InitRenderTargets();
    uint32_t FramebufferOf(const RenderTargetSetGLES20& set);
    void DeleteFramebuffersUsing(const RenderSurfaceGLES20* surface);
    void RunPendingDiscards();
    void EnsureAuxiliaryFramebuffers();
    // Resolves the bound multisampled framebuffer into the target (or a dummy colour surface).
    void ResolveInto(RenderSurfaceGLES20* target);
    // A single-sample copy of a multisampled current colour surface, bound for reading; null
    // when the current surface is not multisampled.
    RenderSurfaceGLES20* ResolveCurrentIntoTemporary();
    void DestroyTemporarySurface(RenderSurfaceGLES20* surface);
    void ForgetFramebuffers();
    void ResetFixedFunctionValues();
    void ApplyDepthStateForClearOrReset(bool depthWrite);
    // Deletes the quad index buffer of immediate mode and forgets the collected vertices.
    void ResetImmediateMode();
    // How many texture coordinates ImmediateTexCoordAll sets.
    virtual int ImmediateTexCoordAllCount() const { return 8; }

    DeviceStateGLES m_State;
    RenderSurfaceGLES20 m_BackBufferColorSurface;
    RenderSurfaceGLES20 m_BackBufferDepthSurface;
    RenderSurfaceGLES20 m_DummyColorSurface;
    RenderSurfaceGLES20 m_DummyDepthSurface;
    RenderTargetSetGLES20 m_CurrentTargets, m_BoundTargets, m_BackBufferTargets;
    std::map<RenderTargetSetGLES20, uint32_t, RenderTargetSetOrderGLES20> m_Framebuffers;
    uint32_t m_CopyFramebuffer = 0, m_ResolveFramebuffer = 0;
    DefaultFramebufferInfo m_DefaultFramebuffer;
    bool m_TargetsBound = false;
    bool m_FinishedThisFrame = false;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_ScissorRect[4] = {0, 0, 0, 0};
    Matrix4x4f m_World, m_View, m_Projection;
    mutable Matrix4x4f m_WorldView;
    mutable uint32_t m_TransformDirty = 7;
    float m_Ambient[4] = {0, 0, 0, 0};
    DynamicVBO* m_DynamicVBO = nullptr;
    DynamicGLES2VBO* m_TransientVBO = nullptr;
    bool m_GLES3Buffers = false;
    ImmediateModeGLES m_Immediate;
    // The batch the immediate-mode calls collect into: this device's, or a derived device's own.
    ImmediateCollection* m_ImmediateCollection = &m_Immediate;
    GpuProgram* m_CurrentProgram = nullptr;
    const GpuProgramParamTable* m_CurrentProgramParams = nullptr;
    bool m_CanDraw = true;
};

// The factory of device type 8: prepares the shell's context, fills the capability record
// and constructs the device; null when the context cannot be had.
GfxDevice* CreateGfxDeviceGLES20();
// Destroys a device made by CreateGfxDeviceGLES20.
void DestroyGfxDeviceGLES20(GfxDevice* device);
// Installs CreateGfxDeviceGLES20 as the factory of device type 8, and the GLSL programs as
// the program factory.
void RegisterGfxDeviceGLES20();

// The shell's declarations of its own colour and depth surfaces (32-bit colour: format 0,
// else 16-bit 565; 24-bit depth: depth format 2, else 1).
RenderSurfaceGLES20* CreateShellColorSurfaceGLES20(GfxDeviceGLES20& device, RenderSurfaceGLES20* record,
                                                   uint32_t textureName, uint32_t renderbuffer, int width, int height,
                                                   bool color32, int samples, bool backBuffer);
RenderSurfaceGLES20* CreateShellDepthSurfaceGLES20(GfxDeviceGLES20& device, RenderSurfaceGLES20* record,
                                                   uint32_t textureName, uint32_t renderbuffer, int width, int height,
                                                   bool depth24, int samples, bool backBuffer);
// Declares the host drawable's colour and depth renderbuffers and its framebuffer as the
// device's back-buffer surfaces.
void DeclareHostSurfacesGLES20(GfxDeviceGLES20& device);
