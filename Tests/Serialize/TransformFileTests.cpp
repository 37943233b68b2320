#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/SampleScene.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

TEST(TransformFile, WrittenSceneLoadsThroughPPtrOnceWithValuesAndLinks)
{
    // A fresh manager with its hooks installed: a fixture elsewhere in this binary uninstalls them.
    CleanupPersistentManager();
    InitPersistentManager();
    TemporaryDirectory directory;
    const std::vector<uint8_t> bytes = WriteSampleScene(9);
    directory.WriteFile("level0", std::string(bytes.begin(), bytes.end()));
    const std::string path = directory / "level0";
    PersistentManager& manager = GetPersistentManager();

    const int32_t transformID = manager.GetInstanceIDFromPathAndFileID(path, 2);
    EXPECT_GT(transformID, 0);
    EXPECT_EQ(transformID % 2, 0);
    PPtr<Object> reference(transformID);
    Transform* transform = static_cast<Transform*>(static_cast<Object*>(reference));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetClassID(), Transform::kClassID);
    EXPECT_EQ(transform->GetInstanceID(), transformID);
    EXPECT_TRUE(transform->IsPersistent());
    EXPECT_EQ(transform->GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(transform->GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(CompareApproximately(transform->GetLocalRotation(), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f)));
    EXPECT_EQ(transform->GetScaleKind(), kUniformScaleTransform);

    // Loaded once: a value changed in memory survives the next dereference.
    transform->SetPositionWithoutNotification(Vector3f(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(static_cast<Object*>(reference), transform);
    EXPECT_EQ(transform->GetLocalPosition(), Vector3f(7.0f, 7.0f, 7.0f));

    // The links load on first use.
    GameObject* root = transform->GetGameObject();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "Root");
    EXPECT_EQ(root->GetLayer(), 5u);
    EXPECT_EQ(root->GetTag(), 2);
    EXPECT_TRUE(root->IsActive());
    EXPECT_FALSE(root->IsActiveInHierarchy());
    EXPECT_EQ(root->GetTransform(), transform);
    ASSERT_EQ(transform->GetChildCount(), 1u);
    Transform* arm = transform->ChildAt(0);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->GetParent(), transform);
    EXPECT_EQ(arm->GetGameObject()->GetName(), "Arm");
    EXPECT_EQ(arm->GetLocalPosition(), Vector3f(0.0f, 1.5f, 0.0f));

    for (const int32_t pathID : {4, 3, 1, 2})
        DeleteObject(FindObjectByInstanceID(manager.GetInstanceIDFromPathAndFileID(path, pathID)));
    manager.CloseFile(path);
}
