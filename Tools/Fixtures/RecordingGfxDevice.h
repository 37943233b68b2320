#pragma once

#include "Runtime/Gfx/GfxThreadableDevice.h"

#include <cstring>
#include <string>
#include <vector>

// A vertex buffer that keeps its CPU copy and records its draws.
class RecordingVBO : public BufferedVBO
{
public:
    void UploadVertices(const VertexBufferData& data) override
    {
        for (int s = 0; s < kMaxVertexStreams; ++s)
            m_Streams[s] = data.streams[s];
        for (int c = 0; c < kShaderChannelCount; ++c)
            uploadedChannels[c] = data.channels[c];
        CopyAllStreams(data);
        ++vertexUploads;
    }
    void UploadIndices(const uint16_t* indices, int count) override
    {
        uploadedIndices.assign(indices, indices + count);
        ++indexUploads;
    }
    bool NeedsSourceVertices() const override { return drawsFromSource; }
    bool NeedsSourceIndices() const override { return drawsFromSource; }
    void DropCpuVertexCopy() override
    {
        ++cpuCopyDrops;
        BufferedVBO::DropCpuVertexCopy();
    }
    void DrawIndexRange(const ShaderChannelMap&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
    void DrawWithIndices(const ShaderChannelMap&, const uint16_t* indices, uint32_t indexCount, GfxPrimitiveType topology,
                         uint32_t firstVertex, uint32_t vertexEnd, uint32_t vertexCount) override
    {
        drawnIndices.assign(indices, indices + indexCount);
        drawnTopology = topology;
        drawnFirstVertex = firstVertex;
        drawnVertexEnd = vertexEnd;
        drawnVertexCount = vertexCount;
        indexPointer = indices;
    }
    bool IsVertexStorageLost() const override { return false; }
    void ForgetBuffers() override { ++forgotten; }
    void RestoreBuffers() override { ++restored; }

    std::vector<uint16_t> uploadedIndices, drawnIndices;
    ChannelInfo uploadedChannels[kShaderChannelCount];
    int vertexUploads = 0, indexUploads = 0, cpuCopyDrops = 0;
    // A buffer that draws straight from the owner's memory keeps needing it.
    bool drawsFromSource = false;
    const uint16_t* indexPointer = nullptr;
    GfxPrimitiveType drawnTopology = GfxPrimitiveType::Triangles;
    uint32_t drawnFirstVertex = 0, drawnVertexEnd = 0, drawnVertexCount = 0;
    int forgotten = 0, restored = 0;
};

// The per-frame buffer with plain memory blocks.
class RecordingDynamicVBO : public DynamicVBO
{
public:
    bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                      void** outVertices, void** outIndices) override
    {
        acquiredMask = channelMask;
        acquiredVertices = maxVertices;
        acquiredIndices = maxIndices;
        acquiredBlockType = blockType;
        vertices.assign(static_cast<size_t>(maxVertices) * GetDefaultVertexStride(channelMask), 0xCD);
        indices.assign(maxIndices, 0xCDCD);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    void ReleaseBlock(uint32_t vertexCount, uint32_t indexCount) override
    {
        releasedVertices = vertexCount;
        releasedIndices = indexCount;
    }
    void DrawBlock(const ShaderChannelMap&) override { ++draws; }
    void RestoreBuffers() override { ++restored; }

    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    uint32_t acquiredMask = 0, acquiredVertices = 0, acquiredIndices = 0;
    int acquiredBlockType = -1;
    uint32_t releasedVertices = 0, releasedIndices = 0;
    int draws = 0, restored = 0;
};

// A device derived from the device base that records what reaches it and keeps the
// matrices, viewport and wireframe flag, so that the base's defaults can be watched.
class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    explicit RecordingGfxDevice(GfxDeviceRenderer type = GfxDeviceRenderer::OpenGLES20)
    {
        m_Renderer = type;
        m_IsThreadable = true;
        m_UsesOpenGLTextureCoords = type != GfxDeviceRenderer::Metal;
        InvalidateState();
    }
    ~RecordingGfxDevice() override { delete m_Dynamic; }

    struct ImmediateVertexRecord
    {
        float x, y, z;
    };

    std::vector<std::string> calls;
    std::vector<ImmediateVertexRecord> immediateVertices;
    int viewport[4] = {0, 0, 0, 0};
    int targetWidth = 0, targetHeight = 0;
    bool wireframe = false;
    Matrix4x4f world, view, projection;
    int scaleKind = -1;
    bool mirrored = false;
    float lastColor[4] = {};
    GfxFogParams lastFog;
    const uint8_t* lastShaderValues[kShaderTypeCount] = {};
    std::vector<uint8_t> lastShaderValueCopy;
    bool texGenPosition = false;
    bool scissorEnabled = false;
    int scissor[4] = {0, 0, 0, 0};
    struct SetLightRecord
    {
        int index;
        GfxVertexLight light;
    };
    std::vector<SetLightRecord> setLights;
    // The index the last DisableLights kept the lights below; -1 before any.
    int keptLightCount = -1;

    void SetRecording(bool recording) { m_IsRecording = recording; }
    bool HasCall(const std::string& name) const
    {
        for (const std::string& call : calls)
            if (call == name)
                return true;
        return false;
    }

    void InvalidateState() override { calls.push_back("InvalidateState"); }
    void Clear(uint32_t flags, const float*, float, int) override { calls.push_back("Clear " + std::to_string(flags)); }
    const DeviceBlendState* CreateBlendState(const GfxBlendState& s) override { m_Blend.sourceState = s; return &m_Blend; }
    const DeviceDepthState* CreateDepthState(const GfxDepthState& s) override { m_Depth.sourceState = s; return &m_Depth; }
    const DeviceStencilState* CreateStencilState(const GfxStencilState& s) override { m_Stencil.sourceState = s; return &m_Stencil; }
    const DeviceRasterState* CreateRasterState(const GfxRasterState& s) override { m_Raster.sourceState = s; return &m_Raster; }
    void SetBlendState(const DeviceBlendState*, float alphaRef) override { calls.push_back("SetBlendState " + std::to_string(alphaRef)); }
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool) override {}
    void SetWireframe(bool on) override { wireframe = on; calls.push_back(on ? "SetWireframe 1" : "SetWireframe 0"); }
    bool GetWireframe() const override { return wireframe; }
    void SetWorldMatrix(const Matrix4x4f& m) override { world = m; calls.push_back("SetWorldMatrix"); }
    void SetViewMatrix(const Matrix4x4f& m) override { view = m; std::memcpy(m_BuiltinParamValues.matrices[0], m.m_Data, 64); }
    void SetProjectionMatrix(const Matrix4x4f& m) override { projection = m; std::memcpy(m_BuiltinParamValues.matrices[1], m.m_Data, 64); }
    void GetWorldViewMatrix(float out[16]) const override { std::memcpy(out, (view * world).m_Data, 64); }
    const float* GetWorldMatrix() const override { return world.m_Data; }
    const float* GetViewMatrix() const override { return view.m_Data; }
    const float* GetProjectionMatrix() const override { return projection.m_Data; }
    const float* GetDeviceProjectionMatrix() const override { return projection.m_Data; }
    void SetWorldTransformType(int kind, bool mirror) override { scaleKind = kind; mirrored = mirror; }
    void SetFFLighting(bool, bool, int) override {}
    void SetMaterial(const float*, const float* diffuse, const float*, const float*, float) override
    {
        std::memcpy(lastColor, diffuse, sizeof(lastColor));
        calls.push_back("SetMaterial");
    }
    void SetColor(const float color[4]) override { std::memcpy(lastColor, color, sizeof(lastColor)); calls.push_back("SetColor"); }
    void SetViewport(int x, int y, int w, int h) override { viewport[0] = x; viewport[1] = y; viewport[2] = w; viewport[3] = h; }
    void GetViewport(int out[4]) const override { std::memcpy(out, viewport, sizeof(viewport)); }
    void SetScissorRect(int x, int y, int w, int h) override
    {
        scissorEnabled = true;
        scissor[0] = x;
        scissor[1] = y;
        scissor[2] = w;
        scissor[3] = h;
    }
    void DisableScissor() override { scissorEnabled = false; }
    bool IsScissorEnabled() const override { return scissorEnabled; }
    void GetScissorRect(int out[4]) const override { std::memcpy(out, scissor, sizeof(scissor)); }
    TextureCombinersHandle* CreateTextureCombiners(int, const ShaderLabTextureEnvironment*, const ShaderPropertySheet*, bool, bool) override { return nullptr; }
    void DeleteTextureCombiners(TextureCombinersHandle*& c) override { c = nullptr; }
    void SetPassTextures(TextureCombinersHandle*, const ShaderPropertySheet*) override {}
    void SetTexture(int, int unit, int, TextureID texture, TextureDimension, float) override
    {
        calls.push_back("SetTexture " + std::to_string(unit) + " " + std::to_string(texture));
    }
    void SetTextureParams(TextureID, TextureDimension, int, int, int, bool, int) override {}
    void SetTextureTransform(int unit, TextureDimension, int, bool, const float*) override
    {
        calls.push_back("SetTextureTransform " + std::to_string(unit));
    }
    void SetTextureName(TextureID, const char*) override {}
    bool IsShaderActive(int) const override { return false; }
    void DisableLights(int firstLight) override { keptLightCount = firstLight; }
    void SetLight(int index, const GfxVertexLight& light) override
    {
        setLights.push_back({index, light});
        ComputeLightParameters(index, light);
    }
    void SetAmbient(const float*) override {}
    void EnableFog(const GfxFogParams& fog) override { lastFog = fog; calls.push_back("EnableFog"); }
    void DisableFog() override {}
    VBO* CreateVBO() override
    {
        RecordingVBO* vbo = new RecordingVBO();
        vbo->drawsFromSource = newBuffersDrawFromSource;
        LinkVertexBuffer(*vbo);
        ++createdBuffers;
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override
    {
        ++deletedBuffers;
        delete vbo;
    }
    bool newBuffersDrawFromSource = false;
    int createdBuffers = 0, deletedBuffers = 0;
    DynamicVBO& GetDynamicVBO() override
    {
        if (m_Dynamic == nullptr)
            m_Dynamic = new RecordingDynamicVBO();
        return *m_Dynamic;
    }
    DynamicVBO* GetDynamicVBOIfCreated() override { return m_Dynamic; }
    RecordingDynamicVBO& Dynamic() { return static_cast<RecordingDynamicVBO&>(GetDynamicVBO()); }
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) override {}
    RenderSurfaceHandle CreateRenderColorSurface(TextureID, int, int, int, int, TextureDimension, int, uint32_t) override { return nullptr; }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int, int, int, TextureDimension, int, uint32_t) override { return nullptr; }
    void DestroyRenderSurface(RenderSurfaceHandle& s) override { s = nullptr; }
    void SetRenderTargets(int, RenderSurfaceHandle*, RenderSurfaceHandle, int, int) override {}
    void ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle&) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int) override { return nullptr; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return nullptr; }
    void SetSurfaceFlags(RenderSurfaceHandle, int, int) override {}
    void UploadTexture2D(TextureID, TextureDimension, const uint8_t*, int, int, int, int, int, uint32_t, int, int) override {}
    void UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, int, int) override {}
    void UploadTextureCube(TextureID, const uint8_t*, int, int, int, int, int, uint32_t, int) override {}
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t) override {}
    void DeleteTexture(TextureID) override {}
    int IsActive() const override { return 1; }
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override { calls.push_back("PresentFrame"); }
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    void ImmediateVertex(float x, float y, float z) override { immediateVertices.push_back({x, y, z}); }
    void ImmediateNormal(float, float, float) override { calls.push_back("ImmediateNormal"); }
    void ImmediateColor(float r, float g, float b, float a) override
    {
        lastColor[0] = r; lastColor[1] = g; lastColor[2] = b; lastColor[3] = a;
        calls.push_back("ImmediateColor");
    }
    void ImmediateTexCoordAll(float, float, float) override {}
    void ImmediateTexCoord(int, float, float, float) override {}
    void ImmediateBegin(GfxPrimitiveType type) override { calls.push_back("ImmediateBegin " + std::to_string(static_cast<int>(type))); }
    void ImmediateEnd() override { calls.push_back("ImmediateEnd"); }
    bool CaptureScreenshot(int, int, int, int, uint8_t*) override { return false; }
    bool ReadbackImage(ImageView&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) override {}
    void ApplyFixedFunctionOrProgram(bool) override {}
    bool IsTexGenPositionUnit(int) const override { return texGenPosition; }
    bool IsTexGenNormalUnit(int) const override { return false; }
    bool AnyTexGenPosition() const override { return texGenPosition; }
    bool AnyTexGenNormal() const override { return false; }
    int GetCurrentTargetWidth() const override { return targetWidth; }
    int GetCurrentTargetHeight() const override { return targetHeight; }
    void ReleaseGPUObjects() override {}
    void BeforePluginEvent() override { calls.push_back("BeforePluginEvent"); }
    void AfterPluginEvent() override { calls.push_back("AfterPluginEvent"); }

    void SetIsThreadedDevice(bool) override {}
    bool IsTextureUnitUsable(uint32_t) const override { return true; }
    void SetTextures(TextureCombinersHandle*, const TextureBinding*, const float*) override {}
    void SetShadersThreadable(GpuProgram* const*, const GpuProgramParamTable* const params[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override
    {
        calls.push_back("SetShadersThreadable");
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
        {
            lastShaderValues[stage] = values[stage];
            if (values[stage] != nullptr && params[stage] != nullptr)
                lastShaderValueCopy.assign(values[stage], values[stage] + params[stage]->GetValueSize());
        }
    }
    int CreateFogVariant(GpuProgram*, FogMode, GpuProgramParamTable&, ShaderChannelMap&) override { return 0; }
    void RegisterNativeTextureObject(TextureID, void*) override {}

private:
    DeviceBlendState m_Blend;
    DeviceDepthState m_Depth;
    DeviceStencilState m_Stencil;
    DeviceRasterState m_Raster;
    RecordingDynamicVBO* m_Dynamic = nullptr;
};

// Makes a recording device current for the life of a test.
class CurrentRecordingDevice
{
public:
    explicit CurrentRecordingDevice(GfxDeviceRenderer type = GfxDeviceRenderer::OpenGLES20)
        : device(type), m_Previous(GetCurrentGfxDevice())
    {
        SetCurrentGfxDevice(&device);
    }
    ~CurrentRecordingDevice() { SetCurrentGfxDevice(m_Previous); }

    RecordingGfxDevice device;

private:
    GfxDevice* m_Previous;
};
