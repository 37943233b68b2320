#include "Platform/iOS/GameCenter/GameCenterPlatformState.h"

#include "Kits/Host/HostDevice.h"
#include "Platform/iOS/GameCenter/GameKitClasses.h"
#include "Platform/iOS/iPhoneInfo.h"

#include <memory>

namespace
{
GameCenterShellHooks g_ShellHooks;
std::unique_ptr<GameCenterPlatformState> g_State;
} // namespace

void SetGameCenterShellHooks(const GameCenterShellHooks& hooks)
{
    g_ShellHooks = hooks;
}

HostViewController* GameCenterRootViewController()
{
    return g_ShellHooks.rootViewController != nullptr ? g_ShellHooks.rootViewController() : nullptr;
}

bool ShellIsSystem50OrLater()
{
    return g_ShellHooks.isSystem50OrLater != nullptr ? g_ShellHooks.isSystem50OrLater() : IsSystemVersionAtLeast("5.0");
}

bool IsSystemVersionAtLeast(const char* version)
{
    return CompareSystemVersions(HostCurrentDevice().systemVersion, version) >= 0;
}

bool GameCenterPlatformState::CheckAvailability()
{
    return GameKitFor(GameKitClass::LocalPlayer) != nullptr && IsSystemVersionAtLeast("4.1");
}

ScriptingObject GameCenterPlatformState::GetImage() const
{
    return m_Image != 0 ? ScriptingGCHandleGetTarget(m_Image) : nullptr;
}

void GameCenterPlatformState::SetImage(ScriptingObject texture)
{
    if (m_Image != 0)
        ScriptingGCHandleFree(m_Image);
    m_Image = texture != nullptr ? ScriptingGCHandleNew(texture) : 0;
}

GameCenterPlatformState& GetGameCenterPlatformState()
{
    if (g_State == nullptr)
    {
        g_State = std::make_unique<GameCenterPlatformState>();
        // The runtime's domain is the one the engine started; nothing more to fetch here.
        g_State->m_Available = GameCenterPlatformState::CheckAvailability();
    }
    return *g_State;
}

void ResetGameCenterPlatformState()
{
    if (g_State != nullptr)
        g_State->SetImage(nullptr);
    g_State.reset();
}
