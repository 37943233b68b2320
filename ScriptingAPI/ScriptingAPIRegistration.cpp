#include "ScriptingAPI/ScriptingAPIRegistration.h"

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/ScriptHelpers.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace KestoEngine
{
void RegisterScriptingAPI()
{
    // One entry per registering translation unit: add a line when a new file declares classes.
    static void* volatile const s_Units[] = {
        reinterpret_cast<void*>(&LinkObjectClasses),
        reinterpret_cast<void*>(&LinkEngineObjectClasses),
        reinterpret_cast<void*>(&LinkYieldInstructionClasses),
        reinterpret_cast<void*>(&LinkScriptHelperClasses),
        nullptr,
    };
    (void)s_Units;
}
} // namespace KestoEngine
