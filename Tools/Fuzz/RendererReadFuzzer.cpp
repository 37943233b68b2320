// libFuzzer driver for the binary read of mesh renderers (the Renderer fields) and mesh
// filters: any bytes read as either must end within the input with at most a logged corruption
// message, never a fault or a huge allocation; whatever was read must write and read back to
// the same bytes. A renderer read from damaged bytes is then checked as loading does: its
// subset indices follow its material count, and its bounds and sub-mesh lookups stay in range.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<MeshRenderer>(data, size);
    fuzz_object_read::ReadWriteRead<MeshFilter>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    MeshRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(renderer, source, size);
    renderer.CheckConsistency();
    if (renderer.IsStaticBatched() && renderer.GetSubsetIndices().size() != renderer.GetMaterials().size())
        __builtin_trap();
    renderer.RecomputeSortingKey();
    for (int32_t i = 0; i < renderer.GetMaterialCount(); ++i)
        renderer.GetSubsetIndex(i);
    renderer.UpdateLocalAABB();
    return 0;
}
