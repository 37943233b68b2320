#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Vector2.h"

#include <cstdint>

// The records that travel with every UI event: the base one (which event system, whether a
// receiver used it) and the one of navigation moves.
namespace KestoEngine
{
struct GameObject;
}

namespace KestoEngine::EventSystems
{
struct EventSystem;
struct BaseInputModule;

enum class MoveDirection : int32_t
{
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    None = 4,
};

struct BaseEventData : lintra::Object
{
    LINTRA_OBJECT(BaseEventData, lintra::Object)

    EventSystem* m_EventSystem;
    bool m_Used;

    void ctor(EventSystem* eventSystem);
    static BaseEventData* New(EventSystem* eventSystem);

    void Reset();
    void Use();
    bool get_used();
    BaseInputModule* get_currentInputModule();
    GameObject* get_selectedObject();
    // Selects through the event system, with this record as the event data.
    void set_selectedObject(GameObject* value);
};

struct AxisEventData : BaseEventData
{
    LINTRA_OBJECT(AxisEventData, BaseEventData)

    Vector2 m_MoveVector;
    MoveDirection m_MoveDir;

    void ctor(EventSystem* eventSystem);
    static AxisEventData* New(EventSystem* eventSystem);

    Vector2 get_moveVector() { return m_MoveVector; }
    void set_moveVector(Vector2 value) { m_MoveVector = value; }
    MoveDirection get_moveDir() { return m_MoveDir; }
    void set_moveDir(MoveDirection value) { m_MoveDir = value; }
};

void LinkBaseEventDataClasses();
} // namespace KestoEngine::EventSystems
