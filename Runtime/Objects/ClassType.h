#pragma once

#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Pipeline.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"

#include <cstdint>
#include <type_traits>

// The C++ type that stands for a class ID. The library that defines an engine class declares,
// in the header its registration function sits in, ClassType<ID> of its class; every ID no
// library defines yet is a BareClass: its true ID, name, base and abstract flag, the layout of
// its nearest defined ancestor, and no members, callbacks or serialization of its own.
//
// A bare class takes its ancestor's layout only where that ancestor's ClassType is seen, so bare
// classes are made in one place: the top-level registration step, which sees every library.
// Code below it names BareClass<ID> only for IDs whose every ancestor is an object-model class.
//
// When a class lands: define it with the static members BareClass has (kClassID, kBaseClassID,
// kClassName, kIsAbstract, Base), declare its ClassType beside its library's registration
// function and register it there. The object model's own classes are declared here, so any
// bare class rooted in the object model is the same type wherever it is named.
template <int32_t ID>
struct ClassType;

template <int32_t ID>
class BareClass : public ClassType<FindClassTableEntry(ID)->baseClassID>::type
{
public:
    using Base = typename ClassType<FindClassTableEntry(ID)->baseClassID>::type;
    static constexpr int32_t kClassID = ID;
    static constexpr int32_t kBaseClassID = FindClassTableEntry(ID)->baseClassID;
    static constexpr const char* kClassName = FindClassTableEntry(ID)->name;
    static constexpr bool kIsAbstract = FindClassTableEntry(ID)->isAbstract;

    BareClass(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}

    int32_t GetClassID() const override { return ID; }
};

template <int32_t ID>
struct ClassType
{
    using type = BareClass<ID>;
};

template <>
struct ClassType<Object::kClassID>
{
    using type = Object;
};

template <>
struct ClassType<EditorExtension::kClassID>
{
    using type = EditorExtension;
};

template <>
struct ClassType<GameObject::kClassID>
{
    using type = GameObject;
};

template <>
struct ClassType<Component::kClassID>
{
    using type = Component;
};

template <>
struct ClassType<DelayedCallManager::kClassID>
{
    using type = DelayedCallManager;
};

template <>
struct ClassType<Behaviour::kClassID>
{
    using type = Behaviour;
};

template <>
struct ClassType<Transform::kClassID>
{
    using type = Transform;
};

template <>
struct ClassType<LevelGameManager::kClassID>
{
    using type = LevelGameManager;
};

template <>
struct ClassType<GlobalGameManager::kClassID>
{
    using type = GlobalGameManager;
};

template <>
struct ClassType<GameManager::kClassID>
{
    using type = GameManager;
};

template <>
struct ClassType<TagManager::kClassID>
{
    using type = TagManager;
};

template <>
struct ClassType<NamedObject::kClassID>
{
    using type = NamedObject;
};

template <>
struct ClassType<Pipeline::kClassID>
{
    using type = Pipeline;
};


template <int32_t ID>
constexpr bool kIsBareClassID = std::is_same_v<typename ClassType<ID>::type, BareClass<ID>>;
