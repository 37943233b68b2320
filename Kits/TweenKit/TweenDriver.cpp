#include "Kits/TweenKit/TweenDriver.h"

#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/TweenKit/TweenManager.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Kits/ClassLibrary/System/String.h"

namespace Kits
{
// clang-format off
LINTRA_CLASS(TweenDriver, "KestoKits.dll", "Kits", "TweenDriver", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// Weak: the scene owns the driver; a destroyed one is made again.
uint32_t s_Driver = 0;
TweenDriverAvailableFunction s_DriverAvailable = nullptr;

void WarnThroughDebug(const std::string& message)
{
    KestoEngine::Debug::LogWarning(System::StringMembers::FromUTF8(message));
}
} // namespace

void TweenDriver::Update()
{
    TweenManager::Shared().Step(KestoEngine::Time::get_deltaTime());
}

void SetTweenDriverAvailableFunction(TweenDriverAvailableFunction function)
{
    s_DriverAvailable = function;
}

bool IsTweenDriverAvailableFunctionInstalled()
{
    return s_DriverAvailable != nullptr;
}

void EnsureTweenDriver()
{
    if (s_DriverAvailable == nullptr || !s_DriverAvailable())
        return;
    auto* existing = static_cast<KestoEngine::Object*>(lintra::GCHandleGetTarget(s_Driver));
    if (existing != nullptr && KestoEngine::Object::op_Implicit(existing))
        return;
    TweenManager::Shared().SetWarningFunction(&WarnThroughDebug);
    auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    holder->ctor(lintra::NewStringUTF8("TweenDriver"));
    KestoEngine::Object::DontDestroyOnLoad(holder);
    TweenDriver* driver = holder->AddComponent<TweenDriver>();
    if (s_Driver != 0)
        lintra::GCHandleFree(s_Driver);
    s_Driver = lintra::GCHandleNew(driver, lintra::GCHandleKind::Weak);
}
} // namespace Kits
