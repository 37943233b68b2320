// The engine's classes as the player's start-up sets them up (the physics module among them, so
// IPhysics is published), and the listener of terrain notices.
#include "Tests/Terrain/TerrainMessageListener.h"

#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <gtest/gtest.h>

namespace
{
void HearTerrainChanged(Object* receiver, int32_t, const MessagePayload& payload)
{
    const GameObject* gameObject = static_cast<Component*>(receiver)->GetGameObject();
    HeardTerrainNotices().push_back({gameObject != nullptr ? gameObject->GetInstanceID() : 0, payload.value.intValue});
    if (OnTerrainNotice())
        OnTerrainNotice()(payload.value.intValue);
}

class TerrainEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        RegisterTerrainMessageListener();
        BuildMessageTables();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new TerrainEnvironment);
} // namespace

std::vector<std::pair<int32_t, int32_t>>& HeardTerrainNotices()
{
    static std::vector<std::pair<int32_t, int32_t>> heard;
    return heard;
}

std::function<void(int32_t flags)>& OnTerrainNotice()
{
    static std::function<void(int32_t)> hook;
    return hook;
}

void RegisterTerrainMessageListener()
{
    RegisterMessageHandler(TerrainListener::kClassID, kOnTerrainChanged, &HearTerrainChanged,
                           kOnTerrainChanged.parameterKind);
}
