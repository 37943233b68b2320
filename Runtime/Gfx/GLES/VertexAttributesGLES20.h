#pragma once

#include "Runtime/Gfx/ShaderChannelMap.h"

#include <GLES2/gl2.h>

#include <cstdint>

// Vertex inputs of the channel map that the 2.0 device feeds, and their attribute numbers:
// position 0, colour 1, normal 2, texture coordinates 0-7 as 3-10.
constexpr int kVertexInputPosition = 1;
constexpr int kVertexInputColor = 2;
constexpr int kVertexInputNormal = 3;
constexpr int kVertexInputTexCoord0 = 5;

// Which vertex inputs have their attribute array enabled now, shared by every draw of the
// 2.0 device so that unchanged arrays are not enabled or disabled again.
uint32_t GetEnabledVertexInputMask();
// For the 3.0 buffers' binding, which shares the record.
void SetEnabledVertexInputMask(uint32_t mask);

// Points the attributes of the map's inputs at their source channels and enables exactly
// those (plus texture coordinates generated from position or normal); channels in the
// missing mask feed nothing.
void BindVertexAttributesGLES2(const ShaderChannelMap& channels, const void* const pointers[kShaderChannelCount],
                               const int strides[kShaderChannelCount], const int dimensions[kShaderChannelCount],
                               const GLenum types[kShaderChannelCount], uint32_t missingChannels);

// Disables every attribute array the driver has and forgets which were enabled.
void DisableAllVertexAttributes();
