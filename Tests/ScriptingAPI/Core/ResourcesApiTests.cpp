// Scripts' resource loads through the managed API: by path and type, through a resource
// request, and the assembly check that never loads anything.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/ResourceManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/Resources.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

namespace ResourcesApiTests
{
using namespace KestoEngine;
using KestoEngine::Transform;

namespace
{
class ResourcesApiTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        m_Previous = GetGlobalManagerIfExists(kResourceManagerSlot);
        m_Manager = static_cast<ResourceManager*>(
            ClassRegistry::CreateObject(ResourceManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kResourceManagerSlot, m_Manager);
        m_Crate = NewGameObject("Crate");
        m_Manager->AddResource("props/crate", PPtr<::Object>(m_Crate->GetInstanceID()));
    }
    void TearDown() override
    {
        SetGlobalManager(kResourceManagerSlot, m_Previous);
        DeleteObject(m_Manager);
        GameObjectApiTest::TearDown();
    }

    ResourceManager* m_Manager = nullptr;
    KestoEngine::GameObject* m_Crate = nullptr;

private:
    ::Object* m_Previous = nullptr;
};

TEST_F(ResourcesApiTest, LoadFindsTheAssetOfTheTypeAskedForOrNothing)
{
    Transform* transform = m_Crate->get_transform();
    struct Case
    {
        const char* path;
        lintra::Type* type; // null: the form without a type
        KestoEngine::Object* expected;
    };
    const Case cases[] = {
        {"props/crate", nullptr, m_Crate},
        {"Props/Crate", nullptr, m_Crate},
        {"props/crate", TypeObjectOf<KestoEngine::GameObject>(), m_Crate},
        {"props/crate", TypeObjectOf<Transform>(), transform},
        {"props/none", nullptr, nullptr},
        {"props", nullptr, nullptr},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path);
        KestoEngine::Object* loaded =
            test.type != nullptr ? Resources::Load(Text(test.path), test.type) : Resources::Load(Text(test.path));
        EXPECT_EQ(loaded, test.expected);

        // A request of the same path and type answers the same asset.
        auto* request = lintra::New<ResourceRequest>(&lintra::ClassStorage<ResourceRequest>());
        request->m_Path = Text(test.path);
        request->m_Type = test.type != nullptr ? test.type : TypeObjectOf<KestoEngine::Object>();
        EXPECT_EQ(request->get_asset(), test.expected);
    }
    const RaisedException raised = CatchRaise([] { Resources::Load(Text("props/crate"), nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "(null)");
}

TEST(SecurityApi, NoAssemblyIsEverLoaded)
{
    auto* data = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), 4);
    EXPECT_EQ(Security::LoadAndVerifyAssembly(data), nullptr);
    EXPECT_EQ(Security::LoadAndVerifyAssembly(nullptr), nullptr);
}
} // namespace
} // namespace ResourcesApiTests
