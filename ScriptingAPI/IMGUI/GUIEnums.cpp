#include "ScriptingAPI/IMGUI/GUIEnums.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/Lintra/LintraRegistration.h"

namespace KestoEngine
{
static const lintra::ClassDefinition& s_EventType = lintra::DefineValueType<EventType>(
    "KestoEngine.dll", "KestoEngine", "EventType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_EventModifiers = lintra::DefineValueType<EventModifiers>(
    "KestoEngine.dll", "KestoEngine", "EventModifiers", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_FocusType = lintra::DefineValueType<FocusType>(
    "KestoEngine.dll", "KestoEngine", "FocusType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_ScaleMode = lintra::DefineValueType<ScaleMode>(
    "KestoEngine.dll", "KestoEngine", "ScaleMode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

static const bool s_EventTypeNames = System::EnumMembers::DefineNames<EventType>({{"MouseDown", EventType::MouseDown},
                                                 {"MouseUp", EventType::MouseUp},
                                                 {"MouseMove", EventType::MouseMove},
                                                 {"MouseDrag", EventType::MouseDrag},
                                                 {"KeyDown", EventType::KeyDown},
                                                 {"KeyUp", EventType::KeyUp},
                                                 {"ScrollWheel", EventType::ScrollWheel},
                                                 {"Repaint", EventType::Repaint},
                                                 {"Layout", EventType::Layout},
                                                 {"Used", EventType::Used}});

void LinkGUIEnumClasses()
{
}
} // namespace KestoEngine
