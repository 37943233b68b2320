// libFuzzer driver for the binary read of script fields holding engine values (a curve and a
// gradient, through the handlers the engine installs): any bytes must end with at most logged
// errors and the reader's error flag, never a fault or a huge allocation; what was read must
// write, read back into a fresh object and write again to the same bytes.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Bindings/AnimationCurveBindings.h"
#include "Runtime/Bindings/GradientBindings.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Gradient.h"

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
        AddInternalCallRegistration(&RegisterAnimationCurveBindings);
        AddInternalCallRegistration(&RegisterGradientBindings);
        return fuzz_script_fields::StartScriptsAndFindClass("FuzzValues", "Script");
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
    const fuzz_script_fields::ReadObjects objects = fuzz_script_fields::ReadWriteRead(ScriptClass(), data, size);
    Release(objects.fromInput);
    Release(objects.fromWritten);
    return 0;
}
