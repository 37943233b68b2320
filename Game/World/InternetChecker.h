#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

namespace System::Collections
{
struct IEnumerator;
}

// On the world controller's object: asks the settings' probe page about every 2 s (plus the
// request's own time) and tells the game state whether the game is online; the droplet button
// shows its online or offline face from that. Only a request without an error counts as online.
namespace Game
{
struct InternetChecker : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(InternetChecker, KestoEngine::MonoBehaviour)

    static constexpr float kProbeInterval = 2.0f;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, CheckInternet)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, refreshDroplets)
};
} // namespace Game
