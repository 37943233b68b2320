#include "Game/Shell/PushHandler.h"

#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Services/GameThrive.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(PushHandler, "Assembly-CSharp.dll", "", "PushHandler", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(_instance, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

PushHandler* PushHandler::_instance = nullptr;

void PushHandler::Awake()
{
    if (_instance != nullptr && _instance != this)
    {
        KestoEngine::Object::Destroy(get_gameObject());
        return;
    }
    _instance = this;
    KestoEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void PushHandler::Start()
{
    lintra::String* appId = GameText(ConfigParams::LIVE_GAMETHRIVE_APP_ID);
    lintra::String* projectNumber = GameText(ConfigParams::LIVE_GOOGLE_PROJECT_ID);
    Kits::GameThrive::Init(appId, projectNumber,
                           System::NewDelegate<Kits::NotificationReceived, &PushHandler::HandleNotification>(this));
    GameLog("Using GameThrive Live config.");
    GameLog("GameThrive App ID set to: " + GameUtf8(appId));
    GameLog("GameThrive Google Project ID set to: " + GameUtf8(projectNumber));
}

void PushHandler::HandleNotification(lintra::String* message, lintra::Object*, bool)
{
    GameLog("HandleNotification: " + GameUtf8(message));
}
} // namespace Game
