// libFuzzer driver for the binary read of projectors, flares, lens flares and halos: any bytes
// read as one of them must end within the input with at most a logged corruption message, never
// a fault or a huge allocation; whatever was read must write and read back to the same bytes.
// A read projector's consistency check must keep its planes apart, and a read flare's quads must
// be written for any layout and image index.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Projector.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <cmath>
#include <vector>

namespace
{
template <class T>
void ReadInto(T& object, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* block = bytes.data();
    // The reader takes whole 4-byte blocks; one block covering the input keeps it a single read.
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    ReadFromSource(object, source, size);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Projector>(data, size);
    fuzz_object_read::ReadWriteRead<Flare>(data, size);
    fuzz_object_read::ReadWriteRead<LensFlare>(data, size);
    fuzz_object_read::ReadWriteRead<Halo>(data, size);

    Projector projector(kMemBaseObject, ObjectCreationMode::Default);
    ReadInto(projector, data, size);
    projector.CheckConsistency();
    // Far from the origin a hundredth is below a float's step; there the planes may touch.
    const float nearPlane = projector.GetNearClipPlane();
    const float span = projector.GetFarClipPlane() - nearPlane;
    if (std::fabs(nearPlane) < 1000.0f && std::isfinite(projector.GetFarClipPlane()) && !(std::fabs(span) >= 0.0099f))
        __builtin_trap();
    projector.ComputeProjectorMatrices();

    Flare flare(kMemBaseObject, ObjectCreationMode::Default);
    ReadInto(flare, data, size);
    flare.Awaken(AwakeMode::LoadedOnDemand);
    if (flare.GetElements().size() <= 64)
    {
        std::vector<FlareVertex> vertices(flare.GetElements().size() * 4);
        flare.WriteVertices(Vector3f(1.0f, 2.0f, -10.0f), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 0.5f, vertices.data());
    }
    return 0;
}
