#include "Runtime/Objects/ClassRegistry.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <bitset>
#include <cstring>
#include <map>
#include <new>

uint32_t g_DerivesFromMatrix[ClassRegistry::kDerivesFromWords64 * 2] = {};

namespace
{
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using ClassMap = std::map<int32_t, ClassRecord, std::less<int32_t>,
                          LabelledStlAllocator<std::pair<const int32_t, ClassRecord>, kMemBaseObject>>;
using ClassNameIndex = std::map<const char*, int32_t, CStringLess,
                                LabelledStlAllocator<std::pair<const char* const, int32_t>, kMemBaseObject>>;
using CallbackTable = DynamicArray<ClassCallbacks>;

ClassMap* g_ClassMap = nullptr;
ClassNameIndex* g_ClassNameIndex = nullptr;
CallbackTable* g_CallbackTable = nullptr;
std::bitset<ClassRegistry::kClassCount> g_RegisteredClasses;

template <class T, class... Arguments>
T* NewWithLabel(MemoryLabel label, Arguments&&... arguments)
{
    void* storage = MemoryAllocate(sizeof(T), alignof(T), label, kAllocateOptionNone, "", __LINE__);
    return new (storage) T(static_cast<Arguments&&>(arguments)...);
}

template <class T>
void DeleteWithLabel(T*& object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    MemoryFree(object, label);
    object = nullptr;
}

bool IsValidClassID(int32_t classID)
{
    return classID >= 0 && classID < ClassRegistry::kClassCount;
}

void ReportRefusedClass(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeSevereError, 0);
}

void ReportInvalidClassID(int32_t classID)
{
    const std::string message =
        FormatString("ClassID: %d is out of range; ClassID's have to be below %d", classID, ClassRegistry::kClassCount);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeSevereError, 0);
}

void SetDerivesFromBit(int32_t derived, int32_t base, bool value)
{
    const uint32_t index = static_cast<uint32_t>(derived * ClassRegistry::kClassCount + base);
    const uint32_t mask = 1u << (index & 31);
    if (value)
        g_DerivesFromMatrix[index >> 5] |= mask;
    else
        g_DerivesFromMatrix[index >> 5] &= ~mask;
}

using CallbackMember = ClassCallback ClassCallbacks::*;

void RunCallbacks(CallbackMember member)
{
    // A callback may register further classes, so the size is read again every time.
    for (size_t i = 0; g_CallbackTable != nullptr && i < g_CallbackTable->size(); ++i)
    {
        const ClassCallback callback = (*g_CallbackTable)[i].*member;
        if (callback != nullptr)
            callback();
    }
}
} // namespace

namespace ClassRegistry
{
void CreateStorage()
{
    if (g_ClassMap == nullptr)
        g_ClassMap = NewWithLabel<ClassMap>(kMemBaseObject);
    if (g_ClassNameIndex == nullptr)
        g_ClassNameIndex = NewWithLabel<ClassNameIndex>(kMemBaseObject);
    g_RegisteredClasses.reset();
    std::memset(g_DerivesFromMatrix, 0, sizeof(g_DerivesFromMatrix));
}

void DestroyStorage()
{
    std::memset(g_DerivesFromMatrix, 0, sizeof(g_DerivesFromMatrix));
    g_RegisteredClasses.reset();
    DeleteWithLabel(g_ClassNameIndex, kMemBaseObject);
    DeleteWithLabel(g_ClassMap, kMemBaseObject);
}

void AddClass(int32_t classID, int32_t baseClassID, const char* name, int32_t instanceSize, ObjectFactory factory,
              bool isAbstract)
{
    if (g_ClassMap == nullptr || g_ClassNameIndex == nullptr)
        return;
    if (!IsValidClassID(classID))
    {
        ReportInvalidClassID(classID);
        return;
    }
    // The table's IDs are file-format facts: a class may take a listed ID only under the listed
    // name and base, and an ID only once.
    const ClassTableEntry* listed = FindClassTableEntry(classID);
    if (listed != nullptr && (std::strcmp(listed->name, name) != 0 || listed->baseClassID != baseClassID))
    {
        ReportRefusedClass(FormatString("Class %s (base ClassID %d) cannot be registered as ClassID %d: the class "
                                        "table lists %s (base ClassID %d) there",
                                        name, baseClassID, classID, listed->name, listed->baseClassID));
        return;
    }
    const auto existing = g_ClassMap->find(classID);
    if (existing != g_ClassMap->end())
    {
        // The same class again is the base-first chain of its subclasses meeting it: no news.
        if (std::strcmp(existing->second.name, name) != 0)
            ReportRefusedClass(FormatString("Class %s cannot be registered as ClassID %d: %s is registered there",
                                            name, classID, existing->second.name));
        return;
    }
    const ClassRecord record = {FindClass(baseClassID), factory, classID, name, instanceSize, isAbstract};
    g_ClassMap->emplace(classID, record);
    g_ClassNameIndex->emplace(name, classID);
}

const ClassRecord* FindClass(int32_t classID)
{
    if (g_ClassMap == nullptr)
        return nullptr;
    const auto found = g_ClassMap->find(classID);
    return found != g_ClassMap->end() ? &found->second : nullptr;
}

const char* GetClassName(int32_t classID)
{
    const ClassRecord* record = FindClass(classID);
    return record != nullptr ? record->name : "";
}

int32_t FindClassIDByName(const std::string& name)
{
    return FindClassIDByCString(name.c_str());
}

int32_t FindClassIDByCString(const char* name)
{
    if (g_ClassNameIndex == nullptr || name == nullptr)
        return -1;
    const auto found = g_ClassNameIndex->find(name);
    return found != g_ClassNameIndex->end() ? found->second : -1;
}

int32_t GetSuperClassID(int32_t classID)
{
    const ClassRecord* record = FindClass(classID);
    assert(record != nullptr);
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

bool IsRegistered(int32_t classID)
{
    return IsValidClassID(classID) && g_RegisteredClasses.test(static_cast<size_t>(classID));
}

void CollectDerivedClassIDs(int32_t baseClassID, DynamicArray<int32_t>& output, bool onlyConcrete)
{
    if (g_ClassMap == nullptr || !IsValidClassID(baseClassID))
        return;
    for (const auto& [classID, record] : *g_ClassMap)
    {
        if (!IsDerivedFrom(classID, baseClassID))
            continue;
        if (onlyConcrete && record.isAbstract)
            continue;
        output.push_back(classID);
    }
}

Object* CreateObject(int32_t classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRecord* record = FindClass(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        object->StoreClassIDBits();
        if (mode == ObjectCreationMode::Default)
            RegisterObject(object);
        else if (mode == ObjectCreationMode::RegistryLocked)
            RegisterObjectLocked(object);
        return object;
    }

    if (mode == ObjectCreationMode::RegistryLocked)
    {
        object->SetInstanceID(NextCreatedInstanceIDLocked());
        object->StoreClassIDBits();
        RegisterObjectLocked(object);
        return object;
    }
    return AssignNewInstanceID(object);
}

void AddClassCallbacks(int32_t classID, ClassCallback registerClassInfo, ClassCallback initializeClass,
                       ClassCallback postInitializeClass, ClassCallback cleanupClass)
{
    if (!IsValidClassID(classID))
    {
        ReportInvalidClassID(classID);
        return;
    }
    if (g_CallbackTable == nullptr)
        g_CallbackTable = NewWithLabel<CallbackTable>(kMemBaseObject, kMemBaseObject);
    if (g_CallbackTable->size() < static_cast<size_t>(classID) + 1)
        g_CallbackTable->ResizeWithValue(static_cast<size_t>(classID) + 1, ClassCallbacks{});

    ClassCallbacks& entry = (*g_CallbackTable)[static_cast<size_t>(classID)];
    if (entry.registerClassInfo != nullptr || entry.initializeClass != nullptr ||
        entry.postInitializeClass != nullptr || entry.cleanupClass != nullptr)
    {
        // The first registration stays: replacing it would silently swap a class's callbacks.
        const ClassTableEntry* listed = FindClassTableEntry(classID);
        ReportRefusedClass(FormatString("ClassID: %d is already registered. ClassID's have to be unique; the second "
                                        "registration of %s is refused",
                                        classID, listed != nullptr ? listed->name : "this ID"));
        return;
    }
    entry = ClassCallbacks{registerClassInfo, initializeClass, postInitializeClass, cleanupClass};
}

void Initialize()
{
    if (g_CallbackTable == nullptr)
        return;
    RunCallbacks(&ClassCallbacks::registerClassInfo);

    std::memset(g_DerivesFromMatrix, 0, sizeof(g_DerivesFromMatrix));
    for (int32_t k = 0; k < kClassCount; ++k)
    {
        const ClassRecord* derived = FindClass(k);
        g_RegisteredClasses.set(static_cast<size_t>(k), derived != nullptr);
        if (derived == nullptr)
            continue;
        for (int32_t l = 0; l < kClassCount; ++l)
        {
            const ClassRecord* base = FindClass(l);
            if (base == nullptr)
                continue;
            const ClassRecord* walk = derived;
            while (walk != nullptr && walk != base)
                walk = walk->base;
            SetDerivesFromBit(k, l, walk != nullptr);
        }
    }
}

void RunInitializeClassCallbacks()
{
    RunCallbacks(&ClassCallbacks::initializeClass);
}

void RunPostInitializeClassCallbacks()
{
    RunCallbacks(&ClassCallbacks::postInitializeClass);
}

void RunCleanupClassCallbacks()
{
    RunCallbacks(&ClassCallbacks::cleanupClass);
}
} // namespace ClassRegistry
