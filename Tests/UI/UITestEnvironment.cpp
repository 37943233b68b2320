// Every engine class registered, as the engine's start does, so that rect transforms and the
// components beside them can be added by name, and the persistent manager sprites load through;
// the message tables hold every class's handlers and the test listener's.
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/UI/UIListener.h"

#include <gtest/gtest.h>

namespace
{
class UIEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistration<UIListener>::RegisterClassCallbacks();
        ClassRegistry::Initialize();
        GameObject::InitializeClass();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        for (const MessageDefinition* definition :
             {&kOnRectTransformDimensionsChange, &kOnRectTransformRemoved, &kOnCanvasGroupChanged})
            RegisterMessageHandler(UIListener::kClassID, *definition, &RecordUIListenerMessage, definition->parameterKind);
        BuildMessageTables();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new UIEnvironment);
} // namespace
