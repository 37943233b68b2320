#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// Starts the push-notification client with the game's live account values and logs what it
// receives.
namespace Game
{
struct PushHandler : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PushHandler, KestoEngine::MonoBehaviour)

    static PushHandler* _instance;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    // additionalData is the notification's extra values (a dictionary), or null.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HandleNotification, lintra::String* message,
                          lintra::Object* additionalData, bool isActive)
};
} // namespace Game
