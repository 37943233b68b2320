// libFuzzer driver for the binary read of the animator's constants. The first byte chooses the
// record (even: a controller constant, odd: an avatar constant), the rest is its stream. Any
// bytes must read within the input with at most a logged corruption message, never a fault or
// an allocation beyond what the bytes can describe; the blended clip capacity and an animation
// set are then made from a controller as the animator would. What was read writes, and that
// writing reads and writes back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/AnimationSet.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"
#include "Tools/KinetraBuilder/ConstantStreams.h"

#include <vector>

namespace
{
// Small blocks so that values cross block ends.
constexpr uint64_t kBlockSize = 64;

template <class Record>
void ReadWriteRead(Record& record, kinetra::memory::ChainedAllocator& allocator, const std::vector<uint8_t>& bytes,
                   Record* (*create)(kinetra::memory::Allocator&))
{
    if (kinetra::builder::ReadRecordBytes(record, allocator, bytes, kBlockSize).end > bytes.size() + 4)
        __builtin_trap();
    const std::vector<uint8_t> written = kinetra::builder::WriteRecordBytes(record, allocator);
    kinetra::memory::ChainedAllocator again;
    Record* copy = create(again);
    if (copy == nullptr)
        __builtin_trap();
    const kinetra::builder::ReadOutcome outcome = kinetra::builder::ReadRecordBytes(*copy, again, written, kBlockSize);
    if (outcome.end != written.size() || outcome.outOfBounds)
        __builtin_trap();
    if (kinetra::builder::WriteRecordBytes(*copy, again) != written)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    kinetra::memory::ChainedAllocator allocator;
    if ((data[0] & 1) == 0)
    {
        kinetra::ControllerConstant* controller = kinetra::CreateControllerConstant(allocator);
        ReadWriteRead(*controller, allocator, bytes, &kinetra::CreateControllerConstant);
        const uint32_t capacity = kinetra::GetBlendedClipCapacity(*controller);
        if (capacity < 2 || capacity % 2 != 0)
            __builtin_trap();
        kinetra::AnimationSet* set = kinetra::CreateAnimationSet(*controller, 3, allocator);
        if (set == nullptr || set->m_BlendedClipCapacity != capacity)
            __builtin_trap();
        kinetra::DestroyAnimationSet(set, allocator);
    }
    else
    {
        kinetra::AvatarConstant* avatar = kinetra::CreateAvatarConstant(allocator);
        ReadWriteRead(*avatar, allocator, bytes, &kinetra::CreateAvatarConstant);
    }
    return 0;
}
