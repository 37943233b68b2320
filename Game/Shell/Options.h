#pragma once

#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfPanel.h"

// An options panel's four on/off settings (music, sound effects, notifications, data tracking),
// each a pair of buttons of which the one for the setting's state shows. The handlers only set
// the game state's settings (saved with the game); the pairs follow at the panel's next showing
// or hiding.
namespace Game
{
struct Options : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Options, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, musicOnButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, musicOffButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, soundOnButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, soundOffButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, notificationsOnButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, notificationsOffButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, trackingOnButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, trackingOffButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, dfPanel*, ourpanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, isVisable)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, refresh)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MusicOn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MusicOff)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SoundOn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SoundOff)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NotificationOn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NotificationsOff)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TrackingOn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TrackingOff)
};
} // namespace Game
