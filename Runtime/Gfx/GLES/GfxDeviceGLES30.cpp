#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/BackBufferGLES30.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/FixedFunctionProgramCacheGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GlslGpuProgramGLES.h"
#include "Runtime/Gfx/GLES/TextureSamplingGLES.h"
#include "Runtime/Gfx/GLES/TextureUploadGLES30.h"
#include "Runtime/Gfx/GLES/TransformFeedbackPrograms.h"
#include "Runtime/Gfx/GLES/TransformFeedbackSkinningInfo.h"
#include "Runtime/Gfx/GLES/VertexAttributeSetGLES3.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
constexpr float kUnsetMipBias = 1000000.0f;
}

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES20("Creating OpenGL ES 3.0 graphics device\n")
{
    // Framebuffers are bound when targets are set, so the 2.0 device's deferred binding never runs.
    m_TargetsBound = true;
    m_Renderer = GfxDeviceRenderer::OpenGLES30;
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    UseGLES3Buffers(true);
    m_ImmediateCollection = &m_Immediate30;
    SetCurrentDeviceGLES30(this);
    InvalidateState();
    m_State.currentBlendState = nullptr;
    m_State.currentStencilState = nullptr;
    m_State.currentRasterState = nullptr;
    SetBackBufferColorSurface(CreateDummyBackBufferColorGLES30());
    SetBackBufferDepthSurface(CreateDummyBackBufferDepthGLES30());
    // A context made without a surface starts with an empty viewport: both rectangles cover
    // the drawable until the engine sets its own.
    GLES().Viewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    GLES().Scissor(m_ScissorRect[0], m_ScissorRect[1], m_ScissorRect[2], m_ScissorRect[3]);
}

GfxDeviceGLES30::~GfxDeviceGLES30()
{
    ReleaseSkinningPrograms();
    if (m_Immediate30.quadIndexBuffer != nullptr)
        ReleaseDataBufferGLES30(m_Immediate30.quadIndexBuffer);
    if (m_FramebufferCache != nullptr)
    {
        m_FramebufferCache->~FramebufferCacheGLES30();
        MemoryFree(m_FramebufferCache, kMemGfxDevice);
        m_FramebufferCache = nullptr;
    }
    m_CurrentFramebuffer = nullptr;
    SetDefaultFramebufferGLES30(nullptr);
    DestroyColorSurfaceGLES30(m_HostColor);
    DestroyDepthSurfaceGLES30(m_HostDepth);
    m_HostColor = m_HostDepth = nullptr;
    DestroyDummyBackBuffersGLES30();
    m_BackBufferColor = m_BackBufferDepth = nullptr;
    if (GetCurrentDeviceGLES30() == this)
        SetCurrentDeviceGLES30(nullptr);
}

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    if (!GetGraphicsCaps().gles.hasTransformFeedbackSkinning)
        return nullptr;
    void* memory = MemoryAllocate(sizeof(TransformFeedbackSkinningInfo), alignof(TransformFeedbackSkinningInfo),
                                  kMemGfxDevice, 0, __FILE__, __LINE__);
    return memory != nullptr ? new (memory) TransformFeedbackSkinningInfo() : nullptr;
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    if (info == nullptr)
        return;
    info->~GPUSkinningInfo();
    MemoryFree(info, kMemGfxDevice);
}

void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (info != nullptr)
        info->SkinOnGPU(lastThisFrame);
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty)
{
    if (info != nullptr)
        info->UpdateSourceData(vertices, skin, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses)
{
    if (info != nullptr)
        info->UpdateBones(boneCount, poses);
}

FramebufferCacheGLES30& GfxDeviceGLES30::GetFramebufferCache()
{
    if (m_FramebufferCache == nullptr)
    {
        void* memory = MemoryAllocate(sizeof(FramebufferCacheGLES30), alignof(FramebufferCacheGLES30), kMemGfxDevice,
                                      0, "", __LINE__);
        m_FramebufferCache = new (memory) FramebufferCacheGLES30();
    }
    return *m_FramebufferCache;
}

void GfxDeviceGLES30::AdoptHostSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    m_HostColor = color;
    m_HostDepth = depth;
}

void GfxDeviceGLES30::InvalidateState()
{
    m_FogParams.mode = static_cast<FogMode>(-1);
    std::fill(m_FogParams.color, m_FogParams.color + 4, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    m_State.Invalidate();
    for (TextureUnitStateGLES& unit : m_State.textureUnits)
        unit.mipBias = kUnsetMipBias;
    DisableAllVertexAttributesGLES3();
    ResetImmediateMode();
    ResetImmediateMode30();
    m_TransformDirty = 7;
    ApplyDepthStateForClearOrReset(false);
    ResetFixedFunctionValues();
}

void GfxDeviceGLES30::BeginFrame()
{
    m_InsideFrame = true;
    StartSurfaceFrameGLES();
}

void GfxDeviceGLES30::EndFrame()
{
    if (m_CurrentFramebuffer == nullptr)
    {
        const GLenum depth = GL_DEPTH_ATTACHMENT;
        GLES().InvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    GetBufferPoolGLES30().AdvanceFrame();
    m_InsideFrame = false;
    EndSurfaceFrameGLES();
}

void GfxDeviceGLES30::ReleaseGPUObjects()
{
    // Every GL name died with the context: the pool and the framebuffer cache forget theirs,
    // the buffers rebuild from their copies.
    GetBufferPoolGLES30().ForgetAll();
    ForgetDataBufferGLES30(m_Immediate30.quadIndexBuffer);
    RestoreAllVertexBuffers();
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->RestoreBuffers();
    if (m_TransientVBO != nullptr && m_TransientVBO != m_DynamicVBO)
        m_TransientVBO->RestoreBuffers();
    m_State.constantBuffers.ForgetAll();
    ReleaseAndRecreateResources(7);
    GetFixedFunctionCacheGLES20().Clear();
    GetFixedFunctionCacheGLES30().Clear();
    if (m_FramebufferCache != nullptr)
        m_FramebufferCache->ForgetAll();
    m_CurrentFramebuffer = nullptr;
    SetDefaultFramebufferGLES30(nullptr);
    InvalidateState();
}

void GfxDeviceGLES30::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    if (m_CurrentFramebuffer != nullptr && m_CurrentFramebuffer->FirstColorAttachment() == nullptr)
        clearFlags &= ~static_cast<uint32_t>(kGfxClearColor);
    GfxDeviceGLES20::Clear(clearFlags, color, depth, stencil);
}

const DeviceStencilState* GfxDeviceGLES30::CreateStencilState(const GfxStencilState& state)
{
    // The records are the device's own; the 2.0 form fills them, the 3.0 table corrects value 0.
    auto* record = const_cast<DeviceStencilStateGLES*>(
        static_cast<const DeviceStencilStateGLES*>(GfxDeviceGLES20::CreateStencilState(state)));
    if (state.stencilFuncFront == 0)
        record->stencilFuncFront = GL_NEVER;
    if (state.stencilFuncBack == 0)
        record->stencilFuncBack = GL_NEVER;
    return record;
}

bool GfxDeviceGLES30::CurrentColorTargetTakesColor() const
{
    return m_CurrentFramebuffer == nullptr || m_CurrentFramebuffer->FirstColorAttachment() != nullptr;
}

void GfxDeviceGLES30::SetTexture(int, int unit, int, TextureID texture, TextureDimension dimension, float mipBias)
{
    if (unit < 0 || unit >= DeviceStateGLES::kMaxTextureUnits || dimension == TextureDimension::None ||
        dimension == static_cast<TextureDimension>(1))
        return;
    const GLuint name = GetTextureNameGLES(texture);
    if (name == 0)
        return;
    TextureUnitStateGLES& record = m_State.textureUnits[unit];
    if (unit < m_State.activeTextureUnitCount && record.textureName == static_cast<int32_t>(name))
        return;
    const GLESDispatch& gl = GLES();
    if (m_State.activeTextureUnit != unit)
    {
        gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        m_State.activeTextureUnit = unit;
    }
    const GLenum target = dimension == TextureDimension::Tex3D  ? GL_TEXTURE_3D
                          : dimension == TextureDimension::Cube ? GL_TEXTURE_CUBE_MAP
                                                                : GL_TEXTURE_2D;
    gl.BindTexture(target, name);
    m_State.activeTextureUnitCount = std::max(m_State.activeTextureUnitCount, unit + 1);
    record.textureName = static_cast<int32_t>(name);
    record.textureDimension = static_cast<int32_t>(dimension);
    if (record.texGenMode == -1)
        record.SetTexGen(0);
    const uint32_t bit = 1u << unit;
    m_State.texGenPositionMask =
        record.needsPosition ? m_State.texGenPositionMask | bit : m_State.texGenPositionMask & ~bit;
    m_State.texGenNormalMask = record.needsNormal ? m_State.texGenNormalMask | bit : m_State.texGenNormalMask & ~bit;
    if (!std::isinf(mipBias) || mipBias < 0.0f)
        record.mipBias = mipBias;
}

void GfxDeviceGLES30::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap,
                                       int anisoLevel, bool hasMipMaps, int)
{
    const GLESDispatch& gl = GLES();
    const GraphicsCaps& caps = GetGraphicsCaps();
    GetOrCreateTextureNameGLES(texture);
    const GLenum target = dimension == TextureDimension::Tex3D  ? GL_TEXTURE_3D
                          : dimension == TextureDimension::Cube ? GL_TEXTURE_CUBE_MAP
                                                                : GL_TEXTURE_2D;
    SetTexture(0, 0, 0, texture, dimension, 0.0f);
    ApplyTextureSamplingGLES(gl, caps, target, filter, wrap, anisoLevel, hasMipMaps);
}

void GfxDeviceGLES30::DeleteTexture(TextureID texture)
{
    const bool hadName = GetTextureNameGLES(texture) != 0;
    GfxDeviceGLES20::DeleteTexture(texture);
    // The emulator hands a deleted name out again while it is still in use.
    if (hadName && GetGraphicsCaps().gles.isEmulator)
    {
        GLuint unused = 0;
        GLES().GenTextures(1, &unused);
    }
}

void GfxDeviceGLES30::UploadTexture2D(TextureID texture, TextureDimension, const uint8_t* data, int dataSize,
                                      int width, int height, int format, int mipCount, uint32_t, int skipMipLevels,
                                      int colorSpace)
{
    UploadTexture2DGLES30(*this, texture, data, dataSize, width, height, format, mipCount, skipMipLevels, colorSpace);
}

void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                             int y, int width, int height, int format, int)
{
    UploadTextureSubData2DGLES30(*this, texture, data, dataSize, mipLevel, x, y, width, height, format);
}

void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                                        int size, int format, int mipCount, uint32_t, int colorSpace)
{
    UploadTextureCubeGLES30(*this, texture, data, dataSize, faceDataSize, size, format, mipCount, colorSpace);
}

void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                      int depth, int format, int mipCount, uint32_t)
{
    UploadTexture3DGLES30(*this, texture, data, dataSize, width, height, depth, format, mipCount);
}

GfxDevice* CreateGfxDeviceGLES30()
{
    if (!InitializeGLESContext(3))
        return nullptr;
    InitCapsGLES30(GetGraphicsCaps());
    void* memory = MemoryAllocate(sizeof(GfxDeviceGLES30), 16, kMemGfxDevice, 0, "", __LINE__);
    if (memory == nullptr)
        return nullptr;
    GfxDeviceGLES30* device = new (memory) GfxDeviceGLES30();
    DeclareHostSurfacesGLES30(*device);
    return device;
}

void RegisterGfxDeviceGLES30()
{
    SetGfxDeviceFactory(GfxDeviceRenderer::OpenGLES30, CreateGfxDeviceGLES30);
    SetGlslGpuProgramFactory(CreateGlslGpuProgramGLES);
}
