#include "Game/Shell/AchievementsManager.h"

#include "Game/Shell/AchievementTable.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/FirstInstance.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Services/GameCenterPlugin.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/PlayerPrefs.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>

namespace Game
{
static const lintra::ClassDefinition& s_ManagerState = lintra::DefineValueType<AchievementsManager::eManagerState>(
    "Assembly-CSharp.dll", "", "AchievementsManager/eManagerState", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(AchievementsManager, "Assembly-CSharp.dll", "", "AchievementsManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(m_Instance, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(LoginSuccessEvent, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(LoginFailEvent, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(LogoutSuccessEvent, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(LogoutFailEvent, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(AddAchievementSuccessEvent, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(AddAchievementFailEvent, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

AchievementsManager* AchievementsManager::m_Instance = nullptr;
AchievementsManager* AchievementsManager::instance = nullptr;

namespace
{
TextArray NewTexts(std::initializer_list<const char*> texts)
{
    TextArray array = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), static_cast<int32_t>(texts.size()));
    int32_t i = 0;
    for (const char* text : texts)
        array->At(i++) = GameText(text);
    return array;
}

bool IsAnalysisScene()
{
    const std::string scene = GameUtf8(KestoEngine::Application::get_loadedLevelName());
    return scene == "Analysis" || scene == "Analysis_Tutorial";
}

// The text at `index` of a list the scene data may have left short; empty past its end.
lintra::String* TextAt(TextArray texts, int32_t index)
{
    return texts != nullptr && index >= 0 && index < texts->Length() && texts->At(index) != nullptr
               ? texts->At(index)
               : System::StringMembers::Empty();
}
} // namespace

void AchievementsManager::ctor()
{
    MonoBehaviour::ctor();
    m_bVerbose = true;
    loadTimer = kReportDelaySeconds;
    popupTextConnect = NewTexts({"Do you want to connect to ", " to log your achievements?"});
    popupTextDisconect = NewTexts({"Do you want to disconnect from ", " ?"});
    AchievementTypes = NewTexts({"\nGame Center", "\nGoogle Play"});
    currentAchievementType = GameText("Awesome Achievement!");
    currentAchievementImageType = GameText("start-btn-achievements");
    OurRefNames = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kAchievementCount);
    OurRefIDs = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kAchievementCount);
    for (int32_t i = 0; i < kAchievementCount; ++i)
    {
        OurRefNames->At(i) = GameText(kAchievementTitles[static_cast<size_t>(i)]);
        OurRefIDs->At(i) = System::StringMembers::Empty();
    }
    sceneName = System::StringMembers::Empty();
}

void AchievementsManager::VerboseLog(const char* line)
{
    if (m_bVerbose)
        GameLog(line);
}

IntArray AchievementsManager::EarnedFlags(const char* operation)
{
    gameManager = GameManager::instance;
    IntArray flags = gameManager != nullptr ? gameManager->AchievementRefBools : nullptr;
    if (flags == nullptr || flags->Length() < kAchievementCount)
    {
        GameError(std::string("[AchievementsManager] ") + operation + ": there is no game state with the " +
                  std::to_string(kAchievementCount) + " earned flags");
        return nullptr;
    }
    return flags;
}

int32_t AchievementsManager::TitleIndex(lintra::String* title)
{
    for (int32_t i = 0; OurRefNames != nullptr && i < OurRefNames->Length(); ++i)
        if (System::StringMembers::Equals(OurRefNames->At(i), title))
            return i;
    return -1;
}

void AchievementsManager::Awake()
{
    KeepFirstInstance(instance, this);
}

void AchievementsManager::Start()
{
    // A later copy is on its way out (Awake destroyed it): it must not take the plug-in's events
    // or the static instance from the surviving one.
    if (instance != this)
        return;
    gameManager = GameManager::instance;
    ++timesLoaded;
    sceneName = KestoEngine::Application::get_loadedLevelName();
    VerboseLog("[GooglePlay] AchievementsManager: Start");
    if (!m_bInitialised)
    {
        m_bInitialised = true;
        m_bIsLoggedIn = false;
        m_Instance = this;
        m_ManagerState = eManagerState::Idle;
        VerboseLog("[GooglePlay] AchievementsManager: Init");
    }
    Kits::AddHandler(Kits::GameCenterPlugin::playerAuthenticated,
                     System::NewDelegate<Kits::ServiceAction, &AchievementsManager::GCOnPlayerAuthenticated>(this));
    Kits::AddHandler(Kits::GameCenterPlugin::playerFailedToAuthenticate,
                     System::NewDelegate<Kits::ServiceTextHandler, &AchievementsManager::GCOnPlayerFailedToAuthenticate>(this));
    Kits::AddHandler(Kits::GameCenterPlugin::reportAchievementFailed,
                     System::NewDelegate<Kits::ServiceTextHandler, &AchievementsManager::GCOnReportAchievementFailed>(this));
    Kits::AddHandler(Kits::GameCenterPlugin::reportAchievementFinished,
                     System::NewDelegate<Kits::ServiceAction, &AchievementsManager::GCOnReportAchievementFinished>(this));
    if (KestoEngine::PlayerPrefs::GetInt(GameText(kAutoLoginKey), 0) > 0)
        Login();
    AchievmentSetup();
    setPopupText();
}

bool AchievementsManager::ActivateAchievement(lintra::String* title)
{
    if (DEBUGTESTING)
    {
        currentAchievementType = title;
        genPopUp();
        return true;
    }
    if (checkifLoggedIntoAchievements())
    {
        // Whatever the flag was: a confirmed achievement is reported again.
        const int32_t index = TitleIndex(title);
        IntArray flags = index >= 0 ? EarnedFlags("ActivateAchievement") : nullptr;
        if (flags == nullptr)
            return false;
        flags->At(index) = kAchievementEarned;
        m_Instance->AddAchievement(TextAt(OurRefIDs, index));
        currentAchievementType = title;
        gameManager = GameManager::instance;
        return true;
    }
    // Signed out, only a title not earned before is granted and announced.
    IntArray flags = TitleIndex(title) >= 0 ? EarnedFlags("ActivateAchievement") : nullptr;
    for (int32_t i = 0; flags != nullptr && i < kAchievementCount; ++i)
    {
        if (!System::StringMembers::Equals(TextAt(OurRefNames, i), title) || flags->At(i) != kAchievementNotEarned)
            continue;
        flags->At(i) = kAchievementEarned;
        currentAchievementType = title;
        currentAchievementID = i;
        genPopUp();
        gameManager = GameManager::instance;
        return true;
    }
    return false;
}

void AchievementsManager::ShowAlert(lintra::String* title)
{
    currentAchievementType = title;
    genPopUp();
}

void AchievementsManager::ActivateAchievementForDEBUG()
{
    if (IntArray flags = EarnedFlags("ActivateAchievementForDEBUG"))
        for (int32_t i = 0; i < kAchievementCount; ++i)
            flags->At(i) = kAchievementEarned;
}

void AchievementsManager::genPopUp()
{
    lintra::String* name = System::StringMembers::Concat(GameText(kPopupPrefix), currentAchievementType);
    if (KestoEngine::GameObject::Find(name) != nullptr)
        return;
    switchIcon(currentAchievementType);
    KestoEngine::GameObject* prefab = IsAnalysisScene() ? AchievementTypePopupForAnal : AchievementTypePopup;
    if (prefab == nullptr)
    {
        GameError("[AchievementsManager] No popup prefab to show \"" + GameUtf8(name) + "\"");
        return;
    }
    auto* popup = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
    popup->set_name(name);
    setRoot(popup);
}

void AchievementsManager::setRoot(KestoEngine::GameObject* popup)
{
    KestoEngine::GameObject* root = KestoEngine::GameObject::Find(GameText("UI Root"));
    if (root == nullptr)
    {
        GameError("[AchievementsManager] No \"UI Root\" to place the popup \"" +
                  (popup != nullptr ? GameUtf8(popup->get_name()) : std::string()) + "\" under");
        return;
    }
    if (popup == nullptr)
        return;
    popup->get_transform()->set_parent(root->get_transform());
    dfGUIManager* manager = root->GetComponent<dfGUIManager>();
    const KestoEngine::Vector2 screen = manager != nullptr ? manager->GetScreenSize() : KestoEngine::Vector2(0.0f, 0.0f);
    if (dfPanel* panel = popup->GetComponent<dfPanel>())
        panel->set_Width(screen.x);
}

void AchievementsManager::switchIcon(lintra::String* title)
{
    currentAchievementImageType = GameText(AchievementIconName(NameToInt(title)));
}

void AchievementsManager::AchievementButtonClicked()
{
    KestoEngine::GameObject* panel = KestoEngine::GameObject::Find(GameText(kSignInPanelName));
    SignInToAchievementsPopup = panel != nullptr ? panel->GetComponent<dfPanel>() : nullptr;
    if (checkifLoggedIntoAchievements())
        Kits::GameCenterPlugin::showAchievements();
    else if (SignInToAchievementsPopup != nullptr)
        SignInToAchievementsPopup->Show();
    else
        GameError(std::string("[AchievementsManager] No sign-in panel \"") + kSignInPanelName + "\" to show");
}

void AchievementsManager::UserWantsToLogIn()
{
    if (checkifLoggedIntoAchievements())
        logOutOffAchievements();
    else
        logInToAchievements();
    setPopupText();
    gameManager = GameManager::instance;
}

void AchievementsManager::UserDontWantToLogIn()
{
    setPopupText();
    gameManager = GameManager::instance;
}

void AchievementsManager::setPopupText()
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(kSignInLabelPath));
    dfLabel* label = object != nullptr ? object->GetComponent<dfLabel>() : nullptr;
    if (label == nullptr || checkifLoggedIntoAchievements())
        return;
    GameManager* game = GameManager::instance;
    CSVReader* table = game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
    if (table == nullptr)
    {
        label->set_Text(System::StringMembers::Concat(TextAt(popupTextConnect, 0), TextAt(AchievementTypes, 0),
                                                      TextAt(popupTextConnect, 1)));
        return;
    }
    lintra::String* space = GameText(" ");
    auto entry = [&](const char* token) { return table->GetEntryViaToken(GameText(token), game->LOCALISATION_LANGUAGE); };
    lintra::String* parts[5] = {entry("ACHIEVEMENTthirtynine"), space, entry("ACHIEVEMENTfortytwo"), space,
                                entry("ACHIEVEMENTforty")};
    TextArray joined = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 5);
    for (int32_t i = 0; i < 5; ++i)
        joined->At(i) = parts[i];
    label->set_Text(System::StringMembers::Concat(joined));
}

lintra::String* AchievementsManager::getAchievementtext()
{
    GameManager* game = GameManager::instance;
    CSVReader* table = game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
    if (table == nullptr)
        return currentAchievementType;
    return table->GetEntryViaToken(GameText(AchievementToken(currentAchievementID)), game->LOCALISATION_LANGUAGE);
}

lintra::String* AchievementsManager::getAchievementImage()
{
    return currentAchievementImageType;
}

int32_t AchievementsManager::getAchievementID()
{
    return currentAchievementID;
}

lintra::String* AchievementsManager::getAchievementStringtoPost(int32_t index)
{
    if (index < 0 || index >= kAchievementCount)
    {
        GameError("[AchievementsManager] getAchievementStringtoPost: no achievement " + std::to_string(index));
        return System::StringMembers::Empty();
    }
    return TextAt(OurRefNames, index);
}

lintra::String* AchievementsManager::IDToName(lintra::String* identifier)
{
    for (int32_t i = 0; OurRefIDs != nullptr && i < OurRefIDs->Length(); ++i)
        if (System::StringMembers::Equals(OurRefIDs->At(i), identifier))
            return TextAt(OurRefNames, i);
    return System::StringMembers::Empty();
}

lintra::String* AchievementsManager::NameToID(lintra::String* title)
{
    const int32_t index = TitleIndex(title);
    return index >= 0 ? TextAt(OurRefIDs, index) : System::StringMembers::Empty();
}

int32_t AchievementsManager::NameToInt(lintra::String* title)
{
    const int32_t index = TitleIndex(title);
    return index >= 0 ? index : 0;
}

void AchievementsManager::LoadPrefs()
{
    gameManager = GameManager::instance;
}

void AchievementsManager::SavePrefs()
{
    gameManager = GameManager::instance;
}
} // namespace Game
