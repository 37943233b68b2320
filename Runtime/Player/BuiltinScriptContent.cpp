#include "Runtime/Player/BuiltinScriptContent.h"

#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Player/BuiltinResourceFile.h"

namespace
{
void FillBuiltinScript(Object& object, const char* name)
{
    auto& script = static_cast<MonoScript&>(object);
    script.Init(std::string(), name, "KestoEngine", "KestoEngine.dll", false);
    // With the runtime running (the data tool), the script knows its class at once, so objects
    // of it are written with their fields.
    ScriptingImage image = lintra::IsInitialized() ? ScriptingImageOpen("KestoEngine.dll") : nullptr;
    if (ScriptingClass klass = image != nullptr ? ScriptingClassFromName(image, "KestoEngine", name) : nullptr)
        script.RebuildScriptCache(klass);
}
} // namespace

void InstallBuiltinScriptContent()
{
    SetBuiltinResourceContent(MonoScript::kClassID, &FillBuiltinScript);
}
