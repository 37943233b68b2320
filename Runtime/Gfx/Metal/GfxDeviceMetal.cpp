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
#include "Runtime/Gfx/Metal/VertexBuffersMetal.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// Until the fixed-function shaders exist, immediate geometry draws with this one program pair
// (position and colour).
constexpr const char* kImmediateProgramSource =
    "vertex float4 immediate_vertex(uint id [[vertex_id]]) { return float4(0); }\n"
    "fragment half4 immediate_fragment() { return half4(1); }\n";

MTLPrimitiveType ImmediatePrimitive(GfxPrimitiveType type)
{
    return type == GfxPrimitiveType::TriangleStrip ? MTLPrimitiveType::TriangleStrip : MTLPrimitiveType::Triangle;
}
} // namespace

GfxDeviceMetal::GfxDeviceMetal(MTLDevice* device) : m_Device(device), m_ConstantBuffer(device)
{
    MetalRetain(m_Device);
    MTLFrameworkBundle* bundle = ShellGetMetalFrameworkBundle();
    const MTLClass* textureDescriptor = bundle != nullptr ? bundle->classNamed("MTLTextureDescriptor") : nullptr;
    const MTLClass* samplerDescriptor = bundle != nullptr ? bundle->classNamed("MTLSamplerDescriptor") : nullptr;
    const MTLClass* passDescriptor = bundle != nullptr ? bundle->classNamed("MTLRenderPassDescriptor") : nullptr;
    m_RenderPipelineDescriptorClass = bundle != nullptr ? bundle->classNamed("MTLRenderPipelineDescriptor") : nullptr;
    m_DepthStencilDescriptorClass = bundle != nullptr ? bundle->classNamed("MTLDepthStencilDescriptor") : nullptr;
    m_StencilDescriptorClass = bundle != nullptr ? bundle->classNamed("MTLStencilDescriptor") : nullptr;
    m_ConstantBuffer.Init(0);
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
    m_DynamicVBO.reset();
    m_Textures.reset();
    for (auto& entry : m_ImmediatePipelines)
        MetalRelease(entry.second);
    m_ImmediatePipelines.clear();
    MetalRelease(m_ImmediateLibrary);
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

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix) { m_World = matrix; }

void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    m_World.SetIdentity();
    std::memcpy(m_BuiltinParamValues.matrices[kShaderMatView], matrix.m_Data, sizeof(matrix.m_Data));
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    std::memcpy(m_BuiltinParamValues.matrices[kShaderMatProj], matrix.m_Data, sizeof(matrix.m_Data));
}

void GfxDeviceMetal::GetWorldViewMatrix(float outMatrix[16]) const
{
    std::memcpy(outMatrix, (m_View * m_World).m_Data, 16 * sizeof(float));
}

const float* GfxDeviceMetal::GetViewMatrix() const { return m_View.m_Data; }

const float* GfxDeviceMetal::GetDeviceProjectionMatrix() const
{
    // Metal's clip space runs from 0 to w in depth.
    m_DeviceProjection = m_Projection;
    MakeDeviceProjection(m_DeviceProjection, false, GetInvertProjectionMatrix());
    return m_DeviceProjection.m_Data;
}

void GfxDeviceMetal::SetWorldTransformType(int scaleKind, bool mirrored)
{
    m_WorldTransformKind = scaleKind;
    m_MirroredWorld = mirrored;
}

void GfxDeviceMetal::SetFFLighting(bool, bool, int) {}

void GfxDeviceMetal::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                 const float emission[4], float shininess)
{
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecFrontMaterialAmbient], ambient, 16);
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecFrontMaterialDiffuse], diffuse, 16);
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecFrontMaterialSpecular], specular, 16);
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecFrontMaterialEmission], emission, 16);
    m_BuiltinParamValues.vectors[kShaderVecFrontMaterialShininess][0] = shininess;
}

void GfxDeviceMetal::SetColor(const float color[4])
{
    std::memcpy(m_Color, color, sizeof(m_Color));
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecFFColor], color, 16);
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

void GfxDeviceMetal::SetPassTextures(TextureCombinersHandle*, const ShaderPropertySheet*) {}

void GfxDeviceMetal::SetTexture(int shaderStage, int unit, int samplerUnit, TextureID texture, TextureDimension,
                                float mipBias)
{
    if (shaderStage < 0 || shaderStage >= kShaderTypeCount || unit < 0 || unit >= 32)
        return;
    // +infinity keeps the bias the unit has.
    if (mipBias != std::numeric_limits<float>::infinity())
        m_BoundTextureBias[shaderStage][unit] = mipBias;
    if (m_BoundTextures[shaderStage][unit] == texture)
        return;
    m_BoundTextures[shaderStage][unit] = texture;
    m_TextureDirty[shaderStage][unit] = true;
    (void)samplerUnit;
}

void GfxDeviceMetal::ApplyTextureBindings()
{
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        for (int unit = 0; unit < 32; ++unit)
        {
            if (!m_TextureDirty[stage][unit])
                continue;
            m_TextureDirty[stage][unit] = false;
            // An ID without a record (deleted) binds nothing: the slot keeps what it had.
            m_Textures->BindMetalTexture(encoder, stage, unit, unit, m_BoundTextures[stage][unit]);
        }
}

void GfxDeviceMetal::SetTextureParams(TextureID texture, TextureDimension, int filter, int wrap, int anisoLevel,
                                      bool hasMips, int)
{
    m_Textures->SetMetalTextureParams(texture, filter, wrap, anisoLevel, hasMips);
}

void GfxDeviceMetal::SetTextureTransform(int unit, TextureDimension dimension, int texGenMode, bool identity,
                                         const float matrix[16])
{
    if (unit < 0 || unit >= 8)
        return;
    TextureStageStateMetal& stage = m_Stages[unit];
    stage.dimension = static_cast<int32_t>(dimension);
    stage.identityMatrix = identity;
    if (matrix != nullptr)
        std::memcpy(stage.matrix, matrix, sizeof(stage.matrix));
    SetTexGenMode(stage, texGenMode);
}

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    if (MTLTexture* metalTexture = m_Textures->GetMetalTexture(texture))
        metalTexture->setLabel(name != nullptr ? name : "");
}

void GfxDeviceMetal::DisableLights(int firstLight)
{
    for (int i = std::max(firstLight, 0); i < 8; ++i)
        std::memset(m_BuiltinParamValues.vectors[kShaderVecLightColor0 + i], 0, 16);
}

void GfxDeviceMetal::SetLight(int index, const GfxVertexLight& light)
{
    if (index >= 0 && index < 8)
        ComputeLightParameters(index, light);
}

void GfxDeviceMetal::SetAmbient(const float color[4])
{
    std::memcpy(m_BuiltinParamValues.vectors[kShaderVecLightModelAmbient], color, 16);
}

VBO* GfxDeviceMetal::CreateVBO()
{
    VBOMetal* vbo = new VBOMetal();
    LinkVertexBuffer(*vbo);
    return vbo;
}

void GfxDeviceMetal::DeleteVBO(VBO* vbo) { delete vbo; }

DynamicVBO& GfxDeviceMetal::GetDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO = std::make_unique<DynamicVBOMetal>();
    return *m_DynamicVBO;
}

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

void GfxDeviceMetal::ImmediateBegin(GfxPrimitiveType type)
{
    m_ImmediateType = type;
    m_ImmediateVertices.clear();
}

void GfxDeviceMetal::ImmediateColor(float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    std::memcpy(m_CurrentVertex.color, color, sizeof(color));
}

void GfxDeviceMetal::ImmediateVertex(float x, float y, float z)
{
    m_CurrentVertex.position[0] = x;
    m_CurrentVertex.position[1] = y;
    m_CurrentVertex.position[2] = z;
    m_ImmediateVertices.push_back(m_CurrentVertex);
}

MTLRenderPipelineState* GfxDeviceMetal::ImmediatePipelineForPass()
{
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    if (encoder == nullptr || m_Device == nullptr)
        return nullptr;
    const MTLRenderPassSettings& pass = encoder->pass();
    std::vector<uint32_t> key;
    for (const MTLRenderPassColorAttachment& color : pass.colorAttachments)
        key.push_back(color.texture != nullptr ? color.texture->pixelFormat() : MTLPixelFormatInvalid);
    key.push_back(pass.depthAttachment.texture != nullptr ? pass.depthAttachment.texture->pixelFormat() : 0);
    key.push_back(pass.stencilAttachment.texture != nullptr ? pass.stencilAttachment.texture->pixelFormat() : 0);
    auto found = m_ImmediatePipelines.find(key);
    if (found != m_ImmediatePipelines.end())
        return found->second;
    if (m_ImmediateLibrary == nullptr)
        m_ImmediateLibrary = m_Device->newLibraryWithSource(kImmediateProgramSource);
    MTLRenderPipelineDescriptor* descriptor =
        MTLFrameworkBundle::Alloc<MTLRenderPipelineDescriptor>(m_RenderPipelineDescriptorClass);
    if (m_ImmediateLibrary == nullptr || descriptor == nullptr)
    {
        MetalRelease(descriptor);
        return nullptr;
    }
    MTLFunction* vertex = m_ImmediateLibrary->newFunctionWithName("immediate_vertex");
    MTLFunction* fragment = m_ImmediateLibrary->newFunctionWithName("immediate_fragment");
    descriptor->setVertexFunction(vertex);
    descriptor->setFragmentFunction(fragment);
    for (int i = 0; i < MTLRenderPipelineSettings::kColorAttachmentCount; ++i)
        descriptor->settings.colorAttachments[i].pixelFormat = key[i];
    descriptor->settings.depthAttachmentPixelFormat = key[4];
    descriptor->settings.stencilAttachmentPixelFormat = key[5];
    descriptor->setLabel("ImmediatePipeline");
    MTLRenderPipelineState* pipeline = m_Device->newRenderPipelineStateWithDescriptor(descriptor);
    MetalRelease(descriptor);
    MetalRelease(vertex);
    MetalRelease(fragment);
    if (pipeline != nullptr)
        m_ImmediatePipelines[key] = pipeline;
    return pipeline;
}

void GfxDeviceMetal::ImmediateEnd()
{
    if (m_ImmediateVertices.empty())
        return;
    MetalEnsureRenderPass();
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    MTLRenderPipelineState* pipeline = ImmediatePipelineForPass();
    // A refused constant block means the bound programs' values could not be written.
    if (encoder == nullptr || pipeline == nullptr || m_ConstantBuffer.IsBlockRefused())
    {
        m_ImmediateVertices.clear();
        return;
    }
    std::vector<ImmediateVertexMetal> vertices;
    if (m_ImmediateType == GfxPrimitiveType::Quads)
    {
        for (size_t quad = 0; quad + 4 <= m_ImmediateVertices.size(); quad += 4)
            for (int corner : {0, 1, 2, 0, 2, 3})
                vertices.push_back(m_ImmediateVertices[quad + corner]);
    }
    else
        vertices = m_ImmediateVertices;
    m_ImmediateVertices.clear();
    if (vertices.empty())
        return;
    MTLBuffer* buffer = m_Device->newBufferWithBytes(vertices.data(), vertices.size() * sizeof(ImmediateVertexMetal));
    if (buffer == nullptr)
        return;
    buffer->setLabel("ImmediateVertices");
    encoder->setRenderPipelineState(pipeline);
    ApplyRenderStatesForDraw(*encoder);
    encoder->setVertexBuffer(buffer, 0, 0);
    ApplyTextureBindings();
    encoder->drawPrimitives(ImmediatePrimitive(m_ImmediateType), 0, vertices.size());
    // The command buffer keeps the buffer until the GPU is done with it.
    MetalRelease(buffer);
    const uint32_t count = static_cast<uint32_t>(vertices.size());
    m_Stats.AddDrawCall(m_ImmediateType == GfxPrimitiveType::TriangleStrip ? count - 2 : count / 3, count);
}

bool GfxDeviceMetal::IsTexGenPositionUnit(int unit) const
{
    return unit >= 0 && unit < 8 && m_Stages[unit].positionTexGen != 0;
}

bool GfxDeviceMetal::IsTexGenNormalUnit(int unit) const
{
    return unit >= 0 && unit < 8 && m_Stages[unit].normalTexGen != 0;
}

bool GfxDeviceMetal::AnyTexGenPosition() const
{
    return std::any_of(std::begin(m_Stages), std::end(m_Stages), [](const TextureStageStateMetal& s) { return s.positionTexGen != 0; });
}

bool GfxDeviceMetal::AnyTexGenNormal() const
{
    return std::any_of(std::begin(m_Stages), std::end(m_Stages), [](const TextureStageStateMetal& s) { return s.normalTexGen != 0; });
}

int GfxDeviceMetal::GetCurrentTargetWidth() const { return MetalCurrentTargetWidth(); }
int GfxDeviceMetal::GetCurrentTargetHeight() const { return MetalCurrentTargetHeight(); }
void* GfxDeviceMetal::GetNativeGfxDevice() { return m_Device; }
void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture) { return m_Textures->GetMetalTexture(texture); }
