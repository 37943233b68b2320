// libFuzzer driver for the binary read of the interactive cloth, the skinned cloth and the cloth
// renderer: any bytes read as each must end within the input with at most a logged corruption
// message, and whatever was read must write and read back to the same bytes. The settings an
// interactive cloth read goes through its setters as an awake one does, which must leave every
// value in its range, whatever the file held.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Physics/PhysicsClasses.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <limits>

namespace
{
bool Within(float value, float low, float high)
{
    return value >= low && value <= high;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<InteractiveCloth>(data, size);
    fuzz_object_read::ReadWriteRead<SkinnedCloth>(data, size);
    fuzz_object_read::ReadWriteRead<ClothRenderer>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    InteractiveCloth cloth(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(cloth, source, size);
    cloth.SetBendingStiffness(cloth.GetBendingStiffness());
    cloth.SetStretchingStiffness(cloth.GetStretchingStiffness());
    cloth.SetDamping(cloth.GetDamping());
    cloth.SetThickness(cloth.GetThickness());
    cloth.SetFriction(cloth.GetFriction());
    cloth.SetDensity(cloth.GetDensity());
    cloth.SetPressure(cloth.GetPressure());
    cloth.SetAttachmentResponse(cloth.GetAttachmentResponse());
    cloth.SetTearFactor(cloth.GetTearFactor());
    const float huge = std::numeric_limits<float>::infinity();
    // NaN fails every comparison: a setter must not let one through either.
    if (!Within(cloth.GetBendingStiffness(), 0.0f, 1.0f) || !Within(cloth.GetStretchingStiffness(), 0.0f, 1.0f) ||
        !Within(cloth.GetDamping(), 0.0f, 1.0f) || !Within(cloth.GetThickness(), 0.0f, huge) ||
        !Within(cloth.GetFriction(), 0.0f, 1.0f) || !Within(cloth.GetDensity(), 0.0f, huge) ||
        !Within(cloth.GetPressure(), 0.0f, huge) || !Within(cloth.GetAttachmentResponse(), 0.0f, 1.0f) ||
        !(cloth.GetTearFactor() >= 0.0f))
        __builtin_trap();
    return 0;
}
