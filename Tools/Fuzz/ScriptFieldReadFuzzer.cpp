// libFuzzer driver for the binary read of script fields: any bytes read into a script object
// must end with at most logged errors and the reader's error flag, never a fault or a huge
// allocation; what was read must write, read back into a fresh object and write again to the
// same bytes.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzfields
{
enum class Mode : uint8_t
{
    A,
    B,
};

struct Inner : lintra::Object
{
    LINTRA_OBJECT(Inner, lintra::Object)
    int32_t value;
    lintra::ArrayOf<uint8_t>* bytes;
};

struct Script : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Script, KestoEngine::MonoBehaviour)
    int32_t number;
    bool flag;
    lintra::String* text;
    lintra::ArrayOf<int32_t>* ints;
    lintra::List<lintra::String*>* names;
    Inner* inner;
    lintra::ArrayOf<Inner*>* inners;
    KestoEngine::Object* reference;
    Mode mode;
};

using namespace lintra;
static const ClassDefinition& s_Mode =
    DefineValueType<Mode>("Assembly-CSharp.dll", "Fuzz", "Mode", kClassPublic, nullptr, EnumBaseClass());
LINTRA_CLASS(Inner, "Assembly-CSharp.dll", "Fuzz", "Inner", lintra::Object, kClassPublic | kClassSerializable)
    LINTRA_FIELD(value, kFieldPublic)
    LINTRA_FIELD(bytes, kFieldPublic)
LINTRA_END()
LINTRA_CLASS(Script, "Assembly-CSharp.dll", "Fuzz", "Script", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(number, kFieldPublic)
    LINTRA_FIELD(flag, kFieldPublic)
    LINTRA_FIELD(text, kFieldPublic)
    LINTRA_FIELD(ints, kFieldPublic)
    LINTRA_FIELD(names, kFieldPublic)
    LINTRA_FIELD(inner, kFieldPublic)
    LINTRA_FIELD(inners, kFieldPublic)
    LINTRA_FIELD(reference, kFieldPublic)
    LINTRA_FIELD(mode, kFieldPublic)
LINTRA_END()
} // namespace fuzzfields

namespace
{
ScriptingClass ScriptClass()
{
    static ScriptingClass klass = [] {
        return fuzz_script_fields::StartScriptsAndFindClass("Fuzz", "Script");
    }();
    return klass;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_script_fields::ReadWriteRead(ScriptClass(), data, size);
    return 0;
}
