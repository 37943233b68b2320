// libFuzzer driver for the binary read of the 2D physics settings, the 2D physics material and
// the 2D rigid body: any bytes read as each must end within the input with at most a logged
// corruption message, never a fault or a huge allocation; whatever was read must write and read
// back to the same bytes. Settings that went through the consistency check answer the layer test
// for every pair of layers from their matrix.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Modules/Physics2D/Rigidbody2D.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Physics2DSettings>(data, size);
    fuzz_object_read::ReadWriteRead<PhysicsMaterial2D>(data, size);
    fuzz_object_read::ReadWriteRead<Rigidbody2D>(data, size);

    // One block of a whole number of words holding the input.
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    Physics2DSettings settings(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(settings, source, size);
    settings.CheckConsistency();
    if (settings.GetLayerCollisionMatrix().size() < 32)
        __builtin_trap();
    for (int32_t a = 0; a < 32; ++a)
    {
        for (int32_t b = 0; b < 32; ++b)
            settings.GetIgnoreLayerCollision(a, b);
    }
    return 0;
}
