#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// One hit of a UI ray cast: what was hit, by which raycaster, and the keys the event system
// sorts hits by.
namespace KestoEngine
{
struct GameObject;
}

namespace KestoEngine::EventSystems
{
struct BaseRaycaster;

struct RaycastResult
{
    GameObject* m_GameObject = nullptr;
    BaseRaycaster* module = nullptr;
    float distance = 0.0f;
    // Position in the result list when it was appended.
    float index = 0.0f;
    int32_t depth = 0;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;

    GameObject* get_gameObject() const { return m_GameObject; }
    void set_gameObject(GameObject* value) { m_GameObject = value; }
    bool get_isValid() const;
    // The sorting keys stay: only what was hit, by whom, and the measures go.
    void Clear();
    // Needs the game object and the module; a result missing either gives "Name: " alone.
    lintra::String* ToString() const;
};

void LinkRaycastResultClasses();
} // namespace KestoEngine::EventSystems
