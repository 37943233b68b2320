#include "Runtime/Gfx/GLES/VertexAttributesGLES20.h"

#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>

namespace
{
uint32_t g_EnabledInputs = 0;

constexpr int kTexCoordCount = 8;

struct AttributeTarget
{
    int input;
    GLuint attribute;
};

constexpr AttributeTarget kTargets[] = {
    {kVertexInputPosition, 0}, {kVertexInputColor, 1},      {kVertexInputNormal, 2},
    {kVertexInputTexCoord0, 3}, {kVertexInputTexCoord0 + 1, 4}, {kVertexInputTexCoord0 + 2, 5},
    {kVertexInputTexCoord0 + 3, 6}, {kVertexInputTexCoord0 + 4, 7}, {kVertexInputTexCoord0 + 5, 8},
    {kVertexInputTexCoord0 + 6, 9}, {kVertexInputTexCoord0 + 7, 10},
};

// The input each channel feeds when the standard layout is followed; a missing channel
// takes its input away.
constexpr int kInputOfMissingChannel[kShaderChannelCount] = {
    kVertexInputPosition, kVertexInputNormal, kVertexInputColor, kVertexInputTexCoord0, kVertexInputTexCoord0 + 1,
    kVertexInputTexCoord0 + 2};

void PointGeneratedCoordinates(int sourceChannel, bool (GfxDevice::*isUnit)(int) const,
                               const void* const pointers[], const int strides[], const int dimensions[],
                               const GLenum types[], uint32_t& enabled)
{
    const GfxDevice* device = GetCurrentGfxDevice();
    const GLESDispatch& gl = GLES();
    const int units = std::min({GetGraphicsCaps().maxTexUnits, kTexCoordCount, GetGraphicsCaps().gles.maxAttributes - 3});
    for (int unit = 0; unit < units; ++unit)
    {
        if (!(device->*isUnit)(unit))
            continue;
        const GLuint attribute = static_cast<GLuint>(3 + unit);
        gl.EnableVertexAttribArray(attribute);
        gl.VertexAttribPointer(attribute, dimensions[sourceChannel], types[sourceChannel], GL_FALSE,
                               strides[sourceChannel], pointers[sourceChannel]);
        enabled |= 1u << (kVertexInputTexCoord0 + unit);
    }
}
} // namespace

uint32_t GetEnabledVertexInputMask()
{
    return g_EnabledInputs;
}

void SetEnabledVertexInputMask(uint32_t mask)
{
    g_EnabledInputs = mask;
}

void BindVertexAttributesGLES2(const ShaderChannelMap& channels, const void* const pointers[kShaderChannelCount],
                               const int strides[kShaderChannelCount], const int dimensions[kShaderChannelCount],
                               const GLenum types[kShaderChannelCount], uint32_t missingChannels)
{
    uint32_t targets = channels.targetMask;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (missingChannels & (1u << channel))
            targets &= ~(1u << kInputOfMissingChannel[channel]);
    }
    const GLESDispatch& gl = GLES();
    const GLuint attributeLimit = static_cast<GLuint>(std::max(GetGraphicsCaps().gles.maxAttributes, 0));
    for (const AttributeTarget& target : kTargets)
    {
        const uint32_t bit = 1u << target.input;
        const uint8_t source = channels.sourceForTarget[target.input];
        // A target fed by nothing, or by an attribute the driver lacks, is left disabled.
        if ((targets & bit) && (source >= kShaderChannelCount || target.attribute >= attributeLimit))
            targets &= ~bit;
        if (targets & bit)
        {
            if (!(g_EnabledInputs & bit))
                gl.EnableVertexAttribArray(target.attribute);
            const bool normalized =
                target.input == kVertexInputColor ||
                (target.input != kVertexInputPosition && types[source] == GL_BYTE);
            gl.VertexAttribPointer(target.attribute, dimensions[source], types[source],
                                   normalized ? GL_TRUE : GL_FALSE, strides[source], pointers[source]);
        }
        else if (g_EnabledInputs & bit)
            gl.DisableVertexAttribArray(target.attribute);
    }
    uint32_t enabled = targets;

    const GfxDevice* device = GetCurrentGfxDevice();
    if (device != nullptr)
    {
        const uint32_t used = channels.sourceMask;
        if (device->AnyTexGenPosition() && (used & (1u << 0)) && !(missingChannels & (1u << 0)))
            PointGeneratedCoordinates(0, &GfxDevice::IsTexGenPositionUnit, pointers, strides, dimensions, types,
                                      enabled);
        if (device->AnyTexGenNormal() && (used & (1u << 1)) && !(missingChannels & (1u << 1)))
            PointGeneratedCoordinates(1, &GfxDevice::IsTexGenNormalUnit, pointers, strides, dimensions, types,
                                      enabled);
    }
    g_EnabledInputs = enabled;
}

void DisableAllVertexAttributes()
{
    const GLESDispatch& gl = GLES();
    const int count = std::clamp(GetGraphicsCaps().gles.maxAttributes, 0, 32);
    for (int attribute = 0; attribute < count; ++attribute)
        gl.DisableVertexAttribArray(static_cast<GLuint>(attribute));
    g_EnabledInputs = 0;
}
