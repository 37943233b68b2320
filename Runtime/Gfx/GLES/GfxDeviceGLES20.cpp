#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/DynamicGLES3VBO.h"
#include "Runtime/Gfx/GLES/DynamicVBOGLES20.h"
#include "Runtime/Gfx/GLES/GLES3VBO.h"
#include "Runtime/Gfx/GLES/FixedFunctionProgramCacheGLES.h"
#include "Runtime/Gfx/GLES/GLESCaps.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GlslGpuProgramGLES.h"
#include "Runtime/Gfx/GLES/VBOGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
void Fill4(float (&vector)[4], float value)
{
    std::fill(vector, vector + 4, value);
}
} // namespace

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLES20("Creating OpenGLES2.0 graphics device\n")
{
}

GfxDeviceGLES20::GfxDeviceGLES20(const char* creationMessage)
{
    ConsolePrintf("%s", creationMessage);
    InitRenderTargets();
    InvalidateState();
    m_Renderer = GfxDeviceRenderer::OpenGLES20;
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    m_State.currentBlendState = nullptr;
    m_State.currentStencilState = nullptr;
    m_State.currentRasterState = nullptr;
    ReadDefaultFramebufferInfo();
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // Generated programs belong to this device's context.
    GetFixedFunctionCacheGLES20().Clear();
    GetFixedFunctionCacheGLES30().Clear();
    ResetImmediateMode();
    if (m_TransientVBO != m_DynamicVBO)
        delete m_TransientVBO;
    m_TransientVBO = nullptr;
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    m_State.constantBuffers.Clear();
    // Pooled buffers belong to this context: a later device must not be handed their names.
    if (m_GLES3Buffers)
        GetBufferPoolGLES30().DeleteAll();
}

void GfxDeviceGLES20::ResetFixedFunctionValues()
{
    float(*vectors)[4] = m_BuiltinParamValues.vectors;
    for (int index : {kShaderVecFFColor, kShaderVecFrontMaterialEmission, kShaderVecFrontMaterialAmbient,
                      kShaderVecFrontMaterialDiffuse, kShaderVecFrontMaterialSpecular, kShaderVecFrontMaterialShininess})
        Fill4(vectors[index], 1.0f);
    for (int index : {kShaderVecAlphaTestReference, kShaderVecFogColor, kShaderVecFogParams})
        Fill4(vectors[index], 0.0f);
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
        Fill4(vectors[kShaderVecTextureEnvColor0 + unit], 0.0f);
}

void GfxDeviceGLES20::ApplyDepthStateForClearOrReset(bool depthWrite)
{
    GfxDepthState descriptor;
    descriptor.depthWrite = depthWrite;
    descriptor.depthFunc = 0;
    m_State.currentDepthState = static_cast<const DeviceDepthStateGLES*>(CreateDepthState(descriptor));
    const GLESDispatch& gl = GLES();
    gl.DepthFunc(GL_NEVER);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES20::InvalidateState()
{
    m_FogParams.mode = static_cast<FogMode>(-1);
    Fill4(m_FogParams.color, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    m_State.Invalidate();
    ResetImmediateMode();
    m_TransformDirty = 7;
    if (GetCurrentGfxDevice() != nullptr)
        BindCurrentTargets();
    ApplyDepthStateForClearOrReset(false);
    ResetFixedFunctionValues();
}

void GfxDeviceGLES20::BeforePluginEvent()
{
    if (!m_TargetsBound)
        BindCurrentTargets();
}

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    m_BackBufferTargets.colors[0]->shouldClear = m_BackBufferTargets.depth->shouldClear = true;
    m_CurrentTargets = m_BackBufferTargets;
    m_TargetsBound = false;
    StartSurfaceFrameGLES();
}

void GfxDeviceGLES20::EndFrame()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A render texture's depth may still be needed; only the back buffer's is thrown away.
    if (caps.gles.hasDiscardFramebuffer && GetGLESEntryPoints().DiscardFramebuffer != nullptr &&
        m_BoundTargets.depth == m_BackBufferTargets.depth)
    {
        const bool system = m_DefaultFramebuffer.framebuffer == 0;
        const GLenum attachments[2] = {system ? GLenum(GL_DEPTH_EXT) : GLenum(GL_DEPTH_ATTACHMENT),
                                       system ? GLenum(GL_STENCIL_EXT) : GLenum(GL_STENCIL_ATTACHMENT)};
        BindTargetsIfNeeded();
        GetGLESEntryPoints().DiscardFramebuffer(GL_FRAMEBUFFER, 2, attachments);
    }
    if (caps.gles.deviceGenerationQuirk)
        m_FinishedThisFrame = false;
    m_InsideFrame = false;
    EndSurfaceFrameGLES();
    if (m_GLES3Buffers)
        GetBufferPoolGLES30().AdvanceFrame();
}

void GfxDeviceGLES20::FinishBeforeTextureReupload(bool textureHasName)
{
    if (!GetGraphicsCaps().gles.deviceGenerationQuirk || m_FinishedThisFrame || !textureHasName)
        return;
    GLES().Finish();
    m_FinishedThisFrame = true;
}

void GfxDeviceGLES20::PresentFrame()
{
    PresentFrameToAppShell();
}

bool GfxDeviceGLES20::HandleInvalidState()
{
    bool lost = false;
    if (!CheckGLESContextLost(lost))
        return false;
    if (lost)
        ReleaseGPUObjects();
    InvalidateState();
    return true;
}

void GfxDeviceGLES20::FinishRendering()
{
    GLES().Finish();
}

void GfxDeviceGLES20::AcquireThreadOwnership()
{
    MakeGLESContextCurrent();
}

void GfxDeviceGLES20::ReleaseThreadOwnership()
{
    ClearCurrentGLESContext();
}

void GfxDeviceGLES20::ReleaseGPUObjects()
{
    if (m_GLES3Buffers)
    {
        // The pool's names died with the context; the 3.0 buffers rebuild from their copies.
        GetBufferPoolGLES30().ForgetAll();
        RestoreAllVertexBuffers();
        if (m_TransientVBO != nullptr)
            m_TransientVBO->RestoreBuffers();
    }
    else
    {
        ForgetAllVertexBuffers();
        if (m_DynamicVBO != nullptr)
            m_DynamicVBO->RestoreBuffers();
    }
    m_State.constantBuffers.ForgetAll();
    ReleaseAndRecreateResources(7);
    GetFixedFunctionCacheGLES20().Clear();
    GetFixedFunctionCacheGLES30().Clear();
    // The framebuffers died with the context; the default one is read again from the new one.
    ForgetFramebuffers();
    m_DefaultFramebuffer = DefaultFramebufferInfo();
    InvalidateState();
}

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const int format = m_DefaultFramebuffer.colorFormat;
    return GetGraphicsCaps().supportsRenderTextureFormat[format] ? format : 0;
}

int GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    return GetGraphicsCaps().supportsRenderTextureFormat[2] ? 2 : GetDefaultRTFormat();
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    vbo->GetListNode().Unlink();
    delete vbo;
}

VBO* GfxDeviceGLES20::CreateVBO()
{
    VBO* vbo = m_GLES3Buffers ? static_cast<VBO*>(new GLES3VBO()) : static_cast<VBO*>(new GLES2VBO());
    LinkVertexBuffer(*vbo);
    return vbo;
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
    {
        if (m_GLES3Buffers)
            m_DynamicVBO = new DynamicGLES3VBO();
        else
            m_DynamicVBO = m_TransientVBO = new DynamicGLES2VBO();
    }
    return *m_DynamicVBO;
}

DynamicGLES2VBO& GfxDeviceGLES20::GetTransientVBOGLES2()
{
    if (m_TransientVBO == nullptr)
    {
        if (!m_GLES3Buffers)
            GetDynamicVBO();
        else
            m_TransientVBO = new DynamicGLES2VBO();
    }
    return *m_TransientVBO;
}

bool GfxDeviceGLES20::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba)
{
    if (rgba == nullptr || width <= 0 || height <= 0)
        return false;
    BindTargetsIfNeeded();
    // An error an earlier call left behind says nothing of this read: it is printed and cleared,
    // so that only the read's own failure fails the capture.
    DrainPendingErrorsGLES("glReadPixels");
    GLES().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return !CheckErrorGLES("GfxDeviceGLES20.cpp", __LINE__);
}

void GfxDeviceGLES20::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    m_TransformDirty |= 1;
}

void GfxDeviceGLES20::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    std::memcpy(m_BuiltinParamValues.matrices[kShaderMatView], matrix.m_Data, sizeof(matrix.m_Data));
    const Matrix4x4f viewProjection = m_Projection * m_View;
    std::memcpy(m_BuiltinParamValues.matrices[kShaderMatViewProj], viewProjection.m_Data,
                sizeof(viewProjection.m_Data));
    m_TransformDirty |= 3;
    m_World.SetIdentity();
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    std::memcpy(m_BuiltinParamValues.matrices[1], matrix.m_Data, sizeof(matrix.m_Data));
    m_TransformDirty |= 4;
}

void GfxDeviceGLES20::GetWorldViewMatrix(float outMatrix[16]) const
{
    if (m_TransformDirty & 3)
    {
        m_WorldView = m_View * m_World;
        m_TransformDirty &= ~3u;
    }
    std::memcpy(outMatrix, m_WorldView.m_Data, sizeof(m_WorldView.m_Data));
}

void GfxDeviceGLES20::SetFFLighting(bool lightingOn, bool separateSpecular, int colorMaterialMode)
{
    m_State.lightingEnabled = lightingOn;
    m_State.specularEnabled = separateSpecular;
    m_State.colorMaterialMode = static_cast<uint8_t>(colorMaterialMode);
}

void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emission[4], float shininess)
{
    std::copy(ambient, ambient + 3, m_State.materialAmbient);
    m_State.materialAmbient[3] = 1.0f;
    std::copy(diffuse, diffuse + 4, m_State.materialDiffuse);
    std::copy(specular, specular + 3, m_State.materialSpecular);
    m_State.materialSpecular[3] = 1.0f;
    std::copy(emission, emission + 3, m_State.materialEmission);
    m_State.materialEmission[3] = 1.0f;
    m_State.materialShininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceGLES20::SetColor(const float color[4])
{
    std::copy(color, color + 4, m_State.fixedFunctionColor);
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::DisableLights(int firstLight)
{
    const int limit = GetGraphicsCaps().maxLights;
    m_State.lightCount = std::clamp(firstLight, 0, limit);
    for (int light = m_State.lightCount; light < 4; ++light)
    {
        Fill4(m_BuiltinParamValues.vectors[kShaderVecLightColor0 + light], 0.0f);
        float* position = m_BuiltinParamValues.vectors[kShaderVecLightPosition0 + light];
        position[0] = position[1] = position[3] = 0.0f;
        position[2] = 1.0f;
    }
}

void GfxDeviceGLES20::SetLight(int index, const GfxVertexLight& light)
{
    if (index < 0 || index > 3)
        return;
    m_State.lightTypes[index] = static_cast<int32_t>(light.type);
    ComputeLightParameters(index, light);
}

void GfxDeviceGLES20::SetAmbient(const float color[4])
{
    std::copy(color, color + 4, m_Ambient);
    std::copy(color, color + 4, m_BuiltinParamValues.vectors[kShaderVecLightModelAmbient]);
}

void GfxDeviceGLES20::DisableFog()
{
    if (m_FogParams.mode != FogMode::Disabled)
    {
        m_FogParams.mode = FogMode::Disabled;
        m_FogParams.density = 0.0f;
    }
}

void GfxDeviceGLES20::SetTextureTransform(int unit, TextureDimension dimension, int texGenMode, bool identity,
                                          const float matrix[16])
{
    if (unit < 0 || unit >= DeviceStateGLES::kMaxTextureUnits)
        return;
    TextureUnitStateGLES& state = m_State.textureUnits[unit];
    state.SetTexGen(texGenMode);
    if (identity || matrix == nullptr)
        state.textureMatrix.SetIdentity();
    else
        std::memcpy(state.textureMatrix.m_Data, matrix, sizeof(state.textureMatrix.m_Data));
    state.identityMatrix = identity;
    const float* m = state.textureMatrix.m_Data;
    state.projectiveMatrix = dimension == TextureDimension::Tex2D && !identity &&
                             (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f);
    const uint32_t bit = 1u << unit;
    m_State.texGenPositionMask = state.needsPosition ? m_State.texGenPositionMask | bit : m_State.texGenPositionMask & ~bit;
    m_State.texGenNormalMask = state.needsNormal ? m_State.texGenNormalMask | bit : m_State.texGenNormalMask & ~bit;
}

bool GfxDeviceGLES20::IsTexGenPositionUnit(int unit) const
{
    return unit >= 0 && unit < m_State.activeTextureUnitCount && m_CurrentProgram == nullptr &&
           m_State.textureUnits[unit].needsPosition;
}

bool GfxDeviceGLES20::IsTexGenNormalUnit(int unit) const
{
    return unit >= 0 && unit < m_State.activeTextureUnitCount && m_CurrentProgram == nullptr &&
           m_State.textureUnits[unit].needsNormal;
}

int GfxDeviceGLES20::CreateFogVariant(GpuProgram* program, FogMode mode, GpuProgramParamTable& table,
                                      ShaderChannelMap& channels)
{
    return program != nullptr ? ::CreateFogVariant(*program, static_cast<int>(mode), table, channels) : 0;
}

GfxDevice* CreateGfxDeviceGLES20()
{
    if (!InitializeGLESContext(2))
        return nullptr;
    InitCapsGLES20(GetGraphicsCaps());
    const bool gles3Buffers = EnableGLES3BuffersOnGLES3Context(GetGraphicsCaps());
    void* memory = MemoryAllocate(sizeof(GfxDeviceGLES20), 16, kMemGfxDevice, 0, "", __LINE__);
    if (memory == nullptr)
        return nullptr;
    GfxDeviceGLES20* device = new (memory) GfxDeviceGLES20();
    device->UseGLES3Buffers(gles3Buffers);
    DeclareHostSurfacesGLES20(*device);
    return device;
}

void DestroyGfxDeviceGLES20(GfxDevice* device)
{
    if (device == nullptr)
        return;
    if (GetCurrentGfxDevice() == device)
        SetCurrentGfxDevice(nullptr);
    device->~GfxDevice();
    MemoryFree(device, kMemGfxDevice);
}

void RegisterGfxDeviceGLES20()
{
    SetGfxDeviceFactory(GfxDeviceRenderer::OpenGLES20, CreateGfxDeviceGLES20);
    SetGlslGpuProgramFactory(CreateGlslGpuProgramGLES);
}
