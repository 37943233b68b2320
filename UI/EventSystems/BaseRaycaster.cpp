#include "UI/EventSystems/BaseRaycaster.h"

#include "ScriptingAPI/Graphics/Camera.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
lintra::List<BaseRaycaster*>* RaycasterManager::s_Raycasters = nullptr;

// clang-format off
LINTRA_CLASS(BaseRaycaster, UI::kUIAssembly, "KestoEngine.EventSystems", "BaseRaycaster", UIBehaviour,
             lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(Raycast, lintra::kMethodPublic | lintra::kMethodAbstract)
    LINTRA_VIRTUAL(get_eventCamera, lintra::kMethodPublic | lintra::kMethodAbstract)
    LINTRA_VIRTUAL(get_priority, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_sortOrderPriority, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_renderOrderPriority, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
LINTRA_END()
LINTRA_CLASS(RaycasterManager, UI::kUIAssembly, "KestoEngine.EventSystems", "RaycasterManager", lintra::Object,
             lintra::kClassAbstract | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(s_Raycasters, lintra::kFieldPrivate)
    LINTRA_METHOD(AddRaycaster, lintra::kMethodPublic)
    LINTRA_METHOD(GetRaycasters, lintra::kMethodPublic)
    LINTRA_METHOD(RemoveRaycasters, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkBaseRaycasterClasses()
{
}

void BaseRaycaster::ctor()
{
    UIBehaviour::ctor();
}

void BaseRaycaster::Raycast(PointerEventData*, lintra::List<RaycastResult>*)
{
}

Camera* BaseRaycaster::get_eventCamera()
{
    return nullptr;
}

int32_t BaseRaycaster::get_priority()
{
    return 0;
}

int32_t BaseRaycaster::get_sortOrderPriority()
{
    return kNoPriority;
}

int32_t BaseRaycaster::get_renderOrderPriority()
{
    return kNoPriority;
}

void BaseRaycaster::OnEnable()
{
    UIBehaviour::OnEnable();
    RaycasterManager::AddRaycaster(this);
}

void BaseRaycaster::OnDisable()
{
    RaycasterManager::RemoveRaycasters(this);
    UIBehaviour::OnDisable();
}

lintra::List<BaseRaycaster*>* RaycasterManager::GetRaycasters()
{
    if (s_Raycasters == nullptr)
        s_Raycasters = lintra::List<BaseRaycaster*>::New();
    return s_Raycasters;
}

void RaycasterManager::AddRaycaster(BaseRaycaster* baseRaycaster)
{
    lintra::List<BaseRaycaster*>* raycasters = GetRaycasters();
    if (raycasters->Contains(baseRaycaster))
        return;
    raycasters->Add(baseRaycaster);
}

void RaycasterManager::RemoveRaycasters(BaseRaycaster* baseRaycaster)
{
    lintra::List<BaseRaycaster*>* raycasters = GetRaycasters();
    if (raycasters->Contains(baseRaycaster))
        raycasters->Remove(baseRaycaster);
}
} // namespace KestoEngine::EventSystems
