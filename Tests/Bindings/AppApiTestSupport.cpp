#include "Tests/Bindings/AppApiTestSupport.h"
#include "Runtime/Objects/GameObject.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
class AppApiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The whole list, the way the player enters it; entered directly too, in case another
        // environment of this binary started the domain first.
        for (auto family : kBindingFamilies)
            family();
        CreateRootScriptingDomain();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AppApiEnvironment());

double ReadTestClock(void* user)
{
    return *static_cast<double*>(user);
}
} // namespace

void AppApiTest::SetUp()
{
    if (!ClassRegistry::IsRegistered(GameObject::kClassID))
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
    }
    m_PreviousInput = GetGlobalManagerIfExists(kInputManagerSlot);
    m_PreviousTime = GetGlobalManagerIfExists(kTimeManagerSlot);
    m_Input = static_cast<InputManager*>(
        ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    ASSERT_NE(m_Input, nullptr);
    BuildKeyNameTables();
    m_Input->m_Axes.clear();
    m_Input->MakeDefaultAxes();
    SetGlobalManager(kInputManagerSlot, m_Input);
    m_Time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    ASSERT_NE(m_Time, nullptr);
    m_Time->SetRealtimeClock(RealtimeClock{&ReadTestClock, &m_Now});
    m_Time->ResetTime();
    SetGlobalManager(kTimeManagerSlot, m_Time);
}

void AppApiTest::TearDown()
{
    SetGlobalManager(kInputManagerSlot, m_PreviousInput);
    SetGlobalManager(kTimeManagerSlot, m_PreviousTime);
    if (m_Input != nullptr)
        DeleteObject(m_Input);
    if (m_Time != nullptr)
        DeleteObject(m_Time);
}

void AppApiTest::StepFrame(double seconds)
{
    m_Now += seconds;
    m_Time->Update();
}
