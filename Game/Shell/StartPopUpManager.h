#pragma once

#include "Game/Shell/PopUpManager.h"

// The start scene's popup catalogue on "Start Manager": the start panel's play button reports
// alternative 0, the developer panel's reset and new-day buttons 3 and 4.
namespace Game
{
struct StartManager;

struct StartPopUpManager : PopUpManager
{
    LINTRA_OBJECT(StartPopUpManager, PopUpManager)

    static constexpr int32_t kPlay = 0;
    static constexpr int32_t kResetPrefs = 3;
    static constexpr int32_t kNewDay = 4;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, StartManager*, startmanager)

    void Start();
    void popUpDissmissedByUserALT(lintra::String* name, int32_t ID) override;
    void popUpDissmissedByUser(lintra::String* name, int32_t TrueFalseOrNill) override;
};
} // namespace Game
