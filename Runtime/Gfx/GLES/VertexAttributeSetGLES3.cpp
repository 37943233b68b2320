#include "Runtime/Gfx/GLES/VertexAttributeSetGLES3.h"

#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/VertexAttributesGLES20.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>

namespace
{
constexpr int kGeneratedUnitLimit = 8;
constexpr int kFirstTexCoordAttribute = 3;

// The vertex input each attribute takes its source from.
constexpr int kInputOfAttribute[kVertexAttributeCountGLES3] = {
    kVertexInputPosition,      kVertexInputColor,         kVertexInputNormal,        kVertexInputTexCoord0,
    kVertexInputTexCoord0 + 1, kVertexInputTexCoord0 + 2, kVertexInputTexCoord0 + 3, kVertexInputTexCoord0 + 4,
    kVertexInputTexCoord0 + 5, kVertexInputTexCoord0 + 6, kVertexInputTexCoord0 + 7};

void SetAttribute(VertexAttributeSetGLES3& set, int attribute, const VertexChannelSourceGLES3& source)
{
    set.enabledMask |= 1u << attribute;
    set.buffers[attribute] = source.buffer;
    set.attributes[attribute] = source.attribute;
}

void AddGeneratedCoordinates(VertexAttributeSetGLES3& set, const VertexChannelSourceGLES3& source, bool any,
                             bool (GfxDevice::*isUnit)(int) const)
{
    const GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || !source.present || !any)
        return;
    const int units = std::min(GetGraphicsCaps().maxTexUnits, kGeneratedUnitLimit);
    for (int unit = 0; unit < units; ++unit)
        if ((device->*isUnit)(unit))
            SetAttribute(set, kFirstTexCoordAttribute + unit, source);
}

// The enabled arrays are one record shared with the 2.0 binding (which keeps them by vertex
// input), so draws of either kind after one another never trust a stale mask.
uint32_t EnabledAttributes()
{
    const uint32_t inputs = GetEnabledVertexInputMask();
    uint32_t attributes = 0;
    for (int attribute = 0; attribute < kVertexAttributeCountGLES3; ++attribute)
        if (inputs & (1u << kInputOfAttribute[attribute]))
            attributes |= 1u << attribute;
    return attributes;
}

void SetEnabledAttributes(uint32_t attributes)
{
    uint32_t inputs = 0;
    for (int attribute = 0; attribute < kVertexAttributeCountGLES3; ++attribute)
        if (attributes & (1u << attribute))
            inputs |= 1u << kInputOfAttribute[attribute];
    SetEnabledVertexInputMask(inputs);
}

GLenum GLTypeOfFormat(uint8_t format)
{
    switch (format)
    {
    case 1: return GL_HALF_FLOAT;
    case 2: return GL_UNSIGNED_BYTE;
    case 3: return GL_BYTE;
    default: return GL_FLOAT;
    }
}
} // namespace

void FillAttributeSetGLES3(VertexAttributeSetGLES3& set, const ShaderChannelMap& channels,
                           const VertexChannelSourceGLES3 sources[kShaderChannelCount])
{
    for (int attribute = 0; attribute < kVertexAttributeCountGLES3; ++attribute)
    {
        const int input = kInputOfAttribute[attribute];
        const uint8_t channel = channels.sourceForTarget[input];
        if (!(channels.targetMask & (1u << input)) || channel >= kShaderChannelCount || !sources[channel].present)
            continue;
        SetAttribute(set, attribute, sources[channel]);
    }
    const GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    AddGeneratedCoordinates(set, sources[static_cast<int>(ShaderChannel::Vertex)], device->AnyTexGenPosition(),
                            &GfxDevice::IsTexGenPositionUnit);
    AddGeneratedCoordinates(set, sources[static_cast<int>(ShaderChannel::Normal)], device->AnyTexGenNormal(),
                            &GfxDevice::IsTexGenNormalUnit);
}

void BindAttributeSetGLES3(const VertexAttributeSetGLES3& set)
{
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    GLuint bound = 0;
    const uint32_t enabled = EnabledAttributes();
    // An attribute the driver lacks is never enabled.
    const int limit = std::clamp(GetGraphicsCaps().gles.maxAttributes, 0, kVertexAttributeCountGLES3);
    const uint32_t wanted = set.enabledMask & ((1u << limit) - 1u);
    for (int attribute = 0; attribute < limit; ++attribute)
    {
        const uint32_t bit = 1u << attribute;
        const auto index = static_cast<GLuint>(attribute);
        if (!(wanted & bit))
        {
            if (enabled & bit)
                gl.DisableVertexAttribArray(index);
            continue;
        }
        if (!(enabled & bit))
            gl.EnableVertexAttribArray(index);
        if (set.buffers[attribute] != bound)
        {
            bound = set.buffers[attribute];
            gl.BindBuffer(GL_ARRAY_BUFFER, bound);
        }
        const VertexAttributeGLES3& a = set.attributes[attribute];
        const bool normalized = attribute != 0 && (a.format == 2 || a.format == 3);
        gl.VertexAttribPointer(index, a.components, GLTypeOfFormat(a.format), normalized ? GL_TRUE : GL_FALSE,
                               a.stride, reinterpret_cast<const void*>(static_cast<uintptr_t>(a.pointer)));
    }
    SetEnabledAttributes(wanted);
}

void DisableAllVertexAttributesGLES3()
{
    const GLESDispatch& gl = GLES();
    const int count = std::clamp(GetGraphicsCaps().gles.maxAttributes, 0, 32);
    for (int attribute = 0; attribute < count; ++attribute)
        gl.DisableVertexAttribArray(static_cast<GLuint>(attribute));
    SetEnabledAttributes(0);
}

uint32_t GetEnabledAttributeMaskGLES3()
{
    return EnabledAttributes();
}

GfxDevice* PrepareDrawGLES3(int topology, bool vertexColorsPresent)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return nullptr;
    if (DeviceStateGLES* state = GetCurrentDeviceStateGLES())
    {
        state->vertexColorsPresent = vertexColorsPresent ? 1 : 0;
        SetPrimitiveTopology(*state, topology);
    }
    device->ApplyFixedFunctionOrProgram(false);
    if (auto* gles2 = dynamic_cast<GfxDeviceGLES20*>(device); gles2 != nullptr && !gles2->CanDraw())
        return nullptr;
    return device;
}
