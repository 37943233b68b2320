#pragma once

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

#include <cstdint>

class GameObject;
class Object;
class Transform;

// Live copies of objects: a game object (or a component on one) is copied with its whole
// subtree, anything else alone. Copies are made empty, filled by an in-memory binary write and
// read with the clone flag, their references redirected to the copies, then awakened together.

struct RemapPair
{
    int32_t source;
    int32_t clone;
};

// Source and copy instance IDs, sorted by source, one pair per source.
class TempRemapTable
{
public:
    TempRemapTable();
    void Reserve(size_t count) { m_Pairs.Reserve(count); }
    // Keeps the first copy of a source.
    void Insert(int32_t source, int32_t clone);
    // The copy of the source, or 0.
    int32_t FindClone(int32_t source) const;
    void Sort();
    size_t size() const { return m_Pairs.size(); }
    const RemapPair* begin() const { return m_Pairs.begin(); }
    const RemapPair* end() const { return m_Pairs.end(); }

private:
    DynamicArray<RemapPair> m_Pairs;
};

// Names the copy of every copied source, any other reference unchanged.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(&table) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    const TempRemapTable* m_Table;
};

// Named "(Clone)" and awakened; null when the object's class cannot be produced.
Object* InstantiateObject(Object& object);
// Named and placed in world space, not yet awakened: the caller runs AwakeClonedObjects.
Object* InstantiateObjectAt(Object& object, const Vector3f& position, const Quaternionf& rotation,
                            TempRemapTable& table);
Object* InstantiateObjectAtAndAwake(Object& object, const Vector3f& position, const Quaternionf& rotation);
// Data copied and references remapped; neither named nor awakened.
Object* CloneObjectGraph(Object& object, TempRemapTable& table);
void CollectAndCreateClones(Object& object, TempRemapTable& table);
// The copy's transform, null when the source has none.
Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table);
// A registered object of the same class with nothing copied; null when the class cannot be
// produced.
Object* CloneEmptyObject(Object& object);
void AwakeClonedObjects(const TempRemapTable& table);
