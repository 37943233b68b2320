#include "Game/Shell/ConfigParams.h"

#include "Game/Shell/GameLog.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ConfigParams, "Assembly-CSharp.dll", "", "ConfigParams", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(useCellaraLiveApi, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(defaultAwsDatasetVersion, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(analysisSlidesToRetrievePerCheck, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(useControlSlides, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(giveRewardsForRepeatAnalyses, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(retryRewardCheckAfterInsufficientClassificationCount, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(reversiSceneName, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(maxSlidesCachedPerScene, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(garbageCollectAfterSlideSave, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(immediatelyTestRatePopup, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(ratePopupLevelCompletionsRequired, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(ratePopupRemindTimeMinutes, lintra::kFieldPublic)
    LINTRA_CCTOR(cctor)
LINTRA_END()
// clang-format on

// Plain values are set before anything runs; the class constructor adds the managed text.
bool ConfigParams::useCellaraLiveApi = true;
AwsDatasetVersion ConfigParams::defaultAwsDatasetVersion = AwsDatasetVersion::Production;
int32_t ConfigParams::analysisSlidesToRetrievePerCheck = 1;
bool ConfigParams::useControlSlides = true;
bool ConfigParams::giveRewardsForRepeatAnalyses = true;
bool ConfigParams::retryRewardCheckAfterInsufficientClassificationCount = false;
lintra::String* ConfigParams::reversiSceneName = nullptr;
int32_t ConfigParams::maxSlidesCachedPerScene = 40;
bool ConfigParams::garbageCollectAfterSlideSave = false;
bool ConfigParams::immediatelyTestRatePopup = false;
int32_t ConfigParams::ratePopupLevelCompletionsRequired = 20;
int32_t ConfigParams::ratePopupRemindTimeMinutes = 1440;

void ConfigParams::cctor()
{
    reversiSceneName = GameText("Reversi-NewUI");
}
} // namespace Game
