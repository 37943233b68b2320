#include "Game/Analysis/CelManager.h"
#include "Game/Shell/AWSDev.h"
#include "Game/Shell/AWSProd.h"
#include "Game/Shell/AWSSimple.h"
#include "Game/Shell/AdClosedHandler.h"
#include "Game/Shell/AndroidLocalNotifications.h"
#include "Game/Shell/ChartboostHandler.h"
#include "Game/Shell/GlobalLoad.h"
#include "Game/Shell/PushHandler.h"
#include "Game/Shell/TextGrid.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/FBManager.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Game/Shell/NotificationsManager.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Game/Shell/RunTimeProfiler.h"
#include "Game/Shell/ScenePlaceholder.h"
#include "Game/Shell/StartManager.h"
#include "Game/World/DailyLoginManager.h"
#include "Game/World/WorldManager.h"

namespace Game
{
void LinkGameShellClasses()
{
    // Naming one member of each registering file links it, and with it the class's metadata.
    static void* volatile const s_Units[] = {
        reinterpret_cast<void*>(&GameManager::instance),
        reinterpret_cast<void*>(&ConfigParams::cctor),
        reinterpret_cast<void*>(&CelManager::instance),
        reinterpret_cast<void*>(&NotificationsManager::_instance),
        reinterpret_cast<void*>(&RunTimeProfiler::Quality),
        reinterpret_cast<void*>(&CSVReader::instance),
        reinterpret_cast<void*>(&FBManager::instance),
        reinterpret_cast<void*>(&AwsDatasetVersionName),
        reinterpret_cast<void*>(&ChartboostHandler::instance),
        reinterpret_cast<void*>(&PushHandler::_instance),
        reinterpret_cast<void*>(&AndroidLocalNotifications::CanCreateNotifications),
        reinterpret_cast<void*>(&TextGrid::New),
        reinterpret_cast<void*>(&LinkAdClosedHandler),
        reinterpret_cast<void*>(&LinkScenePlaceholder),
    };
    static bool (GlobalLoad::* volatile const s_Load)() = &GlobalLoad::ShouldShowAd;
    static void (GameManager::* volatile const s_Scenes)() = &GameManager::GoToStartScene;
    static void (AWSDev::* volatile const s_Dev)(dfControl*, dfMouseEventArgs*) = &AWSDev::OnClick;
    static void (AWSProd::* volatile const s_Prod)(dfControl*, dfMouseEventArgs*) = &AWSProd::OnClick;
    static void (AWSSimple::* volatile const s_Simple)(dfControl*, dfMouseEventArgs*) = &AWSSimple::OnClick;
    static void (KISSmetricsClient::* volatile const s_Metrics)() = &KISSmetricsClient::sendOnStartOfGame;
    static void (StartManager::* volatile const s_Start)() = &StartManager::SlideCounterUpdate;
    static void (DailyLoginManager::* volatile const s_Daily)() = &DailyLoginManager::HandleScreenOkayClick;
    static void (WorldManager::* volatile const s_World)(lintra::String*) = &WorldManager::openPopUpWithID;
    (void)s_Units;
    (void)s_Dev;
    (void)s_Prod;
    (void)s_Simple;
    (void)s_Metrics;
    (void)s_Start;
    (void)s_Daily;
    (void)s_World;
    (void)s_Load;
    (void)s_Scenes;
}
} // namespace Game
