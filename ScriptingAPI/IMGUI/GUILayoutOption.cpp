#include "ScriptingAPI/IMGUI/GUILayoutOption.h"

#include "Kits/Lintra/LintraHeap.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(GUILayoutOption, "KestoEngine.dll", "KestoEngine", "GUILayoutOption", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(type, lintra::kFieldPrivate)
    LINTRA_FIELD(value, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

void LinkGUILayoutOptionClasses()
{
}

GUILayoutOption* GUILayoutOption::New(Type type, float value)
{
    auto* option = lintra::New<GUILayoutOption>(&lintra::ClassStorage<GUILayoutOption>());
    option->type = type;
    option->value = value;
    return option;
}
} // namespace KestoEngine
