#include "UI/EventSystems/BaseInputModule.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

#include <cmath>

namespace KestoEngine::EventSystems
{
namespace
{
lintra::Object* RequireEventSystem()
{
    return RequireComponent::New(TypeObjectOf<EventSystem>());
}
} // namespace

// clang-format off
LINTRA_CLASS(BaseInputModule, UI::kUIAssembly, "KestoEngine.EventSystems", "BaseInputModule", UIBehaviour,
             lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireEventSystem)
    LINTRA_FIELD(m_RaycastResultCache, lintra::kFieldFamily)
    LINTRA_FIELD(m_AxisEventData, lintra::kFieldPrivate)
    LINTRA_FIELD(m_EventSystem, lintra::kFieldPrivate)
    LINTRA_FIELD(m_BaseEventData, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(Process, lintra::kMethodPublic | lintra::kMethodAbstract)
    LINTRA_VIRTUAL(GetAxisEventData, lintra::kMethodFamily)
    LINTRA_VIRTUAL(GetBaseEventData, lintra::kMethodFamily)
    LINTRA_VIRTUAL(IsPointerOverGameObject, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ShouldActivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(DeactivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ActivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(UpdateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(IsModuleSupported, lintra::kMethodPublic)
    LINTRA_METHOD(FindFirstRaycast, lintra::kMethodFamily)
    LINTRA_METHOD_OVERLOAD(DetermineMoveDirection, MoveDirection (*)(float, float), lintra::kMethodFamily)
    LINTRA_METHOD_OVERLOAD(DetermineMoveDirection, MoveDirection (*)(float, float, float), lintra::kMethodFamily)
    LINTRA_METHOD(FindCommonRoot, lintra::kMethodFamily)
    LINTRA_METHOD(HandlePointerExitAndEnter, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkBaseInputModuleClasses()
{
}

void BaseInputModule::ctor()
{
    m_RaycastResultCache = lintra::List<RaycastResult>::New();
    UIBehaviour::ctor();
}

void BaseInputModule::OnEnable()
{
    UIBehaviour::OnEnable();
    m_EventSystem = GetComponent<EventSystem>();
    // The required event system may join the object only after the module was enabled.
    if (Object::op_Implicit(m_EventSystem))
        m_EventSystem->UpdateModules();
}

void BaseInputModule::OnDisable()
{
    if (Object::op_Implicit(m_EventSystem))
        m_EventSystem->UpdateModules();
    UIBehaviour::OnDisable();
}

void BaseInputModule::Process()
{
}

AxisEventData* BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone)
{
    if (m_AxisEventData == nullptr)
        m_AxisEventData = AxisEventData::New(m_EventSystem);
    m_AxisEventData->Reset();
    m_AxisEventData->set_moveVector(Vector2(x, y));
    m_AxisEventData->set_moveDir(DetermineMoveDirection(x, y, moveDeadZone));
    return m_AxisEventData;
}

BaseEventData* BaseInputModule::GetBaseEventData()
{
    if (m_BaseEventData == nullptr)
        m_BaseEventData = BaseEventData::New(m_EventSystem);
    m_BaseEventData->Reset();
    return m_BaseEventData;
}

bool BaseInputModule::IsPointerOverGameObject(int32_t)
{
    return false;
}

bool BaseInputModule::ShouldActivateModule()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void BaseInputModule::DeactivateModule()
{
}

void BaseInputModule::ActivateModule()
{
}

void BaseInputModule::UpdateModule()
{
}

bool BaseInputModule::IsModuleSupported()
{
    return true;
}

RaycastResult BaseInputModule::FindFirstRaycast(lintra::List<RaycastResult>* candidates)
{
    for (int32_t i = 0; i < candidates->get_Count(); ++i)
    {
        RaycastResult candidate = candidates->get_Item(i);
        if (Object::op_Implicit(candidate.get_gameObject()))
            return candidate;
    }
    return RaycastResult();
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y)
{
    return DetermineMoveDirection(x, y, kDefaultMoveDeadZone);
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone)
{
    if (Vector2(x, y).get_sqrMagnitude() < deadZone * deadZone)
        return MoveDirection::None;
    if (std::abs(x) > std::abs(y))
        return x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* g1, GameObject* g2)
{
    if (!Object::op_Implicit(g1) || !Object::op_Implicit(g2))
        return nullptr;
    for (Transform* t1 = g1->get_transform(); t1 != nullptr; t1 = t1->get_parent())
    {
        for (Transform* t2 = g2->get_transform(); t2 != nullptr; t2 = t2->get_parent())
        {
            if (t1 == t2)
                return t1->get_gameObject();
        }
    }
    return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget)
{
    GameObject* oldEnter = currentPointerData->get_pointerEnter();
    if (oldEnter == newEnterTarget)
        return;
    GameObject* commonRoot = FindCommonRoot(oldEnter, newEnterTarget);
    if (Object::op_Implicit(oldEnter))
    {
        Transform* stop = Object::op_Implicit(commonRoot) ? commonRoot->get_transform() : nullptr;
        for (Transform* t = oldEnter->get_transform(); t != nullptr && t != stop; t = t->get_parent())
            ExecuteEvents::Execute(t->get_gameObject(), currentPointerData, ExecuteEvents::get_pointerExitHandler());
    }
    if (Object::op_Implicit(newEnterTarget))
    {
        for (Transform* t = newEnterTarget->get_transform(); t != nullptr; t = t->get_parent())
        {
            if (t->get_gameObject() == commonRoot)
                break;
            ExecuteEvents::Execute(t->get_gameObject(), currentPointerData, ExecuteEvents::get_pointerEnterHandler());
        }
    }
    currentPointerData->set_pointerEnter(newEnterTarget);
}
} // namespace KestoEngine::EventSystems
