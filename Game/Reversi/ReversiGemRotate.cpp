#include "Game/Reversi/ReversiGemRotate.h"

#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Transform.h"

// clang-format off
LINTRA_CLASS(ReversiGemRotate, "Assembly-CSharp.dll", "", "ReversiGemRotate", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiGemRotate::Update()
{
    // About the local back axis: the gem's face stays towards whoever looks at it.
    get_transform()->Rotate(KestoEngine::Vector3(0.0f, 0.0f, -1.0f), kDegreesPerSecond * KestoEngine::Time::get_deltaTime());
}
