#include "Game/Analysis/AnalysisAnswerButtons.h"

#include "Game/Analysis/AnalysisUI.h"

namespace Game
{
namespace
{
void Answer(int32_t number)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->RecordAnswer(number);
}
} // namespace

// clang-format off
LINTRA_CLASS(btnAnswer_1Event, "Assembly-CSharp.dll", "", "btnAnswer_1Event", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnswer_2Event, "Assembly-CSharp.dll", "", "btnAnswer_2Event", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnswer_3Event, "Assembly-CSharp.dll", "", "btnAnswer_3Event", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnswer_4Event, "Assembly-CSharp.dll", "", "btnAnswer_4Event", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnswer_5Event, "Assembly-CSharp.dll", "", "btnAnswer_5Event", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnswer_6Event, "Assembly-CSharp.dll", "", "btnAnswer_6Event", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnswer_7Event, "Assembly-CSharp.dll", "", "btnAnswer_7Event", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnswer_8Event, "Assembly-CSharp.dll", "", "btnAnswer_8Event", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void btnAnswer_1Event::OnClick(dfControl*, dfMouseEventArgs*)
{
    Answer(1);
}

void btnAnswer_2Event::OnClick(dfControl*, dfMouseEventArgs*)
{
    Answer(2);
}

void btnAnswer_3Event::OnClick(dfControl*, dfMouseEventArgs*)
{
    Answer(3);
}

void btnAnswer_4Event::OnClick(dfControl*, dfMouseEventArgs*)
{
    Answer(4);
}

void btnAnswer_5Event::OnClick(dfControl*, dfMouseEventArgs*)
{
    Answer(5);
}

void btnAnswer_6Event::OnClick(dfControl*, dfMouseEventArgs*)
{
    Answer(6);
}

void btnAnswer_7Event::OnClick(dfControl*, dfMouseEventArgs*)
{
    Answer(7);
}

void btnAnswer_8Event::OnClick(dfControl*, dfMouseEventArgs*)
{
    Answer(8);
}

} // namespace Game
