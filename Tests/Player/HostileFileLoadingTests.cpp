// Files that a server could send, loaded as a downloaded bundle's objects are: each loads with
// its error line, the objects that hold a bad link load on without it, and the engine's
// managers stay where they were.
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Tools/Fixtures/HostileFiles.h"
#include "Tools/Fixtures/MemoryFileLoading.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kPath = "CAB-hostile";

class HostileFileLoading : public ::testing::Test
{
protected:
    void TearDown() override { memory_file_loading::Unload(kPath, m_Loaded); }

    // The slots are taken once the file is written: writing a manager makes one from code.
    void Load(std::vector<uint8_t> bytes)
    {
        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
            m_Slots[slot] = GetGlobalManagerIfExists(slot);
        m_Blocks = std::make_unique<MemoryFileBlocks>(std::move(bytes));
        m_Loaded = memory_file_loading::Load(kPath, *m_Blocks);
        memory_file_loading::WalkAndRepair(m_Loaded);
    }
    template <class T>
    T* Loaded(int32_t pathID)
    {
        Object* object = FindObjectByInstanceID(GetPersistentManager().GetInstanceIDFromPathAndFileID(kPath, pathID));
        return object != nullptr && IsDerivedFrom(object->GetClassID(), T::kClassID) ? static_cast<T*>(object)
                                                                                      : nullptr;
    }
    bool SlotsUnchanged() const
    {
        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
            if (GetGlobalManagerIfExists(slot) != m_Slots[slot])
                return false;
        return true;
    }

    std::unique_ptr<MemoryFileBlocks> m_Blocks;
    std::vector<int32_t> m_Loaded;
    std::array<Object*, kManagerSlotCount> m_Slots{};
};

TEST_F(HostileFileLoading, EachExampleLoadsWithItsErrorAndKeepsTheManagers)
{
    for (const hostile_files::Example& example : hostile_files::Examples())
    {
        SCOPED_TRACE(example.name);
        ConsoleCapture capture;
        Load(example.write());
        EXPECT_TRUE(capture.Contains(example.error)) << capture.Text();
        EXPECT_TRUE(SlotsUnchanged());
        memory_file_loading::Unload(kPath, m_Loaded);
        m_Loaded.clear();
    }
}

TEST_F(HostileFileLoading, AReferenceToAnObjectOfAnotherClassNamesFileAndClassesAndReadsAsNull)
{
    ConsoleCapture capture;
    Load(hostile_files::WriteTransformWithGameObjectAsParent());
    EXPECT_TRUE(capture.Contains(std::string("The reference to path ID 3 of \"") + kPath +
                                 "\" expects a Transform but finds a GameObject; it reads as null"))
        << capture.Text();
    Transform* child = Loaded<Transform>(2);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), nullptr);
    // The transform loads on with its game object and values.
    ASSERT_NE(child->GetGameObject(), nullptr);
    EXPECT_EQ(child->GetGameObject()->GetName(), "Child");
    EXPECT_EQ(child->GetGameObject()->GetTransform(), child);
}

TEST_F(HostileFileLoading, AGameObjectListingItselfAsAComponentKeepsOnlyItsTransform)
{
    Load(hostile_files::WriteGameObjectListingItselfAsComponent());
    GameObject* gameObject = Loaded<GameObject>(1);
    ASSERT_NE(gameObject, nullptr);
    // The load repair removed the entry that read as null.
    ASSERT_EQ(gameObject->GetComponentCount(), 1u);
    EXPECT_EQ(gameObject->GetComponentAtIndex(0), Loaded<Transform>(2));
}

TEST_F(HostileFileLoading, ATransformThatIsItsOwnParentAndChildIsDetachedAndNamedByPathID)
{
    ConsoleCapture capture;
    Load(hostile_files::WriteTransformThatIsItsOwnChild());
    EXPECT_TRUE(capture.Contains(std::string("Transform hierarchy cycle: path ID 2 of \"") + kPath +
                                 "\" has path ID 2 of \"" + kPath + "\" among its own ancestors"))
        << capture.Text();
    Transform* transform = Loaded<Transform>(2);
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetParent(), nullptr);
    EXPECT_EQ(transform->GetChildCount(), 0u);
    EXPECT_EQ(transform->GetDepth(), 0);
    // Objects of a bundle are assets, never active; what matters is that the walk ends.
    EXPECT_FALSE(transform->GetGameObject()->IsActiveInHierarchy());
}

TEST_F(HostileFileLoading, ATwoTransformCycleIsBrokenAtTheTransformThatClosesIt)
{
    ConsoleCapture capture;
    Load(hostile_files::WriteTransformParentCycle());
    Transform* first = Loaded<Transform>(2);
    Transform* second = Loaded<Transform>(4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // One of them is a root now and the other its only child.
    Transform* root = first->GetParent() == nullptr ? first : second;
    Transform* child = root == first ? second : first;
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(child->GetParent(), root);
    ASSERT_EQ(root->GetChildCount(), 1u);
    EXPECT_EQ(root->ChildAt(0), child);
    EXPECT_EQ(child->GetChildCount(), 0u);
    EXPECT_EQ(child->GetDepth(), 1);
    EXPECT_TRUE(child->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(child));
    EXPECT_NE(capture.Text().find("Transform hierarchy cycle"), std::string::npos);
}

// The count runs past the object's data, so the list reads empty: the game object keeps the
// transform that names it, with its place in the hierarchy, and gets no second one.
TEST_F(HostileFileLoading, AGameObjectWithACorruptedComponentCountKeepsItsOwnTransform)
{
    ConsoleCapture capture;
    Load(hostile_files::WriteGameObjectWithCorruptedComponentCount());
    GameObject* root = Loaded<GameObject>(1);
    Transform* transform = Loaded<Transform>(2);
    Transform* below = Loaded<Transform>(4);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(transform, nullptr);
    ASSERT_NE(below, nullptr);
    ASSERT_EQ(root->GetComponentCount(), 1u) << capture.Text();
    EXPECT_EQ(root->GetComponentAtIndex(0), transform);
    EXPECT_EQ(transform->GetGameObject(), root);
    EXPECT_EQ(below->GetParent(), transform);
    ASSERT_EQ(transform->GetChildCount(), 1u);
    EXPECT_EQ(transform->ChildAt(0), below);
}

TEST_F(HostileFileLoading, AScriptManagerOutsideTheMainDataFileIsNotCreated)
{
    const int32_t before = FindObjectsOfClass(MonoManager::kClassID, nullptr, false);
    ConsoleCapture capture;
    Load(hostile_files::WriteScriptManagerOutsideMainData());
    EXPECT_EQ(Loaded<MonoManager>(1), nullptr);
    EXPECT_EQ(FindObjectsOfClass(MonoManager::kClassID, nullptr, false), before);
    EXPECT_TRUE(SlotsUnchanged());
    EXPECT_TRUE(capture.Contains(std::string("The file '") + kPath + "' holds a MonoManager at path ID 1"))
        << capture.Text();
}
} // namespace
