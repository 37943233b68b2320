// libFuzzer driver for the script fields of the UI's text, raw image and vertex effects as a scene
// file holds them (the text's font settings and string, the raw image's texture and uvRect, the
// effects' colour, distance and alpha switch): the first byte picks the component, the rest is
// read into it; any bytes end with at most logged errors, never a fault, and what was read
// writes, reads back and writes again to the same bytes.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "Runtime/Mono/MonoManager.h"
#include "UI/Core/RawImage.h"
#include "UI/Core/Text.h"
#include "UI/Core/VertexModifiers/Outline.h"
#include "UI/UIAssembly.h"
#include "UI/UIRegistration.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace fuzztext
{
// Scripts of no fields of their own: what the file holds of them is their UI base's.
struct FuzzText : KestoEngine::UI::Text
{
    LINTRA_OBJECT(FuzzText, KestoEngine::UI::Text)
};
struct FuzzRawImage : KestoEngine::UI::RawImage
{
    LINTRA_OBJECT(FuzzRawImage, KestoEngine::UI::RawImage)
};
struct FuzzOutline : KestoEngine::UI::Outline
{
    LINTRA_OBJECT(FuzzOutline, KestoEngine::UI::Outline)
};

// clang-format off
LINTRA_CLASS(FuzzText, "Assembly-CSharp.dll", "Fuzz", "FuzzText", KestoEngine::UI::Text, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzRawImage, "Assembly-CSharp.dll", "Fuzz", "FuzzRawImage", KestoEngine::UI::RawImage, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzOutline, "Assembly-CSharp.dll", "Fuzz", "FuzzOutline", KestoEngine::UI::Outline, lintra::kClassPublic)
LINTRA_END()
// clang-format on
} // namespace fuzztext

namespace
{
// In the order of the first byte (taken modulo the count), as the data tool writes the seeds.
constexpr std::array<const char*, 3> kClassNames = {"FuzzText", "FuzzRawImage", "FuzzOutline"};

const std::array<ScriptingClass, 3>& TextClasses()
{
    static const std::array<ScriptingClass, 3> classes = [] {
        KestoEngine::UI::RegisterUISystem();
        fuzz_script_fields::StartScriptsAndFindClass("Fuzz", kClassNames[0]);
        // The text's font settings are a nested class of the UI's assembly: it is listed, as the
        // player lists it, so that they are read at all.
        if (MonoManager* manager = MonoManagerSingletonIfExists())
        {
            manager->GetAssemblyNames().push_back(KestoEngine::UI::kUIAssembly);
            manager->Awaken(AwakeMode::ManagerFromCode);
        }
        return fuzz_script_fields::FindFuzzClasses(kClassNames);
    }();
    return classes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    TextClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_script_fields::ReadWriteReadPicked(TextClasses(), data, size);
    return 0;
}
