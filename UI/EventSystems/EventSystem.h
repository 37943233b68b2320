#pragma once

#include "Kits/Lintra/LintraList.h"
#include "UI/EventSystems/RaycastResult.h"
#include "UI/EventSystems/UIBehaviour.h"

// The hub of the UI's input: once a frame the current event system lets its input modules
// refresh, keeps one of them active and lets that one process the input; it owns the
// selection and fans pointer ray casts out to every enabled raycaster, top-most hit first.
namespace KestoEngine::EventSystems
{
struct BaseInputModule;
struct BaseEventData;
struct PointerEventData;

struct EventSystem : UIBehaviour
{
    LINTRA_OBJECT(EventSystem, UIBehaviour)

    lintra::List<BaseInputModule*>* m_SystemInputModules;
    BaseInputModule* m_CurrentInputModule;
    GameObject* m_FirstSelected;
    bool m_sendNavigationEvents;
    int32_t m_DragThreshold;
    GameObject* m_CurrentSelected;
    GameObject* m_LastSelected;
    bool m_SelectionGuard;
    BaseEventData* m_DummyData;

    static EventSystem* s_Current;

    void ctor();

    static EventSystem* get_current() { return s_Current; }
    static void set_current(EventSystem* value) { s_Current = value; }

    bool get_sendNavigationEvents() { return m_sendNavigationEvents; }
    void set_sendNavigationEvents(bool value) { m_sendNavigationEvents = value; }
    int32_t get_pixelDragThreshold() { return m_DragThreshold; }
    void set_pixelDragThreshold(int32_t value) { m_DragThreshold = value; }
    BaseInputModule* get_currentInputModule() { return m_CurrentInputModule; }
    GameObject* get_firstSelectedGameObject() { return m_FirstSelected; }
    void set_firstSelectedGameObject(GameObject* value) { m_FirstSelected = value; }
    GameObject* get_currentSelectedGameObject() { return m_CurrentSelected; }
    GameObject* get_lastSelectedGameObject() { return m_LastSelected; }
    bool get_alreadySelecting() { return m_SelectionGuard; }

    // Refills the module list with this object's active input modules, in component order.
    void UpdateModules();
    // From inside a select or deselect handler this only logs an error.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer);
    void SetSelectedGameObject(GameObject* selected);
    // Clears the list, lets every enabled raycaster append and sorts top-most first.
    void RaycastAll(PointerEventData* eventData, lintra::List<RaycastResult>* raycastResults);
    bool IsPointerOverGameObject();
    bool IsPointerOverGameObject(int32_t pointerId);

    // Negative when lhs is nearer the viewer.
    static int32_t RaycastComparer(RaycastResult lhs, RaycastResult rhs);

    void OnEnable() override;
    void OnDisable() override;
    virtual void Update();
    lintra::String* ToString() override;

    // The shared record controls select with when no pointer event is at hand.
    BaseEventData* get_baseEventDataCache();

private:
    void ChangeEventModule(BaseInputModule* module);
    void TickModules();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkEventSystemClasses();
} // namespace KestoEngine::EventSystems
