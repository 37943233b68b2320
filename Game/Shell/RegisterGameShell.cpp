#include "Game/Analysis/AnalysisAnswerButtons.h"
#include "Game/Analysis/AnalysisButtonHandlers.h"
#include "Game/Analysis/AnalysisInfoPage.h"
#include "Game/Analysis/AnalysisTutorial.h"
#include "Game/Analysis/AnalysisUI.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/AchievementsButtonKillOnAmazon.h"
#include "Game/Shell/AchievementsLogInButton.h"
#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/AchievementsOpenButton.h"
#include "Game/Shell/AWSDev.h"
#include "Game/Shell/AWSProd.h"
#include "Game/Shell/AWSSimple.h"
#include "Game/Shell/AnalysisAudio.h"
#include "Game/Shell/AdClosedHandler.h"
#include "Game/Shell/AndroidLocalNotifications.h"
#include "Game/Shell/ChartboostHandler.h"
#include "Game/Shell/GlobalLoad.h"
#include "Game/Shell/PushHandler.h"
#include "Game/Shell/TextGrid.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/FBManager.h"
#include "Game/Shell/FaceBookBirdManager.h"
#include "Game/Shell/FaceBookConnectController.h"
#include "Game/Shell/FaceBookShareButton.h"
#include "Game/Shell/FinishIntro.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/HelpManager.h"
#include "Game/Shell/IntroManager.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Game/Shell/NotificationsManager.h"
#include "Game/Shell/PopUpChild.h"
#include "Game/Shell/PopUpController.h"
#include "Game/Shell/PopUpManager.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Game/Shell/AchievementsTest.h"
#include "Game/Shell/ButtonAnimation.h"
#include "Game/Shell/ButtonReskin.h"
#include "Game/Shell/ClickToScale.h"
#include "Game/Shell/DebugPanelManager.h"
#include "Game/Shell/FramesPerSecond.h"
#include "Game/Shell/LabelDisabledColour.h"
#include "Game/Shell/Options.h"
#include "Game/Shell/RichTextDivider.h"
#include "Game/Shell/SpritePossitioner.h"
#include "Game/Shell/TexturePerformanceSwaper.h"
#include "Game/Shell/RunTimeProfiler.h"
#include "Game/Shell/ScenePlaceholder.h"
#include "Game/Shell/ShareAppPopupManager.h"
#include "Game/Shell/StartAudio.h"
#include "Game/Shell/StartManager.h"
#include "Game/Shell/RatePopupHandler.h"
#include "Game/Shell/StartPanelBridge.h"
#include "Game/Shell/StartPopUpManager.h"
#include "Game/Shell/ScreenShotLoader.h"
#include "Game/Shell/MoreInfoPanelManager.h"
#include "Game/Shell/dfLinkOpener.h"
#include "Game/Shell/StoryAudio.h"
#include "Game/Shell/StoryManager.h"
#include "Game/Shell/StoryPopUpManager.h"
#include "Game/Shell/WorldAudio.h"
#include "Game/World/DailyLoginManager.h"
#include "Game/World/WorldManager.h"
#include "Kits/Lintra/LintraKeepLinked.h"

namespace Game
{
void LinkGameShellClasses()
{
    // Naming one member of each registering file links it, and with it the class's metadata.
    lintra::KeepLinked(&GameManager::instance,
                       &ConfigParams::cctor,
                       &CelManager::instance,
                       &btnAnswer_1Event::OnClick,
                       &btnHelpEvents::OnClick,
                       &AnalysisTutorial::instance,
                       &InfoManagerAnalysis::LateUpdateGILinkButton,
                       &NotificationsManager::_instance,
                       &RunTimeProfiler::Quality,
                       &CSVReader::instance,
                       &FBManager::instance,
                       &FaceBookConnectController::upDateButton,
                       &FaceBookShareButton::ShareToFaceBook,
                       &FaceBookBirdManager::ctor,
                       &LinkAnalysisUI,
                       &AwsDatasetVersionName,
                       &ChartboostHandler::instance,
                       &PushHandler::_instance,
                       &AndroidLocalNotifications::CanCreateNotifications,
                       &TextGrid::New,
                       &LinkAdClosedHandler,
                       &LinkScenePlaceholder,
                       &GlobalLoad::ShouldShowAd,
                       &GameManager::GoToStartScene,
                       &AWSDev::OnClick,
                       &AWSProd::OnClick,
                       &AWSSimple::OnClick,
                       &KISSmetricsClient::sendOnStartOfGame,
                       &StartManager::SlideCounterUpdate,
                       &StartPopUpManager::Start,
                       &StartPanelBridge::open_Start,
                       &RatePopupHandler::ShouldShowRatePopup,
                       &ScreenShotLoader::showscreen,
                       &MoreInfoPanelManager::open,
                       &dfLinkOpener::OnLinkClicked,
                       &StartAudio::PlayButtonSound,
                       &StoryAudio::PlayButtonClick,
                       &StoryManager::nextPanel,
                       &StoryPopUpManager::Start,
                       &IntroManager::nextPanel,
                       &FinishIntro::GoToWorldScene,
                       &HelpManager::goForward,
                       &AnalysisAudio::CheckAudioToggles,
                       &WorldAudio::PlayBirdCall,
                       &DailyLoginManager::HandleScreenOkayClick,
                       &WorldManager::openPopUpWithID,
                       &PopUpManager::openPopUp,
                       &PopUpChild::playTweenWithName,
                       &PopUpController::shareToFaceBook,
                       &ShareAppPopupManager::popUpDissmissedByUserYES,
                       &AchievementsManager::ActivateAchievement,
                       &AchievementsManager::checkAchievementsOnLogginMainLoop,
                       &AchievementsOpenButton::click,
                       &AchievementsLogInButton::click,
                       &AchievementsButtonKillOnAmazon::Start,
                       &AchievementsTest::OnGUI,
                       &FacebookTest::OnGUI,
                       &ButtonAnimation::OnMouseDown,
                       &ButtonReskin::ApplyAltSkin,
                       &ClickToScale::OnMouseDown,
                       &DebugPanelManager::setVars,
                       &FramesPerSecond::UpdateFramesPerSecondDisplay,
                       &LabelDisabledColour::Start,
                       &DynamicPanelScaler::Start,
                       &Options::refresh,
                       &RichTextDivider::Start,
                       &SpritePossitioner::setpos,
                       &TexturePerformanceSwaper::manualSwitchTexture);
}
} // namespace Game
