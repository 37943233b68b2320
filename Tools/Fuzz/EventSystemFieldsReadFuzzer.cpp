// libFuzzer driver for the script fields of the UI's event components as a scene file holds
// them (the event system's first selection and drag threshold, the input modules' axis and
// button names and activation flags, the raycasters' facing, blocking and event masks, the event
// trigger's entries): the first byte picks the component, the rest is read into it; any bytes end
// with at most logged errors, never a fault, and what was read writes, reads back and writes
// again to the same bytes.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/EventTrigger.h"
#include "UI/EventSystems/PhysicsRaycaster.h"
#include "UI/EventSystems/StandaloneInputModule.h"
#include "UI/EventSystems/TouchInputModule.h"
#include "UI/UIRegistration.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace fuzzevents
{
// Scripts of no fields of their own: what the file holds of them is their base's.
struct FuzzEventSystem : KestoEngine::EventSystems::EventSystem
{
    LINTRA_OBJECT(FuzzEventSystem, KestoEngine::EventSystems::EventSystem)
};
struct FuzzStandaloneModule : KestoEngine::EventSystems::StandaloneInputModule
{
    LINTRA_OBJECT(FuzzStandaloneModule, KestoEngine::EventSystems::StandaloneInputModule)
};
struct FuzzTouchModule : KestoEngine::EventSystems::TouchInputModule
{
    LINTRA_OBJECT(FuzzTouchModule, KestoEngine::EventSystems::TouchInputModule)
};
struct FuzzGraphicRaycaster : KestoEngine::UI::GraphicRaycaster
{
    LINTRA_OBJECT(FuzzGraphicRaycaster, KestoEngine::UI::GraphicRaycaster)
};
struct FuzzPhysicsRaycaster : KestoEngine::EventSystems::PhysicsRaycaster
{
    LINTRA_OBJECT(FuzzPhysicsRaycaster, KestoEngine::EventSystems::PhysicsRaycaster)
};
struct FuzzEventTrigger : KestoEngine::EventSystems::EventTrigger
{
    LINTRA_OBJECT(FuzzEventTrigger, KestoEngine::EventSystems::EventTrigger)
};

// clang-format off
LINTRA_CLASS(FuzzEventSystem, "Assembly-CSharp.dll", "Fuzz", "FuzzEventSystem", KestoEngine::EventSystems::EventSystem, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzStandaloneModule, "Assembly-CSharp.dll", "Fuzz", "FuzzStandaloneModule", KestoEngine::EventSystems::StandaloneInputModule, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzTouchModule, "Assembly-CSharp.dll", "Fuzz", "FuzzTouchModule", KestoEngine::EventSystems::TouchInputModule, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzGraphicRaycaster, "Assembly-CSharp.dll", "Fuzz", "FuzzGraphicRaycaster", KestoEngine::UI::GraphicRaycaster, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzPhysicsRaycaster, "Assembly-CSharp.dll", "Fuzz", "FuzzPhysicsRaycaster", KestoEngine::EventSystems::PhysicsRaycaster, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzEventTrigger, "Assembly-CSharp.dll", "Fuzz", "FuzzEventTrigger", KestoEngine::EventSystems::EventTrigger, lintra::kClassPublic)
LINTRA_END()
// clang-format on
} // namespace fuzzevents

namespace
{
// In the order of the first byte (taken modulo the count), as the data tool writes the seeds.
constexpr std::array<const char*, 6> kClassNames = {"FuzzEventSystem",      "FuzzStandaloneModule", "FuzzTouchModule",
                                                    "FuzzGraphicRaycaster", "FuzzPhysicsRaycaster", "FuzzEventTrigger"};

const std::array<ScriptingClass, 6>& EventClasses()
{
    static const std::array<ScriptingClass, 6> classes = [] {
        KestoEngine::UI::RegisterUISystem();
        return fuzz_script_fields::StartScriptsAndFindClasses(kClassNames);
    }();
    return classes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    EventClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_script_fields::ReadWriteReadPicked(EventClasses(), data, size);
    return 0;
}
