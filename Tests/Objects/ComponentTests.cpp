#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Tests/Objects/PlainComponent.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int32_t kTransformClassID = 4;
constexpr int32_t kPlainComponentClassID = PlainComponent::kClassID;

std::vector<std::pair<int32_t, Object*>> g_Added;

void RecordAdded(Object* receiver, int32_t, const MessagePayload& payload)
{
    g_Added.emplace_back(receiver->GetInstanceID(), static_cast<Object*>(payload.value.pointer));
}

template <class T>
T* New(int32_t classID)
{
    return static_cast<T*>(ClassRegistry::CreateObject(classID, 0, kMemBaseObject, ObjectCreationMode::Default));
}

class ComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gameObject = New<GameObject>(GameObject::kClassID);
        transform = New<Component>(kTransformClassID);
        plainComponent = New<Component>(kPlainComponentClassID);
    }
    void TearDown() override
    {
        for (Object* object : {static_cast<Object*>(gameObject), static_cast<Object*>(transform),
                               static_cast<Object*>(plainComponent)})
            DeleteObject(object);
    }

    GameObject* gameObject = nullptr;
    Component* transform = nullptr;
    Component* plainComponent = nullptr;
};
} // namespace

TEST_F(ComponentTest, DetachedComponentAnswersItsClassNameAndIgnoresRenames)
{
    EXPECT_EQ(transform->GetName(), "Transform");
    transform->SetName("Ignored");
    EXPECT_EQ(transform->GetName(), "Transform");
    EXPECT_EQ(transform->GetGameObject(), nullptr);
    transform->SendMessageToGameObject(kOnLayersChanged, MessagePayload::None());
}

TEST_F(ComponentTest, RenamingAComponentRenamesItsGameObject)
{
    gameObject->AddComponentEntry(transform);
    gameObject->AddComponentEntry(plainComponent);
    plainComponent->SetName("Rock");
    EXPECT_EQ(gameObject->GetName(), "Rock");
    EXPECT_EQ(transform->GetName(), "Rock");
    EXPECT_EQ(plainComponent->GetName(), "Rock");
}

TEST_F(ComponentTest, CheckConsistencyAppendsAComponentItsGameObjectLacks)
{
    ConsoleCapture capture;
    g_Added.clear();
    CreateMessageTables();
    RegisterMessageHandler(kTransformClassID, kOnDidAddComponent, &RecordAdded, Component::kClassID);
    BuildMessageTables();

    gameObject->AddComponentEntry(transform);
    // A loaded mesh filter that names the game object which does not list it.
    plainComponent->SetGameObjectInternal(gameObject);
    transform->CheckConsistency();
    EXPECT_EQ(gameObject->GetComponentCount(), 1u);
    EXPECT_TRUE(capture.Prints().empty());

    plainComponent->CheckConsistency();
    ASSERT_EQ(gameObject->GetComponentCount(), 2u);
    EXPECT_EQ(gameObject->GetComponentAtIndex(1), plainComponent);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(1), kPlainComponentClassID);
    EXPECT_TRUE(capture.Contains("CheckConsistency: GameObject does not reference component PlainComponent. Fixing."));
    ASSERT_EQ(g_Added.size(), 1u);
    EXPECT_EQ(g_Added[0].first, transform->GetInstanceID());
    EXPECT_EQ(g_Added[0].second, plainComponent);
    DestroyMessageTables();
}

TEST_F(ComponentTest, GameObjectReferenceIsWrittenReadAndLeftOutOfClones)
{
    gameObject->AddComponentEntry(plainComponent);
    std::vector<uint8_t> expected;
    AppendWord(expected, static_cast<uint32_t>(gameObject->GetInstanceID()));
    AppendWord(expected, 0);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*plainComponent);
    EXPECT_EQ(bytes, expected);

    EXPECT_EQ(ReadObjectBytes(*transform, bytes), bytes.size());
    EXPECT_EQ(transform->GetGameObjectInstanceID(), gameObject->GetInstanceID());
    EXPECT_EQ(transform->GetGameObject(), gameObject);

    // A clone keeps the game object its creator gave it: nothing is written or read.
    EXPECT_TRUE(WriteObjectBytes(*plainComponent, kTransferCloning).empty());
    Component* clone = New<Component>(kPlainComponentClassID);
    GameObject* creatorsChoice = New<GameObject>(GameObject::kClassID);
    clone->SetGameObjectInternal(creatorsChoice);
    EXPECT_EQ(ReadObjectBytes(*clone, bytes, kTransferCloning), 0u);
    EXPECT_EQ(clone->GetGameObject(), creatorsChoice);
    DeleteObject(clone);
    DeleteObject(creatorsChoice);
}

TEST_F(ComponentTest, TypeTreeNamesTheGameObjectReference)
{
    TypeTree tree;
    GenerateTypeTree(*plainComponent, tree, 0);
    EXPECT_EQ(tree.m_Type, "Component");
    ASSERT_EQ(tree.m_Children.size(), 1u);
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_GameObject");
    EXPECT_EQ(tree.m_Children.front().m_Type, "PPtr<GameObject>");
    EXPECT_EQ(tree.m_Children.front().m_MetaFlags, 0x10041u);
}
