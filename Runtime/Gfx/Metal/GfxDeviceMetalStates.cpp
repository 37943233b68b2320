// Render state objects of the Metal device: interned descriptions, the depth-stencil cache, the
// dirty tracking that decides what a draw sends the encoder, and InvalidateState.
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"

#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"
#include "Runtime/Gfx/Metal/RenderStateTablesMetal.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"

#include <cstring>

namespace
{
template <typename T>
void AppendField(std::vector<uint8_t>& key, const T& value)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof(T));
}

// Keys are made of the fields alone: the bytes between them hold whatever the caller's copy
// held, and equal descriptions must give one object however they were built.
std::vector<uint8_t> StateKey(const GfxBlendState& s)
{
    std::vector<uint8_t> key;
    for (int32_t field : {s.srcBlend, s.dstBlend, s.srcBlendAlpha, s.dstBlendAlpha, s.blendOp, s.blendOpAlpha,
                          static_cast<int32_t>(s.renderTargetWriteMask), s.alphaTest, s.reserved})
        AppendField(key, field);
    return key;
}

std::vector<uint8_t> StateKey(const GfxDepthState& s)
{
    std::vector<uint8_t> key;
    AppendField(key, static_cast<uint8_t>(s.depthWrite));
    AppendField(key, s.depthFunc);
    return key;
}

std::vector<uint8_t> StateKey(const GfxStencilState& s)
{
    std::vector<uint8_t> key;
    AppendField(key, static_cast<uint8_t>(s.stencilEnable));
    AppendField(key, s.readMask);
    AppendField(key, s.writeMask);
    for (int32_t field : {s.stencilFuncFront, s.stencilPassOpFront, s.stencilFailOpFront, s.stencilZFailOpFront,
                          s.stencilFuncBack, s.stencilPassOpBack, s.stencilFailOpBack, s.stencilZFailOpBack})
        AppendField(key, field);
    return key;
}

std::vector<uint8_t> StateKey(const GfxRasterState& s)
{
    std::vector<uint8_t> key;
    AppendField(key, s.cullMode);
    AppendField(key, s.depthBias);
    AppendField(key, s.slopeScaledDepthBias);
    return key;
}

template <typename Record, typename Source>
const Record* InternState(std::map<std::vector<uint8_t>, std::unique_ptr<Record>>& map, const Source& source)
{
    std::unique_ptr<Record>& slot = map[StateKey(source)];
    if (!slot)
    {
        slot = std::make_unique<Record>();
        slot->sourceState = source;
    }
    return slot.get();
}

void FillStencilFace(MTLStencilDescriptor& face, int32_t compare, int32_t pass, int32_t fail, int32_t depthFail,
                     const GfxStencilState& state)
{
    face.settings.stencilCompareFunction = MetalCompareFunction(compare);
    face.settings.stencilFailureOperation = MetalStencilOperation(fail);
    face.settings.depthFailureOperation = MetalStencilOperation(depthFail);
    face.settings.depthStencilPassOperation = MetalStencilOperation(pass);
    face.settings.readMask = state.readMask;
    face.settings.writeMask = state.writeMask;
}
} // namespace

bool GfxDeviceMetal::DepthStencilKeyLess::operator()(const DepthStencilKey& a, const DepthStencilKey& b) const
{
    return std::memcmp(&a, &b, sizeof(DepthStencilKey)) < 0;
}

const DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state)
{
    return InternState(m_BlendStates, state);
}

const DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state)
{
    return InternState(m_DepthStates, state);
}

const DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state)
{
    return InternState(m_StencilStates, state);
}

const DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state)
{
    return InternState(m_RasterStates, state);
}

void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // Blending is part of the pipeline, so no encoder state depends on it.
    m_CurrentBlend = state;
    for (float& component : m_BuiltinParamValues.vectors[kShaderVecAlphaTestReference])
        component = alphaRef;
}

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    if (state == m_CurrentRaster)
        return;
    m_CurrentRaster = state;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_CurrentDepth)
        return;
    m_CurrentDepth = state;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == m_CurrentStencil && stencilRef == m_StencilRef)
        return;
    m_CurrentStencil = state;
    m_StencilRef = stencilRef;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetUserBackfaceMode(bool flip)
{
    if (flip == m_UserBackface)
        return;
    m_UserBackface = flip;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetWireframe(bool on)
{
    if (on == m_Wireframe)
        return;
    m_Wireframe = on;
    m_RasterDirty = true;
}

MTLDepthStencilState* GfxDeviceMetal::GetDepthStencilState(const DeviceDepthState* depth,
                                                           const DeviceStencilState* stencil, bool flip)
{
    DepthStencilKey key;
    std::memset(&key, 0, sizeof(key));
    key.depth = depth;
    key.stencil = stencil;
    key.flip = flip ? 1 : 0;
    auto found = m_DepthStencilStates.find(key);
    if (found != m_DepthStencilStates.end())
        return found->second;

    MTLDepthStencilDescriptor* descriptor =
        MTLFrameworkBundle::Alloc<MTLDepthStencilDescriptor>(m_DepthStencilDescriptorClass);
    if (descriptor == nullptr || m_Device == nullptr)
    {
        MetalRelease(descriptor);
        return nullptr;
    }
    MTLStencilDescriptor* front = nullptr;
    MTLStencilDescriptor* back = nullptr;
    if (stencil != nullptr)
    {
        const GfxStencilState& s = stencil->sourceState;
        if (s.stencilFuncFront != 0 && (front = MTLFrameworkBundle::Alloc<MTLStencilDescriptor>(m_StencilDescriptorClass)))
            FillStencilFace(*front, s.stencilFuncFront, s.stencilPassOpFront, s.stencilFailOpFront,
                            s.stencilZFailOpFront, s);
        if (s.stencilFuncBack != 0 && (back = MTLFrameworkBundle::Alloc<MTLStencilDescriptor>(m_StencilDescriptorClass)))
            FillStencilFace(*back, s.stencilFuncBack, s.stencilPassOpBack, s.stencilFailOpBack, s.stencilZFailOpBack,
                            s);
    }
    if (depth != nullptr)
    {
        descriptor->settings.depthCompareFunction = MetalCompareFunction(depth->sourceState.depthFunc);
        descriptor->settings.depthWriteEnabled = depth->sourceState.depthWrite;
    }
    // Before 8.1 the system did not swap the faces itself when rendering upside down into a
    // texture, so the device does.
    const bool swapFaces = !ShellSystemVersionFlag() && flip;
    descriptor->setFrontFaceStencil(swapFaces ? back : front);
    descriptor->setBackFaceStencil(swapFaces ? front : back);
    descriptor->setLabel(FormatString("DepthState_#%i", static_cast<int>(m_DepthStencilStates.size())));
    MTLDepthStencilState* state = m_Device->newDepthStencilStateWithDescriptor(descriptor);
    MetalRelease(front);
    MetalRelease(back);
    MetalRelease(descriptor);
    if (state != nullptr)
        m_DepthStencilStates[key] = state;
    return state;
}

void GfxDeviceMetal::ApplyRasterState(MTLRenderCommandEncoder& encoder)
{
    const GfxRasterState& raster = m_CurrentRaster->sourceState;
    const MTLCullMode cull = MetalCullMode(raster.cullMode);
    encoder.setCullMode(cull);
    MTLWinding winding = MTLWinding::Clockwise;
    if (cull != MTLCullMode::None)
        winding = ((m_MirroredWorld == m_UserBackface) == GetInvertProjectionMatrix()) ? MTLWinding::CounterClockwise
                                                                                       : MTLWinding::Clockwise;
    encoder.setFrontFacingWinding(winding);
    encoder.setDepthBias(static_cast<float>(raster.depthBias), raster.slopeScaledDepthBias, 0.0f);
    encoder.setTriangleFillMode(m_Wireframe ? MTLTriangleFillMode::Lines : MTLTriangleFillMode::Fill);
}

void GfxDeviceMetal::ApplyRenderStatesForDraw(MTLRenderCommandEncoder& encoder)
{
    if (m_DepthStencilDirty && m_CurrentDepth != nullptr)
    {
        m_DepthStencilDirty = false;
        if (MTLDepthStencilState* state = GetDepthStencilState(m_CurrentDepth, m_CurrentStencil,
                                                               GetInvertProjectionMatrix()))
            encoder.setDepthStencilState(state);
        encoder.setStencilReferenceValue(static_cast<uint32_t>(m_StencilRef));
    }
    if (m_RasterDirty && m_CurrentRaster != nullptr)
    {
        m_RasterDirty = false;
        ApplyRasterState(encoder);
    }
}

void GfxDeviceMetal::InvalidateState()
{
    m_ImmediateVertices.clear();
    m_CurrentVertex = ImmediateVertexMetal{};
    m_ImmediateChannelMask = 0;
    m_CurrentBlend = nullptr;
    m_CurrentDepth = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentRaster = nullptr;
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
    m_StencilRef = -1;
    for (int type = 0; type < kShaderTypeCount; ++type)
    {
        m_BoundPrograms[type] = nullptr;
        m_BoundParams[type] = nullptr;
        m_UserPrograms[type] = nullptr;
        // All ones matches no texture, so the next texture set on the index reaches the encoder.
        for (TextureID& texture : m_BoundTextures[type])
            texture = -1;
    }
    m_ActiveTextureStageCount = 0;
    // The first draw after a target switch or a present sets its pipeline and buffers again.
    MetalRelease(m_CurrentPipeline);
    m_CurrentPipeline = nullptr;
    ForgetVertexBufferBindings();
    for (TextureStageStateMetal& stage : m_Stages)
        InitTextureStageState(stage);
}

TextureID GfxDeviceMetal::GetBoundTexture(int shaderStage, int unit, float* outMipBias) const
{
    if (shaderStage < 0 || shaderStage >= kShaderTypeCount || unit < 0 || unit >= 32)
        return -1;
    if (outMipBias != nullptr)
        *outMipBias = m_BoundTextureBias[shaderStage][unit];
    return m_BoundTextures[shaderStage][unit];
}
