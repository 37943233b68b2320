#include "Runtime/Player/BuiltinScriptContent.h"

#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/BuiltinResourceTable.h"

#include <cstring>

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

// Only names of the built-in list reach the file; any other name is simply not one of them.
MonoScript* FindBuiltinScript(const char* className)
{
    const BuiltinResourceTable& table = GetBuiltinResourceTable();
    if (!table.IsReady())
        return nullptr;
    for (const BuiltinResourceEntry& entry : table.GetEntries())
        if (entry.classID == MonoScript::kClassID && std::strcmp(entry.name, className) == 0)
            return table.GetResource<MonoScript>(className);
    return nullptr;
}
} // namespace

void InstallBuiltinScriptContent()
{
    SetBuiltinResourceContent(MonoScript::kClassID, &FillBuiltinScript);
    SetBuiltinScriptFinderFunction(&FindBuiltinScript);
}
