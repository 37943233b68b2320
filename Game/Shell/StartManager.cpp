#include "Game/Shell/StartManager.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(StartManager, "Assembly-CSharp.dll", "", "StartManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(gameManager, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kSplashLoader = "/loader";
constexpr const char* kSlideCounterName = "Num Slides Analysed Label";
constexpr const char* kDailyLoginHolder = "DailyLoginHolder_Loaded";
// The splash fades by a tenth a step and goes once it is all but invisible.
constexpr float kFadeStep = 0.1f;
constexpr float kGoneOpacity = 0.06f;

KestoEngine::WaitForSeconds* Seconds(float seconds)
{
    auto* wait = lintra::New<KestoEngine::WaitForSeconds>(&lintra::ClassStorage<KestoEngine::WaitForSeconds>());
    wait->ctor(seconds);
    return wait;
}

// A panel prefab's instance, or a logged error when the scene lacks the prefab.
KestoEngine::GameObject* MakePanel(KestoEngine::GameObject* prefab, const char* field)
{
    if (prefab == nullptr)
    {
        GameError(std::string("[StartManager] No ") + field + " to open");
        return nullptr;
    }
    auto* panel = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
    StartManager::setRoot(panel);
    return panel;
}

void DestroyIfAlive(KestoEngine::GameObject*& go)
{
    if (go != nullptr)
        KestoEngine::Object::Destroy(go);
    go = nullptr;
}

// The control on the object of that name, or one logged error when the panel lacks it.
template <class Control>
Control* NamedControl(lintra::String* name, const char* kind)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(name);
    Control* control = object != nullptr ? object->template GetComponent<Control>() : nullptr;
    if (control == nullptr)
        GameError("[StartManager] No " + std::string(kind) + " \"" + GameUtf8(name) + "\" to translate");
    return control;
}

System::Collections::IteratorBlock Splash(StartManager* self)
{
    while (!self->SplashStep(KestoEngine::Time::get_deltaTime()))
        co_yield Seconds(StartManager::kSplashStepSeconds);
}

System::Collections::IteratorBlock PlayAfterDelay(StartManager* self)
{
    co_yield Seconds(StartManager::kPlayDelaySeconds);
    self->PlayGame();
}
} // namespace

std::string SlideCounterText(int32_t playerCount, int32_t communityCount)
{
    const int32_t shown = playerCount >= 1 ? playerCount : communityCount;
    if (shown < 1)
        return "\u2026";
    return GameUtf8(System::Int32Members::ToString(shown, GameText("#,#")));
}

void StartManager::ctor()
{
    MonoBehaviour::ctor();
    timer = kSplashSeconds;
}

void StartManager::Start()
{
    gameManager = GameManager::instance;
    KestoEngine::Time::set_timeScale(1.0f);
    if (gameManager != nullptr && gameManager->showCredits)
        open_splash();
    else
        open_Start();
}

void StartManager::setRoot(KestoEngine::GameObject* go)
{
    KestoEngine::GameObject* root = KestoEngine::GameObject::Find(GameText("UI Root"));
    if (go == nullptr || root == nullptr)
        return;
    go->get_transform()->set_parent(root->get_transform());
    dfGUIManager* manager = root->GetComponent<dfGUIManager>();
    if (dfPanel* panel = go->GetComponent<dfPanel>())
    {
        if (manager != nullptr)
            panel->set_Width(manager->GetScreenSize().x);
        panel->set_RelativePosition(KestoEngine::Vector3(0.0f, 0.0f, 0.0f));
    }
}

void StartManager::TranslateLabel(lintra::String* labelName, lintra::String* newText)
{
    if (dfLabel* label = NamedControl<dfLabel>(labelName, "label"))
        label->set_Text(newText);
}

void StartManager::TranslateButton(lintra::String* buttonName, lintra::String* newText)
{
    if (dfButton* button = NamedControl<dfButton>(buttonName, "button"))
        button->set_Text(newText);
}

void StartManager::destroyAllGO()
{
    DestroyIfAlive(StartGO);
}

void StartManager::open_splash()
{
    SplashGO = MakePanel(SplashPrefab, "SplashPrefab");
    if (SplashGO == nullptr)
        return;
    sdfp = SplashGO->GetComponent<dfPanel>();
    spinner = KestoEngine::GameObject::Find(GameText(GameUtf8(SplashGO->get_name()) + kSplashLoader));
    sdfs = spinner != nullptr ? spinner->GetComponent<dfSprite>() : nullptr;
    StartCoroutine(RotateLoadSymbol());
}

System::Collections::IEnumerator* StartManager::RotateLoadSymbol()
{
    return Splash(this);
}

bool StartManager::SplashStep(float deltaTime)
{
    // The daily-login screen lies over the splash: hold everything until it goes.
    if (KestoEngine::GameObject::Find(GameText(kDailyLoginHolder)) != nullptr)
        return false;
    if (spinner != nullptr)
        spinner->get_transform()->Rotate(0.0f, 0.0f, -45.0f);
    timer -= deltaTime;
    if (timer >= 0.0f)
        return false;
    if (sdfp != nullptr)
    {
        sdfp->set_Opacity(sdfp->get_Opacity() - kFadeStep);
        if (sdfp->get_Opacity() >= kGoneOpacity)
            return false;
    }
    KestoEngine::Object::DestroyImmediate(SplashGO);
    SplashGO = nullptr;
    if (gameManager != nullptr)
        gameManager->showCredits = false;
    open_Start();
    return true;
}

void StartManager::open_Start()
{
    destroyAllGO();
    StartGO = MakePanel(StartPrefab, "StartPrefab");
    if (StartGO == nullptr)
        return;
    KestoEngine::GameObject* counter = KestoEngine::GameObject::Find(GameText(kSlideCounterName));
    SlideCounter = counter != nullptr ? counter->GetComponent<dfLabel>() : nullptr;
    if (SlideCounter == nullptr)
    {
        GameError(std::string("[StartManager] The start panel has no \"") + kSlideCounterName + "\"");
        return;
    }
    SlideCounterUpdate();
    GameManager* game = GameManager::instance;
    CSVReader* table = game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
    if (table == nullptr)
        return;
    auto entry = [&](const char* token) { return table->GetEntryViaToken(GameText(token), game->LOCALISATION_LANGUAGE); };
    TranslateLabel(GameText("Label_SlidesAnalysedTitle"), entry("ANALYSISthirtyone"));
    TranslateLabel(GameText("Label_GameBlurb"), entry("STARTtwo"));
    TranslateButton(GameText("Play Game Button"), entry("STARTone"));
}

void StartManager::SlideCounterUpdate()
{
    if (SlideCounter == nullptr || GameManager::instance == nullptr)
        return;
    GameManager* game = GameManager::instance;
    SlideCounter->set_Text(GameText(SlideCounterText(game->GetSlideCount(), game->communitySlidesAnalysed)));
}

void StartManager::startgame()
{
    StartCoroutine(CoroutinePlayGame());
}

System::Collections::IEnumerator* StartManager::CoroutinePlayGame()
{
    return PlayAfterDelay(this);
}

void StartManager::PlayGame()
{
    if (gameManager != nullptr)
        gameManager->GoToStory();
}

void StartManager::ResetPrefs()
{
    if (gameManager != nullptr)
        gameManager->ResetPrefs();
}

void StartManager::NewDay()
{
    if (gameManager != nullptr)
        gameManager->GoBackADay();
    KestoEngine::Application::Quit();
}
} // namespace Game
