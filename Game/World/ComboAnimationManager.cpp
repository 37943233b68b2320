#include "Game/World/ComboAnimationManager.h"

#include "Game/Shell/GameLog.h"
#include "Game/World/ComBoAnimAtionHelperObject.h"
#include "Game/World/FadeInController.h"
#include "Game/World/LandmarkSteps.h"
#include "Game/World/WorldManager.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ComboAnimationManager, "Assembly-CSharp.dll", "", "ComboAnimationManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kTopLevel = 6;
constexpr const char* kNothing = "nothing";
constexpr const char* kRainbowParticles = "pfbTile12/Rainbow/root/rainbow06/Bone002/RainbowParticleFX";
constexpr const char* kRainbowMesh = "pfbTile12/Rainbow/default";
constexpr const char* kRainbow = "pfbTile12/Rainbow";

KestoEngine::GameObject* Find(const std::string& path)
{
    if (path == kNothing)
        return nullptr;
    return KestoEngine::GameObject::Find(GameText(path));
}

// The end of the world's objects are the scene's: one that is missing is named in the log and the
// chain goes on without it.
KestoEngine::GameObject* FindEndObject(const char* path)
{
    KestoEngine::GameObject* found = KestoEngine::GameObject::Find(GameText(path));
    if (found == nullptr)
        GameError(std::string("The end of the world has no object \"") + path + "\"");
    return found;
}

int32_t& AnimationState(GameManager* game, int32_t id)
{
    return GameManager::Cell(game->worldAnamationState, id % GameManager::kWorldSize, id / GameManager::kWorldSize);
}
} // namespace

const std::array<Landmark, 15>& ComboAnimationManager::Landmarks()
{
    static const std::array<Landmark, 15> kLandmarks = {{
        {1, "pfbTile1/", "BouncyCastle_Upgrade7", {1, 2, -1, -1, -1, -1}},
        {2, "pfbTile2/", "Windmill_Upgrade7", {2, -1, -1, -1, -1, -1}},
        {4, "pfbTile4/", "Volcano_Upgrade7", {4, -1, -1, -1, -1, -1}},
        {5, "pfbTile5/", "Windmill_Upgrade7", {5, -1, -1, -1, -1, -1}},
        {6, "pfbTile6/", "Road_Tile6_Upgrade7", {0, 1, 5, 6, 7, 8}},
        {8, "pfbTile8/", "Rail_Tile8_Upgrade5", {3, 8, 9, 13, 14, -1}},
        {10, "pfbTile10/", "Fairground_Upgrade7", {5, 10, -1, -1, -1, -1}},
        {12, "pfbTile12/", "Fountain_Upgrade7", {12, 17, 18, -1, -1, -1}},
        {17, "pfbTile17/", "HooverMachine_Upgrade7", {17, 18, -1, -1, -1, -1}},
        {18, "pfbTile18/", "Windmill_Upgrade7", {18, -1, -1, -1, -1, -1}},
        {19, "pfbTile19/", "GirlStatue_Upgrade7", {19, -1, -1, -1, -1, -1}},
        {20, "pfbTile20/", "Lighthouse_Upgrade7", {20, 21, -1, -1, -1, -1}},
        {21, "pfbTile21/", "Windmill_Upgrade7", {21, -1, -1, -1, -1, -1}},
        {23, "pfbTile23/", "BubbleMachine_Upgrade7", {23, 24, -1, -1, -1, -1}},
        {24, "pfbTile24/", "Windmill_Upgrade7", {24, -1, -1, -1, -1, -1}},
    }};
    return kLandmarks;
}

void ComboAnimationManager::ctor()
{
    MonoBehaviour::ctor();
    DelayName = GameText("");
}

void ComboAnimationManager::Start() {}

void ComboAnimationManager::Update()
{
    Delay();
}

void ComboAnimationManager::init()
{
    gameManager = GameManager::instance;
    CoCoCoComboAnimator();
}

void ComboAnimationManager::Schedule(const char* step, float seconds)
{
    DelayName = GameText(step);
    DelayTime = seconds;
    setDelayTime = true;
}

void ComboAnimationManager::TimerCoCoCoComboAnimator(float t)
{
    Schedule("CoCoCoComboAnimator", t);
}

void ComboAnimationManager::CoCoCoComboAnimator()
{
    if (gameManager == nullptr)
        gameManager = GameManager::instance;
    if (gameManager == nullptr)
        return;
    if (gameManager->askedToResetGame > 0)
        SetEndLadytoStatic();
    for (const Landmark& landmark : Landmarks())
    {
        const bool grouped = landmark.group[1] >= 0 || landmark.id != landmark.group[0];
        if (grouped ? istoBeUpgradedComboWise(landmark.id) : isUpgraded(landmark.id, kTopLevel))
            playAnimation(landmark.id, GameText(landmark.root), GameText(landmark.name));
    }
}

bool ComboAnimationManager::istoBeUpgradedComboWise(int32_t ID)
{
    for (const Landmark& landmark : Landmarks())
    {
        if (landmark.id != ID)
            continue;
        for (int32_t tile : landmark.group)
            if (tile >= 0 && !isUpgraded(tile, kTopLevel))
                return false;
        return true;
    }
    return false;
}

bool ComboAnimationManager::isUpgraded(int32_t tile, int32_t level)
{
    GameManager* game = GameManager::instance;
    if (game == nullptr || game->world == nullptr || tile < 0 || tile >= game->world->Length())
        return false;
    return GameManager::Cell(game->world, tile % GameManager::kWorldSize, tile / GameManager::kWorldSize) >= level;
}

bool ComboAnimationManager::allTilesAreComplete(int32_t val)
{
    for (int32_t id = 0; id < GameManager::kWorldSize * GameManager::kWorldSize; ++id)
        if (!isUpgraded(id, val))
            return false;
    return true;
}

KestoEngine::GameObject* ComboAnimationManager::findTile(int32_t col, int32_t row)
{
    const std::string name = "pfbTile" + std::to_string(col + GameManager::kWorldSize * row);
    KestoEngine::GameObject* found = Find(name + "a");
    return found != nullptr ? found : Find(name);
}

std::string ComboAnimationManager::specialAnimationCase(const std::string& name, const std::string& root)
{
    if (name == "Road_Tile6_Upgrade7")
        return "/" + root + "CarAnimations";
    if (name == "Rail_Tile8_Upgrade5")
        return "/" + root + "TrainAnimations";
    if (name == "GirlStatue_Upgrade7")
        return kNothing;
    return "/" + root + name;
}

std::string ComboAnimationManager::specialCaseNameForFade(const std::string& name, const std::string& root)
{
    if (name == "Road_Tile6_Upgrade7" || name == "GirlStatue_Upgrade7")
        return "/" + root + name;
    if (name == "Rail_Tile8_Upgrade5")
        return kNothing;
    return "/" + root + name + "/" + name;
}

std::string ComboAnimationManager::specialCaseNameForKill(const std::string& name, const std::string& root)
{
    if (name == "Rail_Tile8_Upgrade5" || name.empty())
        return kNothing;
    return "/" + root + name.substr(0, name.size() - 1) + "6";
}

void ComboAnimationManager::playAnimation(int32_t ID, lintra::String* rootName, lintra::String* name)
{
    if (gameManager == nullptr || gameManager->worldAnamationState == nullptr)
        return;
    const std::string root = GameUtf8(rootName);
    const std::string landmark = GameUtf8(name);
    const std::string animatedName = specialAnimationCase(landmark, root);
    const std::string fadedName = specialCaseNameForFade(landmark, root);
    const std::string killName = specialCaseNameForKill(landmark, root);
    KestoEngine::GameObject* animated = Find(animatedName);
    KestoEngine::GameObject* faded = Find(fadedName);
    KestoEngine::GameObject* removed = Find(killName);
    GameLog(std::to_string(ID) + "//" + std::to_string(ID % 5) + "," + std::to_string(ID / 5) + "-----/" + root +
            "----" + killName);
    GameLog("specialCaseNameForAnimation=" + animatedName);
    GameLog("specialCaseNameForfade=" + fadedName);
    GameLog("specialCaseNameForkill=" + killName);
    int32_t& state = AnimationState(gameManager, ID);
    const bool played = state == 1;
    if (!played)
    {
        state = 1;
        GameLog("////////-----" + fadedName);
    }
    EnableLandmarkRenderer(faded, "SkinnedMeshRenderer");
    EnableLandmarkRenderer(faded, "MeshRenderer");
    if (played)
    {
        if (faded != nullptr)
            if (auto* fade = faded->GetComponent<FadeInController>())
                fade->MaxAlhpa();
        SetCustomAnimationLoop(animated, name);
    }
    else
        SetCustomAnimationBegining(animated, name);
    if (removed == nullptr)
        return;
    auto* helper = removed->AddComponent<ComBoAnimAtionHelperObject>();
    helper->ToKill = removed;
    helper->ToAnimate = animated;
    helper->timeset = played ? 0.0f : kOpeningSeconds;
    helper->name = name;
}

void ComboAnimationManager::SetCustomAnimationBegining(KestoEngine::GameObject* go, lintra::String* name)
{
    if (go == nullptr)
        return;
    const std::string landmark = GameUtf8(name);
    if (landmark == "Road_Tile6_Upgrade7")
    {
        PlayLandmarkState(go, "Hidden");
        go->SetActive(false);
    }
    else if (landmark == "Rail_Tile8_Upgrade5")
        PlayLandmarkState(go, "Appear");
    else
        PlayLandmarkState(go, "Static");
}

void ComboAnimationManager::SetCustomAnimationLoop(KestoEngine::GameObject* go, lintra::String* name)
{
    if (go == nullptr)
        return;
    const std::string landmark = GameUtf8(name);
    if (landmark == "Road_Tile6_Upgrade7")
        PlayLandmarkState(go, "Appear");
    else if (landmark == "Rail_Tile8_Upgrade5" || landmark == "Fairground_Upgrade7")
        PlayLandmarkState(go, "Loop");
    else
        PlayLandmarkDelayedLoop(go, landmark);
}

bool ComboAnimationManager::CheckforEndWorldAnimation()
{
    if (!allTilesAreComplete(kTopLevel))
        return false;
    if (gameManager == nullptr)
        gameManager = GameManager::instance;
    playAnimation(19, GameText("pfbTile19/"), GameText("GirlStatue_Upgrade7"));
    if (gameManager->askedToResetGame > 0)
    {
        SetEndLadytoStatic();
        return true;
    }
    TrigggerEndAnimation();
    return true;
}

void ComboAnimationManager::TrigggerEndAnimation()
{
    if (gameManager == nullptr)
        gameManager = GameManager::instance;
    Schedule("RainBow", kRainbowDelay);
    GameLog("-----PLAYING END ANIMATION-------");
    if (gameManager != nullptr)
        gameManager->askedToResetGame = 1;
}

void ComboAnimationManager::Delay()
{
    if (!setDelayTime)
        return;
    DelayTime -= KestoEngine::Time::get_deltaTime();
    if (DelayTime >= 0.0f)
        return;
    setDelayTime = false;
    const std::string step = GameUtf8(DelayName);
    if (step == "RainBow")
    {
        playRainbow();
        Schedule("Lady", kLadyDelay);
    }
    else if (step == "Lady")
    {
        playLady();
        Schedule("AchievementCheck", kAchievementDelay);
    }
    else if (step == "AchievementCheck")
    {
        TriggerEndofWorldAchievement();
        Schedule("TriggerEndOfWorldPopUp", kPopUpDelay);
    }
    else if (step == "TriggerEndOfWorldPopUp")
        TriggerEndofWorldUI();
    else if (step == "CoCoCoComboAnimator")
        CoCoCoComboAnimator();
}

void ComboAnimationManager::playRainbow()
{
    GameLog("[World] The rainbow");
    PlayLandmarkParticles(FindEndObject(kRainbowParticles));
    EnableLandmarkRenderer(FindEndObject(kRainbowMesh), "SkinnedMeshRenderer");
    PlayLandmarkState(FindEndObject(kRainbow), "Appear");
}

void ComboAnimationManager::playLady()
{
    GameLog("[World] The statue awakens");
    playAnimation(19, GameText("pfbTile19/"), GameText("GirlStatue_Upgrade8"));
    EnableLandmarkRenderer(FindEndObject("Statue_Upgrade8"), "SkinnedMeshRenderer");
    EnableLandmarkRenderer(FindEndObject("Statue_Base"), "MeshRenderer");
    PlayLandmarkParticles(FindEndObject("GirlAwakenParticles"));
    if (KestoEngine::GameObject* sleeping = FindEndObject("GirlStatue_Upgrade7"))
        KestoEngine::Object::Destroy(sleeping);
}

void ComboAnimationManager::SetEndLadytoStatic()
{
    EnableLandmarkRenderer(FindEndObject("Statue_Upgrade8"), "SkinnedMeshRenderer");
    EnableLandmarkRenderer(FindEndObject("Statue_Base"), "MeshRenderer");
    if (KestoEngine::GameObject* sleeping = Find("GirlStatue_Upgrade7"))
        KestoEngine::Object::Destroy(sleeping);
    EnableLandmarkRenderer(FindEndObject(kRainbowMesh), "SkinnedMeshRenderer");
    PlayLandmarkState(FindEndObject(kRainbow), "Static");
}

WorldManager* ComboAnimationManager::World()
{
    if (worldmanager == nullptr)
        if (KestoEngine::GameObject* object = Find("World Manager"))
            worldmanager = object->GetComponent<WorldManager>();
    if (worldmanager == nullptr)
        GameError("The end of the world has no object \"World Manager\" with its WorldManager");
    return worldmanager;
}

void ComboAnimationManager::TriggerEndofWorldUI()
{
    if (WorldManager* world = World())
        world->openEndWorldUI();
}

void ComboAnimationManager::TriggerEndofWorldAchievement()
{
    if (WorldManager* world = World())
        world->TriggerEndofWorldAchievement();
}
} // namespace Game
