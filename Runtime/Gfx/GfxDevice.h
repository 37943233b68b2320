#pragma once

#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Gfx/BuiltinShaderParamValues.h"
#include "Runtime/Gfx/GfxDeviceStats.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Gfx/SkinningRecord.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstdint>

class JobScheduler;
class GpuProgramParameters;
struct CompiledShaderProgram;

constexpr int kShaderTypeCount = 6;
constexpr int kMaxSupportedTextureUnits = 8;

// A sprite's vertices for dynamic batching: position and texture coordinate (20 bytes each).
struct SpriteVertexSource
{
    const void* vertices = nullptr;
};

// A view of a material property block: 16-byte values and 32-bit descriptors.
struct MaterialPropertyBlock
{
    const float (*values)[4] = nullptr;
    size_t valueCount = 0;
    const uint32_t* descriptors = nullptr;
    size_t descriptorCount = 0;
};

// The one interface through which the engine draws. Each device implements the abstract
// operations; the base keeps the state every device shares and the default bodies.
class GfxDevice
{
public:
    static constexpr uint32_t kStaticBatchIndexCapacity = 49152;

    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    virtual void InvalidateState() = 0;
    virtual void BeforePluginEvent() { InvalidateState(); }
    virtual void AfterPluginEvent() { InvalidateState(); }
    virtual void SetActiveContextValue(int /*value*/) {}
    virtual void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool invert);

    virtual const DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual const DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual const DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual const DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    virtual void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyReference& alphaRef,
                                     const ShaderPropertySheet* properties);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool flip) = 0;
    virtual void SetWireframe(bool on) = 0;
    virtual bool GetWireframe() const = 0;

    virtual void SetWorldMatrixAndType(const Matrix4x4f& world, uint32_t transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual void GetWorldViewMatrix(float outMatrix[16]) const = 0;
    virtual const float* GetWorldMatrix() const = 0;
    virtual const float* GetViewMatrix() const = 0;
    virtual const float* GetProjectionMatrix() const = 0;
    virtual const float* GetDeviceProjectionMatrix() const = 0;
    virtual void SetBuiltinScale(float w);
    virtual void SetWorldTransformType(int scaleKind, bool mirrored) = 0;

    virtual void SetFFLighting(bool lightingOn, bool separateSpecular, int colorMaterialMode) = 0;
    virtual void RecordSetMaterial(const ColorPropertyReference& ambient, const ColorPropertyReference& diffuse,
                                   const ColorPropertyReference& specular, const ColorPropertyReference& emission,
                                   const FloatPropertyReference& shininess, const ShaderPropertySheet* properties);
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emission[4], float shininess) = 0;
    virtual void RecordSetColor(const ColorPropertyReference& color, const ShaderPropertySheet* properties);
    virtual void SetColor(const float color[4]) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int outViewport[4]) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int outRect[4]) const = 0;

    virtual TextureCombinersHandle* CreateTextureCombiners(int stageCount, const ShaderLabTextureEnvironment* stages,
                                                           const ShaderPropertySheet* properties,
                                                           bool vertexColorOrLighting, bool addSpecular) = 0;
    virtual void DeleteTextureCombiners(TextureCombinersHandle*& combiners) = 0;
    virtual void SetPassTextures(TextureCombinersHandle* combiners, const ShaderPropertySheet* properties) = 0;
    // Callers pass shader stage 2, and +infinity as the bias to keep the current one.
    virtual void SetTexture(int shaderStage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                            float mipBias) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                                  bool hasMips, int colorSpace) = 0;
    virtual void SetTextureTransform(int unit, TextureDimension dimension, int texGenMode, bool identity,
                                     const float matrix[16]) = 0;
    virtual void SetTextureName(TextureID texture, const char* name) = 0;
    virtual void SetMaterialProperties(const MaterialPropertyBlock& block);

    virtual GpuProgram* CreateGpuProgram(const char* text, GpuProgramParameters& parameters);
    virtual void SetShadersMainThread(GpuProgram* const programs[kShaderTypeCount],
                                      const ShaderPropertySheet* properties) = 0;
    virtual bool IsShaderActive(int shaderStage) const = 0;
    // Destroys and frees the compiled program (its device program through DeleteGpuProgram, so
    // that the device binds it no longer) and nulls the pointer; nothing for null.
    virtual void DestroyCompiledProgram(CompiledShaderProgram*& program);
    virtual void DeleteGpuProgram(GpuProgram* program);
    virtual void SetShaderConstantBuffers(int /*nameID*/, int /*size*/) {}

    virtual void DisableLights(int firstLight) = 0;
    virtual void SetLight(int index, const GfxVertexLight& light) = 0;
    virtual void SetAmbient(const float color[4]) = 0;
    virtual void RecordEnableFog(FogMode mode, const FloatPropertyReference& start, const FloatPropertyReference& end,
                                 const FloatPropertyReference& density, const ColorPropertyReference& color,
                                 const ShaderPropertySheet* properties);
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;

    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    virtual DynamicVBO& GetDynamicVBO() = 0;

    // The CPU skinning batch, one open at a time on the main thread: each queued record is
    // skinned by a job into the mapped stream 0 of its buffer (or its own destination without
    // one); EndSkinning waits, unmaps and frees the records' buffers. A record whose buffer
    // cannot be mapped is dropped (false) with its buffer freed.
    virtual void BeginSkinning(int count);
    virtual bool SkinMesh(const SkinningRecord& record, VBO* destination);
    // The scheduler the batch's jobs run on; null (the default) for the global one.
    void SetSkinningJobScheduler(JobScheduler* scheduler) { m_SkinningScheduler = scheduler; }
    virtual void EndSkinning();
    // The devices here have no fences to wait on: 0.
    virtual uint32_t BeginCPUFence() { return 0; }
    virtual void EndCPUFence() {}

    virtual void BeginStaticBatching(const ShaderChannelMap& channels, GfxPrimitiveType topology);
    // False when the mesh would not fit into the batch's index buffer; it is then skipped.
    virtual bool StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexSource,
                                 uint32_t firstIndexByte, uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& world, uint32_t transformType, int sourceChannels);
    virtual void BeginDynamicBatching(const ShaderChannelMap& channels, uint32_t channelMask, uint32_t maxVertices,
                                      uint32_t maxIndices, GfxPrimitiveType topology);
    // False when the mesh would not fit into the reserved block; it is then skipped.
    virtual bool DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexSource& vertices, uint32_t firstVertex,
                                  uint32_t vertexCount, const uint16_t* indexSource, uint32_t firstIndexByte,
                                  uint32_t indexCount);
    virtual void EndDynamicBatching(uint32_t transformType);
    virtual bool DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteVertexSource* sprite, uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount, uint32_t color);
    virtual void AddBatchingStats(int triangles, int vertices, int drawCalls);

    virtual GPUSkinningInfo* CreateGPUSkinningInfo() = 0;
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) = 0;
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) = 0;
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty) = 0;
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) = 0;

    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                         int depth, TextureDimension dimension, int format,
                                                         uint32_t createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                         TextureDimension dimension, int depthFormat,
                                                         uint32_t createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                  int cubeFace) = 0;
    virtual void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                           int mipLevel, int cubeFace, uint32_t /*flags*/)
    {
        SetRenderTargets(count, colors, depth, mipLevel, cubeFace);
    }
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;
    // The render loops and the shadow-map rendering call these; no device acts on them.
    virtual void IgnoreNextUnresolveOnCurrentRenderTarget() {}
    virtual void IgnoreNextUnresolveOnRS(RenderSurfaceHandle /*surface*/) {}
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle /*color*/, RenderSurfaceHandle /*depth*/) {}
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    virtual RenderSurfaceHandle GetBackBufferColorSurface() { return m_BackBufferColor; }
    virtual RenderSurfaceHandle GetBackBufferDepthSurface() { return m_BackBufferDepth; }
    virtual void SetBackBufferColorSurface(RenderSurfaceHandle surface) { m_BackBufferColor = surface; }
    virtual void SetBackBufferDepthSurface(RenderSurfaceHandle surface) { m_BackBufferDepth = surface; }
    virtual bool IsValidRenderTargetSize(int width, int height, int format, int depthFormat) const;
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, int a, int b) = 0;

    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID /*texture*/) {}
    virtual void* TranslateNativeTexture(void* native) { return native; }
    virtual void RegisterNativeTexture(TextureID texture, uint64_t native);
    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                 int width, int height, int format, int mipCount, uint32_t uploadFlags,
                                 int skipMipLevels, int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                        int y, int width, int height, int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                   int format, int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                 int depth, int format, int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;

    virtual int IsActive() const = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentFrameWithParams(const void* /*params*/) { PresentFrame(); }
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() { return true; }
    virtual void FinishRendering() = 0;
    virtual uint32_t InsertCPUFence() { return 0; }
    virtual uint32_t GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(uint32_t /*fence*/) {}
    virtual void AcquireThreadOwnership() {}
    virtual void ReleaseThreadOwnership() {}

    virtual void ImmediateShape(int shape, float centerX, float centerY, float centerZ, float size);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(GfxPrimitiveType type) = 0;
    virtual void ImmediateEnd() = 0;

    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) = 0;
    virtual bool ReadbackImage(ImageView& image, int left, int bottom, int width, int height, int destX,
                               int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                                       int height) = 0;
    virtual void ApplyFixedFunctionOrProgram(bool immediateMode) = 0;
    virtual bool IsTexGenPositionUnit(int unit) const = 0;
    virtual bool IsTexGenNormalUnit(int unit) const = 0;
    virtual bool AnyTexGenPosition() const = 0;
    virtual bool AnyTexGenNormal() const = 0;

    virtual void ResetFrameStats() { m_Stats.ResetFrame(); }
    virtual void BeginFrameStats() { m_Stats.BeginFrameStats(); }
    virtual void EndFrameStats() { m_Stats.EndFrameStats(); }
    virtual void SaveStats() { m_SavedStats.CopyFrameFrom(m_Stats); }
    virtual void RestoreStats() { m_Stats.CopyFrameFrom(m_SavedStats); }
    // 0 means unknown.
    virtual int GetCurrentTargetWidth() const { return 0; }
    virtual int GetCurrentTargetHeight() const { return 0; }
    virtual void ReleaseGPUObjects() = 0;
    virtual int GetDefaultRTFormat() const { return 0; }
    virtual int GetDefaultHDRRTFormat() const { return 2; }
    virtual void* GetNativeGfxDevice() { return nullptr; }
    virtual void* GetNativeTexturePointer(TextureID /*texture*/) { return nullptr; }
    virtual uint64_t GetNativeTextureID(TextureID texture);
    // Removes the texture's entry from the shared texture-name table.
    void ForgetNativeTexture(TextureID texture);
    virtual void IssuePluginEvent(int eventID);
    virtual uint32_t CreateComputeBufferID();
    virtual void FreeComputeBufferID(uint32_t /*id*/) {}
    virtual ComputeProgramHandle* CreateComputeProgram(const uint8_t* /*code*/, size_t /*size*/) { return nullptr; }
    virtual void DestroyComputeProgram(ComputeProgramHandle*& /*program*/) {}
    virtual void CreateComputeConstantBuffers(int /*count*/, const uint32_t* /*sizes*/, void** /*outHandles*/) {}
    virtual void DestroyComputeConstantBuffers(int /*count*/, void** /*handles*/) {}
    virtual void SetStereoTarget(int /*eye*/) {}

    // Shared state read by the rest of the engine.
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix != 0; }
    GfxDeviceRenderer GetRenderer() const { return m_Renderer; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    bool IsRecording() const { return m_IsRecording; }
    bool IsThreadable() const { return m_IsThreadable; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    // Whether what is rendered into a texture lands upright, so that no projection flip is
    // needed for texture targets (no device of this player does).
    bool RendersIntoTexturesUpright() const { return m_RendersIntoTexturesUpright; }
    int GetFramebufferDepthFormat() const { return m_FramebufferDepthFormat; }
    void* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(void* renderTexture) { m_ActiveRenderTexture = renderTexture; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    // Unique to this device among all made in the process, never 0: what was prepared for a
    // device is known by its serial, since a new device may be made where a destroyed one stood.
    uint64_t GetSerial() const { return m_Serial; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const ShaderTextureProperty& GetBuiltinTexture(int index) const { return m_BuiltinTextures[index]; }
    // The textures library binds its built-in textures here once it made them.
    ShaderTextureProperty& GetBuiltinTextureForWriting(int index) { return m_BuiltinTextures[index]; }
    void SetBuiltinTexture(int index, const ShaderTextureProperty& texture) { m_BuiltinTextures[index] = texture; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    size_t GetPropertyOverrideValueCount() const { return m_OverrideValues.size(); }
    size_t GetPropertyOverrideDescriptorCount() const { return m_OverrideDescriptors.size(); }
    const BuiltinParamIndices* GetBuiltinParamIndices(int shaderStage) const { return m_BuiltinParamIndices[shaderStage]; }

    // The light routine the devices call from SetLight.
    void ComputeLightParameters(int index, const GfxVertexLight& light);
    // Turns an OpenGL-style projection into the device's clip space (depth 0 to w).
    static void MakeDeviceProjection(Matrix4x4f& matrix, bool isGLClipSpace, bool flipY);
    // Bit 2 textures, bit 1 shaders, bit 0 render textures (in that order).
    void ReleaseAndRecreateResources(uint32_t flags);
    void ApplyTextureBinding(int unit, int samplerUnit, const TextureBinding& binding);
    static uint32_t GetStaticBatchIndexCapacity() { return kStaticBatchIndexCapacity; }
    void ForgetAllVertexBuffers();
    void RestoreAllVertexBuffers();
    // Devices put every buffer they create into the list.
    void LinkVertexBuffer(VBO& vbo) { vbo.GetListNode().InsertBefore(*m_VertexBufferList); }
    size_t GetVertexBufferCount() const;
    // The dynamic buffer when the device already made one (RestoreAllVertexBuffers).
    virtual DynamicVBO* GetDynamicVBOIfCreated() { return nullptr; }

protected:
    BuiltinShaderParamValues m_BuiltinParamValues;
    ShaderTextureProperty m_BuiltinTextures[kBuiltinTextureParamCount];
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    void* m_ActiveRenderTexture = nullptr;
    const BuiltinParamIndices* m_BuiltinParamIndices[kShaderTypeCount];
    BuiltinParamIndices m_DefaultBuiltinParamIndices;
    DynamicArray<uint8_t> m_OverrideValues{kMemDynamicArray}; // 16 bytes per value
    DynamicArray<uint32_t> m_OverrideDescriptors{kMemDynamicArray};
    int32_t m_InvertProjectionMatrix = 0;
    GfxDeviceRenderer m_Renderer = GfxDeviceRenderer::Unsupported;
    bool m_UsesOpenGLTextureCoords = false;
    bool m_UsesHalfTexelOffset = false;
    bool m_RendersIntoTexturesUpright = false;
    int32_t m_FramebufferDepthFormat = 0;
    RenderSurfaceHandle m_BackBufferColor = nullptr;
    RenderSurfaceHandle m_BackBufferDepth = nullptr;
    VBOListNode* m_VertexBufferList = nullptr;

private:
    uint64_t m_Serial;
    struct SkinningEntry
    {
        SkinningRecord record;
        VBO* destination;
    };
    struct StaticBatchState
    {
        ShaderChannelMap channels;
        GfxPrimitiveType topology = GfxPrimitiveType::Triangles;
        uint32_t indexCount = 0;
        uint32_t vertexCount = 0;
        uint32_t firstVertex = 0;
        uint32_t vertexEnd = 0;
        uint32_t meshCount = 0;
        uint64_t startTicks = 0;
        bool batching = false;
    };
    struct DynamicBatchState
    {
        ShaderChannelMap channels;
        uint32_t channelMask = 0;
        uint32_t stride = 0;
        GfxPrimitiveType topology = GfxPrimitiveType::Triangles;
        int blockType = 0;
        uint8_t* vertexWrite = nullptr;
        uint16_t* indexWrite = nullptr;
        uint32_t maxVertices = 0;
        uint32_t maxIndices = 0;
        uint32_t vertexCount = 0;
        uint32_t indexCount = 0;
        uint32_t meshCount = 0;
        uint64_t startTicks = 0;
        bool blockAcquired = false;
    };

    bool AppendBatchIndices(uint16_t* destination, uint32_t capacity, uint32_t& count, const uint16_t* indices,
                            uint32_t indexCount, int32_t shift, GfxPrimitiveType topology);

    void SubmitHeldSkinningJobs(JobScheduler& scheduler);
    DynamicArray<SkinningEntry> m_SkinningEntries{kMemDynamicArray};
    int32_t m_SkinningGroup = -1;
    JobScheduler* m_SkinningScheduler = nullptr;
    // Skinning jobs handed to the scheduler a few at a time: each hand-over sets every idle
    // worker racing for the new jobs, which slows the thread preparing the next meshes.
    static constexpr int32_t kSkinningJobsPerSubmission = 4;
    Job m_HeldSkinningJobs[kSkinningJobsPerSubmission] = {};
    int32_t m_HeldSkinningJobCount = 0;
    uint16_t* m_StaticBatchIndices = nullptr;
    StaticBatchState m_StaticBatch;
    DynamicBatchState m_DynamicBatch;
};

// Index count after joining a triangle strip of indexCount indices onto a batch that
// already holds existingCount indices.
uint32_t StripBatchIndexCount(uint32_t existingCount, uint32_t indexCount);

// The device through which the engine draws; null before device creation.
GfxDevice* GetCurrentGfxDevice();
GfxDevice* GetUnderlyingGfxDevice();
bool IsGfxDevicePresent();
void SetCurrentGfxDevice(GfxDevice* device);
void SetUnderlyingGfxDevice(GfxDevice* device);
void RecordGfxDeviceThread();
void DestroyUnderlyingGfxDevice();
void SetGfxThreadingMode(int mode);
int GetGfxThreadingMode();

// Native plug-ins' render-event callbacks, held by the player core; IssuePluginEvent runs
// each between BeforePluginEvent and AfterPluginEvent.
using PluginRenderEventFunction = void (*)(int eventID);
void AddPluginRenderEventCallback(PluginRenderEventFunction callback);
void RemovePluginRenderEventCallback(PluginRenderEventFunction callback);

// What ReleaseAndRecreateResources asks of the texture and shader systems; each installs
// its part when it starts.
struct GfxResourceReloadHooks
{
    void (*reloadAllTextures)() = nullptr;       // unload and upload every live texture
    void (*reloadAllShaders)() = nullptr;        // rebuild every shader but the error shader
    void (*releaseAllRenderTextures)() = nullptr; // back buffer current, render textures released
};
void SetGfxResourceReloadHooks(const GfxResourceReloadHooks& hooks);
// The hooks installed so far, so that each system replaces only its own part.
const GfxResourceReloadHooks& GetGfxResourceReloadHooks();
