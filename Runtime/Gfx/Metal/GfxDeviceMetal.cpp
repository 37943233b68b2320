#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Runtime/Gfx/Metal/DynamicMetalVBO.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Gfx/Metal/MetalBufferFunctions.h"
#include "Runtime/Gfx/Metal/MetalDescriptorClasses.h"
#include "Runtime/Gfx/Metal/MetalVBO.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>


GfxDeviceMetal::GfxDeviceMetal(MTLDevice* device) : m_Device(device), m_ConstantBuffer(device)
{
    MetalRetain(m_Device);
    LoadMetalDescriptorClasses();
    const MetalDescriptorClasses& classes = GetMetalDescriptorClasses();
    const MTLClass* textureDescriptor = classes.texture;
    const MTLClass* samplerDescriptor = classes.sampler;
    const MTLClass* passDescriptor = classes.renderPass;
    m_RenderPipelineDescriptorClass = classes.renderPipeline;
    m_DepthStencilDescriptorClass = classes.depthStencil;
    m_StencilDescriptorClass = classes.stencil;
    m_ConstantBuffer.Init(0);
    if (m_Device != nullptr)
    {
        static const float kDefaultAttribute[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        m_DefaultAttributeBuffer = CreateMetalBuffer(*m_Device, kDefaultAttribute, sizeof(kDefaultAttribute));
        if (m_DefaultAttributeBuffer != nullptr)
            m_DefaultAttributeBuffer->setLabel("DefaultAttribute");
    }
    m_Textures = std::make_unique<TextureManagerMetal>(m_Device, textureDescriptor, samplerDescriptor);
    for (TextureStageStateMetal& stage : m_Stages)
        InitTextureStageState(stage);

    MetalRenderPassStart(m_Device, passDescriptor);
    m_BackBufferColor = MetalBackBufferColor();
    m_BackBufferDepth = MetalBackBufferDepth();

    InvalidateState();
    m_Stats.ResetFrame();
    m_Renderer = GfxDeviceRenderer::Metal;
    m_UsesOpenGLTextureCoords = false;
    m_UsesHalfTexelOffset = false;
    m_IsThreadable = true;
    m_FramebufferDepthFormat = 2;
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    MetalRenderPassShutdown();
    ForgetVertexBufferBindings();
    m_DynamicVBO.reset();
    m_Textures.reset();
    for (auto& entry : m_RenderPipelines)
        MetalRelease(entry.second);
    m_RenderPipelines.clear();
    MetalRelease(m_CurrentPipeline);
    m_CurrentPipeline = nullptr;
    m_FixedFunctionCache.Clear();
    MetalRelease(m_FogBuffer);
    m_FogBuffer = nullptr;
    m_VertexDescriptors.Clear();
    m_QuadIndexRing.Release();
    MetalRelease(m_DefaultAttributeBuffer);
    for (auto& entry : m_DepthStencilStates)
        MetalRelease(entry.second);
    m_DepthStencilStates.clear();
    m_ConstantBuffer.Release();
    MetalRelease(m_Device);
}

void GfxDeviceMetal::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    // Before the pass begins the clear is free: it becomes the pass's load actions. Afterwards
    // the load actions are fixed, so the clear is drawn.
    if (MetalGetEncoderState() == MetalEncoderState::TargetsSet)
        MetalBeginRenderPass(clearFlags, color, stencil, depth);
    else
        GraphicsHelper::ClearByDrawing(clearFlags, color);
}

void GfxDeviceMetal::SetViewport(int x, int y, int width, int height)
{
    const int rect[4] = {x, y, width, height};
    std::memcpy(m_Viewport, rect, sizeof(rect));
    MetalSetViewport(rect);
}

void GfxDeviceMetal::GetViewport(int outViewport[4]) const { std::memcpy(outViewport, m_Viewport, sizeof(m_Viewport)); }

void GfxDeviceMetal::SetScissorRect(int x, int y, int width, int height)
{
    const int rect[4] = {x, y, width, height};
    std::memcpy(m_Scissor, rect, sizeof(rect));
    MetalSetScissorRect(rect);
}

void GfxDeviceMetal::DisableScissor() { MetalDisableScissor(); }
void GfxDeviceMetal::GetScissorRect(int outRect[4]) const { std::memcpy(outRect, m_Scissor, sizeof(m_Scissor)); }

TextureCombinersHandle* GfxDeviceMetal::CreateTextureCombiners(int stageCount, const ShaderLabTextureEnvironment* stages,
                                                               const ShaderPropertySheet* properties, bool, bool)
{
    return reinterpret_cast<TextureCombinersHandle*>(CreateTextureCombinersMetal(stageCount, stages, properties));
}

void GfxDeviceMetal::DeleteTextureCombiners(TextureCombinersHandle*& combiners)
{
    delete reinterpret_cast<TextureCombinersMetal*>(combiners);
    combiners = nullptr;
}

void GfxDeviceMetal::SetTextureParams(TextureID texture, TextureDimension, int filter, int wrap, int anisoLevel,
                                      bool hasMips, int)
{
    m_Textures->SetMetalTextureParams(texture, filter, wrap, anisoLevel, hasMips);
}

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    if (MTLTexture* metalTexture = m_Textures->GetMetalTexture(texture))
        metalTexture->setLabel(name != nullptr ? name : "");
}

VBO* GfxDeviceMetal::CreateVBO()
{
    MetalVBO* vbo = new MetalVBO(*this);
    LinkVertexBuffer(*vbo);
    return vbo;
}

void GfxDeviceMetal::DeleteVBO(VBO* vbo) { delete vbo; }

DynamicVBO& GfxDeviceMetal::GetDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO = std::make_unique<DynamicMetalVBO>(*this, DynamicMetalVBO::kInitialVertexCapacity,
                                                         DynamicMetalVBO::kInitialIndexCapacity);
    return *m_DynamicVBO;
}

DynamicVBO* GfxDeviceMetal::GetDynamicVBOIfCreated() { return m_DynamicVBO.get(); }

void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, uint64_t native)
{
    m_Textures->SetMetalTextureForID(texture, reinterpret_cast<MTLTexture*>(native), false);
}

void GfxDeviceMetal::RegisterNativeTextureObject(TextureID texture, void* native)
{
    m_Textures->SetMetalTextureForID(texture, static_cast<MTLTexture*>(native), true);
}

void GfxDeviceMetal::UploadTexture2D(TextureID texture, TextureDimension, const uint8_t* data, int, int width,
                                     int height, int format, int mipCount, uint32_t, int skipMipLevels, int colorSpace)
{
    const int last = mipCount - 1;
    int skip = std::min(last, skipMipLevels);
    // Skipping never leaves a level below 8 pixels on a side.
    while (skip >= 1 && ((width >> skip) < 8 || (height >> skip) < 8))
        --skip;
    int skipped = 0;
    auto skipLevel = [&] {
        if (data != nullptr)
            data += GetTextureImageSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        ++skipped;
    };
    for (int i = 0; i < skip; ++i)
        skipLevel();
    const int maxSize = GetGraphicsCaps().maxTextureSize;
    while (skipped < last && (width > maxSize || height > maxSize))
        skipLevel();
    if (width <= maxSize && height <= maxSize)
    {
        m_Textures->UploadMetalTexture2D(texture, data, width, height, format, mipCount - skipped, colorSpace);
        return;
    }
    static const uint8_t kTooLargePixel[4] = {0xFF, 0x80, 0x80, 0xFF};
    m_Textures->UploadMetalTexture2D(texture, kTooLargePixel, 1, 1, kTexFormatARGB32, 1, colorSpace);
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int, int mipLevel, int x, int y,
                                            int width, int height, int format, int colorSpace)
{
    m_Textures->UploadMetalTextureSubImage2D(texture, data, mipLevel, x, y, width, height, format, colorSpace);
}

void GfxDeviceMetal::UploadTextureCube(TextureID texture, const uint8_t* data, int, int faceDataSize, int size,
                                       int format, int mipCount, uint32_t, int colorSpace)
{
    m_Textures->UploadMetalTextureCube(texture, data, faceDataSize, size, format, mipCount, colorSpace);
}

void GfxDeviceMetal::UploadTexture3D(TextureID texture, const uint8_t* data, int, int width, int height, int depth,
                                     int format, int mipCount, uint32_t)
{
    m_Textures->UploadMetalTexture3D(texture, data, width, height, depth, format, mipCount);
}

void GfxDeviceMetal::DeleteTexture(TextureID texture)
{
    m_Textures->DeleteMetalTexture(texture);
}

void GfxDeviceMetal::BeginFrame()
{
    m_InsideFrame = true;
    MetalEnsureCommandBuffer();
}

void GfxDeviceMetal::PresentFrame()
{
    MetalEndRenderPass();
    PresentFrameToAppShellMetal();
    InvalidateState();
}

int GfxDeviceMetal::GetCurrentTargetWidth() const { return MetalCurrentTargetWidth(); }
int GfxDeviceMetal::GetCurrentTargetHeight() const { return MetalCurrentTargetHeight(); }
void* GfxDeviceMetal::GetNativeGfxDevice() { return m_Device; }
void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture) { return m_Textures->GetMetalTexture(texture); }
