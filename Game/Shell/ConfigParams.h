#pragma once

#include "Game/Shell/AwsDatasetVersion.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The game's build-time configuration. The account values are placeholders in the forms the
// publisher's accounts use; a release build puts the real ones here. The static values are read
// and written directly by the rest of the game; the tuning file may replace the rate-popup values.
namespace Game
{
struct ConfigParams : lintra::Object
{
    LINTRA_OBJECT(ConfigParams, lintra::Object)

    static constexpr const char* APP_BUNDLE_ID = "org.example.kestogame";
    static constexpr const char* awsServerPath = "https://assets.example.org/kestogame/";
    static constexpr bool ENABLE_ANDROID_LOCAL_NOTIFICATIONS = true;
    static constexpr bool LIVE_PUSH_NOTIFICATIONS = true;
    static constexpr bool SEND_LOCAL_NOTIFICATION_AFTER_SECONDS = false;
    static constexpr bool TEST_DAILY_REWARD = false;
    static constexpr const char* DEV_GOOGLE_PROJECT_ID = "000000000000";
    static constexpr const char* LIVE_GOOGLE_PROJECT_ID = "000000000000";
    static constexpr const char* DEV_GAMETHRIVE_APP_ID = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* LIVE_GAMETHRIVE_APP_ID = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* iosAppId = "id000000000";

    static bool useCellaraLiveApi;
    static AwsDatasetVersion defaultAwsDatasetVersion;
    static int32_t analysisSlidesToRetrievePerCheck;
    static bool useControlSlides;
    static bool giveRewardsForRepeatAnalyses;
    static bool retryRewardCheckAfterInsufficientClassificationCount;
    static lintra::String* reversiSceneName;
    static int32_t maxSlidesCachedPerScene;
    static bool garbageCollectAfterSlideSave;
    static bool immediatelyTestRatePopup;
    static int32_t ratePopupLevelCompletionsRequired;
    static int32_t ratePopupRemindTimeMinutes;

    static void cctor();
};
} // namespace Game
