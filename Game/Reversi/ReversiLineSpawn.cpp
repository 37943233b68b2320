#include "Game/Reversi/ReversiLineSpawn.h"

#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"

// clang-format off
LINTRA_CLASS(ReversiLineSpawn, "Assembly-CSharp.dll", "", "ReversiLineSpawn", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiLineSpawn::Start()
{
    lr_lineRenderer = get_gameObject()->GetComponent<KestoEngine::LineRenderer>();
    c_currentStartColour = c_startColour;
    c_currentEndColour = c_endColour;
}

void ReversiLineSpawn::Update()
{
    const float lost = kAlphaPerSecond * KestoEngine::Time::get_deltaTime();
    c_currentStartColour.a -= lost;
    c_currentEndColour.a -= lost;
    if (lr_lineRenderer != nullptr)
        lr_lineRenderer->SetColors(c_currentStartColour, c_currentEndColour);
}
