// libFuzzer driver for the whole loading path of a downloaded file: the bytes are opened as a
// memory file through the PersistentManager (with its references to other files), every object
// is read, integrated and awakened as a bundle's are, every link is followed as the engine's
// walks follow them, the load repairs run, and all of it is unloaded again. Nothing may fault,
// leak or loop, and the managers the engine runs with must stay in their slots.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/MemoryFileLoading.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
constexpr const char* kPath = "CAB-fuzz";

std::array<Object*, kManagerSlotCount> SlotsNow()
{
    std::array<Object*, kManagerSlotCount> slots{};
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        slots[slot] = GetGlobalManagerIfExists(slot);
    return slots;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineWithClassesForFuzzing();
    InitPersistentManager();
    // The running managers, made from code as a player without them in its main data makes them.
    StopFuzzingUnless(PlayerLoadGlobalManagers("mainData").empty(), "PlayerLoadGlobalManagers");
    LoadAwakeQueue none(kMemTempAlloc);
    InstallLoadedManagers(none);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::array<Object*, kManagerSlotCount> before = SlotsNow();
    const MemoryFileBlocks blocks(std::vector<uint8_t>(data, data + size));
    const std::vector<int32_t> loaded = memory_file_loading::Load(kPath, blocks);
    memory_file_loading::WalkAndRepair(loaded);
    // Global managers come from the main data file only; a bundle's scene managers are
    // installed by a level load, which this is not.
    if (SlotsNow() != before)
        __builtin_trap();
    memory_file_loading::Unload(kPath, loaded);
    return 0;
}
