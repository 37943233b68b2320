#include "UI/EventSystems/RaycastResult.h"

#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
// clang-format off
LINTRA_STRUCT(RaycastResult, UI::kUIAssembly, "KestoEngine.EventSystems", "RaycastResult", lintra::kClassPublic)
    LINTRA_FIELD(m_GameObject, lintra::kFieldPrivate)
    LINTRA_FIELD(module, lintra::kFieldPublic)
    LINTRA_FIELD(distance, lintra::kFieldPublic)
    LINTRA_FIELD(index, lintra::kFieldPublic)
    LINTRA_FIELD(depth, lintra::kFieldPublic)
    LINTRA_FIELD(sortingLayer, lintra::kFieldPublic)
    LINTRA_FIELD(sortingOrder, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

void LinkRaycastResultClasses()
{
}

bool RaycastResult::get_isValid() const
{
    return Object::op_Implicit(module) && Object::op_Implicit(m_GameObject);
}

void RaycastResult::Clear()
{
    m_GameObject = nullptr;
    module = nullptr;
    distance = 0.0f;
    index = 0.0f;
    depth = 0;
}

lintra::String* RaycastResult::ToString() const
{
    using System::StringMembers::FromUTF8;
    if (!get_isValid())
        return FromUTF8("Name: ");
    auto number = [](auto value) { return lintra::BoxValue(value); };
    lintra::Object* parts[] = {
        FromUTF8("Name: "), m_GameObject->get_name(),
        FromUTF8("\nmodule: "), module->GetComponent<Camera>(),
        FromUTF8("\ndistance: "), number(distance),
        FromUTF8("\nindex: "), number(index),
        FromUTF8("\ndepth: "), number(depth),
        FromUTF8("\nmodule.sortOrderPriority: "), number(module->get_sortOrderPriority()),
        FromUTF8("\nmodule.renderOrderPriority: "), number(module->get_renderOrderPriority()),
        FromUTF8("\nsortingLayer: "), number(sortingLayer),
        FromUTF8("\nsortingOrder: "), number(sortingOrder),
    };
    auto* array = lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), std::size(parts));
    for (size_t i = 0; i < std::size(parts); ++i)
        array->Elements()[i] = parts[i];
    return System::StringMembers::Concat(array);
}
} // namespace KestoEngine::EventSystems
