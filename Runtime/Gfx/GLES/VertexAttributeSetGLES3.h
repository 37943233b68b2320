#pragma once

#include "Runtime/Gfx/ShaderChannelMap.h"

#include <GLES3/gl3.h>

#include <cstdint>

class ShaderChannelMap;

// Attributes of the OpenGL ES 3.0 buffers: position 0, colour 1, normal 2, texture
// coordinates 0-7 as 3-10.
constexpr int kVertexAttributeCountGLES3 = 11;

// Where one attribute reads: a byte offset into its GL buffer, or an address when the buffer
// is 0 (client memory).
struct VertexAttributeGLES3
{
    uint64_t pointer = 0;
    uint8_t format = 0; // 0 float, 1 half, 2 unsigned byte, 3 signed byte
    uint8_t components = 0;
    uint16_t stride = 0;
};

// The attributes of one draw, built on the stack and bound at once.
struct VertexAttributeSetGLES3
{
    uint32_t enabledMask = 0;
    GLuint buffers[kVertexAttributeCountGLES3] = {};
    VertexAttributeGLES3 attributes[kVertexAttributeCountGLES3];
};

// What a vertex channel offers an attribute set; absent channels feed nothing.
struct VertexChannelSourceGLES3
{
    bool present = false;
    GLuint buffer = 0;
    VertexAttributeGLES3 attribute;
};

// Fills the set with the map's targets whose source channel is present, then the texture
// coordinates the device generates from the position or the normal.
void FillAttributeSetGLES3(VertexAttributeSetGLES3& set, const ShaderChannelMap& channels,
                           const VertexChannelSourceGLES3 sources[kShaderChannelCount]);

// Points and enables the set's attributes and disables the others that were enabled. The array
// buffer is bound only when it changes between attributes; an attribute is enabled or disabled
// only when its state changes.
void BindAttributeSetGLES3(const VertexAttributeSetGLES3& set);
// Disables attributes 0 to the driver's maximum and forgets which were enabled.
void DisableAllVertexAttributesGLES3();
uint32_t GetEnabledAttributeMaskGLES3();

class GfxDevice;
// The draw-time set-up shared by the 3.0 buffers: the device's topology and vertex-colour flag,
// then its program and values. The device to count the draw on, or null when nothing may be
// drawn (no device, or no program to draw with).
GfxDevice* PrepareDrawGLES3(int topology, bool vertexColorsPresent);
