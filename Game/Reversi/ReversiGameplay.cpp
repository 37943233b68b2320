#include "Game/Reversi/ReversiGameplay.h"

#include "Game/Reversi/FinishReversi.h"
#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiAchievements.h"
#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiCreatureParameters.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiLevelLoader.h"
#include "Game/Reversi/ReversiLight.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <algorithm>
#include <string>

// clang-format off
LINTRA_CLASS(ReversiGameplay, "Assembly-CSharp.dll", "", "ReversiGameplay", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kSquares = kReversiSize * kReversiSize;
constexpr int32_t kMasterUpgraderTiles = 20;
constexpr int32_t kTotalDominationScore = 60;

struct ComboWord
{
    const char* token;
    const char* english;
};
constexpr ComboWord kComboWords[ReversiGameplay::kComboWordCount] = {
    {"REVERSItwentyseven", "Nice!"},       {"REVERSItwentyeight", "Great!"},       {"REVERSItwentynine", "Awesome!"},
    {"REVERSIthirty", "Fantastic!"},       {"REVERSIthirtyone", "Brilliant!"},     {"REVERSIthirtytwo", "Incredible!"},
    {"REVERSIthirtythree", "Corner!"},     {"REVERSIthirtyfour", "Splash!"},       {"REVERSIthirtyfive", "Freeze!"},
    {"REVERSIthirtysix", "Reverse!"},      {"REVERSIthirtyseven", "No moves..."},
};

bool OnBoard(int32_t row, int32_t column)
{
    return row >= 0 && row < kReversiSize && column >= 0 && column < kReversiSize;
}

// The component of the scene object, reported by name when either is missing.
template <class T>
bool Take(T*& field, const char* objectName, const char* className)
{
    field = FindSceneComponent<T>(objectName, className);
    return field != nullptr;
}
} // namespace

void ReversiGameplay::Awake()
{
    i_gameState = kStateStarted;
}

void ReversiGameplay::Start()
{
    LINTRA_FRAME_AT(&ReversiGameplay::Start, "ReversiGameplay.cs", 120);
    KestoEngine::Input::ResetInputAxes();
    StartCoroutine(GCThread());
    // Every controller is looked up (and each missing one named) before the level is refused.
    bool found = Take(rai_AIController, "AIController", "ReversiAI");
    found = Take(rll_LevelLoader, "LevelController", "ReversiLevelLoader") && found;
    found = Take(rrl_resourceLoader, "ResourceController", "ReversiResourceLoader") && found;
    found = Take(ran_animationController, "AnimationController", "ReversiAnimation") && found;
    found = Take(rdfgui_GUIController, "GUIController", "ReversiDFGUI") && found;
    found = Take(rauc_audioController, "AudioController", "ReversiAudio") && found;
    found = Take(rach_achievementController, "AchievementController", "ReversiAchievements") && found;
    found = Take(rl_lightController, "DirectionalLight", "ReversiLight") && found;
    found = Take(rpm_popupController, "PopupController", "ReversiPopupManager") && found;
    if (!found)
    {
        Game::GameError("[ReversiGameplay] The level does not start: a controller of the scene is missing");
        return;
    }
    if (!rrl_resourceLoader->HasGameState())
        return;

    iA_potionQuantities = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), 4);
    iA_potionQuantities->At(0) = -1;
    rb_gameplayBoard = ReversiBoard::New();
    i_levelProgress = rrl_resourceLoader->i_levelProgress;
    if (Game::IntArray special = rrl_resourceLoader->GetSpecialPotions(); special != nullptr && special->Length() >= 3)
    {
        iA_potionQuantities->At(1) = special->At(1);
        iA_potionQuantities->At(2) = special->At(2);
        iA_potionQuantities->At(3) = special->At(0);
    }
    i_activePotion = 0;
    const std::string tileState = std::to_string(rrl_resourceLoader->i_worldTileState);
    go_tilePrefab = lintra::As<KestoEngine::GameObject>(KestoEngine::Resources::Load(
        Game::GameText("Quib Spritesheets/Tile17State" + tileState), KestoEngine::TypeObjectOf<KestoEngine::GameObject>()));
    const bool loaded = SetBoardForPlay();
    b_startCelebrationAnimation = false;
    b_spawnArrow = i_levelProgress < 1;
    sA_comboWords = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kComboWordCount);
    Game::GameManager* game = Game::GameManager::instance;
    for (int32_t i = 0; i < kComboWordCount; ++i)
        sA_comboWords->At(i) = Game::LocalisedText(kComboWords[i].token, kComboWords[i].english);
    b_turnOneTaken = false;
    if (go_enemyTurnSprite != nullptr && go_enemyTurnSprite->get_renderer() != nullptr)
        go_enemyTurnSprite->get_renderer()->set_material(lintra::As<KestoEngine::Material>(
            KestoEngine::Resources::Load(Game::GameText("ReversiSadQuibs/giantQuibMat" + tileState),
                                         KestoEngine::TypeObjectOf<KestoEngine::Material>())));
    if (!loaded)
    {
        // An empty board would leave both sides without a move and the level without a result:
        // the player goes back to the world map with nothing recorded.
        Game::GameError("[ReversiGameplay] Level " + std::to_string(i_levelProgress) +
                        " did not load; back to the world map");
        if (FinishReversi* finish = get_gameObject()->GetComponent<FinishReversi>())
            finish->GoToWorldScene();
        else if (game != nullptr)
            game->GoToWorldScene();
        return;
    }
    b_levelReady = true;
    Game::GameLog("[ReversiGameplay] Level " + std::to_string(i_levelProgress) + " ready");
}

void ReversiGameplay::Update()
{
    if (b_levelReady)
        Gameplay();
}

void ReversiGameplay::Gameplay()
{
    if (i_levelProgress <= 1 && i_gameState == kStatePlayerTurn && b_spawnArrow && !b_arrowActive)
        PlaceTutorialArrow();
    if ((i_gameState == kStatePlayerTurn || i_gameState == kStateComputerTurn) && !b_checkedForMoves)
    {
        if (i_currentPlayerTurn == ReversiBoard::Grey && b_anyValidMoves && !MoveAnimationInProgress())
        {
            b_AILock = true;
            StartCoroutine(ComputerMove(ReversiBoard::Grey));
        }
        b_checkedForMoves = true;
    }
    if (EndAnimationCompleted())
    {
        i_gameState = kStateEndShown;
        if (b_startCelebrationAnimation && i_levelProgress > 0)
        {
            auto* tiles = lintra::List<KestoEngine::GameObject*>::New();
            for (int32_t i = 0; i < kSquares; ++i)
                tiles->Add(goA_boardTiles->At(i));
            ran_animationController->StartCoroutine(ran_animationController->AnimateEndCelebration(tiles));
        }
        b_startCelebrationAnimation = false;
    }
}

bool ReversiGameplay::SetBoardForPlay()
{
    i_currentPlayerTurn = ReversiBoard::Green;
    b_checkedForMoves = false;
    b_AILock = false;
    const bool loaded = rll_LevelLoader->LoadLevel(i_levelProgress);
    if (loaded)
    {
        rb_gameplayBoard = rll_LevelLoader->GetLevel();
        c_objectiveMode = rll_LevelLoader->GetObjectiveMode();
        i_objectiveTarget = rll_LevelLoader->GetObjectiveTarget();
        if (c_objectiveMode == u'3' || c_objectiveMode == u'4')
        {
            vL_keyPositions = lintra::List<KestoEngine::Vector2>::New();
            if (lintra::List<KestoEngine::Vector2>* keys = rll_LevelLoader->GetKeyPositions())
                for (int32_t i = 0; i < keys->get_Count(); ++i)
                    vL_keyPositions->Add(keys->get_Item(i));
            i_keyPositionsCaptured = 0;
            i_keyPositionsRemaining = vL_keyPositions->get_Count();
        }
        i_mostFlipped = 0;
    }
    rb_gameplayBoard->UpdateCounts();
    BuildTiles();
    return loaded;
}

void ReversiGameplay::BuildTiles()
{
    goA_boardTiles = lintra::NewArrayOf<KestoEngine::GameObject*>(lintra::ClassOf<KestoEngine::GameObject*>(), kSquares);
    rtA_tileScripts = lintra::NewArrayOf<ReversiTile2D*>(lintra::ClassOf<ReversiTile2D*>(), kSquares);
    if (go_tilePrefab == nullptr)
    {
        Game::GameError("[ReversiGameplay] There is no tile prefab for tile state " +
                        std::to_string(rrl_resourceLoader->i_worldTileState));
        return;
    }
    for (int32_t row = 0; row < kReversiSize; ++row)
    {
        for (int32_t column = 0; column < kReversiSize; ++column)
        {
            const KestoEngine::Vector3 position(static_cast<float>(column), 0.1f * static_cast<float>(row + 1),
                                                static_cast<float>(-row));
            auto* tile = lintra::As<KestoEngine::GameObject>(
                KestoEngine::Object::Instantiate(go_tilePrefab, position, KestoEngine::Quaternion::get_identity()));
            const int32_t index = ReversiIndex(row, column);
            goA_boardTiles->At(index) = tile;
            ReversiTile2D* square = tile != nullptr ? tile->GetComponent<ReversiTile2D>() : nullptr;
            rtA_tileScripts->At(index) = square;
            if (square == nullptr)
                continue;
            square->UpdateSpriteColour(rb_gameplayBoard->GetTileColour(row, column));
            if ((c_objectiveMode == u'3' || c_objectiveMode == u'4') && vL_keyPositions != nullptr)
                for (int32_t i = 0; i < vL_keyPositions->get_Count(); ++i)
                    if (static_cast<int32_t>(vL_keyPositions->get_Item(i).x) == row &&
                        static_cast<int32_t>(vL_keyPositions->get_Item(i).y) == column)
                        square->b_specialState = true;
            square->SetTileLock(rb_gameplayBoard->GetTileLocked(row, column));
        }
    }
}

void ReversiGameplay::DeleteTiles()
{
    if (goA_boardTiles != nullptr)
        for (int32_t i = 0; i < goA_boardTiles->Length(); ++i)
            KestoEngine::Object::Destroy(goA_boardTiles->At(i));
    b_AILock = false;
}

void ReversiGameplay::ClearColours()
{
    for (int32_t row = 0; row < kReversiSize; ++row)
        for (int32_t column = 0; column < kReversiSize; ++column)
            rb_gameplayBoard->SetTileColour(0, row, column);
}

void ReversiGameplay::ResetBoard()
{
    DeleteTiles();
    ClearColours();
    SetBoardForPlay();
}

void ReversiGameplay::ResetLevel()
{
    if (rrl_resourceLoader != nullptr)
        rrl_resourceLoader->UseActivePotion();
    KestoEngine::Time::set_timeScale(1.0f);
    KestoEngine::Application::LoadLevel(KestoEngine::Application::get_loadedLevelName());
}

void ReversiGameplay::PauseReversiGame()
{
    KestoEngine::Time::set_timeScale(0.0f);
}

void ReversiGameplay::UnpauseReversiGame()
{
    KestoEngine::Time::set_timeScale(1.0f);
}

void ReversiGameplay::MakeNormalMove(int32_t colour, int32_t row, int32_t column)
{
    if (colour != i_currentPlayerTurn || !OnBoard(row, column) || !rb_gameplayBoard->IsValidMove(colour, row, column))
        return;
    DeleteHighlights(true, -1);
    lintra::List<FlippedTile>* flips = rb_gameplayBoard->MakeAnimatedMove(colour, row, column);
    if (i_currentPlayerTurn == ReversiBoard::Green)
        i_mostFlipped = std::max(i_mostFlipped, flips->get_Count() - 1);
    UpdateTiles(colour, flips);
    if (b_arrowActive)
        RemoveTutorialArrow();
}

void ReversiGameplay::UpdateTiles(int32_t colour, lintra::List<FlippedTile>* flips)
{
    ran_animationController->l_tilesToAnimate = flips;
    ran_animationController->i_newColour = colour;
    if (i_currentPlayerTurn == ReversiBoard::Green)
    {
        if (i_lastUsedPotion == 3)
            rauc_audioController->PlaySplashCelebrate();
        else
            rauc_audioController->PlayPlayerQuibUpgrade(flips->get_Count());
        if (flips->get_Count() >= kMasterUpgraderTiles)
            ForwardAchievement(Game::GameText("Master Upgrader"));
    }
    ran_animationController->StartMoveAnimation();
    // Gems taken by this move, marked by their place in the list; nothing is allocated here.
    uint64_t takenGems = 0;
    int32_t flagsHeld = 0;
    const int32_t keys = vL_keyPositions != nullptr ? vL_keyPositions->get_Count() : 0;
    for (int32_t row = 0; row < kReversiSize; ++row)
    {
        for (int32_t column = 0; column < kReversiSize; ++column)
        {
            ReversiTile2D* square = rtA_tileScripts->At(ReversiIndex(row, column));
            if (square == nullptr)
                continue;
            square->SetTileLock(rb_gameplayBoard->GetTileLocked(row, column));
            square->SetAnimatorBool(CreatureParameters().gemTaken, false);
            const int32_t squareColour = rb_gameplayBoard->GetTileColour(row, column);
            for (int32_t i = 0; i < keys && i < 64; ++i)
            {
                const KestoEngine::Vector2 key = vL_keyPositions->get_Item(i);
                if (static_cast<int32_t>(key.x) != row || static_cast<int32_t>(key.y) != column)
                    continue;
                if (c_objectiveMode == u'4' && (takenGems & (uint64_t{1} << i)) == 0)
                {
                    if (squareColour == ReversiBoard::Green)
                        ++i_keyPositionsCaptured;
                    if (squareColour == ReversiBoard::Green || squareColour == ReversiBoard::Grey)
                    {
                        square->b_specialState = false;
                        square->SetAnimatorBool(CreatureParameters().gemTaken, true);
                        takenGems |= uint64_t{1} << i;
                    }
                }
                else if (c_objectiveMode == u'3' && squareColour == ReversiBoard::Green)
                    ++flagsHeld;
            }
        }
    }
    if (c_objectiveMode == u'3')
        i_keyPositionsCaptured = flagsHeld;
    if (c_objectiveMode == u'4')
    {
        for (int32_t i = std::min(keys, 64) - 1; i >= 0; --i)
            if ((takenGems & (uint64_t{1} << i)) != 0)
                vL_keyPositions->RemoveAt(i);
        i_keyPositionsRemaining = vL_keyPositions->get_Count();
    }
}

void ReversiGameplay::SwapTurn()
{
    for (int32_t i = 0; i < kSquares; ++i)
    {
        if (ReversiTile2D* square = rtA_tileScripts->At(i))
        {
            square->SpriteFade(1.0f);
            square->StartCoroutine(square->LateUpdateMaterial());
        }
    }
    i_currentPlayerTurn = -i_currentPlayerTurn;
    b_checkedForMoves = false;
}

void ReversiGameplay::CheckForMoves()
{
    const bool greenCanMove = rb_gameplayBoard->HasValidMove(ReversiBoard::Green);
    const bool greyCanMove = rb_gameplayBoard->HasValidMove(ReversiBoard::Grey);
    if (!greenCanMove && !greyCanMove)
    {
        b_anyValidMoves = false;
        b_AILock = false;
        i_gameState = kStateDecided;
    }
    else
    {
        if (!(i_currentPlayerTurn == ReversiBoard::Green ? greenCanMove : greyCanMove))
        {
            if (i_currentPlayerTurn == ReversiBoard::Green)
                StartCoroutine(ShowComboWord(kNoMovesWord, kComboWordSeconds));
            i_currentPlayerTurn = -i_currentPlayerTurn;
        }
        b_anyValidMoves = true;
    }
    if (lintra::ArrayOf<KestoEngine::Vector2>* forced = ForcedMoves();
        forced != nullptr && i_tutorialMovesTaken < forced->Length() && i_currentPlayerTurn == ReversiBoard::Green)
        b_spawnArrow = true;
    UpdateGameState();
    StartCoroutine(AnimateTurnSwap());
}

void ReversiGameplay::UpdateGameState()
{
    if (EndAnimationCompleted())
    {
        i_gameState = kStateEndShown;
        return;
    }
    const int32_t result = CheckForEnd();
    // The result is recorded once, however often the end check runs after it.
    if (result != kContinue && !b_resultRecorded)
    {
        b_resultRecorded = true;
        i_gameState = kStateDecided;
        Game::GameLog(std::string("[ReversiGameplay] Level ") + std::to_string(i_levelProgress) +
                      (result == kWon ? " won" : " lost"));
        DeleteHighlights(true, -1);
        StoreEndAnimationTiles();
        if (result == kWon)
        {
            rrl_resourceLoader->SetLevelWon(static_cast<int32_t>(c_objectiveMode) - '1');
            rauc_audioController->PlayGameWinSting();
            if (c_objectiveMode == u'1' && GetObjectiveScore() > kTotalDominationScore)
                ForwardAchievement(Game::GameText("Total Domination"));
        }
        else
            rauc_audioController->PlayGameLoseSting();
        rauc_audioController->StartEndMusic();
    }
    if (result != kContinue)
        i_gameState = std::max(i_gameState, kStateDecided);
    if (i_gameState == kStateDecided || i_gameState == kStateEndShown)
        return;
    i_gameState = i_currentPlayerTurn == ReversiBoard::Grey ? kStateComputerTurn : kStatePlayerTurn;
}

int32_t ReversiGameplay::CheckForEnd()
{
    const int32_t score = GetObjectiveScore();
    switch (c_objectiveMode)
    {
        case u'1':
            return b_anyValidMoves ? kContinue : score >= i_objectiveTarget ? kWon : kLost;
        case u'2':
        case u'3':
        case u'5':
            return score >= i_objectiveTarget ? kWon : !b_anyValidMoves ? kLost : kContinue;
        case u'4':
            return score >= i_objectiveTarget ? kWon
                   : (!b_anyValidMoves || score + i_keyPositionsRemaining < i_objectiveTarget) ? kLost
                                                                                               : kContinue;
        default:
            return kContinue;
    }
}

int32_t ReversiGameplay::GetObjectiveScore()
{
    switch (c_objectiveMode)
    {
        case u'1':
        case u'2':
            return rb_gameplayBoard->GetColourCount(ReversiBoard::Green);
        case u'3':
        case u'4':
            return i_keyPositionsCaptured;
        case u'5':
            return i_mostFlipped;
        default:
            return 0;
    }
}

void ReversiGameplay::StoreEndAnimationTiles()
{
    const int32_t result = CheckForEnd();
    if (result == kContinue)
        return;
    if (result == kLost)
    {
        auto* tiles = lintra::List<KestoEngine::GameObject*>::New();
        for (int32_t i = 0; i < kSquares; ++i)
        {
            if (ReversiTile2D* square = rtA_tileScripts->At(i))
                square->StartCoroutine(square->LateUpdateMaterial());
            tiles->Add(goA_boardTiles->At(i));
        }
        ran_animationController->StartCoroutine(ran_animationController->AnimateEndCelebration(tiles));
        return;
    }
    auto* upgrades = lintra::List<FlippedTile>::New();
    for (int32_t i = 0; i < kSquares; ++i)
    {
        ReversiTile2D* square = rtA_tileScripts->At(i);
        if (square == nullptr)
            continue;
        square->StartCoroutine(square->LateUpdateMaterial());
        if (square->i_currentState != 1)
            upgrades->Add(FlippedTile{i, upgrades->get_Count()});
    }
    ran_animationController->l_tilesToAnimate = upgrades;
    ran_animationController->i_newColour = ReversiBoard::Green;
    ran_animationController->StartEndUpgradeAnimation();
}

void ReversiGameplay::StartEndCelebration()
{
    b_startCelebrationAnimation = true;
}

void ReversiGameplay::DeleteHighlights(bool all, int32_t keepIndex)
{
    if (rtA_tileScripts == nullptr)
        return;
    for (int32_t i = 0; i < kSquares; ++i)
        if (ReversiTile2D* square = rtA_tileScripts->At(i); square != nullptr && (all || i != keepIndex))
            square->SetTileSelectable(false);
}

void ReversiGameplay::ForwardSpriteBool(lintra::String* name, bool value)
{
    for (int32_t i = 0; i < kSquares; ++i)
        if (ReversiTile2D* square = rtA_tileScripts->At(i))
            square->SetAnimatorBool(name, value);
}

void ReversiGameplay::ForwardAchievement(lintra::String* name)
{
    if (rach_achievementController != nullptr)
        rach_achievementController->ActivateAchievement(name);
}

void ReversiGameplay::CheckReversiAchievements()
{
    for (int32_t mode = 0; mode < 5; ++mode)
        rrl_resourceLoader->CheckLevelWinAchievements(mode, false);
    for (int32_t type = 0; type < 3; ++type)
        rrl_resourceLoader->CheckSpecialPotAchievements(type, false);
}

void ReversiGameplay::CheckForPopups()
{
    Game::GameManager* game = Game::GameManager::instance;
    Game::IntArray due = game != nullptr ? game->shouldActivateReversiSpecialPotionsThisTime : nullptr;
    const int32_t element = i_levelProgress == 9 ? 0 : i_levelProgress == 19 ? 1 : i_levelProgress == 29 ? 2 : -1;
    if (element < 0 || due == nullptr || element >= due->Length() || due->At(element) != 1)
        return;
    // The popup's potion for levels 9, 19 and 29: splash, stable, envelop.
    constexpr int32_t kPopupPotion[3] = {2, 0, 1};
    rpm_popupController->ShowSpecialPotionPopup(kPopupPotion[element]);
    due->At(element) = -1;
}

void ReversiGameplay::PlaceTutorialArrow()
{
    lintra::ArrayOf<KestoEngine::Vector2>* forced = ForcedMoves();
    if (forced == nullptr || i_tutorialMovesTaken >= forced->Length())
    {
        b_spawnArrow = false;
        return;
    }
    const KestoEngine::Vector2 move = forced->At(i_tutorialMovesTaken);
    // A forced square the computer's answer has made unplayable would hold the player for good.
    if (!IsValidMove(ReversiBoard::Green, static_cast<int32_t>(move.y), static_cast<int32_t>(move.x)))
    {
        Game::GameWarning("[ReversiGameplay] The tutorial's forced move (" + std::to_string(static_cast<int32_t>(move.y)) +
                          ", " + std::to_string(static_cast<int32_t>(move.x)) + ") is not a move now; it is skipped");
        ++i_tutorialMovesTaken;
        b_spawnArrow = false;
        return;
    }
    if (go_tutorialArrow != nullptr)
        KestoEngine::Object::Instantiate(go_tutorialArrow, KestoEngine::Vector3(move.x, 5.0f, -move.y),
                                         KestoEngine::Quaternion::get_identity());
    i_forcedMoveRow = static_cast<int32_t>(move.y);
    i_forcedMoveColumn = static_cast<int32_t>(move.x);
    b_spawnArrow = false;
    b_arrowActive = true;
}

void ReversiGameplay::RemoveTutorialArrow()
{
    if (KestoEngine::GameObject* arrow = KestoEngine::GameObject::Find(Game::GameText("TutorialArrow")))
        KestoEngine::Object::Destroy(arrow);
    ++i_tutorialMovesTaken;
    b_arrowActive = false;
}

lintra::ArrayOf<KestoEngine::Vector2>* ReversiGameplay::ForcedMoves()
{
    return i_levelProgress == -1 ? Tutorial1Moves : i_levelProgress == 0 ? Tutorial2Moves : nullptr;
}

bool ReversiGameplay::MoveAnimationInProgress()
{
    return ran_animationController != nullptr && ran_animationController->b_moveAnimationInProgress;
}

bool ReversiGameplay::EndAnimationCompleted()
{
    return ran_animationController != nullptr && ran_animationController->b_endAnimationCompleted;
}

KestoEngine::GameObject* ReversiGameplay::GetTileObject(int32_t index)
{
    return goA_boardTiles != nullptr && index >= 0 && index < goA_boardTiles->Length() ? goA_boardTiles->At(index)
                                                                                        : nullptr;
}

int32_t ReversiGameplay::GetCurrentPlayerTurn()
{
    return b_anyValidMoves ? i_currentPlayerTurn : 0;
}

int32_t ReversiGameplay::GetLastUsedPotion()
{
    return i_lastUsedPotion;
}

void ReversiGameplay::SetLastUsedPotion(int32_t potion)
{
    i_lastUsedPotion = potion;
}

int32_t ReversiGameplay::GetGameState()
{
    return i_gameState;
}

void ReversiGameplay::SetGameState(int32_t state)
{
    i_gameState = state;
}

char16_t ReversiGameplay::GetObjectiveMode()
{
    return c_objectiveMode;
}

int32_t ReversiGameplay::GetObjectiveTarget()
{
    return i_objectiveTarget;
}

int32_t ReversiGameplay::GetLevelProgress()
{
    return i_levelProgress;
}

void ReversiGameplay::SetLevelProgress(int32_t level)
{
    i_levelProgress = level;
}

int32_t ReversiGameplay::GetPotionQuantity(int32_t potion)
{
    return iA_potionQuantities != nullptr && potion >= 0 && potion < iA_potionQuantities->Length()
               ? iA_potionQuantities->At(potion)
               : 0;
}

bool ReversiGameplay::GetAILock()
{
    return b_AILock;
}

int32_t ReversiGameplay::GetActivePotion()
{
    return i_activePotion;
}

void ReversiGameplay::SetActivePotion(int32_t potion)
{
    i_activePotion = potion;
}

int32_t ReversiGameplay::GetColourCount(int32_t colour)
{
    return colour == ReversiBoard::Green || colour == ReversiBoard::Grey || colour == ReversiBoard::Blue
               ? rb_gameplayBoard->GetColourCount(colour)
               : 0;
}

ReversiBoard* ReversiGameplay::GetGameplayBoard()
{
    return rb_gameplayBoard;
}

int32_t ReversiGameplay::GetTileColour(int32_t row, int32_t column)
{
    return OnBoard(row, column) ? rb_gameplayBoard->GetTileColour(row, column) : 0;
}

bool ReversiGameplay::IsValidMove(int32_t colour, int32_t row, int32_t column)
{
    return OnBoard(row, column) && rb_gameplayBoard->IsValidMove(colour, row, column);
}

bool ReversiGameplay::IsLevelReady()
{
    return b_levelReady;
}
