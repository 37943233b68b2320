// Render-state records, clear, front face, viewport and scissor of the OpenGL ES 2.0 device.
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <cstring>

namespace
{
constexpr GLenum kAlphaTestQCOM = 0x0BC0;

constexpr GLenum kCompareFunctions[] = {GL_ALWAYS, GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                         GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
constexpr GLenum kBlendFactors[] = {GL_ZERO,      GL_ONE,
                                    GL_DST_COLOR, GL_SRC_COLOR,
                                    GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
                                    GL_ONE_MINUS_SRC_ALPHA};
constexpr GLenum kBlendOperations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT};

// Engine values outside a table come from callers' data: they take the table's first entry
// instead of reading past it.
template <size_t N>
GLenum Lookup(const GLenum (&table)[N], int32_t value)
{
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : table[0];
}

// Descriptors are keyed by their fields with the padding zeroed, so two equal descriptors
// always meet in one record whatever the caller's padding bytes hold.
template <typename Descriptor, typename Assign>
DeviceStateGLES::DescriptorKey<Descriptor> MakeKey(Assign assign)
{
    alignas(Descriptor) uint8_t bytes[sizeof(Descriptor)] = {};
    Descriptor* copy = reinterpret_cast<Descriptor*>(bytes);
    assign(*copy);
    DeviceStateGLES::DescriptorKey<Descriptor> key;
    std::memcpy(key.data(), bytes, sizeof(Descriptor));
    return key;
}
} // namespace

const DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state)
{
    auto key = MakeKey<GfxBlendState>([&](GfxBlendState& copy) { copy = state; });
    auto [entry, inserted] = m_State.blendStates.try_emplace(key);
    if (inserted)
        entry->second.sourceState = state;
    return &entry->second;
}

const DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state)
{
    auto key = MakeKey<GfxDepthState>([&](GfxDepthState& copy) {
        copy.depthWrite = state.depthWrite;
        copy.depthFunc = state.depthFunc;
    });
    auto [entry, inserted] = m_State.depthStates.try_emplace(key);
    if (inserted)
    {
        entry->second.sourceState = state;
        entry->second.depthFunc = Lookup(kCompareFunctions, state.depthFunc);
    }
    return &entry->second;
}

const DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state)
{
    auto key = MakeKey<GfxStencilState>([&](GfxStencilState& copy) {
        copy.stencilEnable = state.stencilEnable;
        copy.readMask = state.readMask;
        copy.writeMask = state.writeMask;
        copy.stencilFuncFront = state.stencilFuncFront;
        copy.stencilPassOpFront = state.stencilPassOpFront;
        copy.stencilFailOpFront = state.stencilFailOpFront;
        copy.stencilZFailOpFront = state.stencilZFailOpFront;
        copy.stencilFuncBack = state.stencilFuncBack;
        copy.stencilPassOpBack = state.stencilPassOpBack;
        copy.stencilFailOpBack = state.stencilFailOpBack;
        copy.stencilZFailOpBack = state.stencilZFailOpBack;
    });
    auto [entry, inserted] = m_State.stencilStates.try_emplace(key);
    if (inserted)
    {
        DeviceStencilStateGLES& record = entry->second;
        record.sourceState = state;
        record.stencilFuncFront = Lookup(kCompareFunctions, state.stencilFuncFront);
        record.stencilFailOpFront = Lookup(kStencilOperations, state.stencilFailOpFront);
        record.depthFailOpFront = Lookup(kStencilOperations, state.stencilZFailOpFront);
        record.depthPassOpFront = Lookup(kStencilOperations, state.stencilPassOpFront);
        record.stencilFuncBack = Lookup(kCompareFunctions, state.stencilFuncBack);
        record.stencilFailOpBack = Lookup(kStencilOperations, state.stencilFailOpBack);
        record.depthFailOpBack = Lookup(kStencilOperations, state.stencilZFailOpBack);
        record.depthPassOpBack = Lookup(kStencilOperations, state.stencilPassOpBack);
    }
    return &entry->second;
}

const DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state)
{
    auto key = MakeKey<GfxRasterState>([&](GfxRasterState& copy) { copy = state; });
    auto [entry, inserted] = m_State.rasterStates.try_emplace(key);
    if (inserted)
        entry->second.sourceState = state;
    return &entry->second;
}

void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    const auto* record = static_cast<const DeviceBlendStateGLES*>(state);
    if (record == m_State.currentBlendState && alphaRef == m_State.alphaReference)
        return;
    m_State.currentBlendState = record;
    if (record == nullptr)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESDispatch& gl = GLES();
    const GfxBlendState& desc = record->sourceState;

    GLenum source = Lookup(kBlendFactors, desc.srcBlend), destination = Lookup(kBlendFactors, desc.dstBlend);
    GLenum sourceAlpha = Lookup(kBlendFactors, desc.srcBlendAlpha);
    GLenum destinationAlpha = Lookup(kBlendFactors, desc.dstBlendAlpha);
    GLenum operation = Lookup(kBlendOperations, desc.blendOp);
    GLenum operationAlpha = Lookup(kBlendOperations, desc.blendOpAlpha);
    bool blending = !(source == GL_ONE && destination == GL_ZERO && sourceAlpha == GL_ONE && destinationAlpha == GL_ZERO);

    // A render texture of a depth-only format has no colour to write.
    int32_t mask = static_cast<int32_t>(desc.renderTargetWriteMask & 15);
    if (!CurrentColorTargetTakesColor())
        mask = 0;
    else if (mask == 0 && caps.gles.colorMaskByBlendingQuirk)
    {
        source = sourceAlpha = GL_ZERO;
        destination = destinationAlpha = GL_ONE;
        operation = operationAlpha = GL_FUNC_ADD;
        blending = true;
        mask = 15;
    }
    if (mask != m_State.colorWriteMask)
    {
        gl.ColorMask((mask >> 3) & 1, (mask >> 2) & 1, (mask >> 1) & 1, mask & 1);
        m_State.colorWriteMask = mask;
    }

    if (!blending)
    {
        if (m_State.blendEnabled != 0)
        {
            gl.Disable(GL_BLEND);
            m_State.blendEnabled = 0;
        }
    }
    else
    {
        if (static_cast<int32_t>(source) != m_State.blendSource ||
            static_cast<int32_t>(destination) != m_State.blendDestination ||
            static_cast<int32_t>(sourceAlpha) != m_State.blendSourceAlpha ||
            static_cast<int32_t>(destinationAlpha) != m_State.blendDestinationAlpha)
        {
            gl.BlendFuncSeparate(source, destination, sourceAlpha, destinationAlpha);
            m_State.blendSource = static_cast<int32_t>(source);
            m_State.blendDestination = static_cast<int32_t>(destination);
            m_State.blendSourceAlpha = static_cast<int32_t>(sourceAlpha);
            m_State.blendDestinationAlpha = static_cast<int32_t>(destinationAlpha);
        }
        if (static_cast<int32_t>(operation) != m_State.blendOperation ||
            static_cast<int32_t>(operationAlpha) != m_State.blendOperationAlpha)
        {
            const auto isMinMax = [](GLenum op) { return op == GL_MIN_EXT || op == GL_MAX_EXT; };
            if (!((isMinMax(operation) || isMinMax(operationAlpha)) && !caps.hasBlendMinMax))
            {
                gl.BlendEquationSeparate(operation, operationAlpha);
                m_State.blendOperation = static_cast<int32_t>(operation);
                m_State.blendOperationAlpha = static_cast<int32_t>(operationAlpha);
            }
        }
        if (m_State.blendEnabled != 1)
        {
            gl.Enable(GL_BLEND);
            m_State.blendEnabled = 1;
        }
    }

    int alphaTest = desc.alphaTest;
    if (alphaTest < 0 || alphaTest > 8)
        alphaTest = 0;
    if (caps.gles.hasAlphaTestQCOM &&
        (alphaTest != m_State.alphaTestFunction || alphaRef != m_State.alphaReference))
    {
        if (alphaTest != 0)
        {
            GetGLESEntryPoints().AlphaFuncQCOM(kCompareFunctions[alphaTest], alphaRef);
            gl.Enable(kAlphaTestQCOM);
        }
        else
            gl.Disable(kAlphaTestQCOM);
    }
    m_State.alphaTestFunction = static_cast<uint8_t>(alphaTest);
    m_State.alphaReference = alphaRef;
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    const auto* record = static_cast<const DeviceDepthStateGLES*>(state);
    if (record == nullptr || record == m_State.currentDepthState)
        return;
    const DeviceDepthStateGLES* previous = m_State.currentDepthState;
    m_State.currentDepthState = record;
    const GLESDispatch& gl = GLES();
    const int32_t function = record->sourceState.depthFunc;
    const int32_t previousFunction = previous ? previous->sourceState.depthFunc : -1;
    if (function != previousFunction)
    {
        if (function != 0)
        {
            if (previousFunction == 0 || previous == nullptr)
                gl.Enable(GL_DEPTH_TEST);
            gl.DepthFunc(record->depthFunc);
        }
        else
            gl.Disable(GL_DEPTH_TEST);
    }
    if (previous == nullptr || record->sourceState.depthWrite != previous->sourceState.depthWrite)
        gl.DepthMask(record->sourceState.depthWrite ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    const auto* record = static_cast<const DeviceStencilStateGLES*>(state);
    if (record == m_State.currentStencilState && stencilRef == m_State.stencilReference)
        return;
    m_State.currentStencilState = record;
    if (record == nullptr)
        return;
    const GLESDispatch& gl = GLES();
    const GfxStencilState& desc = record->sourceState;
    if (desc.stencilEnable)
        gl.Enable(GL_STENCIL_TEST);
    else
        gl.Disable(GL_STENCIL_TEST);
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        gl.StencilFuncSeparate(GL_FRONT, record->stencilFuncFront, stencilRef, desc.readMask);
        gl.StencilOpSeparate(GL_FRONT, record->stencilFailOpFront, record->depthFailOpFront, record->depthPassOpFront);
        gl.StencilFuncSeparate(GL_BACK, record->stencilFuncBack, stencilRef, desc.readMask);
        gl.StencilOpSeparate(GL_BACK, record->stencilFailOpBack, record->depthFailOpBack, record->depthPassOpBack);
    }
    else
    {
        gl.StencilFunc(record->stencilFuncFront, stencilRef, desc.readMask);
        gl.StencilOp(record->stencilFailOpFront, record->depthFailOpFront, record->depthPassOpFront);
    }
    gl.StencilMask(desc.writeMask);
    m_State.stencilReference = stencilRef;
}

void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    const auto* record = static_cast<const DeviceRasterStateGLES*>(state);
    m_State.currentRasterState = record;
    if (record == nullptr)
        return;
    const GLESDispatch& gl = GLES();
    const GfxRasterState& desc = record->sourceState;
    if (desc.cullMode != m_State.cullMode)
    {
        switch (desc.cullMode)
        {
        case 0: gl.Disable(GL_CULL_FACE); break;
        case 1: gl.CullFace(GL_FRONT); gl.Enable(GL_CULL_FACE); break;
        case 2: gl.CullFace(GL_BACK); gl.Enable(GL_CULL_FACE); break;
        default: break;
        }
        m_State.cullMode = desc.cullMode;
    }
    const float factor = desc.slopeScaledDepthBias;
    const float units = static_cast<float>(desc.depthBias);
    if (factor != m_State.polygonOffsetFactor || units != m_State.polygonOffsetUnits)
    {
        gl.PolygonOffset(factor, units);
        if (factor != 0.0f || units != 0.0f)
            gl.Enable(GL_POLYGON_OFFSET_FILL);
        else
            gl.Disable(GL_POLYGON_OFFSET_FILL);
        m_State.polygonOffsetFactor = factor;
        m_State.polygonOffsetUnits = units;
    }
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool flip)
{
    if (m_State.userInvertedCulling == static_cast<uint8_t>(flip))
        return;
    m_State.userInvertedCulling = flip;
    m_State.ApplyFrontFace();
}

void GfxDeviceGLES20::SetWorldTransformType(int scaleKind, bool mirrored)
{
    m_State.scaleKind = scaleKind;
    if (m_State.mirroredTransform == static_cast<uint8_t>(mirrored))
        return;
    m_State.mirroredTransform = mirrored;
    m_State.ApplyFrontFace();
}

void GfxDeviceGLES20::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    ReadDefaultFramebufferInfo();
    if (!m_TargetsBound)
        BindCurrentTargets();
    const GLESDispatch& gl = GLES();
    GLbitfield bits = 0;
    if ((clearFlags & kGfxClearColor) && color != nullptr)
    {
        if (m_State.colorWriteMask != 15)
        {
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.colorWriteMask = 15;
            m_State.currentBlendState = nullptr;
        }
        gl.ClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearDepth)
    {
        ApplyDepthStateForClearOrReset(true);
        gl.ClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil)
    {
        m_State.currentStencilState = nullptr;
        m_State.stencilReference = -1;
        gl.Disable(GL_STENCIL_TEST);
        gl.StencilMask(255);
        gl.ClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    gl.Clear(bits);
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    if (m_TargetsBound)
        GLES().Viewport(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int outViewport[4]) const
{
    std::memcpy(outViewport, m_Viewport, sizeof(m_Viewport));
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    if (m_State.scissorEnabled != 1)
    {
        GLES().Enable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 1;
    }
    m_ScissorRect[0] = x;
    m_ScissorRect[1] = y;
    m_ScissorRect[2] = width;
    m_ScissorRect[3] = height;
    if (m_TargetsBound)
        GLES().Scissor(x, y, width, height);
}

void GfxDeviceGLES20::GetScissorRect(int outRect[4]) const
{
    std::memcpy(outRect, m_ScissorRect, sizeof(m_ScissorRect));
}

void GfxDeviceGLES20::DisableScissor()
{
    if (m_State.scissorEnabled == 1)
    {
        GLES().Disable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 0;
    }
}

bool GfxDeviceGLES20::IsScissorEnabled() const
{
    return m_State.scissorEnabled == 1;
}
