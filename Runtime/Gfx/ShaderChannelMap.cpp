#include "Runtime/Gfx/ShaderChannelMap.h"

#include <cstring>

namespace
{
constexpr int kStandardInputs[kShaderChannelCount] = {1, 3, 2, 5, 6, 7};

bool IsStandardPair(int channel, int input)
{
    return channel >= 0 && channel < kShaderChannelCount && kStandardInputs[channel] == input;
}
} // namespace

int StandardInputForChannel(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount ? kStandardInputs[channel] : -1;
}

int ShaderChannelFromName(const char* name)
{
    if (name == nullptr)
        return -1;
    static const char* const kNames[kShaderChannelCount] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1",
                                                             "TANGENT"};
    char upper[16];
    const size_t length = std::strlen(name);
    if (length >= sizeof(upper))
        return -1;
    for (size_t i = 0; i <= length; ++i)
        upper[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        if (std::strcmp(upper, kNames[i]) == 0)
            return i;
    }
    return -1;
}

ShaderChannelMap::ShaderChannelMap()
{
    std::memset(sourceForTarget, kNoSource, sizeof(sourceForTarget));
}

void ShaderChannelMap::Bind(int channel, int input)
{
    if (channel < 0 || channel >= kShaderChannelCount || input < 0 || input >= kVertexInputCount)
        return;
    if (input != 0)
    {
        sourceForTarget[input] = static_cast<uint8_t>(channel);
        targetMask |= 1u << input;
    }
    sourceMask |= 1u << channel;
    if (standardLayout)
        standardLayout = IsStandardPair(channel, input);
}

void ShaderChannelMap::Unbind(int input)
{
    if (input < 0 || input >= kVertexInputCount)
        return;
    targetMask &= ~(1u << input);
    sourceForTarget[input] = kNoSource;
    UpdateStandardFlag();
}

void ShaderChannelMap::UpdateStandardFlag()
{
    standardLayout = true;
    for (int input = 0; input < kVertexInputCount; ++input)
    {
        if (sourceForTarget[input] != kNoSource && !IsStandardPair(sourceForTarget[input], input))
        {
            standardLayout = false;
            return;
        }
    }
}
