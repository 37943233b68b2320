#include "Tools/DataTool/ControlSeeds.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"
#include "UI/Controls/Button.h"
#include "UI/Controls/ScrollRect.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Selectable.h"
#include "UI/Controls/Slider.h"
#include "UI/Controls/Toggle.h"
#include "UI/UIAssembly.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace
{
bool WriteControlSeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
} // namespace

bool WriteControlFieldSeeds(const std::string& folder)
{
    using namespace KestoEngine::UI;
    const std::string seeds = folder + "/control_fields_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    scripts.GetAssemblyNames() = {"KestoEngine.dll", kUIAssembly};
    scripts.Awaken(AwakeMode::ManagerFromCode);
    ScriptingImage image = ScriptingImageOpen(kUIAssembly);
    if (image == nullptr)
        return false;
    bool written = true;
    // A new control of the class, set up by `configure` (its constructor first), as seed bytes.
    const auto write = [&](const char* name, uint8_t index, const char* className, auto configure) {
        ScriptingClass klass = ScriptingClassFromName(image, "KestoEngine.UI", className);
        if (klass == nullptr)
        {
            written = false;
            return std::vector<uint8_t>();
        }
        lintra::Object* object = static_cast<lintra::Object*>(ScriptingObjectNew(klass));
        configure(object);
        std::vector<uint8_t> bytes = WriteScriptFields(object, klass);
        bytes.insert(bytes.begin(), index);
        written = written && WriteControlSeed(seeds + name, bytes);
        return bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    write("selectable_new", 0, "Selectable", [](lintra::Object* object) { static_cast<Selectable*>(object)->ctor(); });
    write("selectable_sprite_swap", 0, "Selectable", [](lintra::Object* object) {
        auto* selectable = static_cast<Selectable*>(object);
        selectable->ctor();
        selectable->m_Transition = Selectable::Transition::SpriteSwap;
        selectable->m_Navigation.m_Mode = Navigation::Mode::Vertical;
        selectable->m_Interactable = false;
    });
    write("selectable_bad_colours", 0, "Selectable", [nan](lintra::Object* object) {
        auto* selectable = static_cast<Selectable*>(object);
        selectable->ctor();
        selectable->m_Colors.m_ColorMultiplier = -3.0f;
        selectable->m_Colors.m_FadeDuration = nan;
        selectable->m_Navigation.m_Mode = static_cast<Navigation::Mode>(99);
    });
    write("button_new", 1, "Button", [](lintra::Object* object) { static_cast<Button*>(object)->ctor(); });
    write("toggle_on_jump", 2, "Toggle", [](lintra::Object* object) {
        auto* toggle = static_cast<Toggle*>(object);
        toggle->ctor();
        toggle->m_IsOn = true;
        toggle->toggleTransition = Toggle::ToggleTransition::None;
    });
    const std::vector<uint8_t> slider = write("slider_whole_numbers", 3, "Slider", [](lintra::Object* object) {
        auto* control = static_cast<Slider*>(object);
        control->ctor();
        control->m_Direction = Slider::Direction::TopToBottom;
        control->m_MinValue = 1.0f;
        control->m_MaxValue = 3.0f;
        control->m_WholeNumbers = true;
        control->m_Value = 2.0f;
    });
    write("slider_inverted_range", 3, "Slider", [nan](lintra::Object* object) {
        auto* control = static_cast<Slider*>(object);
        control->ctor();
        control->m_MinValue = 5.0f;
        control->m_MaxValue = -5.0f;
        control->m_Value = nan;
    });
    write("scrollbar_stepped", 4, "Scrollbar", [](lintra::Object* object) {
        auto* bar = static_cast<Scrollbar*>(object);
        bar->ctor();
        bar->m_Direction = Scrollbar::Direction::BottomToTop;
        bar->m_Size = 0.25f;
        bar->m_NumberOfSteps = 3;
        bar->m_Value = 0.5f;
    });
    write("scroll_view_new", 5, "ScrollRect", [](lintra::Object* object) { static_cast<ScrollRect*>(object)->ctor(); });
    write("scroll_view_clamped", 5, "ScrollRect", [](lintra::Object* object) {
        auto* view = static_cast<ScrollRect*>(object);
        view->ctor();
        view->m_Horizontal = false;
        view->m_MovementType = ScrollRect::MovementType::Clamped;
        view->m_Inertia = false;
        view->m_DecelerationRate = 0.5f;
        view->m_ScrollSensitivity = 12.0f;
    });
    write("scroll_view_odd_numbers", 5, "ScrollRect", [nan](lintra::Object* object) {
        auto* view = static_cast<ScrollRect*>(object);
        view->ctor();
        view->m_MovementType = static_cast<ScrollRect::MovementType>(7);
        view->m_Elasticity = -1.0f;
        view->m_DecelerationRate = nan;
        view->m_ScrollSensitivity = std::numeric_limits<float>::infinity();
    });
    std::vector<uint8_t> cut = slider;
    cut.resize(cut.size() > 20 ? cut.size() - 20 : 1);
    return written && WriteControlSeed(seeds + "slider_truncated", cut);
}
