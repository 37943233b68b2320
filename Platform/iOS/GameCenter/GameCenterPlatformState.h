#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

class HostViewController;

// What the Game Center layer keeps for the process: whether Game Center can be used and the
// local player's image, and the shell's answers it needs (its root view controller and its
// 5.0 flag, which chooses how views are presented).

struct GameCenterShellHooks
{
    HostViewController* (*rootViewController)() = nullptr;
    bool (*isSystem50OrLater)() = nullptr;
};
void SetGameCenterShellHooks(const GameCenterShellHooks& hooks);
HostViewController* GameCenterRootViewController();
bool ShellIsSystem50OrLater();

// Asks the device each time.
bool IsSystemVersionAtLeast(const char* version);

class GameCenterPlatformState
{
public:
    // "GKLocalPlayer" resolves and the system is 4.1 or later.
    static bool CheckAvailability();

    bool IsAvailable() const { return m_Available; }
    // The stored image, or null.
    ScriptingObject GetImage() const;
    void SetImage(ScriptingObject texture);

private:
    friend GameCenterPlatformState& GetGameCenterPlatformState();
    friend void ResetGameCenterPlatformState();
    bool m_Available = false;
    ScriptingGCHandle m_Image = 0;
};

// Created on first use (availability checked then).
GameCenterPlatformState& GetGameCenterPlatformState();
// Forgets the state, the presenters and the achievements cache (tests).
void ResetGameCenterPlatformState();
