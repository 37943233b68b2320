#include "Runtime/Renderers/BlendShapeData.h"

#include "Runtime/Player/Crc32.h"

uint32_t ComputeBlendShapeNameHash(const std::string& name)
{
    return ~Crc32Update(0xFFFFFFFFu, name.data(), name.size());
}

const std::string& BlendShapeData::GetChannelName(int32_t index) const
{
    static const std::string kEmpty;
    if (index < 0 || static_cast<size_t>(index) >= channels.size())
        return kEmpty;
    return channels[static_cast<size_t>(index)].name;
}

int32_t BlendShapeData::FindChannelByName(const std::string& name) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t BlendShapeData::FindChannelByNameHash(uint32_t hash) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].nameHash == hash)
            return static_cast<int32_t>(i);
    return -1;
}
