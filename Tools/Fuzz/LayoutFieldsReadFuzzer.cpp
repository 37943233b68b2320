// libFuzzer driver for the script fields of the UI's layout components as a scene file holds
// them (sizes, padding, alignment, grid settings, fit modes, aspect ratio, scaler settings): the
// first byte picks the component, the rest is read into it; any bytes end with at most logged
// errors, never a fault, and what was read writes, reads back and writes again to the same bytes.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "Kits/Lintra/LintraCast.h"
#include "Runtime/Bindings/IMGUIBindings.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "UI/Layout/AspectRatioFitter.h"
#include "UI/Layout/CanvasScaler.h"
#include "UI/Layout/ContentSizeFitter.h"
#include "UI/Layout/GridLayoutGroup.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"
#include "UI/UIRegistration.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace fuzzlayout
{
// Scripts of no fields of their own: what the file holds of them is their layout base's.
struct FuzzLayoutElement : KestoEngine::UI::LayoutElement
{
    LINTRA_OBJECT(FuzzLayoutElement, KestoEngine::UI::LayoutElement)
};
struct FuzzRow : KestoEngine::UI::HorizontalLayoutGroup
{
    LINTRA_OBJECT(FuzzRow, KestoEngine::UI::HorizontalLayoutGroup)
};
struct FuzzGrid : KestoEngine::UI::GridLayoutGroup
{
    LINTRA_OBJECT(FuzzGrid, KestoEngine::UI::GridLayoutGroup)
};
struct FuzzContentFitter : KestoEngine::UI::ContentSizeFitter
{
    LINTRA_OBJECT(FuzzContentFitter, KestoEngine::UI::ContentSizeFitter)
};
struct FuzzAspectFitter : KestoEngine::UI::AspectRatioFitter
{
    LINTRA_OBJECT(FuzzAspectFitter, KestoEngine::UI::AspectRatioFitter)
};
struct FuzzScaler : KestoEngine::UI::CanvasScaler
{
    LINTRA_OBJECT(FuzzScaler, KestoEngine::UI::CanvasScaler)
};

// clang-format off
LINTRA_CLASS(FuzzLayoutElement, "Assembly-CSharp.dll", "Fuzz", "FuzzLayoutElement", KestoEngine::UI::LayoutElement, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzRow, "Assembly-CSharp.dll", "Fuzz", "FuzzRow", KestoEngine::UI::HorizontalLayoutGroup, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzGrid, "Assembly-CSharp.dll", "Fuzz", "FuzzGrid", KestoEngine::UI::GridLayoutGroup, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzContentFitter, "Assembly-CSharp.dll", "Fuzz", "FuzzContentFitter", KestoEngine::UI::ContentSizeFitter, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzAspectFitter, "Assembly-CSharp.dll", "Fuzz", "FuzzAspectFitter", KestoEngine::UI::AspectRatioFitter, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzScaler, "Assembly-CSharp.dll", "Fuzz", "FuzzScaler", KestoEngine::UI::CanvasScaler, lintra::kClassPublic)
LINTRA_END()
// clang-format on
} // namespace fuzzlayout

namespace
{
// In the order of the first byte (taken modulo the count), as the data tool writes the seeds.
constexpr std::array<const char*, 6> kClassNames = {"FuzzLayoutElement", "FuzzRow",          "FuzzGrid",
                                                    "FuzzContentFitter", "FuzzAspectFitter", "FuzzScaler"};

const std::array<ScriptingClass, 6>& LayoutClasses()
{
    static const std::array<ScriptingClass, 6> classes = [] {
        KestoEngine::UI::RegisterUISystem();
        // A group's padding keeps its four insets in a native record.
        AddInternalCallRegistration(&RegisterIMGUIBindings);
        return fuzz_script_fields::StartScriptsAndFindClasses(kClassNames);
    }();
    return classes;
}

// What the finalizer of a group's padding does, done at once so that no native record
// outlives an input.
void ReleasePadding(ScriptingObject object)
{
    auto* group = lintra::As<KestoEngine::UI::LayoutGroup>(static_cast<lintra::Object*>(object));
    if (group != nullptr && group->m_Padding != nullptr && group->m_Padding->m_Ptr != 0)
    {
        group->m_Padding->Cleanup();
        group->m_Padding->m_Ptr = 0;
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    LayoutClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_script_fields::ReadObjects objects = fuzz_script_fields::ReadWriteReadPicked(LayoutClasses(), data, size);
    ReleasePadding(objects.fromInput);
    ReleasePadding(objects.fromWritten);
    return 0;
}
