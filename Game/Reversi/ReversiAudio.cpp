#include "Game/Reversi/ReversiAudio.h"

#include "Game/Shell/GameLog.h"

#include <string>

// clang-format off
LINTRA_CLASS(ReversiAudio, "Assembly-CSharp.dll", "", "ReversiAudio", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiAudio::Record(const char* call, int32_t argument)
{
    if (sL_playedCalls == nullptr)
        sL_playedCalls = lintra::List<lintra::String*>::New();
    std::string text = call;
    if (argument >= 0)
        text += " " + std::to_string(argument);
    sL_playedCalls->Add(Game::GameText(text));
}

void ReversiAudio::PlayPlayerQuibSelect()
{
    Record("PlayPlayerQuibSelect");
}

void ReversiAudio::PlayPlayerQuibUpgrade(int32_t numberUpgraded)
{
    Record("PlayPlayerQuibUpgrade", numberUpgraded);
}

void ReversiAudio::PlayPlayerQuibCheer()
{
    Record("PlayPlayerQuibCheer");
}

void ReversiAudio::PlayEnemyQuibSelect()
{
    Record("PlayEnemyQuibSelect");
}

void ReversiAudio::PlaySplashCelebrate()
{
    Record("PlaySplashCelebrate");
}

void ReversiAudio::PlayPotUseSound(int32_t type)
{
    Record("PlayPotUseSound", type);
}

void ReversiAudio::PlayGameWinSting()
{
    Record("PlayGameWinSting");
}

void ReversiAudio::PlayGameLoseSting()
{
    Record("PlayGameLoseSting");
}

void ReversiAudio::StartEndMusic()
{
    Record("StartEndMusic");
}
