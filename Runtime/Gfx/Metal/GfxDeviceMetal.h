#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Gfx/GfxThreadableDevice.h"
#include "Runtime/Gfx/FixedFunctionState.h"
#include "Runtime/Gfx/Metal/ConstantBufferMetal.h"
#include "Runtime/Gfx/Metal/FixedFunctionProgramCacheMetal.h"
#include "Runtime/Gfx/Metal/QuadIndexRingMetal.h"
#include "Runtime/Gfx/Metal/RenderSurfaceMetal.h"
#include "Runtime/Gfx/Metal/TextureManagerMetal.h"
#include "Runtime/Gfx/Metal/VertexDescriptorCacheMetal.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class MTLBuffer;
class MTLCommandBuffer;
class MTLDepthStencilState;
class MTLDevice;
class MTLRenderCommandEncoder;
class MTLLibrary;
class MTLRenderPipelineState;
class MTLTexture;
class DynamicMetalVBO;
class GpuProgramMetal;
struct MTLClass;
struct ShaderLabTextureEnvironment;
struct GraphicsCaps;

// The graphics device over Metal (renderer type 16). Render passes open lazily on the frame's
// command buffer (RenderPassMetal); textures live in its texture manager. The shell drives the
// frame through the Metal* entry points below.
class GfxDeviceMetal : public GfxThreadableDevice
{
public:
    explicit GfxDeviceMetal(MTLDevice* device);
    ~GfxDeviceMetal() override;

    void InvalidateState() override;
    void SetInvertProjectionMatrix(bool invert) override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool flip) override;
    void SetWireframe(bool on) override;
    bool GetWireframe() const override { return m_Wireframe; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(float outMatrix[16]) const override;
    const float* GetWorldMatrix() const override { return m_World.m_Data; }
    const float* GetViewMatrix() const override;
    const float* GetProjectionMatrix() const override { return m_Projection.m_Data; }
    const float* GetDeviceProjectionMatrix() const override;
    void SetWorldTransformType(int scaleKind, bool mirrored) override;

    void SetFFLighting(bool lightingOn, bool separateSpecular, int colorMaterialMode) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emission[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int outViewport[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return false; }
    void GetScissorRect(int outRect[4]) const override;

    TextureCombinersHandle* CreateTextureCombiners(int stageCount, const ShaderLabTextureEnvironment* stages,
                                                   const ShaderPropertySheet* properties, bool vertexColorOrLighting,
                                                   bool addSpecular) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetPassTextures(TextureCombinersHandle* combiners, const ShaderPropertySheet* properties) override;
    void SetTexture(int shaderStage, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                          bool hasMips, int colorSpace) override;
    void SetTextureTransform(int unit, TextureDimension dimension, int texGenMode, bool identity,
                             const float matrix[16]) override;
    void SetTextureName(TextureID texture, const char* name) override;

    bool IsShaderActive(int shaderStage) const override;
    void DeleteGpuProgram(GpuProgram* program) override;
    void DisableLights(int firstLight) override;
    void SetLight(int index, const GfxVertexLight& light) override;
    void SetAmbient(const float color[4]) override;
    // Writes the fog values the generated programs read and, when they changed, a new record
    // of the fog buffer that fogged pass programs read.
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    DynamicVBO* GetDynamicVBOIfCreated() override;

    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) override {}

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
    void SetSurfaceFlags(RenderSurfaceHandle, int, int) override {}

    void RegisterNativeTexture(TextureID texture, uint64_t native) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;

    int IsActive() const override { return 1; }
    void BeginFrame() override;
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override {}

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float s, float t, float r) override;
    void ImmediateTexCoord(int unit, float s, float t, float r) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;

    // The read-backs end the pass, commit the command buffer and wait for the GPU; drawing goes
    // on in a new command buffer and a new pass on the same targets. y counts from the bottom.
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageView& image, int x, int y, int width, int height, int destinationX,
                       int destinationY) override;
    // Copies a region of the active colour surface into the surface's texture when both have the
    // same pixel format; the pass ends either way.
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    void ApplyFixedFunctionOrProgram(bool) override {}
    bool IsTexGenPositionUnit(int unit) const override;
    bool IsTexGenNormalUnit(int unit) const override;
    bool AnyTexGenPosition() const override;
    bool AnyTexGenNormal() const override;
    int GetCurrentTargetWidth() const override;
    int GetCurrentTargetHeight() const override;
    void ReleaseGPUObjects() override {}
    void* GetNativeGfxDevice() override;
    void* GetNativeTexturePointer(TextureID texture) override;

    void SetIsThreadedDevice(bool) override {}
    bool IsTextureUnitUsable(uint32_t) const override { return true; }
    void SetTextures(TextureCombinersHandle* combiners, const TextureBinding* bindings, const float* colors) override;
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParamTable* const params[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override;
    // The program's function for the fog mode, patched and compiled (the pipelines use it); the
    // table and channels those of its text, as the fogged function reads what the plain one does.
    int CreateFogVariant(GpuProgram* program, FogMode mode, GpuProgramParamTable& table,
                         ShaderChannelMap& channels) override;
    void RegisterNativeTextureObject(TextureID texture, void* native) override;

    // Programs a pass binds: programs, tables and value blocks per program type (1 vertex,
    // 2 fragment). Opens the render pass, makes a new constant block with a slice per program
    // and writes the programs' values and textures into it.
    void SetProgramsWithParams(GpuProgram* const programs[kShaderTypeCount],
                               const GpuProgramParamTable* const params[kShaderTypeCount],
                               const uint8_t* const values[kShaderTypeCount]);

    // Draw preparation, in the order the vertex buffers call it: the streams (stream n at
    // vertex-buffer index n + 1, skipped when the same buffer and offset are bound there), the
    // vertex descriptor, the default attribute when the descriptor reads it, then PrepareDraw.
    void SetVertexBuffer(MTLBuffer* buffer, uint32_t offset, int stream);
    // Four 1.0 floats at vertex-buffer index 5, bound every time it is asked for.
    void BindDefaultAttributeBuffer();
    const VertexDescriptorEntryMetal* GetVertexDescriptor(const ShaderChannelMap& channels,
                                                          const ChannelInfo (&vertexChannels)[kShaderChannelCount],
                                                          uint32_t packedStrides);
    const VertexDescriptorEntryMetal* GetVertexDescriptorForDefaultLayout(const ShaderChannelMap& channels,
                                                                          uint32_t channelMask);
    // programInputs: the bound pass program's inputs, or null for a fixed-function draw.
    const VertexDescriptorEntryMetal* GetImmediateVertexDescriptor(int texCoordCount, uint32_t channelMask,
                                                                   const ShaderChannelMap* programInputs = nullptr);
    // Builds the pipeline key from the bound programs (the fixed-function pair when a pass bound
    // none), the layout, the blend state and the targets; sets the pipeline and the render states
    // that changed and writes the draw's built-in values. False when the draw must be skipped:
    // no layout, no pipeline for the key, or a refused constant block.
    bool PrepareDraw(const VertexDescriptorEntryMetal* layout, const ShaderChannelMap& channels);
    // The per-draw values: derived matrices, texture matrices and the scale for each bound
    // program, the constant block's binding, the property overrides (one draw only), then a
    // fresh copy of the block for the next draw.
    void ApplyStateForDraw(bool immediate);
    void ApplyPropertyOverrides(int shaderType);

    // The pass's texture stages: binds each active stage's texture and transform and keeps its
    // constant colour, combiner keys and dimension. At most the eight stage records are active.
    void SetTextureCombinersMetal(int stageCount, const ShaderLabTextureEnvironment* stages,
                                  const TextureBinding* bindings, const float* colors);
    // The surface's pixels (its resolve texture when multisampled) of the region, after the GPU
    // finished what was committed: RGBA32 for the RGBA8 pixel formats, else BGRA32; false (and
    // nothing read) for a surface without a texture or a region outside it.
    bool ReadRenderSurfacePixels(const RenderSurfaceMetal& surface, int x, int y, int width, int height,
                                 std::vector<uint8_t>& outPixels, ImageView& outImage);
    // The surface's texture ID (a new one for a texture without a surface) now naming the texture.
    TextureID AssignRenderSurfaceTextureID(RenderSurfaceMetal* surface, MTLTexture* texture);

    // The key of the coming draw's generated programs (the channel map tells about normals).
    void BuildFixedFunctionState(FixedFunctionState& state, const ShaderChannelMap& channels) const;
    FixedFunctionProgramCacheMetal& GetFixedFunctionPrograms() { return m_FixedFunctionCache; }
    const GpuProgramParamTable* GetFixedFunctionParamTable(int index) const { return m_FixedFunctionTables[index].get(); }
    // The current fog record at vertex buffer 6 and fragment buffer 1 (fogged pass programs).
    void BindFogBuffer(MTLRenderCommandEncoder& encoder);
    MTLBuffer* GetFogBuffer() const { return m_FogBuffer; }
    uint64_t GetFogWriteOffset() const { return m_FogWriteOffset; }
    int GetActiveLightCount() const { return m_ActiveLightCount; }
    int GetActiveTextureStageCount() const { return m_ActiveTextureStageCount; }
    // The channel map of the last draw, which immediate geometry drawn with pass programs uses.
    const ShaderChannelMap& GetChannelMap() const { return m_ChannelMap; }
    size_t GetImmediateVertexCount() const { return m_ImmediateVertices.size(); }
    const uint8_t* GetImmediateColor() const { return m_CurrentVertex.color; }
    // Immediate primitives longer than this are drawn in pieces.
    static constexpr size_t kImmediateFlushVertexCount = 2044;
    static constexpr uint64_t kFogBufferBytes = 32768;
    static constexpr uint64_t kFogRecordBytes = 32;

    // The render pipeline key, compared bytewise (zeroed before it is filled).
    struct RenderPipelineKey
    {
        GpuProgramMetal* vertexProgram;
        GpuProgramMetal* fragmentProgram;
        const VertexDescriptorEntryMetal* layout;
        const DeviceBlendState* blend;
        uint64_t colorFormats[4];
        uint64_t depthFormat;
        uint64_t stencilFormat;
        int32_t fogMode;
        uint32_t sampleCount;
        uint8_t depthWrite;
        uint8_t hasStencil;
    };
    // The pipeline of the key, made on first use; null (kept, and reported once) when the
    // device refuses it.
    MTLRenderPipelineState* GetRenderPipelineState(const RenderPipelineKey& key);
    size_t GetRenderPipelineCount() const { return m_RenderPipelines.size(); }
    MTLRenderPipelineState* GetCurrentRenderPipeline() const { return m_CurrentPipeline; }
    // The key the last PrepareDraw used.
    const RenderPipelineKey& GetLastPipelineKey() const { return m_LastPipelineKey; }
    bool GetMeshHasVertexColor() const { return m_MeshHasVertexColor; }

    TextureManagerMetal& GetTextureManager() { return *m_Textures; }
    MTLDevice* GetMetalDevice() const { return m_Device; }
    QuadIndexRingMetal& GetQuadIndexRing() { return m_QuadIndexRing; }
    VertexDescriptorCacheMetal& GetVertexDescriptorCache() { return m_VertexDescriptors; }
    MTLBuffer* GetDefaultAttributeBuffer() const { return m_DefaultAttributeBuffer; }
    ConstantBufferMetal& GetConstantBuffer() { return m_ConstantBuffer; }

    // The Metal depth-stencil state of the combination, made once and kept for the device's
    // life; flip is the invert-projection flag, which swaps the stencil faces below system 8.1.
    MTLDepthStencilState* GetDepthStencilState(const DeviceDepthState* depth, const DeviceStencilState* stencil,
                                               bool flip);
    // What a draw sends the encoder of the render states: the depth-stencil state with the
    // stencil reference, and the raster state, each only when it changed since it was last sent.
    void ApplyRenderStatesForDraw(MTLRenderCommandEncoder& encoder);
    // Clears the stream bindings a draw's vertex descriptor does not lay out.
    void UnbindStreamsNotLaidOut(MTLRenderCommandEncoder& encoder, uint32_t streamMask);
    bool IsRasterDirty() const { return m_RasterDirty; }
    bool IsDepthStencilDirty() const { return m_DepthStencilDirty; }
    int GetStencilRef() const { return m_StencilRef; }
    size_t GetDepthStencilStateCount() const { return m_DepthStencilStates.size(); }
    // The texture last set on a program type's texture index, with its mip bias.
    TextureID GetBoundTexture(int shaderStage, int unit, float* outMipBias = nullptr) const;
    GpuProgram* GetBoundProgram(int shaderStage) const { return m_BoundPrograms[shaderStage]; }
    const TextureStageStateMetal& GetTextureStage(int unit) const { return m_Stages[unit]; }
    // The frame the shell began last, and the last one the GPU finished.
    uint64_t GetFrameNumber() const { return m_FrameNumber.load(); }
    uint64_t GetCompletedFrame() const { return m_CompletedFrame.load(); }
    void SetFrameNumber(uint64_t frame) { m_FrameNumber.store(frame); }
    void SetCompletedFrame(uint64_t frame) { m_CompletedFrame.store(frame); }

private:
    // The 76-byte vertex of immediate mode.
    struct ImmediateVertexMetal
    {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float texCoords[4][3];
    };
    static_assert(sizeof(ImmediateVertexMetal) == 76);
    struct RenderPipelineKeyLess
    {
        bool operator()(const RenderPipelineKey& a, const RenderPipelineKey& b) const;
    };
    struct VertexBufferBinding
    {
        MTLBuffer* buffer = nullptr;
        uint32_t offset = 0;
    };
    struct DepthStencilKey
    {
        const DeviceDepthState* depth;
        const DeviceStencilState* stencil;
        uint8_t flip;
    };
    struct DepthStencilKeyLess
    {
        bool operator()(const DepthStencilKey& a, const DepthStencilKey& b) const;
    };
    void ApplyRasterState(MTLRenderCommandEncoder& encoder);
    TexGenStageMasks GetTexGenStageMasks() const;
    // Binds the generated program pair of the current state and the shared tables and writes
    // their values; false when the state has no programs (the draw is skipped).
    bool BindFixedFunctionPrograms(const ShaderChannelMap& channels);
    void UploadFogRecord();
    void FillPipelineTargets(RenderPipelineKey& key) const;
    void ForgetVertexBufferBindings();
    const Matrix4x4f& GetWorldView();
    // What a program reads as "glstate_matrix_texture" of the stage.
    Matrix4x4f TextureMatrixForStage(int stage);

    MTLDevice* m_Device;
    const MTLClass* m_RenderPipelineDescriptorClass = nullptr;
    std::unique_ptr<TextureManagerMetal> m_Textures;
    Matrix4x4f m_World, m_View, m_Projection;
    mutable Matrix4x4f m_WorldView;
    // Bit 0: the world matrix changed, bit 1: the view changed, since world-view was formed.
    mutable uint32_t m_TransformDirty = 0;
    int m_WorldTransformKind = -1;
    bool m_MirroredWorld = false;
    bool m_UserBackface = false;
    bool m_Wireframe = false;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_Scissor[4] = {0, 0, 0, 0};
    std::map<std::vector<uint8_t>, std::unique_ptr<DeviceBlendState>> m_BlendStates;
    std::map<std::vector<uint8_t>, std::unique_ptr<DeviceDepthState>> m_DepthStates;
    std::map<std::vector<uint8_t>, std::unique_ptr<DeviceStencilState>> m_StencilStates;
    std::map<std::vector<uint8_t>, std::unique_ptr<DeviceRasterState>> m_RasterStates;
    const DeviceBlendState* m_CurrentBlend = nullptr;
    const DeviceDepthState* m_CurrentDepth = nullptr;
    const DeviceStencilState* m_CurrentStencil = nullptr;
    const DeviceRasterState* m_CurrentRaster = nullptr;
    int m_StencilRef = -1;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    std::map<DepthStencilKey, MTLDepthStencilState*, DepthStencilKeyLess> m_DepthStencilStates;
    const MTLClass* m_DepthStencilDescriptorClass = nullptr;
    const MTLClass* m_StencilDescriptorClass = nullptr;
    ConstantBufferMetal m_ConstantBuffer;
    // Per program type: the program the next draw uses, its table, and the one a pass bound.
    GpuProgram* m_BoundPrograms[kShaderTypeCount] = {};
    const GpuProgramParamTable* m_BoundParams[kShaderTypeCount] = {};
    GpuProgram* m_UserPrograms[kShaderTypeCount] = {};
    // Program types x texture indices: the IDs bound on the encoder, with their mip bias.
    TextureID m_BoundTextures[kShaderTypeCount][32] = {};
    float m_BoundTextureBias[kShaderTypeCount][32] = {};
    TextureStageStateMetal m_Stages[8];
    // Stages a pass set up (its texture combiners or the texture transforms of its programs);
    // texture matrices of later stages are the identity.
    int m_ActiveTextureStageCount = 0;
    float m_Color[4] = {1, 1, 1, 1};
    std::vector<ImmediateVertexMetal> m_ImmediateVertices;
    ImmediateVertexMetal m_CurrentVertex{};
    uint32_t m_ImmediateChannelMask = 0;
    GfxPrimitiveType m_ImmediateType = GfxPrimitiveType::Triangles;
    ShaderChannelMap m_ChannelMap;
    std::unique_ptr<DynamicMetalVBO> m_DynamicVBO;
    VertexDescriptorCacheMetal m_VertexDescriptors;
    QuadIndexRingMetal m_QuadIndexRing;
    MTLBuffer* m_DefaultAttributeBuffer = nullptr;
    VertexBufferBinding m_VertexBufferBindings[kMaxVertexStreams];
    std::map<RenderPipelineKey, MTLRenderPipelineState*, RenderPipelineKeyLess> m_RenderPipelines;
    MTLRenderPipelineState* m_CurrentPipeline = nullptr;
    RenderPipelineKey m_LastPipelineKey{};
    bool m_MeshHasVertexColor = false;
    // Generated programs of passes without programs, and the two tables they share.
    FixedFunctionProgramCacheMetal m_FixedFunctionCache;
    FixedFunctionState m_LastFixedFunctionState{};
    FixedFunctionProgramCacheMetal::Programs m_LastFixedFunctionPrograms;
    bool m_HasLastFixedFunctionState = false;
    std::unique_ptr<GpuProgramParamTable> m_FixedFunctionTables[2];
    // Lighting of the generated programs.
    int32_t m_LightTypes[8] = {};
    int m_ActiveLightCount = 0;
    int m_ColorMaterialMode = 0;
    bool m_LightingOn = false;
    bool m_SeparateSpecular = false;
    // The fog ring: 32-byte records (parameters, then the colour as halves) and the last values
    // uploaded; the frame that last used the buffer decides whether a wrap may rewrite it.
    MTLBuffer* m_FogBuffer = nullptr;
    uint64_t m_FogWriteOffset = 0;
    float m_FogCache[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint64_t m_FogLastUseFrame = 0;
    std::atomic<uint64_t> m_FrameNumber{0};
    std::atomic<uint64_t> m_CompletedFrame{0};
};

// Fills the capability record for Metal (prints "Initializing Metal device caps").
void InitMetalCaps(GraphicsCaps& caps, const MTLDevice& device);
// The Metal branch of device creation: prints the screen size, sets the window rectangle, and
// makes the device when the shell has a Metal device (else null).
GfxDevice* CreateGfxDeviceMetal();
// Destroys a device CreateGfxDeviceMetal made (no longer current afterwards).
void DestroyGfxDeviceMetal(GfxDevice* device);
// Installs CreateGfxDeviceMetal as the factory of device type 16.
void RegisterGfxDeviceMetal();

// The shell's frame (all on the main thread but MetalFrameCompleted, which runs where the
// command buffer's completion handlers run).
void MetalBeginFrameRendering(RenderSurfaceMetal* color, RenderSurfaceMetal* depth, uint64_t frameNumber);
void MetalFrameCompleted(uint64_t frameNumber);

// Binds the shared 4 x 4 BGRA placeholder to the texture ID, sampled bilinear and clamped, so
// that frames made outside the engine (a camera's) can be attached to it later and the texture
// samples something until then; nothing without a current Metal device.
void MetalPrepareExternalTexture(TextureID texture);
