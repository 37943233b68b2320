#pragma once

#include "Game/Shell/PopUpManager.h"
#include "Game/World/DailyLoginManager.h"

// The daily-login overlay's popup manager: its confirm button's dismissal hands the gift check
// to the overlay's controller. It opens no popups itself.
namespace Game
{
struct DailyLoginPopUpManager : PopUpManager
{
    LINTRA_OBJECT(DailyLoginPopUpManager, PopUpManager)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, DailyManagerLoaded)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, DailyLoginManager*, dlm)

    void Start();
    void popUpDissmissedByUser(lintra::String* name, int32_t TrueFalseOrNill) override;
    void closePopUpWithID(lintra::String* id) override;
};
} // namespace Game
