#include "ScriptingAPI/ScriptingAPIRegistration.h"

#include "ScriptingAPI/Core/Object.h"

namespace KestoEngine
{
void RegisterScriptingAPI()
{
    // One entry per registering translation unit: add a line when a new file declares classes.
    static void* volatile const s_Units[] = {
        reinterpret_cast<void*>(&LinkObjectClasses),
        nullptr,
    };
    (void)s_Units;
}
} // namespace KestoEngine
