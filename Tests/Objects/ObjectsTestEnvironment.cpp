#include "Tests/Objects/ObjectsTestEnvironment.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Tests/Objects/PlainComponent.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
StartupInstanceIDs g_StartupIDs = {};

constexpr int32_t kGameObjectClassID = 1;

class ObjectsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistration<PlainComponent>::RegisterClassCallbacks();
        ClassRegistry::Initialize();

        std::vector<Object*> made;
        Object* first = ClassRegistry::CreateObject(kGameObjectClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
        made.push_back(first);
        g_StartupIDs.firstCreated = first->GetInstanceID();
        while (made.back()->GetInstanceID() > -40)
            made.push_back(ClassRegistry::CreateObject(kGameObjectClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        g_StartupIDs.lastBeforeReserve = made.back()->GetInstanceID();
        ReserveLowCreatedInstanceIDs();
        made.push_back(ClassRegistry::CreateObject(kGameObjectClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        g_StartupIDs.firstAfterReserve = made.back()->GetInstanceID();
        for (Object* object : made)
            DeleteObject(object);
    }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new ObjectsEnvironment);
} // namespace

const StartupInstanceIDs& GetStartupInstanceIDs()
{
    return g_StartupIDs;
}
