// libFuzzer driver for the binary read of skinned mesh renderers: any bytes read as one must end
// within the input with at most a logged corruption message, never a fault or a huge
// allocation; whatever was read must write and read back to the same bytes. The renderer read
// from damaged bytes then runs what loading and a frame run without a mesh: its weights, its
// bounds from a box and bones that do not resolve, and a skinning preparation.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<SkinnedMeshRenderer>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    SkinnedMeshRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(renderer, source, size);
    renderer.CheckConsistency();
    renderer.UpdateCachedMesh();
    for (uint32_t i = 0; i < 4; ++i)
        renderer.GetBlendShapeWeight(i);
    Matrix4x4f matrices[4];
    renderer.CalculateBoneWorldMatrices(static_cast<int32_t>(std::min<size_t>(renderer.GetBones().size(), 4)), matrices);
    MinMaxAABB box;
    renderer.CalculateRootLocalBounds(box);
    SkinningRecord record;
    if (SkinnedMeshRenderer::PrepareSkin(renderer, 0, 0, record, nullptr))
        __builtin_trap();
    return 0;
}
