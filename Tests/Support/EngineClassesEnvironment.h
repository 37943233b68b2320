#pragma once
// The engine's classes, message tables and persistent manager as the player's start-up sets them
// up, for the test programs that make, read and message engine objects. A program's own message
// handlers join between the classes' start-up and the building of the message tables.
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <gtest/gtest.h>

class EngineClassesEnvironment : public ::testing::Environment
{
public:
    using RegisterHandlers = void (*)();
    explicit EngineClassesEnvironment(RegisterHandlers registerHandlers = nullptr) : m_RegisterHandlers(registerHandlers)
    {
    }

    void SetUp() override
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        if (m_RegisterHandlers != nullptr)
            m_RegisterHandlers();
        BuildMessageTables();
        InitPersistentManager();
    }
    void TearDown() override { CleanupPersistentManager(); }

private:
    RegisterHandlers m_RegisterHandlers;
};
