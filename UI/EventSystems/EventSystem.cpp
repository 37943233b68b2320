#include "UI/EventSystems/EventSystem.h"

#include "Kits/ClassLibrary/System/Collections/List.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/ClassLibrary/System/Text/StringBuilder.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UI/EventSystems/BaseInputModule.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/UIAssembly.h"

#include <cmath>

namespace KestoEngine::EventSystems
{
EventSystem* EventSystem::s_Current = nullptr;

// clang-format off
LINTRA_CLASS(EventSystem, UI::kUIAssembly, "KestoEngine.EventSystems", "EventSystem", UIBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(m_SystemInputModules, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CurrentInputModule, lintra::kFieldPrivate)
    LINTRA_FIELD(m_FirstSelected, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_Selected")
    LINTRA_FIELD(m_sendNavigationEvents, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_DragThreshold, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CurrentSelected, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LastSelected, lintra::kFieldPrivate)
    LINTRA_FIELD(m_SelectionGuard, lintra::kFieldPrivate)
    LINTRA_FIELD(m_DummyData, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Current, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_current, lintra::kMethodPublic)
    LINTRA_METHOD(set_current, lintra::kMethodPublic)
    LINTRA_METHOD(get_currentInputModule, lintra::kMethodPublic)
    LINTRA_METHOD(get_currentSelectedGameObject, lintra::kMethodPublic)
    LINTRA_METHOD(UpdateModules, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetSelectedGameObject, void (Self::*)(GameObject*, BaseEventData*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SetSelectedGameObject, void (Self::*)(GameObject*), lintra::kMethodPublic)
    LINTRA_METHOD(RaycastAll, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(IsPointerOverGameObject, bool (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(IsPointerOverGameObject, bool (Self::*)(int32_t), lintra::kMethodPublic)
    LINTRA_METHOD(RaycastComparer, lintra::kMethodPrivate)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(Update, lintra::kMethodFamily)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkEventSystemClasses()
{
}

void EventSystem::ctor()
{
    m_SystemInputModules = lintra::List<BaseInputModule*>::New();
    m_sendNavigationEvents = true;
    m_DragThreshold = 5;
    UIBehaviour::ctor();
}

BaseEventData* EventSystem::get_baseEventDataCache()
{
    if (m_DummyData == nullptr)
        m_DummyData = BaseEventData::New(this);
    return m_DummyData;
}

void EventSystem::UpdateModules()
{
    GetComponents<BaseInputModule>(m_SystemInputModules);
    for (int32_t i = m_SystemInputModules->get_Count() - 1; i >= 0; --i)
    {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (!Object::op_Implicit(module) || !module->IsActive())
            m_SystemInputModules->RemoveAt(i);
    }
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer)
{
    if (m_SelectionGuard)
    {
        // The object's text form runs straight into "while": the message has always read so.
        lintra::String* message = System::StringMembers::Concat(
            System::StringMembers::FromUTF8("Attempting to select "), selected,
            System::StringMembers::FromUTF8("while already selecting an object."));
        Debug::LogError(message, this);
        return;
    }
    m_SelectionGuard = true;
    if (selected == m_CurrentSelected)
    {
        m_SelectionGuard = false;
        return;
    }
    ExecuteEvents::Execute(m_CurrentSelected, pointer, ExecuteEvents::get_deselectHandler());
    m_LastSelected = m_CurrentSelected;
    m_CurrentSelected = selected;
    ExecuteEvents::Execute(m_CurrentSelected, pointer, ExecuteEvents::get_selectHandler());
    m_SelectionGuard = false;
}

void EventSystem::SetSelectedGameObject(GameObject* selected)
{
    SetSelectedGameObject(selected, get_baseEventDataCache());
}

namespace
{
// Three-way comparison where NaN orders before every number and equals another NaN.
int32_t CompareFloats(float a, float b)
{
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

int32_t CompareInts(int32_t a, int32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

int32_t EventSystem::RaycastComparer(RaycastResult lhs, RaycastResult rhs)
{
    if (lhs.module != rhs.module)
    {
        Camera* lhsCamera = lhs.module != nullptr ? lhs.module->get_eventCamera() : nullptr;
        Camera* rhsCamera = rhs.module != nullptr ? rhs.module->get_eventCamera() : nullptr;
        if (Object::op_Implicit(lhsCamera) && Object::op_Implicit(rhsCamera) && lhsCamera->get_depth() != rhsCamera->get_depth())
            return lhsCamera->get_depth() < rhsCamera->get_depth() ? 1 : -1;
        const int32_t lhsSortOrder = lhs.module != nullptr ? lhs.module->get_sortOrderPriority() : BaseRaycaster::kNoPriority;
        const int32_t rhsSortOrder = rhs.module != nullptr ? rhs.module->get_sortOrderPriority() : BaseRaycaster::kNoPriority;
        if (lhsSortOrder != rhsSortOrder)
            return CompareInts(rhsSortOrder, lhsSortOrder);
        const int32_t lhsRenderOrder = lhs.module != nullptr ? lhs.module->get_renderOrderPriority() : BaseRaycaster::kNoPriority;
        const int32_t rhsRenderOrder = rhs.module != nullptr ? rhs.module->get_renderOrderPriority() : BaseRaycaster::kNoPriority;
        if (lhsRenderOrder != rhsRenderOrder)
            return CompareInts(rhsRenderOrder, lhsRenderOrder);
    }
    if (lhs.sortingLayer != rhs.sortingLayer)
        return CompareInts(rhs.sortingLayer, lhs.sortingLayer);
    if (lhs.sortingOrder != rhs.sortingOrder)
        return CompareInts(rhs.sortingOrder, lhs.sortingOrder);
    if (lhs.depth != rhs.depth)
        return CompareInts(rhs.depth, lhs.depth);
    if (const int32_t byDistance = CompareFloats(lhs.distance, rhs.distance); byDistance != 0)
        return byDistance;
    return CompareFloats(lhs.index, rhs.index);
}

void EventSystem::RaycastAll(PointerEventData* eventData, lintra::List<RaycastResult>* raycastResults)
{
    raycastResults->Clear();
    lintra::List<BaseRaycaster*>* modules = RaycasterManager::GetRaycasters();
    for (int32_t i = 0; i < modules->get_Count(); ++i)
    {
        BaseRaycaster* module = modules->get_Item(i);
        if (!Object::op_Implicit(module) || !module->IsActive())
            continue;
        module->Raycast(eventData, raycastResults);
    }
    lintra::SortList(raycastResults, [](const RaycastResult& lhs, const RaycastResult& rhs) { return RaycastComparer(lhs, rhs); });
}

bool EventSystem::IsPointerOverGameObject()
{
    return IsPointerOverGameObject(-1);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId)
{
    if (m_CurrentInputModule == nullptr)
        return false;
    return m_CurrentInputModule->IsPointerOverGameObject(pointerId);
}

void EventSystem::OnEnable()
{
    UIBehaviour::OnEnable();
    if (!Object::op_Implicit(s_Current))
        s_Current = this;
}

void EventSystem::OnDisable()
{
    if (m_CurrentInputModule != nullptr)
    {
        m_CurrentInputModule->DeactivateModule();
        m_CurrentInputModule = nullptr;
    }
    if (s_Current == this)
        s_Current = nullptr;
    UIBehaviour::OnDisable();
}

void EventSystem::TickModules()
{
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
    {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (Object::op_Implicit(module))
            module->UpdateModule();
    }
}

void EventSystem::ChangeEventModule(BaseInputModule* module)
{
    if (m_CurrentInputModule == module)
        return;
    if (Object::op_Implicit(m_CurrentInputModule))
        m_CurrentInputModule->DeactivateModule();
    if (Object::op_Implicit(module))
        module->ActivateModule();
    m_CurrentInputModule = module;
}

void EventSystem::Update()
{
    if (s_Current != this)
        return;
    TickModules();
    bool changedModule = false;
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
    {
        BaseInputModule* module = m_SystemInputModules->get_Item(i);
        if (Object::op_Implicit(module) && module->IsModuleSupported() && module->ShouldActivateModule())
        {
            if (m_CurrentInputModule != module)
            {
                ChangeEventModule(module);
                changedModule = true;
            }
            break;
        }
    }
    if (m_CurrentInputModule == nullptr)
    {
        for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i)
        {
            BaseInputModule* module = m_SystemInputModules->get_Item(i);
            if (Object::op_Implicit(module) && module->IsModuleSupported())
            {
                ChangeEventModule(module);
                changedModule = true;
                break;
            }
        }
    }
    // A module that became current this frame is processed from the next one on.
    if (!changedModule && m_CurrentInputModule != nullptr)
        m_CurrentInputModule->Process();
}

lintra::String* EventSystem::ToString()
{
    using System::StringMembers::FromUTF8;
    auto* text = System::Text::StringBuilder::New();
    text->Append(FromUTF8("<b>Selected:</b>"));
    text->Append(static_cast<lintra::Object*>(m_CurrentSelected));
    text->Append(FromUTF8("\n<b>Last Selected:</b>"));
    text->Append(static_cast<lintra::Object*>(m_LastSelected));
    text->Append(FromUTF8("\n\n\n"));
    if (m_CurrentInputModule != nullptr)
        text->Append(m_CurrentInputModule->ToString());
    else
        text->Append(FromUTF8("No module"));
    text->Append(FromUTF8("\n"));
    return text->ToString();
}
} // namespace KestoEngine::EventSystems
