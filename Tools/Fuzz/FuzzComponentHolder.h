#pragma once

// What the drivers that try read components in a live scene share: the class table, a game
// object to hold the components, and a read component switched on there as one added from code.

#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tools/Fixtures/TransferSample.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz_component_holder
{
inline void RegisterClassesOnce()
{
    if (ClassRegistry::IsRegistered(GameObject::kClassID))
        return;
    RegisterAllClasses();
    ClassRegistry::Initialize();
    ClassRegistry::RunInitializeClassCallbacks();
}

// Not yet active, so that the caller can add components first.
inline GameObject* MakeGameObjectWithTransform(const Vector3f& position)
{
    GameObject* gameObject = ConstructEngineObject<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(gameObject);
    gameObject->Reset();
    auto* transform = ConstructEngineObject<Transform>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(transform);
    transform->Reset();
    transform->SetLocalPosition(position);
    gameObject->AddComponentEntry(transform);
    return gameObject;
}

// The input read as a fresh T, added last to `holder`, sanitised, enabled and woken (and so
// registered); the caller removes and deletes it.
template <class T>
T* ReadOntoHolder(GameObject& holder, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    T* component = ConstructEngineObject<T>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(component);
    ReadFromSource(*component, source, size);
    holder.AddComponentEntry(component);
    component->CheckConsistency();
    component->SetEnabled(true);
    component->Awaken(AwakeMode::CreatedFromCode);
    return component;
}
} // namespace fuzz_component_holder
