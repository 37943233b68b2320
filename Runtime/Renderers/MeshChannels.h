#pragma once

#include "Runtime/Gfx/ShaderChannelMap.h"

#include <cstdint>

// The mesh's vertex channels as indices into its channel arrays and as bits of a channel mask,
// shared by the files that read, write, compress and upload a mesh's vertices.
namespace MeshChannels
{
constexpr int kVertex = static_cast<int>(ShaderChannel::Vertex);
constexpr int kNormal = static_cast<int>(ShaderChannel::Normal);
constexpr int kColor = static_cast<int>(ShaderChannel::Color);
constexpr int kTexCoord0 = static_cast<int>(ShaderChannel::TexCoord0);
constexpr int kTexCoord1 = static_cast<int>(ShaderChannel::TexCoord1);
constexpr int kTangent = static_cast<int>(ShaderChannel::Tangent);
constexpr uint32_t kVertexBit = 1u << kVertex;
constexpr uint32_t kColorBit = 1u << kColor;
} // namespace MeshChannels
