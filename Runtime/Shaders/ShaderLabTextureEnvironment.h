#pragma once

#include <cstdint>

// One texture stage of a fixed-function pass, as the pass keeps it and the device reads it:
// the texture property of the stage, its packed colour and alpha combiners, and where the
// stage's constant (environment) colour comes from. The record is owned by the pass.
struct ShaderLabTextureEnvironment
{
    // An environment colour channel: the inline value, or the float property it names
    // (-1: the inline value).
    struct Channel
    {
        float value;
        int32_t floatNameID;
    };

    int32_t textureNameID;   // the stage's texture property
    int32_t textureDimension; // the dimension the stage samples (5: any)
    uint32_t colorCombiner;
    uint32_t alphaCombiner;
    Channel colorChannels[4];
    int32_t colorVectorNameID; // a vector property giving the whole colour; -1 for none
    int32_t reserved;
};
static_assert(sizeof(ShaderLabTextureEnvironment) == 56, "passes keep 56 bytes per texture stage");
