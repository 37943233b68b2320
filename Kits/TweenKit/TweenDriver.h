#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The behaviour that steps the process's tween manager in every frame's Update by the frame's
// scaled time step. One lives on a hidden game object kept across scene loads, made when the
// first tween starts in a running player.
namespace Kits
{
struct TweenDriver : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TweenDriver, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// Makes the driver unless one exists or no scene can hold it (a program that never started the
// player steps the manager itself).
void EnsureTweenDriver();
// Whether a program runs the player's frames, so that tweens get a driver; installed by the player.
using TweenDriverAvailableFunction = bool (*)();
void SetTweenDriverAvailableFunction(TweenDriverAvailableFunction function);
bool IsTweenDriverAvailableFunctionInstalled();
} // namespace Kits
