#include "Runtime/Objects/Instantiate.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <algorithm>
#include <string>

namespace
{
constexpr size_t kReservedRemapPairs = 64;

bool IsSourceLess(const RemapPair& pair, int32_t source)
{
    return pair.source < source;
}

void CopyObjectData(Object& source, Object& copy, BlockMemoryCacheWriter& memory, PPtrRemapper& remapper)
{
    BinaryWriteTransfer writer(kTransferCloning, BinaryWriteTransfer::kBuildTargetRunningPlatform);
    writer.GetCache().InitWrite(memory);
    source.VirtualTransferWrite(writer);
    writer.GetCache().CompleteWriting();

    const uint64_t size = memory.GetFileLength();
    MemoryCacherReadBlocks cacher(memory.GetBlocks(), static_cast<int32_t>(size), BlockMemoryCacheWriter::kBlockSize);
    BinaryReadTransfer reader(kTransferCloning);
    reader.GetCache().InitRead(cacher, 0, size);
    copy.VirtualTransferRead(reader);
    reader.GetCache().End();

    copy.VirtualTransferRemap(remapper);
}

void NameClone(Object& copy)
{
    const std::string name = copy.GetName() + "(Clone)";
    copy.SetName(name.c_str());
}

Transform* TransformToPlace(Object& copy)
{
    if (IsDerivedFromChecked(copy.GetClassID(), Component::kClassID))
    {
        GameObject* gameObject = static_cast<Component&>(copy).GetGameObject();
        return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    }
    if (IsDerivedFromChecked(copy.GetClassID(), GameObject::kClassID))
        return static_cast<GameObject&>(copy).GetTransform();
    return nullptr;
}
} // namespace

TempRemapTable::TempRemapTable() : m_Pairs(kMemTempAlloc) {}

void TempRemapTable::Insert(int32_t source, int32_t clone)
{
    RemapPair* at = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source, IsSourceLess);
    if (at != m_Pairs.end() && at->source == source)
        return;
    const RemapPair pair{source, clone};
    m_Pairs.InsertRange(at, &pair, &pair + 1);
}

int32_t TempRemapTable::FindClone(int32_t source) const
{
    const RemapPair* at = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source, IsSourceLess);
    return at != m_Pairs.end() && at->source == source ? at->clone : 0;
}

void TempRemapTable::Sort()
{
    std::sort(m_Pairs.begin(), m_Pairs.end(),
              [](const RemapPair& a, const RemapPair& b) { return a.source < b.source; });
}

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    const int32_t clone = m_Table->FindClone(instanceID);
    return clone != 0 ? clone : instanceID;
}

Object* CloneEmptyObject(Object& object)
{
    Object* copy = ClassRegistry::CreateObject(object.GetClassID(), 0, kMemBaseObject, ObjectCreationMode::Default);
    if (copy == nullptr)
        return nullptr;
    // Its serialized fields are only known once it has its script.
    MonoBehaviourTakeScriptOf(CastToMonoBehaviour(copy), CastToMonoBehaviour(&object));
    return copy;
}

Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    Object* created = ClassRegistry::CreateObject(GameObject::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
    if (created == nullptr)
        return nullptr;
    GameObject& copy = static_cast<GameObject&>(*created);
    table.Insert(gameObject.GetInstanceID(), copy.GetInstanceID());

    // Entries that do not resolve, or whose class cannot be produced, are left out of the copy.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component == nullptr)
            continue;
        Object* componentCopy = CloneEmptyObject(*component);
        if (componentCopy == nullptr)
            continue;
        copy.AddComponentEntry(static_cast<Component*>(componentCopy));
        table.Insert(component->GetInstanceID(), componentCopy->GetInstanceID());
    }

    if (transform == nullptr)
        return nullptr;
    Transform* transformCopy = copy.GetTransform();
    if (transformCopy == nullptr)
        return nullptr;
    transformCopy->ClearChildEntries();
    for (size_t j = 0; j < transform->GetChildCount(); ++j)
    {
        Transform* child = transform->ChildAt(j);
        GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
        if (childObject == nullptr)
            continue;
        Transform* childCopy = CloneGameObjectHierarchy(*childObject, child, table);
        if (childCopy == nullptr)
            continue;
        childCopy->SetParentLinkInternal(transformCopy);
        transformCopy->AppendChildEntry(childCopy);
    }
    return transformCopy;
}

void CollectAndCreateClones(Object& object, TempRemapTable& table)
{
    table.Reserve(kReservedRemapPairs);
    GameObject* gameObject = nullptr;
    if (IsDerivedFromChecked(object.GetClassID(), GameObject::kClassID))
        gameObject = static_cast<GameObject*>(&object);
    else if (IsDerivedFromChecked(object.GetClassID(), Component::kClassID))
        gameObject = static_cast<Component&>(object).GetGameObject();

    if (gameObject != nullptr)
        CloneGameObjectHierarchy(*gameObject, gameObject->GetTransform(), table);
    else if (Object* copy = CloneEmptyObject(object))
        table.Insert(object.GetInstanceID(), copy->GetInstanceID());
    table.Sort();
}

Object* CloneObjectGraph(Object& object, TempRemapTable& table)
{
    CollectAndCreateClones(object, table);

    BlockMemoryCacheWriter memory(kMemTempAlloc);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapper remapper(kTransferCloning, true, functor);
    for (const RemapPair& pair : table)
    {
        Object* source = FindObjectByInstanceID(pair.source);
        Object* copy = FindObjectByInstanceID(pair.clone);
        if (source != nullptr && copy != nullptr)
            CopyObjectData(*source, *copy, memory, remapper);
    }
    return FindObjectByInstanceID(table.FindClone(object.GetInstanceID()));
}

Object* InstantiateObject(Object& object)
{
    TempRemapTable table;
    Object* copy = CloneObjectGraph(object, table);
    if (copy != nullptr)
        NameClone(*copy);
    AwakeClonedObjects(table);
    return copy;
}

Object* InstantiateObjectAt(Object& object, const Vector3f& position, const Quaternionf& rotation,
                            TempRemapTable& table)
{
    Object* copy = CloneObjectGraph(object, table);
    if (copy == nullptr)
        return nullptr;
    Transform* transform = TransformToPlace(*copy);
    NameClone(*copy);
    if (transform != nullptr)
    {
        // A rect transform works out its placement from values its awakening sets up.
        if (transform->GetClassID() == Transform::kRectTransformClassID)
            transform->Awaken(AwakeMode::ManagerFromCode);
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    return copy;
}

Object* InstantiateObjectAtAndAwake(Object& object, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* copy = InstantiateObjectAt(object, position, rotation, table);
    AwakeClonedObjects(table);
    return copy;
}

void AwakeClonedObjects(const TempRemapTable& table)
{
    LoadAwakeQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    for (const RemapPair& pair : table)
    {
        if (Object* copy = FindObjectByInstanceID(pair.clone))
        {
            copy->SetHideFlags(0);
            queue.Add(copy);
        }
    }
    queue.AwakeAllForActivation(AwakeMode::CreatedFromCode);
}
