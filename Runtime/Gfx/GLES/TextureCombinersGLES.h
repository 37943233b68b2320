#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"

struct ShaderLabTextureEnvironment;

// What a fixed-function pass's texture stages become on the OpenGL ES devices: the stage count
// and the pass's own texture-environment records (not copied; the pass outlives this).
struct TextureCombinersGLES
{
    int stageCount = 0;
    const ShaderLabTextureEnvironment* stages = nullptr;
};

// A new record, or null when the stages leave no vertex attributes for the position, colour
// and normal (stage count + 3 at or above the driver's maximum), or make no sense.
TextureCombinersHandle* CreateTextureCombinersGLES(int stageCount, const ShaderLabTextureEnvironment* stages);
// Frees the record and nulls the handle.
void DeleteTextureCombinersGLES(TextureCombinersHandle*& combiners);
const TextureCombinersGLES* GetTextureCombinersGLES(const TextureCombinersHandle* combiners);
