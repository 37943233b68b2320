#include "Runtime/Mono/ScriptRuntimeClasses.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/ModuleRegistration.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/RendererClasses.h"
#include "Runtime/Shaders/Assets/ShaderClasses.h"
#include "Runtime/Textures/TextureClasses.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int32_t> ToVector(const DynamicArray<int32_t>& array)
{
    return std::vector<int32_t>(array.begin(), array.end());
}
} // namespace

TEST(ClassRegistry, RegistersEveryClassOfTheTableWithItsBaseNameAndAbstractFlag)
{
    int32_t registered = 0;
    for (int32_t id = 0; id < ClassRegistry::kClassCount; ++id)
        registered += ClassRegistry::IsRegistered(id) ? 1 : 0;
    // The table's classes and the tests' own component (PlainComponent.h).
    EXPECT_EQ(registered, 158 + 1);
    EXPECT_EQ(ClassRegistry::kDerivesFromWords64, 871);

    for (const ClassTableEntry& entry : kClassTable)
    {
        SCOPED_TRACE(entry.name);
        const ClassRecord* record = ClassRegistry::FindClass(entry.classID);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->name, entry.name);
        EXPECT_EQ(record->isAbstract, entry.isAbstract);
        EXPECT_EQ(record->base != nullptr ? record->base->classID : -1, entry.baseClassID);
        EXPECT_EQ(ClassRegistry::FindClassIDByCString(entry.name), entry.classID);
        EXPECT_GT(record->instanceSize, 0);
    }
}

TEST(ClassRegistry, DerivationIsTheMatrixBit)
{
    struct Case
    {
        int32_t derived;
        int32_t base;
        bool expected;
    };
    const Case cases[] = {
        {224, 4, true},   {224, 2, true},   {224, 224, true}, {224, 18, true}, {224, 0, true},
        {4, 224, false},  {7, 7, false},    {7, 0, false},    {0, 7, false},   {114, 8, true},
        {114, 2, true},   {11, 6, true},    {11, 9, true},    {11, 18, false}, {3, 6, false},
        {185, 21, true},  {185, 130, true}, {60, 69, true},   {60, 53, true},  {235, 229, true},
        {235, 230, true}, {28, 27, true},   {89, 28, true},   {27, 28, false}, {48, 49, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDerivedFrom(c.derived, c.base), c.expected) << c.derived << " from " << c.base;
    EXPECT_FALSE(IsDerivedFromChecked(4095, 0));
    EXPECT_FALSE(IsDerivedFromChecked(1, -1));
}

TEST(ClassRegistry, CollectsDerivedClassesInAscendingOrder)
{
    DynamicArray<int32_t> concrete;
    ClassRegistry::CollectDerivedClassIDs(2, concrete, true);
    const std::vector<int32_t> ids = ToVector(concrete);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_NE(std::find(ids.begin(), ids.end(), 4), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 2), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 8), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 25), ids.end());

    DynamicArray<int32_t> textures;
    ClassRegistry::CollectDerivedClassIDs(27, textures, false);
    EXPECT_EQ(ToVector(textures), (std::vector<int32_t>{27, 28, 84, 89, 117, 158, 171, 186}));
}

TEST(ClassRegistry, NameLookupsAreExact)
{
    EXPECT_EQ(ClassRegistry::FindClassIDByCString("GameObject"), 1);
    EXPECT_EQ(ClassRegistry::FindClassIDByName(std::string("RectTransform")), 224);
    EXPECT_EQ(ClassRegistry::FindClassIDByCString("gameobject"), -1);
    EXPECT_EQ(ClassRegistry::FindClassIDByCString("GameObject "), -1);
    EXPECT_EQ(ClassRegistry::FindClassIDByCString(""), -1);
    EXPECT_EQ(ClassRegistry::FindClassIDByCString(nullptr), -1);
    EXPECT_STREQ(ClassRegistry::GetClassName(128), "Font");
    EXPECT_STREQ(ClassRegistry::GetClassName(7), "");
    EXPECT_STREQ(ClassRegistry::GetClassName(-3), "");
    EXPECT_EQ(ClassRegistry::GetSuperClassID(224), 4);
    EXPECT_EQ(ClassRegistry::GetSuperClassID(0), 0);
}

TEST(ClassRegistry, EveryConcreteClassCreatesAnObjectAnsweringItsOwnID)
{
    for (const ClassTableEntry& entry : kClassTable)
    {
        SCOPED_TRACE(entry.name);
        Object* object = ClassRegistry::CreateObject(entry.classID, 0, kMemBaseObject, ObjectCreationMode::Default);
        if (entry.isAbstract)
        {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassID(), entry.classID);
        EXPECT_EQ(object->GetRegisteredClassID(), entry.classID);
        EXPECT_STREQ(object->GetClassName(), entry.name);
        EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
        EXPECT_LT(object->GetInstanceID(), 0);
        EXPECT_EQ(object->GetInstanceID() % 2, 0);
        EXPECT_EQ(FindObjectByInstanceID(object->GetInstanceID()), object);
        DeleteObject(object);
    }
}

TEST(ClassRegistry, CreationRefusesUnknownAbstractAndRootClasses)
{
    for (const int32_t classID : {0, 7, 9, 25, 300, -1})
        EXPECT_EQ(ClassRegistry::CreateObject(classID, 0, kMemBaseObject, ObjectCreationMode::Default), nullptr)
            << classID;
}

TEST(ClassRegistry, CreationModesDecideRegistration)
{
    Object* loaded = ClassRegistry::CreateObject(1, 2468, kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 2468);
    EXPECT_EQ(loaded->GetRegisteredClassID(), 1);
    EXPECT_EQ(FindObjectByInstanceID(2468), nullptr);
    DestructAndFreeObject(loaded);

    Object* given = ClassRegistry::CreateObject(4, 2470, kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(FindObjectByInstanceID(2470), given);
    DeleteObject(given);
    EXPECT_EQ(FindObjectByInstanceID(2470), nullptr);

    Object* fromThread = ClassRegistry::CreateObject(4, 0, kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    EXPECT_EQ(FindObjectByInstanceID(fromThread->GetInstanceID()), fromThread);
    DeleteObject(fromThread);

    LockObjectRegistry();
    Object* locked = ClassRegistry::CreateObject(4, 0, kMemBaseObject, ObjectCreationMode::RegistryLocked);
    Object* lockedWithID = ClassRegistry::CreateObject(4, 2472, kMemBaseObject, ObjectCreationMode::RegistryLocked);
    EXPECT_LT(locked->GetInstanceID(), 0);
    EXPECT_EQ(FindObjectByInstanceID(locked->GetInstanceID()), locked);
    EXPECT_EQ(FindObjectByInstanceID(2472), lockedWithID);
    DeleteObjectLocked(locked);
    DeleteObjectLocked(lockedWithID);
    UnlockObjectRegistry();
}

TEST(ClassRegistry, SecondCallbackEntryOfAnIDIsRefusedAndTheFirstStays)
{
    // A callback entry stays for the process: each run of the test takes an ID no class uses.
    static constexpr int32_t kUnusedIDs[] = {7, 14, 16, 22, 24, 31, 32, 34, 35, 36};
    static size_t s_Run = 0;
    const int32_t kUnusedClassID = kUnusedIDs[s_Run++ % std::size(kUnusedIDs)];
    static int s_Calls = 0;
    const ClassCallback first = [] { s_Calls += 1; };
    const ClassCallback second = [] { s_Calls += 10; };
    {
        ConsoleCapture capture;
        ClassRegistry::AddClassCallbacks(kUnusedClassID, nullptr, first, nullptr, nullptr);
        EXPECT_FALSE(capture.Contains("already registered"));
        ClassRegistry::AddClassCallbacks(kUnusedClassID, nullptr, second, nullptr, nullptr);
        EXPECT_TRUE(capture.Contains("ClassID: " + std::to_string(kUnusedClassID) +
                                     " is already registered. ClassID's have to be unique; the second "
                                     "registration of this ID is refused"));
    }
    s_Calls = 0;
    ClassRegistry::RunInitializeClassCallbacks();
    // Each run's first entry calls `first` once; `second` (10) never runs.
    EXPECT_EQ(s_Calls, static_cast<int>(s_Run));
}

TEST(ClassRegistry, RegisteringALibraryClassAgainIsRefusedNamingIt)
{
    ConsoleCapture capture;
    // TextAsset is the script runtime's; the top-level step has registered it once already.
    AddClassCallbacksOf<TextAsset>();
    EXPECT_TRUE(capture.Contains("ClassID: 49 is already registered. ClassID's have to be unique; the second "
                                 "registration of TextAsset is refused"));
}

TEST(ClassRegistry, AClassUnderAListedIDWithAnotherNameOrBaseIsRefusedNamingBoth)
{
    struct Case
    {
        int32_t classID;
        int32_t baseClassID;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        // Shader's ID claimed by another name, on Shader's own base.
        {48, 49, "Sprite", "Class Sprite (base ClassID 49) cannot be registered as ClassID 48: the class table lists "
                           "Shader (base ClassID 49) there"},
        // Shader's name, on another base.
        {48, 130, "Shader", "Class Shader (base ClassID 130) cannot be registered as ClassID 48: the class table "
                            "lists Shader (base ClassID 49) there"},
    };
    for (const Case& row : cases)
    {
        ConsoleCapture capture;
        ClassRegistry::AddClass(row.classID, row.baseClassID, row.name, 8, nullptr, false);
        EXPECT_TRUE(capture.Contains(row.expected)) << row.expected;
        EXPECT_STREQ(ClassRegistry::GetClassName(48), "Shader");
        EXPECT_EQ(ClassRegistry::GetSuperClassID(48), 49);
    }
}

TEST(ClassRegistry, AnUnlistedIDTakenByAnotherNameIsRefusedNamingBoth)
{
    constexpr int32_t kUnlistedClassID = 10;
    ConsoleCapture capture;
    ClassRegistry::AddClass(kUnlistedClassID, 0, "FirstProbe", 8, nullptr, true);
    ClassRegistry::AddClass(kUnlistedClassID, 0, "FirstProbe", 8, nullptr, true);
    EXPECT_FALSE(capture.Contains("cannot be registered"));
    ClassRegistry::AddClass(kUnlistedClassID, 0, "SecondProbe", 8, nullptr, true);
    EXPECT_TRUE(capture.Contains("Class SecondProbe cannot be registered as ClassID 10: FirstProbe is registered there"));
    EXPECT_STREQ(ClassRegistry::GetClassName(kUnlistedClassID), "FirstProbe");
    EXPECT_EQ(ClassRegistry::FindClassIDByCString("SecondProbe"), -1);
}

TEST(ClassRegistry, ShaderClassesSitBelowTextAsset)
{
    static_assert(std::is_base_of_v<TextAsset, Shader>);
    static_assert(std::is_base_of_v<TextAsset, CGProgram>);
    EXPECT_EQ(ClassRegistry::FindClass(CGProgram::kClassID)->instanceSize, static_cast<int32_t>(sizeof(CGProgram)));
}

TEST(ClassRegistry, ClassIDsOutsideTheMatrixAreRefused)
{
    ConsoleCapture capture;
    ClassRegistry::AddClass(236, 0, "TooHigh", 8, nullptr, true);
    ClassRegistry::AddClassCallbacks(-4, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ClassRegistry::FindClass(236), nullptr);
    EXPECT_EQ(ClassRegistry::FindClassIDByCString("TooHigh"), -1);
    EXPECT_TRUE(capture.Contains("ClassID: 236 is out of range"));
    EXPECT_TRUE(capture.Contains("ClassID: -4 is out of range"));
}

TEST(ClassRegistry, SevenModulesAddTheirClassesOnce)
{
    EXPECT_EQ(GetModuleRegistrationCount(), 7);
    RegisterModuleInternalCalls();
    EXPECT_EQ(GetModuleRegistrationCount(), 7);
    for (const int32_t moduleClass : {224, 95, 74, 54, 61, 156, 195, 82})
        EXPECT_TRUE(ClassRegistry::IsRegistered(moduleClass)) << moduleClass;
}

TEST(ClassRegistry, BareClassesSitInTheirBaseChain)
{
    static_assert(std::is_base_of_v<Transform, RectTransform>);
    static_assert(std::is_base_of_v<Component, Transform>);
    static_assert(std::is_base_of_v<EditorExtension, Component>);
    static_assert(!std::is_base_of_v<EditorExtension, GameManager>);
    static_assert(std::is_base_of_v<Behaviour, BareClass<208>>);
    static_assert(sizeof(BareClass<208>) == sizeof(Behaviour));
    static_assert(BareClass<117>::kIsAbstract == false && BareClass<27>::kIsAbstract);
    EXPECT_STREQ(RectTransform::kClassName, "RectTransform");
}
