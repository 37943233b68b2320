#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tests/ScriptingAPI/GameObjectScriptClasses.h"

namespace GameObjectScriptTests
{
using namespace KestoEngine;

namespace
{
TEST_F(GameObjectApiTest, ATranslatedScriptBuildsFindsCopiesAndDestroysObjects)
{
    KestoEngine::GameObject* holder = NewGameObject("SpawnerHolder");
    Spawner* spawner = holder->AddComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->Run();
    Remember(spawner->crate);

    EXPECT_TRUE(spawner->foundCrate);
    EXPECT_TRUE(spawner->markerFound);
    EXPECT_TRUE(spawner->copyDiffers);
    EXPECT_EQ(Utf8(spawner->copyName), "Crate(Clone)");
    EXPECT_FLOAT_EQ(spawner->copyPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(spawner->copyPosition.z, 6.0f);
    EXPECT_TRUE(spawner->copyGoneAfterDestroy);
    // The destroyed copy's wrapper keeps its ID; the engine no longer knows it.
    EXPECT_NE(spawner->copyID, 0);
    EXPECT_EQ(spawner->copy->GetInstanceID(), spawner->copyID);
    EXPECT_EQ(ScriptingObjectToGameObject(spawner->copy), nullptr);
    EXPECT_NE(ScriptingObjectToGameObject(spawner->crate), nullptr);

    EXPECT_FLOAT_EQ(spawner->ReadPositions(spawner->crate->get_transform(), 3), 3.0f);
}
} // namespace
} // namespace GameObjectScriptTests
