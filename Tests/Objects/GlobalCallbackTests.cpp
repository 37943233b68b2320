#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ModuleRegistration.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Pipeline.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string g_Calls;
CallbackArray* g_Array = nullptr;

void CallA() { g_Calls += 'a'; }
void CallB() { g_Calls += 'b'; }
void CallC() { g_Calls += 'c'; }
// Takes CallB out of the array it runs in.
void RemoveB()
{
    g_Calls += 'r';
    g_Array->Unregister(&CallB);
}

class CallbackArrayTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Calls.clear(); }
    CallbackArray array;
};
} // namespace

TEST(GlobalCallbacks, EightArraysOfSixSlotsStartEmpty)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    EXPECT_EQ(&callbacks, &GetGlobalCallbacks());
    static_assert(GlobalCallbacks::kArrayCount == 8 && CallbackArray::kSlotCount == 6);
    static_assert(sizeof(GlobalCallbacks) == 8 * 6 * sizeof(GlobalCallback));
    // Nothing in the object library registers into arrays 3, 4, 6 and 7.
    for (const int index : {3, 4, 6, 7})
        for (int slot = 0; slot < CallbackArray::kSlotCount; ++slot)
            EXPECT_EQ(callbacks[index].SlotAt(slot), nullptr) << index << "/" << slot;
}

TEST_F(CallbackArrayTest, SeventhRegistrationIsDroppedAndDuplicatesRunTwice)
{
    for (int i = 0; i < 5; ++i)
        array.Register(&CallA);
    array.Register(&CallB);
    array.Register(&CallC);
    array.Invoke();
    EXPECT_EQ(g_Calls, "aaaaab");
}

TEST_F(CallbackArrayTest, UnregisterEmptiesEverySlotAndFreedSlotsAreReusedFromTheFront)
{
    for (GlobalCallback callback : {&CallA, &CallB, &CallA, &CallA, &CallB})
        array.Register(callback);
    array.Unregister(&CallB);
    EXPECT_EQ(array.SlotAt(1), nullptr);
    EXPECT_EQ(array.SlotAt(4), nullptr);
    array.Register(&CallC);
    EXPECT_EQ(array.SlotAt(1), &CallC);
    array.Invoke();
    EXPECT_EQ(g_Calls, "acaa");
}

TEST_F(CallbackArrayTest, InvokeRunsInSlotOrderAndHonoursRemovalsDuringThePass)
{
    array.Invoke();
    EXPECT_EQ(g_Calls, "");

    g_Array = &array;
    array.Register(&CallA);
    array.Register(&RemoveB);
    array.Register(&CallB);
    array.Register(&CallC);
    array.Invoke();
    EXPECT_EQ(g_Calls, "arc");
    g_Array = nullptr;
}

TEST(ModuleRegistration, SevenModulesAreAddedOnceWhicheverRegistrationRunsFirst)
{
    // The test environment registers the classes at start; the internal calls come later.
    EXPECT_EQ(GetModuleRegistrationCount(), 7);
    RegisterModuleInternalCalls();
    EXPECT_EQ(GetModuleRegistrationCount(), 7);
    // One class of each module, in the order the modules are added.
    for (const int32_t moduleClass : {195, 95, 54, 156, 50, 82, 224})
        EXPECT_TRUE(ClassRegistry::IsRegistered(moduleClass)) << moduleClass;
}

TEST(Pipeline, IsARegisteredComponentThatSerializesLikeOne)
{
    EXPECT_EQ(ClassRegistry::GetClassName(Pipeline::kClassID), std::string("Pipeline"));
    EXPECT_EQ(ClassRegistry::GetSuperClassID(Pipeline::kClassID), Component::kClassID);
    static_assert(std::is_same_v<ClassType<17>::type, Pipeline>);

    auto* gameObject = static_cast<GameObject*>(
        ClassRegistry::CreateObject(GameObject::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    Object* created = ClassRegistry::CreateObject(Pipeline::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
    auto* pipeline = dynamic_cast<Pipeline*>(created);
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(pipeline->GetClassID(), 17);
    gameObject->AddComponentEntry(pipeline);

    std::vector<uint8_t> expected;
    AppendWord(expected, static_cast<uint32_t>(gameObject->GetInstanceID()));
    AppendWord(expected, 0);
    EXPECT_EQ(WriteObjectBytes(*pipeline), expected);

    TypeTree tree;
    GenerateTypeTree(*pipeline, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Pipeline");
    ASSERT_EQ(tree.m_Children.size(), 1u);
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_GameObject");
    EXPECT_EQ(tree.m_Children.front().m_Type, "PPtr<GameObject>");

    DeleteObject(gameObject);
    DeleteObject(pipeline);
}
