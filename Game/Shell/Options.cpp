#include "Game/Shell/Options.h"

#include "Game/Shell/GameLog.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(Options, "Assembly-CSharp.dll", "", "Options", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// Shows the pair's button for the setting; false, with an error, when the pair is incomplete.
bool ShowPair(Options* options, const char* setting, bool on, dfButton* onButton, dfButton* offButton)
{
    if (onButton == nullptr || offButton == nullptr)
    {
        GameError("[Options] \"" + GameUtf8(options->get_gameObject()->get_name()) + "\" has no " + setting +
                  (onButton == nullptr ? " on" : " off") + " button");
        return false;
    }
    if (on)
    {
        offButton->Hide();
        onButton->Show();
    }
    else
    {
        offButton->Show();
        onButton->Hide();
    }
    return true;
}
} // namespace

void Options::Start()
{
    gameManager = GameManager::instance;
    ourpanel = lintra::As<dfPanel>(GetComponent(GameText("dfPanel")));
    refresh();
}

void Options::Update()
{
    if (ourpanel == nullptr || ourpanel->get_IsVisible() == isVisable)
        return;
    isVisable = ourpanel->get_IsVisible();
    refresh();
}

void Options::refresh()
{
    if (gameManager == nullptr)
    {
        GameError("[Options] No game state to show the settings of");
        return;
    }
    ShowPair(this, "music", gameManager->musicOn, musicOnButton, musicOffButton) &&
        ShowPair(this, "sound", gameManager->soundOn, soundOnButton, soundOffButton) &&
        ShowPair(this, "notifications", gameManager->get_notificationsOn(), notificationsOnButton,
                 notificationsOffButton) &&
        ShowPair(this, "tracking", gameManager->trackingOn, trackingOnButton, trackingOffButton);
}

void Options::MusicOn()
{
    if (gameManager != nullptr)
        gameManager->musicOn = true;
}

void Options::MusicOff()
{
    if (gameManager != nullptr)
        gameManager->musicOn = false;
}

void Options::SoundOn()
{
    if (gameManager != nullptr)
        gameManager->soundOn = true;
}

void Options::SoundOff()
{
    if (gameManager != nullptr)
        gameManager->soundOn = false;
}

void Options::NotificationOn()
{
    if (gameManager != nullptr)
        gameManager->set_notificationsOn(true);
}

void Options::NotificationsOff()
{
    if (gameManager != nullptr)
        gameManager->set_notificationsOn(false);
}

void Options::TrackingOn()
{
    if (gameManager != nullptr)
        gameManager->trackingOn = true;
}

void Options::TrackingOff()
{
    if (gameManager != nullptr)
        gameManager->trackingOn = false;
}
} // namespace Game
