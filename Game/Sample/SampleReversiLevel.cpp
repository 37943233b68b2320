#include "Game/Sample/SampleReversiLevel.h"

#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiLevelLoader.h"
#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(ReversiLevelReader, "Assembly-CSharp.dll", "Sample", "ReversiLevelReader", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_LITERAL(kLevel, int32_t, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

void ReversiLevelReader::Start()
{
    LINTRA_FRAME_AT(&ReversiLevelReader::Start, "ReversiLevelReader.cs", 10);
    ReversiAI* computer = ReversiAI::New();
    computer->Start();
    ReversiLevelLoader* loader = ReversiLevelLoader::New();
    loader->UseComputerPlayer(computer);
    if (!loader->LoadLevel(kLevel))
    {
        KestoEngine::Debug::Log(SampleLine(this, "Reversi level 1 did not load"));
        return;
    }
    int32_t black = 0;
    int32_t white = 0;
    ReversiBoard* board = loader->GetLevel();
    for (int32_t row = 0; row < 8; ++row)
    {
        for (int32_t column = 0; column < 8; ++column)
        {
            const int32_t colour = board->GetTileColour(row, column);
            black += colour == 1 ? 1 : 0;
            white += colour == -1 ? 1 : 0;
        }
    }
    auto* arguments = lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), 5);
    lintra::Object* const values[] = {lintra::BoxValue(kLevel), lintra::BoxValue(loader->GetObjectiveMode()),
                                      lintra::BoxValue(loader->GetObjectiveTarget()), lintra::BoxValue(black),
                                      lintra::BoxValue(white)};
    for (int32_t i = 0; i < 5; ++i)
        arguments->Elements()[i] = values[i];
    lintra::String* text = System::StringMembers::Format(
        lintra::NewStringUTF8("Reversi level {0}: objective {1} target {2}, {3} black and {4} white pieces"), arguments);
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void LinkSampleReversiLevel()
{
}
} // namespace Sample
