#include "Runtime/Bindings/EventBindings.h"

#include "Platform/iOS/EventRecord.h"
#include "Platform/iOS/InputEventQueue.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "ScriptingAPI/Application/PlatformServices.h"

#include <cstdint>

namespace
{
EventRecord* s_CurrentEvent = nullptr;

EventRecord& RecordOrRaise(KestoEngine::Event* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        RaiseNullReferenceException("GetRef");
    return *reinterpret_cast<EventRecord*>(self->m_Ptr);
}

bool IsGUIStateEvent(const EventRecord* record)
{
    return record == &GetGUIState().GetCurrentEvent();
}

void ReleaseRecord(KestoEngine::Event* self)
{
    auto* record = reinterpret_cast<EventRecord*>(self->m_Ptr);
    // The master event shows the GUI state's own record, which is never freed.
    if (IsGUIStateEvent(record))
    {
        self->m_Ptr = 0;
        return;
    }
    // The field is cleared with the record, so a second Cleanup or a late accessor finds
    // nothing instead of freed memory.
    self->m_Ptr = 0;
    if (record == s_CurrentEvent)
        s_CurrentEvent = nullptr;
    delete record;
}

void Event_Init(KestoEngine::Event* self)
{
    CheckNotNullOrRaise(self);
    // A second Init would otherwise leak the record it replaces.
    if (self->m_Ptr != 0)
        ReleaseRecord(self);
    self->m_Ptr = reinterpret_cast<intptr_t>(new EventRecord());
}

void Event_Cleanup(KestoEngine::Event* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        return;
    ReleaseRecord(self);
}

int32_t Event_get_rawType(KestoEngine::Event* self)
{
    return static_cast<int32_t>(RecordOrRaise(self).type);
}

// The GUI state's event is seen as the GUI sees it (ignored input while the GUI is disabled);
// any other record shows its raw type.
int32_t Event_get_type(KestoEngine::Event* self)
{
    const EventRecord& record = RecordOrRaise(self);
    if (IsGUIStateEvent(&record))
        return static_cast<int32_t>(GetGUIState().GetEventTypeForControl(GetGUIState().hotControl));
    return static_cast<int32_t>(record.type);
}

int32_t Event_GetTypeForControl(KestoEngine::Event* self, int32_t controlID)
{
    const EventRecord& record = RecordOrRaise(self);
    if (IsGUIStateEvent(&record))
        return static_cast<int32_t>(GetGUIState().GetEventTypeForControl(controlID));
    return static_cast<int32_t>(record.type);
}

intptr_t Event_Internal_GetMasterEventPtr()
{
    return reinterpret_cast<intptr_t>(&GetGUIState().GetCurrentEvent());
}

void Event_Internal_GetMousePosition(KestoEngine::Event* self, KestoEngine::Vector2* value)
{
    const EventRecord& record = RecordOrRaise(self);
    *value = KestoEngine::Vector2(record.mousePositionX, record.mousePositionY);
}

void Event_Internal_GetMouseDelta(KestoEngine::Event* self, KestoEngine::Vector2* value)
{
    const EventRecord& record = RecordOrRaise(self);
    *value = KestoEngine::Vector2(record.deltaX, record.deltaY);
}

int32_t Event_get_modifiers(KestoEngine::Event* self)
{
    return RecordOrRaise(self).modifiers;
}

char16_t Event_get_character(KestoEngine::Event* self)
{
    return static_cast<char16_t>(RecordOrRaise(self).character);
}

int32_t Event_get_keyCode(KestoEngine::Event* self)
{
    return static_cast<uint16_t>(RecordOrRaise(self).keyCode);
}

ScriptingString Event_get_commandName(KestoEngine::Event* self)
{
    return ScriptingStringNew(RecordOrRaise(self).commandName.c_str());
}

void Event_Use(KestoEngine::Event* self)
{
    // The record keeps its pointer position: readers after Use still see where it happened.
    RecordOrRaise(self).type = EventType::Used;
}

int32_t Event_PopEvent(KestoEngine::Event* event)
{
    EventRecord& record = RecordOrRaise(event);
    return GetInputEventQueue().PopFront(record) ? 1 : 0;
}

void Event_Internal_SetNativeEvent(intptr_t nativeEvent)
{
    s_CurrentEvent = reinterpret_cast<EventRecord*>(nativeEvent);
}
} // namespace

EventRecord* GetCurrentScriptEvent()
{
    return s_CurrentEvent;
}

void RegisterEventBindings()
{
    RegisterInternalCall("KestoEngine.Event::Init", &Event_Init);
    RegisterInternalCall("KestoEngine.Event::Cleanup", &Event_Cleanup);
    RegisterInternalCall("KestoEngine.Event::get_rawType", &Event_get_rawType);
    RegisterInternalCall("KestoEngine.Event::get_type", &Event_get_type);
    RegisterInternalCall("KestoEngine.Event::GetTypeForControl", &Event_GetTypeForControl);
    RegisterInternalCall("KestoEngine.Event::Internal_GetMousePosition", &Event_Internal_GetMousePosition);
    RegisterInternalCall("KestoEngine.Event::Internal_GetMouseDelta", &Event_Internal_GetMouseDelta);
    RegisterInternalCall("KestoEngine.Event::get_modifiers", &Event_get_modifiers);
    RegisterInternalCall("KestoEngine.Event::get_character", &Event_get_character);
    RegisterInternalCall("KestoEngine.Event::get_keyCode", &Event_get_keyCode);
    RegisterInternalCall("KestoEngine.Event::get_commandName", &Event_get_commandName);
    RegisterInternalCall("KestoEngine.Event::Use", &Event_Use);
    RegisterInternalCall("KestoEngine.Event::PopEvent", &Event_PopEvent);
    RegisterInternalCall("KestoEngine.Event::Internal_SetNativeEvent", &Event_Internal_SetNativeEvent);
    RegisterInternalCall("KestoEngine.Event::Internal_GetMasterEventPtr", &Event_Internal_GetMasterEventPtr);
}
