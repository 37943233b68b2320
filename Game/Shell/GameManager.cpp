#include "Game/Shell/GameManager.h"

#include "Game/Analysis/CelManager.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Game/Shell/NotificationsManager.h"
#include "Game/Shell/RunTimeProfiler.h"
#include "Game/Shell/StartManager.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(GameManager, "Assembly-CSharp.dll", "", "GameManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

GameManager* GameManager::instance = nullptr;

namespace
{
IntArray NewInts(std::initializer_list<int32_t> values)
{
    auto* array = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), static_cast<intptr_t>(values.size()));
    int32_t i = 0;
    for (int32_t value : values)
        array->Elements()[i++] = value;
    return array;
}

// The engine's system-language numbers of the five languages of the localisation table.
constexpr int32_t kEnglish = 10;
constexpr int32_t kFrench = 14;
constexpr int32_t kGerman = 15;
constexpr int32_t kItalian = 21;
constexpr int32_t kSpanish = 34;

std::string Utf8(lintra::String* text)
{
    return GameUtf8(text);
}

bool ValidTile(int32_t tile)
{
    return tile >= 0 && tile < GameManager::kRecentSlideSlots;
}

// The status letter of a recent-slide entry: its first character, after blanks when asked.
bool EntryBeginsWith(const std::string& entry, const std::string& status, bool ignoreBlanks)
{
    std::string text;
    for (char c : entry)
    {
        if (!ignoreBlanks || c != ' ')
            text += c;
    }
    return text.compare(0, status.size(), status) == 0;
}

std::vector<std::string> NonEmptyParts(const std::string& slot)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= slot.size())
    {
        const size_t comma = slot.find(',', start);
        const size_t end = comma == std::string::npos ? slot.size() : comma;
        if (end > start)
            parts.push_back(slot.substr(start, end - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return parts;
}
} // namespace

void GameManager::ctor()
{
    MonoBehaviour::ctor();
    Number_of_Droplets_That_Make_up_a_SpecialPotion = 3;
    MAX_WORLDCOLOURID = 6;
    shouldActivateReversiSpecialPotionsTheseLevels = NewInts({9, 19, 29});
    Quality = GameText("not yet found");
    QualityOverride = GameText("");
    isOnline = true;
    sharedAppPageLink = GameText("https://www.example.org/kesto-game");
    LOCALISATION_ENABLED = true;
    JSON_LOCALISATION_ENABLED = true;
    LOCALISATION_LANGUAGE = 1;
    LANGUAGE_DETECTION_ENABLED = true;
    iosAppLink = GameText("https://apps.example.org/kesto-game/ios");
    androidAppLink = GameText("https://apps.example.org/kesto-game/android");
    amazonApplink = GameText("https://apps.example.org/kesto-game/amazon");
    termsandconditionsURL = GameText("https://www.example.org/kesto-game/terms");
    privacyURL = GameText("https://www.example.org/kesto-game/privacy");
    FAQURL = GameText("https://www.example.org/kesto-game/faq");
    MoxaURL = GameText("https://www.example.org/kesto-game/campaign");
    infoURL = GameText("https://www.example.org/kesto-game/about");
    showCredits = true;
    cellaraRecentSlides = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kRecentSlideSlots);
}

void GameManager::Awake()
{
    LINTRA_FRAME_AT(&GameManager::Awake, "GameManager.cs", 1);
    if (instance != nullptr && instance != this)
    {
        KestoEngine::Object::Destroy(get_gameObject());
        return;
    }
    instance = this;
    KestoEngine::Object::DontDestroyOnLoad(get_gameObject());
    if (LANGUAGE_DETECTION_ENABLED)
        DetectSystemLanguage();
    LoadPrefs();
    if (KISSmetricsClient* metrics = GetComponent<KISSmetricsClient>())
        metrics->setandSaveTempID();
    SetOrientation();
}

void GameManager::Start()
{
    LINTRA_FRAME_AT(&GameManager::Start, "GameManager.cs", 2);
    if (CelManager::instance == nullptr)
        return;
    CelManager::instance->set_awsDatasetVersion(awsDatasetVersion);
    Quality = RunTimeProfiler::NewPlain()->Quality();
}

void GameManager::OnApplicationPause(bool paused)
{
    LINTRA_FRAME_AT(&GameManager::OnApplicationPause, "GameManager.cs", 3);
    if (!paused)
    {
        resumeTime = KestoEngine::Time::get_time();
        return;
    }
    boolAnalysisIntroShown = false;
    SavePrefs();
    if (KISSmetricsClient* metrics = GetComponent<KISSmetricsClient>())
        metrics->sendOnEndofGame();
    if (NotificationsManager::get_instance() != nullptr)
        Invoke(GameText("ScheduleInactivityNotificationAfterDelay"), 1.0f);
}

void GameManager::OnApplicationQuit()
{
    LINTRA_FRAME_AT(&GameManager::OnApplicationQuit, "GameManager.cs", 4);
    SavePrefs();
}

void GameManager::ScheduleInactivityNotificationAfterDelay()
{
    if (NotificationsManager::get_instance() != nullptr)
        NotificationsManager::get_instance()->ScheduleInactivityNotification();
}

void GameManager::iOSMemoryWarningReceiver(lintra::String*)
{
    lintra::CollectGarbage();
    KestoEngine::Resources::UnloadUnusedAssets();
}

lintra::String* GameManager::get_previousSceneName()
{
    return _previousSceneName;
}

void GameManager::set_previousSceneName(lintra::String* value)
{
    _previousSceneName = value;
    GameLog("[GameManager][Scene] Previous scene name set to: " + Utf8(value));
}

bool GameManager::get_notificationsOn()
{
    return notificationsOnValue;
}

void GameManager::set_notificationsOn(bool value)
{
    GameLog(std::string("NotificationsOn changed to: ") + BoolText(value));
    if (NotificationsManager::get_instance() != nullptr)
        NotificationsManager::get_instance()->SetNotificationsEnabled(value);
    notificationsOnValue = value;
}

int32_t GameManager::get_numControlSlidesCompleted()
{
    return _numControlSlidesCompleted;
}

void GameManager::set_numControlSlidesCompleted(int32_t value)
{
    _numControlSlidesCompleted = value;
}

bool GameManager::get_qualifiesForDailyPotionsOnReturn()
{
    return _qualifiesForDailyPotionsOnReturn;
}

void GameManager::set_qualifiesForDailyPotionsOnReturn(bool value)
{
    _qualifiesForDailyPotionsOnReturn = value;
    GameLog(std::string("[CheckDailyLogin] qualifiesForDailyPotionsOnReturn: ") + BoolText(value));
}

bool GameManager::GetGameFlowActive()
{
    return GAME_FLOW_ACTIVE;
}

lintra::String* GameManager::GetCellaraAPIKey() { return cellaraAPIKey; }
void GameManager::SetCellaraAPIKey(lintra::String* value) { cellaraAPIKey = value; }
lintra::String* GameManager::GetCellaraUserID() { return cellaraUserID; }
void GameManager::SetCellaraUserID(lintra::String* value) { cellaraUserID = value; }
lintra::String* GameManager::GetCellaraDataSetID() { return cellaraDataSetID; }
void GameManager::SetCellaraDataSetID(lintra::String* value) { cellaraDataSetID = value; }
lintra::String* GameManager::GetCellaraSlideIDs() { return cellaraSlideIDs; }
void GameManager::SetCellaraSlideIDs(lintra::String* value) { cellaraSlideIDs = value; }
lintra::String* GameManager::GetCellaraSlideStatus() { return cellaraSlideStatus; }
void GameManager::SetCellaraSlideStatus(lintra::String* value) { cellaraSlideStatus = value; }
int32_t GameManager::GetCellaraCurrentSlideIndex() { return cellaraNextSlideIndex; }
void GameManager::SetCellaraCurrentSlideIndex(int32_t value) { cellaraNextSlideIndex = value; }
lintra::String* GameManager::GetCellaraLastGroupID() { return lastCelGroupID; }
void GameManager::SetCellaraLastGroupID(lintra::String* value) { lastCelGroupID = value; }
lintra::String* GameManager::GetCellaraSlideWorkflowIDs() { return cellaraSlideWorkflowIDs; }
void GameManager::SetCellaraSlideWorkflowIDs(lintra::String* value) { cellaraSlideWorkflowIDs = value; }
lintra::String* GameManager::GetCellaraSlideCellaraIDs() { return cellaraSlideCellaraIDs; }
void GameManager::SetCellaraSlideCellaraIDs(lintra::String* value) { cellaraSlideCellaraIDs = value; }
lintra::String* GameManager::GetAWSJSON() { return awsJSON; }
void GameManager::SetAWSJSON(lintra::String* value) { awsJSON = value; }
bool GameManager::GetDontWorryPopupShown() { return boolDontWorryPopupShown; }
void GameManager::SetDontWorryPopupShown(bool value) { boolDontWorryPopupShown = value; }
bool GameManager::GetAnalysisIntroShown() { return boolAnalysisIntroShown; }
void GameManager::SetAnalysisIntroShown(bool value) { boolAnalysisIntroShown = value; }
int32_t GameManager::GetRecentBufferPointer() { return recentBufferPointer; }
void GameManager::SetRecentBufferPointer(int32_t value) { recentBufferPointer = value; }
bool GameManager::GetfirstTimeSeenDataSet() { return firstTimeSeenDataSet; }
void GameManager::SetfirstTimeSeenDataSet(bool value) { firstTimeSeenDataSet = value; }
int32_t GameManager::GetSlideRefID() { return SlideRefID; }
int32_t GameManager::GetSlideCount() { return slideCount; }
int32_t GameManager::GetTempSlideCounter() { return tempSlideCounter; }
lintra::String* GameManager::GetCelOffLineBuffer() { return strCelOffLineBuffer; }
void GameManager::SetCelOffLineBuffer(lintra::String* value) { strCelOffLineBuffer = value; }
bool GameManager::getDEBUG_SKIP_GAME() { return DEBUG_SKIP_GAME; }

void GameManager::SetSlideCount(int32_t count)
{
    slideCount = count;
    KestoEngine::GameObject* startObject = KestoEngine::GameObject::Find(GameText("Start Manager"));
    if (startObject == nullptr)
        return;
    if (StartManager* start = startObject->GetComponent<StartManager>())
        start->SlideCounterUpdate();
}

void GameManager::IncTempSlideCounter()
{
    ++tempSlideCounter;
    SavePrefs();
}

void GameManager::AddToCelOffLineBuffer(lintra::String* strSlide)
{
    strCelOffLineBuffer = GameText(Utf8(strCelOffLineBuffer) + Utf8(strSlide) + ",");
}

lintra::String* GameManager::GetcellaraRecentSlides(int32_t tile)
{
    return cellaraRecentSlides->At(tile);
}

void GameManager::AddCellaraRecentSlides(lintra::String* strKey, int32_t tile)
{
    const std::string key = Utf8(strKey);
    if (key.size() < 10 || !ValidTile(tile))
        return;
    const std::string slot = Utf8(cellaraRecentSlides->Elements()[tile]);
    if (slot.empty() || slot.back() == ',')
        cellaraRecentSlides->Elements()[tile] = GameText(slot + key + ",");
    else
        cellaraRecentSlides->Elements()[tile] = GameText(slot + "," + key + ",");
}

void GameManager::UpdateCellaraRecentSlide(lintra::String* key, int32_t tile)
{
    cellaraRecentSlides->At(tile) = key;
}

void GameManager::ResetCellaraRecentSlides(int32_t tile)
{
    cellaraRecentSlides->At(tile) = GameText("");
}

void GameManager::RemoveRecentSlidesForTileWithRewardStatus(int32_t tile, lintra::String* rewardStatusChar)
{
    const std::string status = Utf8(rewardStatusChar);
    std::string kept;
    for (const std::string& part : NonEmptyParts(Utf8(cellaraRecentSlides->At(tile))))
    {
        if (!EntryBeginsWith(part, status, true))
            kept += part + ",";
    }
    cellaraRecentSlides->At(tile) = GameText(kept);
}

void GameManager::RemoveAllRecentSlidesWithRewardStatus(lintra::String* rewardStatusChar)
{
    for (int32_t tile = 0; tile < kRecentSlideSlots; ++tile)
        RemoveRecentSlidesForTileWithRewardStatus(tile, rewardStatusChar);
}

bool GameManager::AreSlideRewardChecksPendingForTile(int32_t tile)
{
    for (const std::string& part : NonEmptyParts(Utf8(cellaraRecentSlides->At(tile))))
    {
        if (EntryBeginsWith(part, "C", false) || EntryBeginsWith(part, "U", false))
            return true;
    }
    return false;
}

bool GameManager::AreSlideRewardChecksPendingOnAnyTile()
{
    for (int32_t tile = 0; tile < kRecentSlideSlots; ++tile)
    {
        if (AreSlideRewardChecksPendingForTile(tile))
            return true;
    }
    return false;
}

int32_t GameManager::GetActiveTile()
{
    if (activeTile->At(0) == -1 && activeTile->At(1) == -1)
        return -1;
    return activeTile->At(1) * kWorldSize + activeTile->At(0);
}

int32_t GameManager::GetTileValueFromID(int32_t ID)
{
    return world->At((ID % kWorldSize) * kWorldSize + ID / kWorldSize);
}

void GameManager::linkMetricsIDtoFaceBookID(lintra::String* s)
{
    if (KISSmetricsClient* metrics = GetComponent<KISSmetricsClient>())
        metrics->SetIdentity(s);
}

void GameManager::DetectSystemLanguage()
{
    switch (KestoEngine::Application::get_systemLanguage())
    {
    case kSpanish:
        LOCALISATION_LANGUAGE = 2;
        break;
    case kFrench:
        LOCALISATION_LANGUAGE = 3;
        break;
    case kGerman:
        LOCALISATION_LANGUAGE = 4;
        break;
    case kItalian:
        LOCALISATION_LANGUAGE = 5;
        break;
    case kEnglish:
    default:
        LOCALISATION_LANGUAGE = 1;
        break;
    }
}

void GameManager::SetOrientation()
{
    KestoEngine::Screen::set_autorotateToLandscapeLeft(false);
    KestoEngine::Screen::set_autorotateToLandscapeRight(false);
}

void GameManager::toggleGameSkip()
{
    DEBUG_SKIP_GAME = !DEBUG_SKIP_GAME;
    GameLog(std::string("DEBUG_SKIP_GAME: ") + BoolText(DEBUG_SKIP_GAME));
    KestoEngine::GameObject* buttonObject = KestoEngine::GameObject::Find(GameText("skipWorld Button"));
    if (buttonObject == nullptr)
        return;
    if (dfButton* button = buttonObject->GetComponent<dfButton>())
        button->set_Text(GameText(DEBUG_SKIP_GAME ? "skip-on" : "skip-off"));
}

void GameManager::GoBackADay()
{
    lastPlayTime = lastPlayTime.AddDays(-2.0);
    SavePrefs();
}

void GameManager::RemovePotionsForDailyRewardTest()
{
    GameLog("[CheckDailyLogin] Removing all potions before daily reward test.");
    for (IntArray counts : {reversiSpecialPotionsActivated, reversiSpecialPotions, potions})
    {
        for (intptr_t i = 0; i < counts->Length(); ++i)
            counts->Elements()[i] = 0;
    }
}

void GameManager::GoToDailyLoginScene()
{
    if (NotificationsManager::get_instance() != nullptr)
        NotificationsManager::get_instance()->ScheduleInactivityNotification();
    set_previousSceneName(KestoEngine::Application::get_loadedLevelName());
    if (!System::StringMembers::Equals(KestoEngine::Application::get_loadedLevelName(), currentSceneName))
    {
        GameLog("[CheckDailyLogin] The daily login waits for \"" + Utf8(currentSceneName) + "\" to load");
        dailyLoginWaitsForScene = true;
        return;
    }
    KestoEngine::Application::LoadLevelAdditive(GameText("DailyLogin"));
}

void GameManager::OnLevelWasLoaded(int32_t)
{
    if (!dailyLoginWaitsForScene ||
        !System::StringMembers::Equals(KestoEngine::Application::get_loadedLevelName(), currentSceneName))
        return;
    dailyLoginWaitsForScene = false;
    KestoEngine::Application::LoadLevelAdditive(GameText("DailyLogin"));
}

void GameManager::ReturnToLastViewedScene()
{
    GameLog("[ReturnToLastViewedScene] currentSceneName is " + Utf8(currentSceneName));
    if (System::StringMembers::Equals(KestoEngine::Application::get_loadedLevelName(), currentSceneName))
        return;
    if (CelManager::instance != nullptr)
        CelManager::instance->NotifySceneChanged(currentSceneName);
    KestoEngine::Application::LoadLevel(currentSceneName);
}
} // namespace Game
