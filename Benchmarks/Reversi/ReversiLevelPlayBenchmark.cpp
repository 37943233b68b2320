// A Reversi level played through the scene's components frame by frame, the computer player on
// both sides (the player's moves are its choices made as taps), every wait of the turns advanced
// by the clock, against the same searches alone on a bare board in the same run: the difference
// is what the gameplay controller, its tiles and its coroutines cost a level. The frame update
// and a move's tile update are also counted in bytes of the managed heap: a quiet frame must
// allocate nothing, and a move only what it starts (the move animation's coroutine).
#include "Benchmarks/Reversi/ReversiScriptRuntime.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Prefs/Prefs.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <benchmark/benchmark.h>

#include <gc.h>

namespace
{
// A frame of the played level: long enough that a computer turn (3.5 s) takes 14 frames.
constexpr double kFrameSeconds = 0.25;
constexpr int kMoveCap = 80;

const char* const kOpening[8] = {"........", "........", "........", "...ab...",
                                 "...ba...", "........", "........", "........"};

ReversiBoard* Opening()
{
    ReversiBoard* board = ReversiBoard::New();
    for (int32_t row = 0; row < 8; ++row)
        for (int32_t column = 0; column < 8; ++column)
            board->SetTileColour(kOpening[row][column] == 'a' ? 1 : kOpening[row][column] == 'b' ? -1 : 0, row, column);
    board->UpdateCounts();
    return board;
}

KestoEngine::GameObject* NewObject(const char* name)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    return object;
}

// The engine as far as scene scripts need it: classes, internal calls, the script manager, the
// time and the delayed calls (coroutines), and the Reversi scene's controllers made in code.
struct LevelBench
{
    uint32_t gameplay = 0;
    double now = 0.0;

    ReversiGameplay* Gameplay() const { return static_cast<ReversiGameplay*>(lintra::GCHandleGetTarget(gameplay)); }

    // One frame: the clock, the gameplay controller's frame update, then the coroutines due.
    void Frame()
    {
        now += kFrameSeconds;
        GetTimeManagerIfExists()->Update();
        GetTimeManagerIfExists()->SetTime(now);
        Gameplay()->Update();
        GetDelayedCallManagerIfExists()->Update(~0);
    }
};

LevelBench& Bench()
{
    static LevelBench bench = [] {
        StartReversiScriptRuntime();
        if (GetMessageHandlerTable() == nullptr)
        {
            CreateMessageTables();
            BuildMessageTables();
        }
        GameObject::InitializeClass();
        auto* manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        manager->GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
        manager->Awaken(AwakeMode::ManagerFromCode);
        auto* time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, time);
        SetGlobalManager(kDelayedCallManagerSlot, ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject,
                                                                              ObjectCreationMode::Default));

        ReversiAI* ai = NewObject("AIController")->AddComponent<ReversiAI>();
        ai->Start();
        ai->SetAIParameters(2, 0, 1, 1, 3, 100);
        NewObject("AnimationController")->AddComponent<ReversiAnimation>();
        NewObject("GUIController")->AddComponent<ReversiDFGUI>();
        NewObject("AudioController")->AddComponent<ReversiAudio>();
        NewObject("AchievementController")->AddComponent<ReversiAchievements>();
        NewObject("DirectionalLight")->AddComponent<ReversiLight>();
        NewObject("PopupController")->AddComponent<ReversiPopupManager>();
        NewObject("LevelController")->AddComponent<ReversiLevelLoader>();
        // Neither starts: there is no game state and no level file; the bench sets up what their
        // Start would, and runs the frame update itself.
        NewObject("ResourceController")->AddComponent<ReversiResourceLoader>()->set_enabled(false);
        ReversiGameplay* gameplay = NewObject("GameplayController")->AddComponent<ReversiGameplay>();
        gameplay->set_enabled(false);
        // What Start takes from the scene, without the level file and the tile prefab resources.
        gameplay->rai_AIController = ai;
        gameplay->ran_animationController = KestoEngine::GameObject::Find(lintra::NewStringUTF8("AnimationController"))
                                                ->GetComponent<ReversiAnimation>();
        gameplay->ran_animationController->rg_gameplayController = gameplay;
        gameplay->rdfgui_GUIController =
            KestoEngine::GameObject::Find(lintra::NewStringUTF8("GUIController"))->GetComponent<ReversiDFGUI>();
        gameplay->rauc_audioController =
            KestoEngine::GameObject::Find(lintra::NewStringUTF8("AudioController"))->GetComponent<ReversiAudio>();
        gameplay->rach_achievementController =
            KestoEngine::GameObject::Find(lintra::NewStringUTF8("AchievementController"))->GetComponent<ReversiAchievements>();
        gameplay->rl_lightController =
            KestoEngine::GameObject::Find(lintra::NewStringUTF8("DirectionalLight"))->GetComponent<ReversiLight>();
        gameplay->rpm_popupController =
            KestoEngine::GameObject::Find(lintra::NewStringUTF8("PopupController"))->GetComponent<ReversiPopupManager>();
        gameplay->rrl_resourceLoader =
            KestoEngine::GameObject::Find(lintra::NewStringUTF8("ResourceController"))->GetComponent<ReversiResourceLoader>();
        gameplay->iA_potionQuantities = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), 4);
        gameplay->c_objectiveMode = u'1';
        gameplay->i_objectiveTarget = 33;
        gameplay->i_levelProgress = 2;
        gameplay->sA_comboWords = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 11);
        KestoEngine::GameObject* tile = NewObject("Tile");
        tile->AddComponent<ReversiTile2D>();
        gameplay->go_tilePrefab = tile;
        gameplay->rb_gameplayBoard = Opening();
        gameplay->BuildTiles();
        gameplay->b_levelReady = true;

        LevelBench made;
        made.gameplay = lintra::GCHandleNew(gameplay);
        return made;
    }();
    return bench;
}

// The level from the opening: the player's turn begins it as the HUD's start does.
void Restart(ReversiGameplay* gameplay)
{
    gameplay->rb_gameplayBoard = Opening();
    for (int32_t i = 0; i < 64; ++i)
        gameplay->rtA_tileScripts->At(i)->UpdateSpriteColour(gameplay->rb_gameplayBoard->GetTileColour(i / 8, i % 8));
    gameplay->ran_animationController->b_endAnimationCompleted = false;
    gameplay->b_resultRecorded = false;
    gameplay->i_currentPlayerTurn = 1;
    gameplay->b_checkedForMoves = false;
    gameplay->SetGameState(ReversiGameplay::kStatePlayerTurn);
    gameplay->CheckForMoves();
}

// One level to its end; answers the frames it took and counts the moves (each puts one disc).
int PlayLevel(LevelBench& bench, int& moves)
{
    ReversiGameplay* gameplay = bench.Gameplay();
    Restart(gameplay);
    int frames = 0;
    while (gameplay->GetGameState() < ReversiGameplay::kStateDecided && frames < kMoveCap * 20)
    {
        // The player's tap: the computer player's choice for green, once its turn is shown.
        if (gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn && gameplay->i_currentPlayerTurn == 1 &&
            !gameplay->ran_animationController->b_moveAnimationInProgress)
        {
            const ComputerMove choice = gameplay->rai_AIController->BestMove(gameplay->rb_gameplayBoard, 1);
            gameplay->MakeNormalMove(1, choice.row, choice.column);
        }
        bench.Frame();
        ++frames;
    }
    ReversiBoard* board = gameplay->rb_gameplayBoard;
    moves = board->GetColourCount(1) + board->GetColourCount(-1) - 4;
    return frames;
}

void BM_ReversiLevelPlayedByTheScene(benchmark::State& state)
{
    LevelBench& bench = Bench();
    int frames = 0;
    int moves = 0;
    for (auto _ : state)
        frames = PlayLevel(bench, moves);
    state.counters["frames"] = frames;
    state.counters["moves"] = moves;
}
BENCHMARK(BM_ReversiLevelPlayedByTheScene)->Unit(benchmark::kMillisecond);

// The same choices on a bare board: each side's search and its move, nothing else.
void BM_ReversiLevelSearchesAlone(benchmark::State& state)
{
    ReversiAI* ai = Bench().Gameplay()->rai_AIController;
    int moves = 0;
    for (auto _ : state)
    {
        ReversiBoard* board = Opening();
        int32_t colour = 1;
        moves = 0;
        while (moves < kMoveCap && (board->HasValidMove(1) || board->HasValidMove(-1)))
        {
            if (board->HasValidMove(colour))
            {
                const ComputerMove choice = ai->BestMove(board, colour);
                board->MakeAnimatedMove(colour, choice.row, choice.column);
                ++moves;
            }
            colour = -colour;
        }
    }
    state.counters["moves"] = moves;
}
BENCHMARK(BM_ReversiLevelSearchesAlone)->Unit(benchmark::kMillisecond);

// A quiet frame of the player's turn: the frame update after the turn was handled.
void BM_ReversiFrameUpdate(benchmark::State& state)
{
    LevelBench& bench = Bench();
    ReversiGameplay* gameplay = bench.Gameplay();
    Restart(gameplay);
    gameplay->Update();
    const size_t before = GC_get_total_bytes();
    int64_t frames = 0;
    for (auto _ : state)
    {
        gameplay->Update();
        ++frames;
    }
    state.counters["gc_bytes_per_frame"] =
        static_cast<double>(GC_get_total_bytes() - before) / static_cast<double>(frames > 0 ? frames : 1);
}
BENCHMARK(BM_ReversiFrameUpdate);

// A move's tile update: locks, gem and flag bookkeeping over the 64 tiles (mode '4' with four
// gems), and the move animation it starts.
void BM_ReversiUpdateTiles(benchmark::State& state)
{
    LevelBench& bench = Bench();
    ReversiGameplay* gameplay = bench.Gameplay();
    Restart(gameplay);
    auto* flips = lintra::List<FlippedTile>::New();
    flips->Add(FlippedTile{19, 0});
    flips->Add(FlippedTile{27, 1});
    const char16_t mode = gameplay->c_objectiveMode;
    gameplay->c_objectiveMode = u'4';
    gameplay->vL_keyPositions = lintra::List<KestoEngine::Vector2>::New();
    const size_t before = GC_get_total_bytes();
    int64_t updates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        gameplay->vL_keyPositions->Clear();
        for (const float square : {0.0f, 7.0f})
        {
            gameplay->vL_keyPositions->Add(KestoEngine::Vector2(square, 0.0f));
            gameplay->vL_keyPositions->Add(KestoEngine::Vector2(square, 7.0f));
        }
        gameplay->ran_animationController->StopAllCoroutines();
        state.ResumeTiming();
        gameplay->UpdateTiles(1, flips);
        ++updates;
    }
    state.counters["gc_bytes_per_update"] =
        static_cast<double>(GC_get_total_bytes() - before) / static_cast<double>(updates > 0 ? updates : 1);
    gameplay->ran_animationController->StopAllCoroutines();
    gameplay->ran_animationController->b_moveAnimationInProgress = false;
    gameplay->c_objectiveMode = mode;
}
BENCHMARK(BM_ReversiUpdateTiles);
} // namespace
