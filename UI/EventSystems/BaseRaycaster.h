#pragma once

#include "Kits/Lintra/LintraList.h"
#include "UI/EventSystems/RaycastResult.h"
#include "UI/EventSystems/UIBehaviour.h"

#include <cstdint>
#include <limits>

// What lies under a screen point for one kind of scene content: a raycaster appends its hits to
// the event system's list and states the priorities hits of different raycasters sort by.
// Enabled raycasters are listed in the RaycasterManager, in the order they were enabled.
namespace KestoEngine
{
struct Camera;
}

namespace KestoEngine::EventSystems
{
struct PointerEventData;

struct BaseRaycaster : UIBehaviour
{
    LINTRA_OBJECT(BaseRaycaster, UIBehaviour)

    static constexpr int32_t kNoPriority = std::numeric_limits<int32_t>::min();

    void ctor();

    // Abstract: the bases append nothing and have no camera.
    virtual void Raycast(PointerEventData* eventData, lintra::List<RaycastResult>* resultAppendList);
    virtual Camera* get_eventCamera();
    // Obsolete: "Please use sortOrderPriority and renderOrderPriority".
    virtual int32_t get_priority();
    virtual int32_t get_sortOrderPriority();
    virtual int32_t get_renderOrderPriority();

    void OnEnable() override;
    void OnDisable() override;
};

struct RaycasterManager : lintra::Object
{
    LINTRA_OBJECT(RaycasterManager, lintra::Object)

    static lintra::List<BaseRaycaster*>* s_Raycasters;

    static void AddRaycaster(BaseRaycaster* baseRaycaster);
    // The live list, in registration order.
    static lintra::List<BaseRaycaster*>* GetRaycasters();
    static void RemoveRaycasters(BaseRaycaster* baseRaycaster);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkBaseRaycasterClasses();
} // namespace KestoEngine::EventSystems
