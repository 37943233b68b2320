#pragma once

#include "Kits/Lintra/LintraList.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/RaycastResult.h"
#include "UI/EventSystems/UIBehaviour.h"

// The base of input modules: components beside the EventSystem that turn the engine's raw input
// into UI events. The event system ticks every module each frame and lets only the active one
// process; this base keeps the modules' event records and the shared steps (first hit, move
// direction, hover enter and exit along the hierarchy).
namespace KestoEngine::EventSystems
{
struct EventSystem;
struct PointerEventData;

struct BaseInputModule : UIBehaviour
{
    LINTRA_OBJECT(BaseInputModule, UIBehaviour)

    static constexpr float kDefaultMoveDeadZone = 0.6f;

    lintra::List<RaycastResult>* m_RaycastResultCache;
    AxisEventData* m_AxisEventData;
    EventSystem* m_EventSystem;
    BaseEventData* m_BaseEventData;

    void ctor();

    EventSystem* get_eventSystem() { return m_EventSystem; }

    void OnEnable() override;
    void OnDisable() override;

    // Abstract: one frame of input handling.
    virtual void Process();
    virtual AxisEventData* GetAxisEventData(float x, float y, float moveDeadZone);
    virtual BaseEventData* GetBaseEventData();
    virtual bool IsPointerOverGameObject(int32_t pointerId);
    virtual bool ShouldActivateModule();
    virtual void DeactivateModule();
    virtual void ActivateModule();
    virtual void UpdateModule();
    virtual bool IsModuleSupported();

    // The first hit with a game object; an empty result when there is none.
    static RaycastResult FindFirstRaycast(lintra::List<RaycastResult>* candidates);
    static MoveDirection DetermineMoveDirection(float x, float y);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone);
    // The nearest object both are at or below; null when their hierarchies share nothing.
    static GameObject* FindCommonRoot(GameObject* g1, GameObject* g2);
    // Exits the old hover chain and enters the new one below their common root; the pointer's
    // pointerEnter changes only afterwards, so receivers still see the old one.
    void HandlePointerExitAndEnter(PointerEventData* currentPointerData, GameObject* newEnterTarget);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkBaseInputModuleClasses();
} // namespace KestoEngine::EventSystems
