#pragma once
// What the camera benchmarks share: a recording device whose render surfaces are plain records
// (so that the pool's textures can be made) and engine objects made outside any scene.
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

namespace camera_benchmarks
{
// Surfaces that exist, so that the pool's textures can be made.
class SurfaceDevice : public RecordingGfxDevice
{
public:
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int,
                                                 TextureDimension, int, uint32_t) override
    {
        return MakeSurface(texture, width, height, samples, true);
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                 TextureDimension, int, uint32_t) override
    {
        return MakeSurface(texture, width, height, samples, false);
    }
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override
    {
        delete surface;
        surface = nullptr;
    }

private:
    static RenderSurfaceHandle MakeSurface(TextureID texture, int width, int height, int samples, bool color)
    {
        auto* surface = new RenderSurfaceBase();
        surface->textureID = texture;
        surface->width = width;
        surface->height = height;
        surface->samples = samples;
        surface->colorSurface = color;
        return surface;
    }
};

template <class T>
T* MakeBenchObject()
{
    T* object = ConstructEngineObject<T>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(object);
    object->Reset();
    return object;
}
} // namespace camera_benchmarks
