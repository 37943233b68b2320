#pragma once

#include <cstdint>

// Vertex channels of mesh data.
enum class ShaderChannel : int32_t
{
    None = -1,
    Vertex = 0,
    Normal = 1,
    Color = 2,
    TexCoord0 = 3,
    TexCoord1 = 4,
    Tangent = 5,
};
constexpr int kShaderChannelCount = 6;
constexpr int kVertexInputCount = 29;

// Channel of a program input name ("VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1",
// "TANGENT", in any ASCII case); -1 for any other name.
int ShaderChannelFromName(const char* name);

// Which vertex channel feeds which vertex input of a program.
class ShaderChannelMap
{
public:
    static constexpr uint8_t kNoSource = 0xFF;

    ShaderChannelMap();

    // Input 0 is never bound; the channel still counts as used.
    void Bind(int channel, int input);
    void Unbind(int input);
    // Recomputes the standard-layout flag from the bound inputs.
    void UpdateStandardFlag();

    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;
    uint8_t sourceForTarget[kVertexInputCount];
    bool standardLayout = true;
};

// The vertex input a channel feeds in the standard layout.
int StandardInputForChannel(int channel);
