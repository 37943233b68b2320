#pragma once

#include "Classes/CVTextureCache.h"

#include <cstdint>

struct HostSampleBuffer;

// Turns each frame of a capture session into a texture: through the Core Video cache when the
// system has one (the frame's buffer wrapped, the cache flushed once a frame), otherwise by
// uploading into two OpenGL ES textures that take turns, so the one being drawn is never filled.
struct CMVideoSampling
{
    CVTextureCacheRef cvTextureCache = nullptr;
    // The cache texture of the last frame; released before the next one is made.
    CVTextureRef cvTextureCacheTexture = nullptr;
    // The last frame's buffer, kept until the next.
    CVImageBufferRef cvImageBuffer = nullptr;
    // Without a cache: the first holds the last frame, the second is filled next.
    uint32_t glTex[2] = {0, 0};
};

void InitVideoSampling(CMVideoSampling* sampling);
void ReleaseVideoSampling(CMVideoSampling* sampling);
// The texture of the frame (a GL name or a Metal texture), 0 when none could be made; the
// frame's size goes to the outputs.
uintptr_t SampleVideoBuffer(CMVideoSampling* sampling, const HostSampleBuffer* sample, int* outWidth, int* outHeight);
// The texture of the last frame sampled through the cache.
uintptr_t CurrentSampledTexture(CMVideoSampling* sampling);
