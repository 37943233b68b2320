#pragma once

#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiGameplay;
namespace KestoEngine
{
struct Material;
}

// The Reversi scene's link to the game state, on "ResourceController": what the level needs
// (the world tile's state, the served level, the potions), the scene's dress for that tile state,
// the record of a won level with its achievements, and the spending of potions. Its Start runs
// before the gameplay controller's, which reads it.
struct ReversiResourceLoader : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiResourceLoader, KestoEngine::MonoBehaviour)

    static constexpr int32_t kHighestTileState = 6;
    static constexpr int32_t kWinsLow = 5;
    static constexpr int32_t kWinsMedium = 10;
    static constexpr int32_t kWinsHigh = 20;
    static constexpr int32_t kPotionUsesForAchievement = 5;

    using MaterialArray = lintra::ArrayOf<KestoEngine::Material*>*;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, Game::GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_gameFlowActive)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_worldTileState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_levelProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_activePotionQuantity)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_surroundBG)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_boardBG)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_bgMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_bgBleedMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_playerMoveHighlightMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_dormantMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_activeMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_glowMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_upgradeIntermediateMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Material*, m_goldMaterial)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::GameObject*>*, goA_environmentPlanes)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, Game::IntArray, iA_specialPotions)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, Game::TextArray, sA_winLevelLowAchievements)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, Game::TextArray, sA_winLevelMedAchievements)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, Game::TextArray, sA_winLevelHighAchievements)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, Game::TextArray, sA_specialPotAchievements)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetLevelWon, int32_t modeIndex)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UseSpecialPotion, int32_t type)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UseActivePotion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckLevelWinAchievements, int32_t modeIndex, bool count)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckSpecialPotAchievements, int32_t type, bool count)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetWorldTileState)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetGameFlowActive)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetLevelProgress)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, Game::IntArray, GetSpecialPotions)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetActivePotionQuantity)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Material*, GetPlayerMoveMaterial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Material*, GetDormantBGMaterial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Material*, GetActiveBGMaterial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Material*, GetGlowMaterial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetMusicEnabled)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetSoundFXEnabled)

    // True once Start found the game state.
    bool HasGameState() const { return gameManager != nullptr; }
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
