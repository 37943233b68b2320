// libFuzzer driver for the script fields of the UI's controls as a scene file holds them (the
// selectable's navigation, colour block, sprite state, animation triggers and target graphic, the
// button's click event, the toggle's state and group, the slider's and scroll bar's ranges,
// directions and steps, the scroll view's movement, inertia and scroll bars): the first byte
// picks the control, the rest is read into it; any bytes end with at most logged errors, never a
// fault, and what was read writes, reads back and writes again to the same bytes.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "UI/Controls/Button.h"
#include "UI/Controls/ScrollRect.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Selectable.h"
#include "UI/Controls/Slider.h"
#include "UI/Controls/Toggle.h"
#include "UI/UIRegistration.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace fuzzcontrols
{
// Scripts of no fields of their own: what the file holds of them is their control's.
struct FuzzSelectable : KestoEngine::UI::Selectable
{
    LINTRA_OBJECT(FuzzSelectable, KestoEngine::UI::Selectable)
};
struct FuzzButton : KestoEngine::UI::Button
{
    LINTRA_OBJECT(FuzzButton, KestoEngine::UI::Button)
};
struct FuzzToggle : KestoEngine::UI::Toggle
{
    LINTRA_OBJECT(FuzzToggle, KestoEngine::UI::Toggle)
};
struct FuzzSlider : KestoEngine::UI::Slider
{
    LINTRA_OBJECT(FuzzSlider, KestoEngine::UI::Slider)
};
struct FuzzScrollbar : KestoEngine::UI::Scrollbar
{
    LINTRA_OBJECT(FuzzScrollbar, KestoEngine::UI::Scrollbar)
};
struct FuzzScrollRect : KestoEngine::UI::ScrollRect
{
    LINTRA_OBJECT(FuzzScrollRect, KestoEngine::UI::ScrollRect)
};

// clang-format off
LINTRA_CLASS(FuzzSelectable, "Assembly-CSharp.dll", "Fuzz", "FuzzSelectable", KestoEngine::UI::Selectable, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzButton, "Assembly-CSharp.dll", "Fuzz", "FuzzButton", KestoEngine::UI::Button, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzToggle, "Assembly-CSharp.dll", "Fuzz", "FuzzToggle", KestoEngine::UI::Toggle, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzSlider, "Assembly-CSharp.dll", "Fuzz", "FuzzSlider", KestoEngine::UI::Slider, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzScrollbar, "Assembly-CSharp.dll", "Fuzz", "FuzzScrollbar", KestoEngine::UI::Scrollbar, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FuzzScrollRect, "Assembly-CSharp.dll", "Fuzz", "FuzzScrollRect", KestoEngine::UI::ScrollRect, lintra::kClassPublic)
LINTRA_END()
// clang-format on
} // namespace fuzzcontrols

namespace
{
// In the order of the first byte (taken modulo the count), as the data tool writes the seeds.
constexpr std::array<const char*, 6> kClassNames = {"FuzzSelectable", "FuzzButton",    "FuzzToggle",
                                                    "FuzzSlider",     "FuzzScrollbar", "FuzzScrollRect"};

const std::array<ScriptingClass, 6>& ControlClasses()
{
    static const std::array<ScriptingClass, 6> classes = [] {
        KestoEngine::UI::RegisterUISystem();
        return fuzz_script_fields::StartScriptsAndFindClasses(kClassNames);
    }();
    return classes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    ControlClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_script_fields::ReadWriteReadPicked(ControlClasses(), data, size);
    return 0;
}
