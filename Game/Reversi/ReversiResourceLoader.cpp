#include "Game/Reversi/ReversiResourceLoader.h"

#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <string>

// clang-format off
LINTRA_CLASS(ReversiResourceLoader, "Assembly-CSharp.dll", "", "ReversiResourceLoader", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kModeCount = 5;
constexpr int32_t kSpecialPotionTypes = 3;
// The game state's potion index of each special-potion type (stable, envelop, splash).
constexpr int32_t kGamePotionIndex[kSpecialPotionTypes] = {1, 2, 0};
constexpr const char* kWinLow[kModeCount] = {"Energize Beginner", "Target Beginner", "Flags Beginner", "Gems Beginner",
                                             "Combo Beginner"};
constexpr const char* kWinMedium[kModeCount] = {"Energize Specialist", "Target Specialist", "Flags Specialist",
                                                "Gems Specialist", "Combo Specialist"};
constexpr const char* kWinHigh[kModeCount] = {"Domination Master", "Target Master", "Flags Master", "Gems Master",
                                              "Combo Master"};
constexpr const char* kPotionAchievements[kSpecialPotionTypes] = {"Frosty!", "Like Magic", "Splish Splash Sploosh"};
// The environment planes' resource folders and name prefixes: top, left, right, bottom.
constexpr const char* kEnvironmentPaths[4] = {"ReversiEnvironment/Top/t-", "ReversiEnvironment/Left/l-",
                                              "ReversiEnvironment/Right/r-", "ReversiEnvironment/Bottom/b-"};

template <size_t N>
Game::TextArray Texts(const char* const (&texts)[N])
{
    auto* array = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), N);
    for (size_t i = 0; i < N; ++i)
        array->Elements()[i] = Game::GameText(texts[i]);
    return array;
}

void SetMaterial(KestoEngine::GameObject* object, KestoEngine::Material* material)
{
    KestoEngine::Renderer* renderer = object != nullptr ? object->get_renderer() : nullptr;
    if (renderer != nullptr && material != nullptr)
        renderer->set_material(material);
}
} // namespace

void ReversiResourceLoader::Start()
{
    LINTRA_FRAME_AT(&ReversiResourceLoader::Start, "ReversiResourceLoader.cs", 40);
    gameManager = Game::GameManager::instance;
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
    if (gameManager == nullptr)
    {
        Game::GameError("[ReversiResourceLoader] There is no game state to read the level from");
        return;
    }
    b_gameFlowActive = gameManager->GetGameFlowActive();
    i_worldTileState = gameManager->GetReversiActiveTileState();
    i_levelProgress = gameManager->GetReversiServedLevel();
    // A tile at the top level plays in the last dress and spends no lives potion.
    if (i_worldTileState <= kHighestTileState)
        i_activePotionQuantity = gameManager->ReturnLivesPotion() - 1;
    else
        i_worldTileState = kHighestTileState;
    iA_specialPotions = gameManager->reversiSpecialPotions;
    SetMaterial(go_surroundBG, ElementOrNull(mA_bgMaterials, i_worldTileState));
    SetMaterial(go_boardBG, ElementOrNull(mA_bgBleedMaterials, i_worldTileState));
    sA_winLevelLowAchievements = Texts(kWinLow);
    sA_winLevelMedAchievements = Texts(kWinMedium);
    sA_winLevelHighAchievements = Texts(kWinHigh);
    sA_specialPotAchievements = Texts(kPotionAchievements);
    const std::string number = std::to_string(i_worldTileState + 1);
    for (int32_t side = 0; side < 4; ++side)
    {
        auto* material = lintra::As<KestoEngine::Material>(KestoEngine::Resources::Load(
            Game::GameText(kEnvironmentPaths[side] + number), KestoEngine::TypeObjectOf<KestoEngine::Material>()));
        SetMaterial(ElementOrNull(goA_environmentPlanes, side), material);
    }
    // Saved at once, as a pause would: a game the program is killed in is charged as lost when the
    // world next starts, rather than left unsettled and free.
    gameManager->ReversiReturnSuccessfully = 0;
    gameManager->SavePrefs();
}

void ReversiResourceLoader::Update()
{
}

void ReversiResourceLoader::SetLevelWon(int32_t modeIndex)
{
    if (gameManager == nullptr)
        return;
    gameManager->ReversiReturnSuccessfully = 1;
    // The tutorial levels count no win.
    if (i_levelProgress >= 1)
    {
        CheckLevelWinAchievements(modeIndex, true);
        ++gameManager->reversiLevelsWon;
    }
    // Nothing else saves before the world settles the return: a program killed on the way back
    // must not lose the won level.
    gameManager->SavePrefs();
}

void ReversiResourceLoader::CheckLevelWinAchievements(int32_t modeIndex, bool count)
{
    if (gameManager == nullptr || modeIndex < 0 || modeIndex >= kModeCount || gameManager->reversiGamesWon == nullptr ||
        modeIndex >= gameManager->reversiGamesWon->Length())
        return;
    int32_t& wins = gameManager->reversiGamesWon->At(modeIndex);
    if (count)
        ++wins;
    if (rg_gameplayController == nullptr)
        return;
    if (wins >= kWinsLow)
        rg_gameplayController->ForwardAchievement(sA_winLevelLowAchievements->At(modeIndex));
    if (wins >= kWinsMedium)
        rg_gameplayController->ForwardAchievement(sA_winLevelMedAchievements->At(modeIndex));
    if (wins >= kWinsHigh)
        rg_gameplayController->ForwardAchievement(sA_winLevelHighAchievements->At(modeIndex));
}

void ReversiResourceLoader::UseSpecialPotion(int32_t type)
{
    if (gameManager == nullptr || type < 0 || type >= kSpecialPotionTypes)
        return;
    gameManager->MinusReversiSpecialPotions(kGamePotionIndex[type]);
    CheckSpecialPotAchievements(type, true);
}

void ReversiResourceLoader::CheckSpecialPotAchievements(int32_t type, bool count)
{
    if (gameManager == nullptr || type < 0 || type >= kSpecialPotionTypes || gameManager->reversiSpecialPotsUsed == nullptr ||
        type >= gameManager->reversiSpecialPotsUsed->Length())
        return;
    int32_t& uses = gameManager->reversiSpecialPotsUsed->At(type);
    if (count)
        ++uses;
    if (uses >= kPotionUsesForAchievement && rg_gameplayController != nullptr)
        rg_gameplayController->ForwardAchievement(sA_specialPotAchievements->At(type));
}

void ReversiResourceLoader::UseActivePotion()
{
    if (gameManager != nullptr)
        gameManager->MinusLivesPotions();
}

int32_t ReversiResourceLoader::GetWorldTileState()
{
    return i_worldTileState;
}

bool ReversiResourceLoader::GetGameFlowActive()
{
    return b_gameFlowActive;
}

int32_t ReversiResourceLoader::GetLevelProgress()
{
    return i_levelProgress;
}

Game::IntArray ReversiResourceLoader::GetSpecialPotions()
{
    return iA_specialPotions;
}

int32_t ReversiResourceLoader::GetActivePotionQuantity()
{
    return i_activePotionQuantity;
}

KestoEngine::Material* ReversiResourceLoader::GetPlayerMoveMaterial()
{
    return ElementOrNull(mA_playerMoveHighlightMaterials, i_worldTileState);
}

KestoEngine::Material* ReversiResourceLoader::GetDormantBGMaterial()
{
    return ElementOrNull(mA_dormantMaterials, i_worldTileState);
}

KestoEngine::Material* ReversiResourceLoader::GetActiveBGMaterial()
{
    return ElementOrNull(mA_activeMaterials, i_worldTileState);
}

KestoEngine::Material* ReversiResourceLoader::GetGlowMaterial()
{
    return ElementOrNull(mA_glowMaterials, i_worldTileState);
}

bool ReversiResourceLoader::GetMusicEnabled()
{
    return gameManager != nullptr && gameManager->musicOn;
}

bool ReversiResourceLoader::GetSoundFXEnabled()
{
    return gameManager != nullptr && gameManager->soundOn;
}
