#pragma once

#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/Object.h"

#include <cassert>
#include <cstdint>
#include <string>

// The table of engine classes: one record per class ID with its base, name, size and
// factory; creation by class ID; the classes' start-up and shutdown callbacks; and the
// derives-from matrix every derivation test in the engine reads.

// Makes an unregistered object of the class; abstract classes answer null.
using ObjectFactory = Object* (*)(MemoryLabel label, ObjectCreationMode mode);
using ClassCallback = void (*)();

struct ClassRecord
{
    const ClassRecord* base;
    ObjectFactory factory;
    int32_t classID;
    const char* name;
    int32_t instanceSize;
    bool isAbstract;
};

struct ClassCallbacks
{
    ClassCallback registerClassInfo;
    ClassCallback initializeClass;
    ClassCallback postInitializeClass;
    ClassCallback cleanupClass;
};

namespace ClassRegistry
{
// Every class ID is below this; the matrix has this many rows and columns.
constexpr int32_t kClassCount = 236;
constexpr int32_t kDerivesFromBits = kClassCount * kClassCount;
constexpr int32_t kDerivesFromWords64 = (kDerivesFromBits + 63) / 64;

// Created and destroyed by the object registry's start-up entry.
void CreateStorage();
void DestroyStorage();

// A second AddClass of an ID under the same name is ignored; under another name, or under a
// name or base other than the class table lists for the ID, it is refused with an error naming
// both. The base must be registered first to be linked.
void AddClass(int32_t classID, int32_t baseClassID, const char* name, int32_t instanceSize, ObjectFactory factory,
              bool isAbstract);
const ClassRecord* FindClass(int32_t classID);
// The shared empty string for unregistered IDs.
const char* GetClassName(int32_t classID);
int32_t FindClassIDByName(const std::string& name);
int32_t FindClassIDByCString(const char* name);
// 0 when the class has no base; defined for registered IDs only.
int32_t GetSuperClassID(int32_t classID);
bool IsRegistered(int32_t classID);
void CollectDerivedClassIDs(int32_t baseClassID, DynamicArray<int32_t>& output, bool onlyConcrete);

Object* CreateObject(int32_t classID, int32_t instanceID, MemoryLabel label, ObjectCreationMode mode);

// A second entry for an ID is refused with an error; the first stays.
void AddClassCallbacks(int32_t classID, ClassCallback registerClassInfo, ClassCallback initializeClass,
                       ClassCallback postInitializeClass, ClassCallback cleanupClass);
// Runs the registration callbacks and builds the derives-from matrix.
void Initialize();
void RunInitializeClassCallbacks();
void RunPostInitializeClassCallbacks();
// Keeps the callback table: an engine started again in the same process runs the
// initialisation callbacks from it once more.
void RunCleanupClassCallbacks();
} // namespace ClassRegistry

// Row-major derives-from bits, read as 32-bit words.
extern uint32_t g_DerivesFromMatrix[ClassRegistry::kDerivesFromWords64 * 2];

// Whether class D is class B or derives from it; both IDs below kClassCount.
inline bool IsDerivedFrom(int32_t derivedClassID, int32_t baseClassID)
{
    assert(derivedClassID >= 0 && derivedClassID < ClassRegistry::kClassCount);
    assert(baseClassID >= 0 && baseClassID < ClassRegistry::kClassCount);
    const uint32_t index = static_cast<uint32_t>(derivedClassID * ClassRegistry::kClassCount + baseClassID);
    return (g_DerivesFromMatrix[index >> 5] >> (index & 31)) & 1u;
}

// For IDs that come from outside the engine: out of range is simply not derived.
inline bool IsDerivedFromChecked(int32_t derivedClassID, int32_t baseClassID)
{
    if (derivedClassID < 0 || derivedClassID >= ClassRegistry::kClassCount || baseClassID < 0 ||
        baseClassID >= ClassRegistry::kClassCount)
        return false;
    return IsDerivedFrom(derivedClassID, baseClassID);
}
