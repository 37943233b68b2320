// libFuzzer driver for the script fields of a UI image as a scene file holds them (its sprites,
// type, aspect flag and fill settings over the graphic's material and colour): any bytes read
// into an image end with at most logged errors, never a fault; what was read writes, reads back
// into a fresh image and writes again to the same bytes.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "UI/Core/Image.h"
#include "UI/UIRegistration.h"

#include <cstddef>
#include <cstdint>

namespace fuzzimage
{
// A script of no fields of its own: what the file holds of it is the image's.
struct FuzzImage : KestoEngine::UI::Image
{
    LINTRA_OBJECT(FuzzImage, KestoEngine::UI::Image)
};

LINTRA_CLASS(FuzzImage, "Assembly-CSharp.dll", "Fuzz", "FuzzImage", KestoEngine::UI::Image, lintra::kClassPublic)
LINTRA_END()
} // namespace fuzzimage

namespace
{
ScriptingClass ImageClass()
{
    static ScriptingClass klass = [] {
        KestoEngine::UI::RegisterUISystem();
        return fuzz_script_fields::StartScriptsAndFindClass("Fuzz", "FuzzImage");
    }();
    return klass;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    ImageClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_script_fields::ReadWriteRead(ImageClass(), data, size);
    return 0;
}
