// libFuzzer driver for the script fields of a UI graphic as a scene file holds them (its material
// reference and its colour): any bytes read into a graphic end with at most logged errors, never
// a fault; what was read writes, reads back into a fresh graphic and writes again to the same bytes.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "UI/Core/Graphic.h"
#include "UI/UIRegistration.h"

#include <cstddef>
#include <cstdint>

namespace fuzzgraphic
{
// A graphic of no fields of its own, as the sample's swatches are as far as the file goes.
struct FuzzGraphic : KestoEngine::UI::Graphic
{
    LINTRA_OBJECT(FuzzGraphic, KestoEngine::UI::Graphic)
};

LINTRA_CLASS(FuzzGraphic, "Assembly-CSharp.dll", "Fuzz", "FuzzGraphic", KestoEngine::UI::Graphic, lintra::kClassPublic)
LINTRA_END()
} // namespace fuzzgraphic

namespace
{
ScriptingClass GraphicClass()
{
    static ScriptingClass klass = [] {
        KestoEngine::UI::RegisterUISystem();
        return fuzz_script_fields::StartScriptsAndFindClass("Fuzz", "FuzzGraphic");
    }();
    return klass;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    GraphicClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_script_fields::ReadWriteRead(GraphicClass(), data, size);
    return 0;
}
