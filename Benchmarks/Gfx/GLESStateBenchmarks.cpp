// GL calls per redundant render-state change on the OpenGL ES 2.0 device: setting a record
// that is already current must reach the driver zero times. The dispatch counts calls and
// drops them, so no GL context is needed.
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"

#include <benchmark/benchmark.h>

namespace
{
void RedundantStateChanges(benchmark::State& state)
{
    CountingGLESDispatch counter(nullptr);
    counter.SetLogging(false);
    GfxDeviceGLES20 device;
    GfxBlendState blend;
    blend.srcBlend = 5;
    blend.dstBlend = 10;
    GfxDepthState depth;
    depth.depthFunc = 4;
    GfxRasterState raster;
    const DeviceBlendState* blendRecord = device.CreateBlendState(blend);
    const DeviceDepthState* depthRecord = device.CreateDepthState(depth);
    const DeviceStencilState* stencilRecord = device.CreateStencilState(GfxStencilState());
    const DeviceRasterState* rasterRecord = device.CreateRasterState(raster);
    device.SetBlendState(blendRecord, 0.0f);
    device.SetDepthState(depthRecord);
    device.SetStencilState(stencilRecord, 0);
    device.SetRasterState(rasterRecord);
    counter.Reset();
    int64_t changes = 0;
    for (auto _ : state)
    {
        device.SetBlendState(blendRecord, 0.0f);
        device.SetDepthState(depthRecord);
        device.SetStencilState(stencilRecord, 0);
        device.SetRasterState(rasterRecord);
        changes += 4;
    }
    state.counters["gl_calls_per_change"] = static_cast<double>(counter.CallCount()) / static_cast<double>(changes);
}
BENCHMARK(RedundantStateChanges);

// The same four records alternating with a second set: every change reaches the driver.
void AlternatingStateChanges(benchmark::State& state)
{
    CountingGLESDispatch counter(nullptr);
    counter.SetLogging(false);
    GfxDeviceGLES20 device;
    GfxBlendState opaque, alpha;
    alpha.srcBlend = 5;
    alpha.dstBlend = 10;
    GfxDepthState less, lessEqual;
    less.depthFunc = 2;
    const DeviceBlendState* blends[2] = {device.CreateBlendState(opaque), device.CreateBlendState(alpha)};
    const DeviceDepthState* depths[2] = {device.CreateDepthState(less), device.CreateDepthState(lessEqual)};
    counter.Reset();
    int64_t changes = 0;
    int which = 0;
    for (auto _ : state)
    {
        device.SetBlendState(blends[which], 0.0f);
        device.SetDepthState(depths[which]);
        which ^= 1;
        changes += 2;
    }
    state.counters["gl_calls_per_change"] = static_cast<double>(counter.CallCount()) / static_cast<double>(changes);
}
BENCHMARK(AlternatingStateChanges);
} // namespace
