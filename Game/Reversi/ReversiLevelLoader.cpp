#include "Game/Reversi/ReversiLevelLoader.h"

#include "Game/Reversi/ReversiLevelFile.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"

using namespace lintra;

// clang-format off
LINTRA_CLASS(ReversiLevelLoader, "Assembly-CSharp.dll", "", "ReversiLevelLoader", KestoEngine::MonoBehaviour, kClassPublic)
LINTRA_END()
// clang-format on

ReversiBoard* ReversiLevelLoader::GetLevel()
{
    return rb_loadedLevelBoard;
}

char16_t ReversiLevelLoader::GetObjectiveMode()
{
    return c_objectiveMode;
}

int32_t ReversiLevelLoader::GetObjectiveTarget()
{
    return i_objectiveTarget;
}

lintra::List<KestoEngine::Vector2>* ReversiLevelLoader::GetKeyPositions()
{
    return vL_keyPositions;
}

ReversiLevelLoader* ReversiLevelLoader::New()
{
    return lintra::New<ReversiLevelLoader>(&ClassStorage<ReversiLevelLoader>());
}

void ReversiLevelLoader::Awake()
{
    LINTRA_FRAME_AT(&ReversiLevelLoader::Awake, "ReversiLevelLoader.cs", 20);
    UseComputerPlayer(FindSceneComponent<ReversiAI>("AIController"));
}

void ReversiLevelLoader::UseComputerPlayer(ReversiAI* computerPlayer)
{
    s_loadedLevelString = NewArrayOf<String*>(ClassOf<String*>(), kReversiSize);
    rai_AIController = computerPlayer;
}

int32_t ReversiLevelLoader::ConvertCharacter(char16_t c)
{
    return ReversiSquareColour(c);
}

// The whole file is checked before anything changes, so a refused file leaves the previous
// board, objective and tuning values in place.
bool ReversiLevelLoader::LoadLevel(int32_t level)
{
    LINTRA_FRAME(&ReversiLevelLoader::LoadLevel);
    const std::string path = ReversiLevelAssetPath(level);
    String* assetPath = System::StringMembers::FromUTF8(path);
    auto* asset = lintra::As<KestoEngine::TextAsset>(
        KestoEngine::Resources::Load(assetPath, KestoEngine::TypeObjectOf<KestoEngine::TextAsset>()));
    String* text = asset != nullptr ? asset->get_text() : nullptr;
    if (text == nullptr)
    {
        KestoEngine::Debug::LogError(System::StringMembers::Format(
            lintra::NewStringUTF8("[ReversiLevelLoader] {0}: the level file does not exist"), assetPath));
        return false;
    }
    ReversiLevelData data;
    std::vector<ReversiLevelProblem> problems;
    if (!ParseReversiLevel(System::StringMembers::View(text), data, problems))
    {
        for (const ReversiLevelProblem& problem : problems)
        {
            KestoEngine::Debug::LogError(System::StringMembers::Format(
                lintra::NewStringUTF8("[ReversiLevelLoader] {0} line {1}: {2}"), assetPath,
                lintra::BoxValue(problem.line), System::StringMembers::FromUTF8(problem.message)));
        }
        return false;
    }

    ReversiBoard* board = ReversiBoard::New();
    c_objectiveMode = data.objectiveMode;
    i_objectiveTarget = data.objectiveTarget;
    if (c_objectiveMode == u'3' || c_objectiveMode == u'4')
        vL_keyPositions = List<KestoEngine::Vector2>::New();
    for (int32_t row = 0; row < kReversiSize; ++row)
    {
        if (s_loadedLevelString != nullptr)
            s_loadedLevelString->Elements()[row] =
                NewString(data.rows[row].data(), static_cast<int32_t>(data.rows[row].size()));
        for (int32_t column = 0; column < kReversiSize; ++column)
            board->SetTileColour(data.tiles[ReversiIndex(row, column)], row, column);
    }
    for (const auto& [row, column] : data.keyPositions)
        vL_keyPositions->Add(KestoEngine::Vector2{static_cast<float>(row), static_cast<float>(column)});
    rb_loadedLevelBoard = board;
    // Each ply multiplies the search; a depth the validator refuses would freeze the game.
    int32_t& depth = data.tuning[kReversiLookAheadTuning];
    if (data.hasTuning && depth > kReversiDeepestLookAhead)
    {
        KestoEngine::Debug::LogWarning(System::StringMembers::Format(
            lintra::NewStringUTF8("[ReversiLevelLoader] {0}: lookAheadDepth {1} is above {2}; searching at depth {2}"),
            assetPath, lintra::BoxValue(depth), lintra::BoxValue(kReversiDeepestLookAhead)));
        depth = kReversiDeepestLookAhead;
    }
    if (data.hasTuning && rai_AIController != nullptr)
        rai_AIController->SetAIParameters(data.tuning[0], data.tuning[1], data.tuning[2], data.tuning[3],
                                          data.tuning[4], data.tuning[5]);
    return true;
}
