#pragma once

// What the script-field fuzz drivers share: the engine's script side started once with a
// script manager over "Assembly-CSharp.dll", and the round trip every input goes through (any
// bytes read into a fresh script object end within the input, and whatever was read writes
// and reads back to the same bytes).

#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageTables.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz_script_fields
{
// The script class of the driver, with the class registry, the managed runtime, the message
// tables and a script manager made on first use.
inline ScriptingClass StartScriptsAndFindClass(const char* nameSpace, const char* className)
{
    if (!ClassRegistry::IsRegistered(116))
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
    }
    if (!lintra::IsInitialized())
        CreateRootScriptingDomain();
    if (GetMessageHandlerTable() == nullptr)
    {
        CreateMessageTables();
        BuildMessageTables();
    }
    auto* manager = static_cast<MonoManager*>(
        ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    manager->GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
    manager->Awaken(AwakeMode::ManagerFromCode);
    return FindScriptingClassInAssemblies("Assembly-CSharp.dll", nameSpace, className);
}

// The script classes of a driver whose input's first byte picks the component, in the order
// the data tool writes the seeds; the scripts must have been started.
template <size_t Count>
std::array<ScriptingClass, Count> FindFuzzClasses(const std::array<const char*, Count>& names)
{
    std::array<ScriptingClass, Count> found{};
    for (size_t i = 0; i < Count; ++i)
        found[i] = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "Fuzz", names[i]);
    return found;
}

template <size_t Count>
std::array<ScriptingClass, Count> StartScriptsAndFindClasses(const std::array<const char*, Count>& names)
{
    StartScriptsAndFindClass("Fuzz", names[0]);
    return FindFuzzClasses(names);
}

struct ReadObjects
{
    ScriptingObject fromInput;
    ScriptingObject fromWritten;
};

// Traps on any fault; answers the two objects read so that the caller can release what they hold.
inline ReadObjects ReadWriteRead(ScriptingClass klass, const uint8_t* data, size_t size)
{
    if (klass == nullptr)
        __builtin_trap();
    const std::vector<uint8_t> bytes(data, data + size);
    ScriptingObject object = ScriptingObjectNew(klass);
    if (ReadScriptFields(bytes, object, klass).position > size + 4)
        __builtin_trap();
    const std::vector<uint8_t> written = WriteScriptFields(object, klass);
    ScriptingObject again = ScriptingObjectNew(klass);
    const ScriptFieldReadResult result = ReadScriptFields(written, again, klass);
    if (result.failed || result.position != written.size())
        __builtin_trap();
    if (WriteScriptFields(again, klass) != written)
        __builtin_trap();
    return {object, again};
}

// The first byte picks the class (modulo the count), the rest is read into it; an empty input
// reads nothing.
template <size_t Count>
ReadObjects ReadWriteReadPicked(const std::array<ScriptingClass, Count>& classes, const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    return ReadWriteRead(classes[data[0] % Count], data + 1, size - 1);
}
} // namespace fuzz_script_fields
