// The engine's classes as the player's start-up sets them up (the animation module's among
// them), with one stand-in user class that records who hears "OnDidModifyMotion" and one test
// behaviour that counts its awakenings.
#include "Tests/Animation/AwakeningProbe.h"
#include "Tests/Animation/MotionListener.h"

#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <gtest/gtest.h>

namespace
{
void RecordMotionMessage(Object* receiver, int32_t, const MessagePayload&)
{
    MotionListener::Heard().push_back(receiver);
    if (MotionListener::OnHear())
        MotionListener::OnHear()(receiver);
}

class AnimationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistration<AwakeningProbe>::RegisterClassCallbacks();
        ClassRegistry::Initialize();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        // The controller's own handler gives way to one that records: the controller stands in
        // for every user here.
        RegisterMessageHandler(MotionListener::kClassID, kOnDidModifyMotion, &RecordMotionMessage,
                               kOnDidModifyMotion.parameterKind);
        BuildMessageTables();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new AnimationEnvironment);
} // namespace

std::vector<Object*>& MotionListener::Heard()
{
    static std::vector<Object*> heard;
    return heard;
}

std::function<void(Object*)>& MotionListener::OnHear()
{
    static std::function<void(Object*)> onHear;
    return onHear;
}
