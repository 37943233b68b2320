// libFuzzer driver for the binary read of script fields holding engine values (a curve and a
// gradient, through the handlers the engine installs): any bytes must end with at most logged
// errors and the reader's error flag, never a fault or a huge allocation; what was read must
// write, read back into a fresh object and write again to the same bytes.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Bindings/AnimationCurveBindings.h"
#include "Runtime/Bindings/GradientBindings.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/MessageTables.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Gradient.h"
#include "Tests/Mono/ScriptFieldStreams.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzvalues
{
struct Script : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Script, KestoEngine::MonoBehaviour)
    KestoEngine::AnimationCurve* curve;
    KestoEngine::Gradient* gradient;
    int32_t after;
};

// clang-format off
LINTRA_CLASS(Script, "Assembly-CSharp.dll", "FuzzValues", "Script", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(curve, lintra::kFieldPublic)
    LINTRA_FIELD(gradient, lintra::kFieldPublic)
    LINTRA_FIELD(after, lintra::kFieldPublic)
LINTRA_END()
// clang-format on
} // namespace fuzzvalues

namespace
{
ScriptingClass ScriptClass()
{
    static ScriptingClass klass = [] {
        if (!ClassRegistry::IsRegistered(116))
        {
            RegisterAllClasses();
            ClassRegistry::Initialize();
        }
        AddInternalCallRegistration(&RegisterAnimationCurveBindings);
        AddInternalCallRegistration(&RegisterGradientBindings);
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
        return FindScriptingClassInAssemblies("Assembly-CSharp.dll", "FuzzValues", "Script");
    }();
    return klass;
}
// What the finalizers of the script's curve and gradient do, done at once so that no native
// record outlives an input.
void Release(ScriptingObject object)
{
    auto* script = static_cast<fuzzvalues::Script*>(object);
    if (script->curve != nullptr)
        script->curve->Cleanup();
    if (script->gradient != nullptr)
        script->gradient->Cleanup();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptingClass klass = ScriptClass();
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
    Release(object);
    Release(again);
    return 0;
}
